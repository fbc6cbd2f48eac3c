/*
 * Carries out the door's shared-file operations with POSIX calls. The record and replacement
 * functions hold their descriptors in an Fd, so an early return closes the descriptor and drops
 * its fcntl locks. The write paths close through Release instead, so that a failed close can be
 * reported. Record reads and writes lock only their byte range and wait for other nodes, while
 * appends lock the whole file. Replacement writes a uniquely named sibling, flushes it, renames it
 * over the target and then flushes the directory.
 */
#include "door/drop/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "door/platform/files.h"
#include "door/platform/process_id.h"
#include "door/drop/drop_format.h"

namespace door {

namespace {

// Closes the descriptor when it goes out of scope; closing also lets go of
// every fcntl lock this process holds on the file.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes at once and returns the errno of a failed close, or 0 on success; the destructor then
  // has nothing left to close.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int Lock(int fd, short type, off_t offset, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = length;
  // F_SETLKW waits until the range is free, and a signal that interrupts the wait just restarts
  // it.
  while (fcntl(fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return ErrorNumberOfErrno(errno);
  }
  return 0;
}

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    // pwrite may write less than asked, so the view and the offset both advance until everything
    // is written.
    ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOfErrno(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return 0;
}

// The file a link at `path` points to, or `path` itself.
std::string FollowLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  free(real);
  return target;
}

void SyncDirectory(const std::string& directory) {
  // An empty directory means the current one. Failures are ignored, because the rename has already
  // succeeded.
  int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool RegularFileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int ReadRecordLocked(const std::string& path, off_t offset, size_t size, std::string* out) {
  out->clear();
  int raw = -1;
  if (int error = OpenRegularFile(path, O_RDONLY, &raw)) return error;
  Fd fd(raw);
  if (int error = Lock(fd.get(), F_RDLCK, offset, static_cast<off_t>(size))) return error;
  if (int error = ReadFileAt(fd.get(), size, offset, out)) return error;
  // A short read means the file ends inside the range. For example, a 12-byte file read at offset
  // 8 with size 8 yields 4 bytes, so the result is 62.
  return out->size() < size ? kErrInputPastEnd : 0;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string target = FollowLink(path);
  struct stat old {};
  bool existed = stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return kErrPathFileAccess;

  std::string temp;
  int fd = -1;
  // O_EXCL keeps each name unique. A name already taken moves on to the next attempt, and a taken
  // name at attempt 99 returns its error.
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = target + ".new" + std::to_string(door::ProcessId()) + "-" + std::to_string(attempt);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) return ErrorNumberOfErrno(errno);
  }
  Fd file(fd);
  int error = WriteAllAt(fd, bytes, 0);
  if (error == 0 && existed) {
    // Mode and owner are copied before the rename, because the rename puts this new inode in the
    // old one's place.
    fchmod(fd, old.st_mode & 07777);
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the owner or root may give a file away; the door's own user
      // then owns the new file, which the BBS can still read.
    }
  }
  if (error == 0 && fsync(fd) != 0) error = ErrorNumberOfErrno(errno);
  if (int close_error = file.Release(); error == 0 && close_error != 0) error = ErrorNumberOfErrno(close_error);
  // The rename runs only after a successful flush and close, and swaps the contents in one step;
  // on any failure the sibling is removed instead.
  if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = ErrorNumberOfErrno(errno);
  if (error != 0) {
    unlink(temp.c_str());
    return error;
  }
  SyncDirectory(DirectoryOf(target));
  return 0;
}

int WriteRecordLocked(const std::string& path, off_t offset, std::string_view bytes) {
  int raw = -1;
  if (int error = OpenRegularFile(path, O_RDWR, &raw)) return error;
  Fd fd(raw);
  if (int error = Lock(fd.get(), F_WRLCK, offset, static_cast<off_t>(bytes.size()))) return error;
  if (int error = WriteAllAt(fd.get(), bytes, offset)) return error;
  if (fsync(fd.get()) != 0) return ErrorNumberOfErrno(errno);
  int close_error = fd.Release();
  return close_error == 0 ? 0 : ErrorNumberOfErrno(close_error);
}

int AppendRecordsLocked(const std::string& path, size_t record_size, std::string_view records) {
  int raw = -1;
  if (int error = OpenRegularFile(path, O_RDWR | O_CREAT, &raw)) return error;
  Fd fd(raw);
  if (int error = Lock(fd.get(), F_WRLCK, 0, 0)) return error;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return ErrorNumberOfErrno(errno);
  off_t size = static_cast<off_t>(record_size);
  // The length is rounded down to whole records, so a torn tail is overwritten. With 64-byte
  // records, a 130-byte file is written at 128.
  if (int error = WriteAllAt(fd.get(), records, st.st_size / size * size)) return error;
  if (fsync(fd.get()) != 0) return ErrorNumberOfErrno(errno);
  int close_error = fd.Release();
  return close_error == 0 ? 0 : ErrorNumberOfErrno(close_error);
}

}  // namespace door
