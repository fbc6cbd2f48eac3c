#include "game/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "door/platform/files.h"
#include "game/line_file.h"

namespace game {
namespace {

bool IsDirectory(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The status for a failed open of a file in `dir`: a missing folder is told
// apart from a missing file.
Status OpenError(int err, const std::string& dir, std::string_view name) {
  if (err == ENOENT && !IsDirectory(dir)) {
    return Status::Error(ErrorCode::kPathNotFound, dir);
  }
  return Status::FromErrno(err, std::string(name));
}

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

// Writes a complete file under `name`, flushed to disk before it returns
// when `flush` is set. On failure the partial file is removed.
Status WriteFile(const std::string& dir, const std::string& name, std::string_view data, bool flush) {
  std::string path = JoinPath(dir, name);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, dir, name);
  Status s = WriteAll(fd, data, name);
  if (s.ok() && flush && fdatasync(fd) != 0) s = Status::FromErrno(errno, name);
  if (close(fd) != 0 && s.ok()) s = Status::FromErrno(errno, name);
  if (!s.ok()) unlink(path.c_str());
  return s;
}

// Flushes everything written to the file system of `dir` (the data of new
// files and their names): one flush for a whole set of files where a flush
// of each would wait on the disk once per file.
Status SyncFileSystem(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return OpenError(errno, dir, dir);
  Status s;
  if (syncfs(fd) != 0) s = Status::FromErrno(errno, dir);
  close(fd);
  return s;
}

Status SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return OpenError(errno, dir, dir);
  Status s;
  if (fsync(fd) != 0) s = Status::FromErrno(errno, dir);
  close(fd);
  return s;
}

Status Rename(const std::string& dir, const std::string& from, const std::string& to) {
  if (rename(JoinPath(dir, from).c_str(), JoinPath(dir, to).c_str()) != 0) {
    return Status::FromErrno(errno, to);
  }
  return Status::Ok();
}

// The name a new file is stored under: the existing spelling if there is one.
std::string TargetName(const std::string& dir, std::string_view name) {
  std::string actual;
  if (FindFile(dir, name, &actual)) return actual;
  return std::string(name);
}

}  // namespace

std::string JoinPath(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool FindFile(const std::string& dir, std::string_view name, std::string* actual) {
  std::string found = door::FindNameNoCase(dir, std::string(name));
  if (found.empty()) return false;
  *actual = found;
  return true;
}

bool FileExists(const std::string& dir, std::string_view name) {
  std::string actual;
  return FindFile(dir, name, &actual);
}

Status ReadWholeFile(const std::string& dir, std::string_view name, std::string* contents) {
  // The name as spelled, which FindFile would take first, is tried without a
  // look ahead: the usual case costs no extra system call. Whatever fails
  // there is done again the way that explains it.
  if (door::ReadWholeFile(JoinPath(dir, name), SIZE_MAX, contents) == 0) return Status::Ok();
  std::string actual;
  if (!FindFile(dir, name, &actual)) return OpenError(ENOENT, dir, name);
  int number = door::ReadWholeFile(JoinPath(dir, actual), SIZE_MAX, contents);
  if (number == door::kErrFileNotFound) return OpenError(ENOENT, dir, name);
  if (number != 0) return Status::Error(static_cast<ErrorCode>(number), std::string(name));
  return Status::Ok();
}

Status RemoveFile(const std::string& dir, std::string_view name) {
  std::string actual;
  if (!FindFile(dir, name, &actual)) return Status::Ok();
  if (unlink(JoinPath(dir, actual).c_str()) != 0 && errno != ENOENT) {
    return Status::FromErrno(errno, actual);
  }
  return Status::Ok();
}

Status CreateExclusive(const std::string& dir, std::string_view name, std::string_view contents) {
  std::string actual;
  if (FindFile(dir, name, &actual)) {
    return Status::Error(ErrorCode::kFileAlreadyExists, actual);
  }
  std::string path = JoinPath(dir, name);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, dir, name);
  Status s = WriteAll(fd, contents, name);
  if (s.ok() && fdatasync(fd) != 0) s = Status::FromErrno(errno, std::string(name));
  if (close(fd) != 0 && s.ok()) s = Status::FromErrno(errno, std::string(name));
  if (!s.ok()) unlink(path.c_str());
  return s;
}

Status ReplaceSessionFile(const std::string& dir, std::string_view name, std::string_view contents) {
  std::string target = TargetName(dir, name);
  std::string temp = target + ".new";
  Status s = WriteFile(dir, temp, contents, false);
  if (s.ok()) s = Rename(dir, temp, target);
  if (!s.ok()) unlink(JoinPath(dir, temp).c_str());
  return s;
}

Status CreateHeld(const std::string& dir, std::string_view name, std::string_view contents, int* fd) {
  std::string actual;
  if (FindFile(dir, name, &actual)) {
    return Status::Error(ErrorCode::kFileAlreadyExists, actual);
  }
  std::string path = JoinPath(dir, name);
  // No O_CLOEXEC: the hold goes on in the program that replaces this one.
  int held = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
  if (held < 0) return OpenError(errno, dir, name);
  Status s = WriteAll(held, contents, name);
  if (s.ok() && flock(held, LOCK_EX | LOCK_NB) != 0) s = Status::FromErrno(errno, std::string(name));
  if (!s.ok()) {
    unlink(path.c_str());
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

bool IsSameFile(int fd, const std::string& dir, std::string_view name) {
  struct stat open_file, named;
  return fstat(fd, &open_file) == 0 && stat(JoinPath(dir, name).c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

DirectoryLock::~DirectoryLock() { Release(); }

Status DirectoryLock::Acquire(const std::string& dir) {
  Release();
  int fd = open(JoinPath(dir, kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, dir, kLockFileName);
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      int err = errno;
      close(fd);
      return Status::FromErrno(err, kLockFileName);
    }
  }
  fd_ = fd;
  Status s = RecoverInterruptedCommit(dir);
  if (!s.ok()) Release();
  return s;
}

void DirectoryLock::Release() {
  if (fd_ >= 0) {
    close(fd_);  // drops the flock
    fd_ = -1;
  }
}

Status CommitFiles(const std::string& dir, const std::vector<FileUpdate>& updates) {
  return CommitChanges(dir, updates, {});
}

Status CommitChanges(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<std::string>& removals) {
  struct Step {
    std::string temp;
    std::string target;
  };
  std::vector<std::string> doomed;
  for (const std::string& name : removals) {
    std::string actual;
    if (FindFile(dir, name, &actual)) doomed.push_back(std::move(actual));
  }
  // One file alone is flushed by itself; a journalled set is flushed with
  // its journal in one go before the journal takes its name.
  const bool alone = updates.size() == 1 && doomed.empty();
  std::vector<Step> steps;
  steps.reserve(updates.size());
  for (const FileUpdate& u : updates) {
    std::string target = TargetName(dir, u.name);
    std::string temp = u.tempName.empty() ? target + ".new" : u.tempName;
    Status s = WriteFile(dir, temp, u.contents, alone);
    if (!s.ok()) {
      for (const Step& done : steps) unlink(JoinPath(dir, done.temp).c_str());
      return s;
    }
    steps.push_back({std::move(temp), std::move(target)});
  }
  if (alone) {
    Status s = Rename(dir, steps[0].temp, steps[0].target);
    return s.ok() ? SyncDirectory(dir) : s;
  }
  if (steps.empty() && doomed.empty()) return Status::Ok();
  std::string journal;
  for (const Step& step : steps) journal += step.temp + "\r\n" + step.target + "\r\n";
  for (const std::string& name : doomed) journal += "\r\n" + name + "\r\n";
  const std::string journal_temp = std::string(kJournalFileName) + ".new";
  Status s = WriteFile(dir, journal_temp, journal, false);
  // The new files and the journal reach the disk before the journal's
  // rename can: a crash before the rename leaves the old files.
  if (s.ok()) s = SyncFileSystem(dir);
  if (s.ok()) s = Rename(dir, journal_temp, kJournalFileName);
  if (s.ok()) s = SyncDirectory(dir);  // the moment of commit
  if (!s.ok()) {
    for (const Step& step : steps) unlink(JoinPath(dir, step.temp).c_str());
    unlink(JoinPath(dir, journal_temp).c_str());
    return s;
  }
  return RecoverInterruptedCommit(dir);
}

Status RecoverInterruptedCommit(const std::string& dir) {
  std::string journal;
  std::string journal_path = JoinPath(dir, kJournalFileName);
  struct stat st;
  if (stat(journal_path.c_str(), &st) != 0) return Status::Ok();
  Status s = ReadWholeFile(dir, kJournalFileName, &journal);
  if (!s.ok()) return s;
  LineReader reader(journal, kJournalFileName);
  std::string_view temp, target;
  while (reader.NextLine(&temp) && reader.NextLine(&target)) {
    if (target.empty()) continue;
    if (temp.empty()) {  // a deletion
      if (unlink(JoinPath(dir, target).c_str()) != 0 && errno != ENOENT) {
        return Status::FromErrno(errno, std::string(target));
      }
      continue;
    }
    std::string from = JoinPath(dir, temp);
    if (rename(from.c_str(), JoinPath(dir, target).c_str()) != 0 && errno != ENOENT) {
      return Status::FromErrno(errno, std::string(target));
    }
  }
  s = SyncDirectory(dir);
  if (!s.ok()) return s;
  if (unlink(journal_path.c_str()) != 0 && errno != ENOENT) {
    return Status::FromErrno(errno, kJournalFileName);
  }
  return Status::Ok();
}

}  // namespace game
