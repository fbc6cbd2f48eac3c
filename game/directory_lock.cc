#include "game/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "door/platform/process_id.h"
#include "game/folder_view.h"
#include "game/journal_commit.h"

namespace game {
namespace {

// This process's hold of a folder's lock. The lock file is opened once and
// kept open for the life of the process; taking the lock is an flock on it,
// letting it go LOCK_UN.
struct ProcessLock {
  std::string dir;
  int fd = -1;
  pid_t pid = 0;
  int depth = 0;  // holds taken and not yet let go
};

ProcessLock& TheLock() {
  static ProcessLock lock;
  return lock;
}

// The process's lock, its descriptor this process's own: a forked child
// closes the copy of its parent's (closing a copy leaves the parent's flock
// as it is) and starts without one.
ProcessLock& OwnLock() {
  ProcessLock& lock = TheLock();
  if (lock.fd >= 0 && lock.pid != door::ProcessId()) {
    close(lock.fd);
    lock = ProcessLock();
  }
  return lock;
}

int OpenLockFile(const std::string& dir) {
  return open(JoinPath(dir, kLockFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

}  // namespace

DirectoryLock::~DirectoryLock() { Release(); }

Status DirectoryLock::Acquire(const std::string& dir) {
  Release();
  ProcessLock& lock = OwnLock();
  if (lock.depth > 0 && lock.dir == dir) {
    ++lock.depth;
    shared_ = true;
    return Status::Ok();
  }
  int fd = -1;
  if (lock.depth > 0) {
    // Another folder's lock is held: this one is taken on a descriptor of
    // its own, closed when it is let go.
    fd = OpenLockFile(dir);
    if (fd < 0) return OpenError(errno, dir, kLockFileName);
  } else {
    if (lock.fd >= 0 && lock.dir != dir) {
      close(lock.fd);
      lock = ProcessLock();
    }
    if (lock.fd < 0) {
      lock.fd = OpenLockFile(dir);
      if (lock.fd < 0) return OpenError(errno, dir, kLockFileName);
      lock.dir = dir;
      lock.pid = door::ProcessId();
    }
    fd = lock.fd;
  }
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      int err = errno;
      if (fd != lock.fd) close(fd);
      return Status::FromErrno(err, kLockFileName);
    }
  }
  if (fd == lock.fd) {
    lock.depth = 1;
    BeginFolderView(dir);
    shared_ = true;
  } else {
    fd_ = fd;
  }
  Status s = RecoverInterruptedCommit(dir);
  if (!s.ok()) Release();
  return s;
}

void DirectoryLock::Release() {
  if (fd_ >= 0) {
    close(fd_);  // drops the flock
    fd_ = -1;
  }
  if (!shared_) return;
  shared_ = false;
  ProcessLock& lock = OwnLock();  // nothing held in a forked child
  if (lock.depth == 0 || --lock.depth > 0) return;
  EndFolderView();
  flock(lock.fd, LOCK_UN);
}

void DirectoryLock::EndForExit() {
  ProcessLock& lock = OwnLock();
  if (lock.depth == 0) return;
  lock.depth = 0;
  EndFolderView();
  flock(lock.fd, LOCK_UN);
}

}  // namespace game
