#include "game/held_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "game/file_writes.h"
#include "game/folder_view.h"

namespace game {

Status ReplaceSessionFile(const std::string& dir, std::string_view name, std::string_view contents) {
  std::string target = TargetName(dir, name);
  std::string temp = target + ".new";
  Status s = WriteFile(dir, temp, contents, Flush::kNone);
  if (s.ok()) s = Rename(dir, temp, target);
  if (!s.ok()) Unlink(dir, temp);
  return s;
}

Status CreateHeld(const std::string& dir, std::string_view name, std::string_view contents, int* fd) {
  std::string actual;
  if (FindFile(dir, name, &actual)) {
    return Status::Error(ErrorCode::kFileAlreadyExists, actual);
  }
  const std::string spelled(name);
  // No O_CLOEXEC: the hold goes on in the program that replaces this one.
  int held = open(JoinPath(dir, name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (held < 0) return OpenError(errno, dir, name);
  NoteThere(dir, spelled);
  Status s = WriteAll(held, contents, name);
  if (s.ok() && flock(held, LOCK_EX | LOCK_NB) != 0) s = Status::FromErrno(errno, spelled);
  if (!s.ok()) {
    Unlink(dir, spelled);
    close(held);
    return s;
  }
  *fd = held;
  return s;
}

bool FileIsHeld(const std::string& dir, std::string_view name) {
  int fd = open(JoinPath(dir, name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A lock this process cannot test is taken as held: never removed.
  bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);  // drops the test's own lock
  return held;
}

}  // namespace game
