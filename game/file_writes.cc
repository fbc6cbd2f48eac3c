#include "game/file_writes.h"

#include <fcntl.h>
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

Status WriteFile(const std::string& dir, const std::string& name, std::string_view data, Flush flush, int* kept) {
  std::string path = JoinPath(dir, name);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, dir, name);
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
