#include "game/file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "game/folder_view.h"

namespace game {

Status WriteAll(int fd, std::string_view data, std::string_view name) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(errno, std::string(name));
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

namespace {

// Creates the file at `path` afresh for writing into *fd, never through a
// link: whoever may write in the folder could have planted one at a name the
// game writes, to have the game write over a file elsewhere. A regular file
// there (the remains of a write cut short, perhaps by a node that runs under
// another user) is removed first: the new file is a new one all the same.
// Returns 0 or the errno: ELOOP for a link or anything else that is no
// regular file.
int CreateFresh(const std::string& path, int* fd) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    *fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (*fd >= 0) return 0;
    if (errno != EEXIST) return errno;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile
    if (!S_ISREG(st.st_mode)) return ELOOP;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  }
  return EEXIST;
}

}  // namespace

Status WriteFile(const std::string& dir, const std::string& name, std::string_view data, Flush flush, int* kept) {
  int fd = -1;
  if (int err = CreateFresh(JoinPath(dir, name), &fd)) return OpenError(err, dir, name);
  Status s = WriteAll(fd, data, name);
  if (s.ok() && flush == Flush::kNow && fdatasync(fd) != 0) s = Status::FromErrno(errno, name);
  if (s.ok() && flush == Flush::kStart) {
    // Only a hint (the fdatasync to come is what counts): the disk starts on
    // this file while the next ones are written.
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    *kept = fd;
  } else if (close(fd) != 0 && s.ok()) {
    s = Status::FromErrno(errno, name);
  }
  if (s.ok()) {
    NoteThere(dir, name);
  } else {
    Unlink(dir, name);
  }
  return s;
}

Status FlushAndClose(const std::vector<int>& fds, const std::string& dir) {
  Status s;
  for (int fd : fds) {
    if (s.ok() && fdatasync(fd) != 0) s = Status::FromErrno(errno, dir);
    if (close(fd) != 0 && s.ok()) s = Status::FromErrno(errno, dir);
  }
  return s;
}

Status Rename(const std::string& dir, const std::string& from, const std::string& to) {
  if (rename(JoinPath(dir, from).c_str(), JoinPath(dir, to).c_str()) != 0) {
    return Status::FromErrno(errno, to);
  }
  NoteGone(dir, from);
  NoteThere(dir, to);
  return Status::Ok();
}

Status Unlink(const std::string& dir, const std::string& name) {
  if (unlink(JoinPath(dir, name).c_str()) != 0 && errno != ENOENT) return Status::FromErrno(errno, name);
  NoteGone(dir, name);
  return Status::Ok();
}

Status RemoveFile(const std::string& dir, std::string_view name) {
  std::string actual;
  if (!FindFile(dir, name, &actual)) return Status::Ok();
  return Unlink(dir, actual);
}

Status OpenDirectory(const std::string& dir, int* fd) {
  *fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return *fd < 0 ? OpenError(errno, dir, dir) : Status::Ok();
}

Status SyncDirectory(const std::string& dir, int fd) {
  return fsync(fd) == 0 ? Status::Ok() : Status::FromErrno(errno, dir);
}

}  // namespace game
