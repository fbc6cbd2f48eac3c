#include "game/file_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "door/platform/file_batch.h"
#include "door/platform/files.h"
#include "door/platform/process_id.h"
#include "game/line_file.h"

namespace game {
namespace {

// ---- This process's hold of a folder's directory lock.
//
// The lock file is opened once and kept open for the life of the process
// (a forked child never uses its parent's descriptor: it opens its own);
// taking the lock is an flock on it, letting it go LOCK_UN. A hold may be
// taken again inside itself: the inner ones cost nothing, so a piece of work
// that reads and writes several files takes it once around all of them.
//
// What a hold knows of the folder. Everything that changes a game folder
// does so holding its directory lock, through this file. So while this
// process holds the lock, nothing but this process changes the folder: what
// the hold has learnt of it (names there or not as spelled, the whole list of
// names once it was needed, the contents of files read) stays true to the end
// of the hold, kept current by this file's own creates, renames and deletes,
// and is forgotten when the hold ends. The folder is listed at most once per
// hold, when a name is not there as spelled and another case must be looked for.
struct FolderView {
  bool listed = false;
  std::vector<std::string> names;                // every name, in byte order, once listed
  std::map<std::string, bool> spelled;           // a name as spelled -> whether it is there
  std::map<std::string, std::string> contents;   // a name as on disk -> its bytes
  std::set<std::pair<int, std::string>> same;    // a descriptor found to be the file of a name
};

// A name made or deleted: the descriptors known to be its file are no more.
void ForgetSame(FolderView* view, const std::string& name) {
  std::erase_if(view->same, [&](const std::pair<int, std::string>& known) { return known.second == name; });
}

struct ProcessLock {
  std::string dir;
  int fd = -1;
  pid_t pid = 0;
  int depth = 0;  // holds taken and not yet let go
  FolderView view;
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

// What this process's hold knows of `dir`; null when it holds no lock on it.
FolderView* HeldView(const std::string& dir) {
  ProcessLock& lock = OwnLock();
  return lock.depth > 0 && lock.dir == dir ? &lock.view : nullptr;
}

// The paths this process has found spelled exactly as the game names them,
// for the life of the process: a new file of such a name is written under
// that name without a look (CommitFiles keeps a file's spelling, and a file
// found as spelled keeps it). Were the file deleted since by another
// program, the name as the game spells it is what a lookup would give as
// well; only a file deleted and made anew in another case would be missed,
// and nobody does that to a game's files. Lookups that decide whether a file
// is there never use it.
std::set<std::string>& FoundAsSpelled() {
  static std::set<std::string> found;
  return found;
}

void NoteThere(const std::string& dir, const std::string& name) {
  FolderView* view = HeldView(dir);
  if (view == nullptr) return;
  view->spelled[name] = true;
  view->contents.erase(name);
  ForgetSame(view, name);
  if (view->listed) {
    auto at = std::lower_bound(view->names.begin(), view->names.end(), name);
    if (at == view->names.end() || *at != name) view->names.insert(at, name);
  }
}

void NoteGone(const std::string& dir, const std::string& name) {
  FoundAsSpelled().erase(JoinPath(dir, name));
  FolderView* view = HeldView(dir);
  if (view == nullptr) return;
  view->spelled[name] = false;
  view->contents.erase(name);
  ForgetSame(view, name);
  if (view->listed) {
    auto at = std::lower_bound(view->names.begin(), view->names.end(), name);
    if (at != view->names.end() && *at == name) view->names.erase(at);
  }
}

// A commit cut off and completed: what the hold knew is redone from the disk.
void ForgetView(const std::string& dir) {
  if (FolderView* view = HeldView(dir)) *view = FolderView();
}

// The name of `dir` that `name` means in any case, "" when none: from the
// hold's knowledge, else one look at the name as spelled, else the list of
// names (kept by the hold).
std::string Lookup(const std::string& dir, std::string_view name_view) {
  const std::string name(name_view);
  FolderView* view = HeldView(dir);
  if (view != nullptr && view->listed) return door::MatchNameNoCase(view->names, name);
  bool absent_as_spelled = false;
  if (view != nullptr) {
    auto it = view->spelled.find(name);
    if (it != view->spelled.end()) {
      if (it->second) return name;
      absent_as_spelled = true;
    }
  }
  if (!absent_as_spelled) {
    struct stat st;
    if (lstat(JoinPath(dir, name).c_str(), &st) == 0) {
      if (view != nullptr) view->spelled[name] = true;
      return name;
    }
    if (view != nullptr) view->spelled[name] = false;
  }
  std::vector<std::string> names;
  if (!door::ListDirectory(dir, &names)) return "";
  std::string found = door::MatchNameNoCase(names, name);
  if (view != nullptr) {
    view->names = std::move(names);
    view->listed = true;
  }
  return found;
}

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

// Deletes `name` as spelled; a file already gone is fine.
Status Unlink(const std::string& dir, const std::string& name) {
  Status s;
  if (unlink(JoinPath(dir, name).c_str()) != 0 && errno != ENOENT) s = Status::FromErrno(errno, name);
  if (s.ok()) NoteGone(dir, name);
  return s;
}

// How far WriteFile takes a file towards the disk before it returns.
enum class Flush {
  kNone,   // left to the system
  kNow,    // flushed (fdatasync)
  kStart,  // on its way: written back from now on, and the descriptor kept
           // open in *kept for the caller's fdatasync
};

// Writes a complete file under `name`. On failure the partial file is
// removed and nothing is kept open.
Status WriteFile(const std::string& dir, const std::string& name, std::string_view data, Flush flush,
                 int* kept = nullptr) {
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

// Waits until every file of `fds` is on the disk (fdatasync) and closes them
// all; the first failure is the result.
Status FlushAndClose(const std::vector<int>& fds, const std::string& dir) {
  Status s;
  for (int fd : fds) {
    if (s.ok() && fdatasync(fd) != 0) s = Status::FromErrno(errno, dir);
    if (close(fd) != 0 && s.ok()) s = Status::FromErrno(errno, dir);
  }
  return s;
}

// The folder itself, opened for flushes.
Status OpenDirectory(const std::string& dir, int* fd) {
  *fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return *fd < 0 ? OpenError(errno, dir, dir) : Status::Ok();
}

Status SyncDirectory(const std::string& dir, int fd) {
  return fsync(fd) == 0 ? Status::Ok() : Status::FromErrno(errno, dir);
}

Status SyncDirectory(const std::string& dir) {
  int fd = -1;
  Status s = OpenDirectory(dir, &fd);
  if (!s.ok()) return s;
  s = SyncDirectory(dir, fd);
  close(fd);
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

// The name a new file is stored under: the existing spelling if there is one.
std::string TargetName(const std::string& dir, std::string_view name) {
  FolderView* view = HeldView(dir);
  bool known = view != nullptr && (view->listed || view->spelled.count(std::string(name)) > 0);
  if (!known && FoundAsSpelled().count(JoinPath(dir, name)) > 0) return std::string(name);
  std::string actual;
  if (FindFile(dir, name, &actual)) return actual;
  return std::string(name);
}

// One step of a journal: `temp` renamed to `target`, or `target` deleted
// when `temp` is empty.
struct JournalStep {
  std::string temp;
  std::string target;
};

std::string EncodeJournal(const std::vector<JournalStep>& steps) {
  std::string journal;
  for (const JournalStep& step : steps) journal += step.temp + "\r\n" + step.target + "\r\n";
  return journal;
}

// The name the journal is written under before the moment of commit.
std::string JournalTempName() { return std::string(kJournalFileName) + ".new"; }

// ApplyJournal in one batch: the renames and deletions and the folder's
// flush, then, only when all of that was done, the journal deleted. False
// when no batch could be made (nothing was done).
bool ApplyJournalInBatch(const std::string& dir, const std::vector<JournalStep>& steps, Status* result) {
  using Kind = door::FolderStep::Kind;
  std::vector<door::FolderStep> apply;
  std::vector<const JournalStep*> applied;
  for (const JournalStep& step : steps) {
    if (step.target.empty()) continue;
    if (step.temp.empty()) {
      apply.push_back({Kind::kUnlink, JoinPath(dir, step.target), ""});
    } else {
      apply.push_back({Kind::kRename, JoinPath(dir, step.temp), JoinPath(dir, step.target)});
    }
    applied.push_back(&step);
  }
  apply.push_back({Kind::kSyncFolder, "", ""});
  std::vector<int> errors;
  if (!door::RunFolderSteps(dir, apply, &errors)) return false;
  for (size_t k = 0; k < applied.size(); ++k) {
    const JournalStep& step = *applied[k];
    if (errors[k] == ENOENT) continue;  // done already
    if (errors[k] != 0) {
      *result = Status::FromErrno(errors[k], step.target);  // the next holder of the lock finishes it
      return true;
    }
    if (step.temp.empty()) {
      NoteGone(dir, step.target);
    } else {
      NoteGone(dir, step.temp);
      NoteThere(dir, step.target);
    }
  }
  *result = errors.back() != 0 ? Status::FromErrno(errors.back(), dir) : Unlink(dir, kJournalFileName);
  return true;
}

// Carries out the steps of the journal in place (the moment of commit has
// passed), flushes the folder and deletes the journal: in one batch where
// the system takes it, else call by call, the folder flushed through
// `dir_fd` (opened here when -1). Every step may be done already: a rename
// whose new file is gone, a deletion of a file that is gone.
Status ApplyJournal(const std::string& dir, const std::vector<JournalStep>& steps, int dir_fd = -1) {
  if (Status batched; ApplyJournalInBatch(dir, steps, &batched)) return batched;
  int own_fd = -1;
  if (dir_fd < 0) {
    Status s = OpenDirectory(dir, &own_fd);
    if (!s.ok()) return s;
    dir_fd = own_fd;
  }
  Status s;
  for (const JournalStep& step : steps) {
    if (step.target.empty()) continue;
    if (step.temp.empty()) {
      s = Unlink(dir, step.target);
      if (!s.ok()) break;
      continue;
    }
    if (rename(JoinPath(dir, step.temp).c_str(), JoinPath(dir, step.target).c_str()) != 0) {
      if (errno != ENOENT) {
        s = Status::FromErrno(errno, step.target);
        break;
      }
      continue;
    }
    NoteGone(dir, step.temp);
    NoteThere(dir, step.target);
  }
  if (s.ok()) s = SyncDirectory(dir, dir_fd);
  if (s.ok()) s = Unlink(dir, kJournalFileName);
  if (own_fd >= 0) close(own_fd);
  return s;
}

// A commit done in batches where the system takes them, step for step as
// the plain commit below: every new file (and the journal) written and
// flushed at once; then the journal's rename and the folder's flush (the
// moment of commit); then the renames and deletions and the folder's flush;
// then the journal deleted. False when nothing decisive happened: the plain
// commit then does it all (the new files rewritten whole). True with the
// commit's result in *result otherwise, failures told as the plain commit
// tells them.
bool CommitInBatches(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<JournalStep>& steps, bool alone, Status* result) {
  if (steps.empty() || !door::BatchesAvailable()) return false;
  const std::string journal_temp = JournalTempName();
  const std::string journal = alone ? std::string() : EncodeJournal(steps);
  std::vector<std::string> written;  // names, as the writes go
  std::vector<door::BatchWrite> writes;
  for (size_t i = 0; i < updates.size(); ++i) {
    written.push_back(steps[i].temp);
    writes.push_back({JoinPath(dir, steps[i].temp), updates[i].contents});
  }
  if (!alone) {
    written.push_back(journal_temp);
    writes.push_back({JoinPath(dir, journal_temp), journal});
  }
  if (!door::WriteFlushedTogether(writes)) {
    for (const std::string& name : written) Unlink(dir, name);
    return false;
  }
  for (const std::string& name : written) NoteThere(dir, name);

  using Kind = door::FolderStep::Kind;
  auto path = [&dir](const std::string& name) { return JoinPath(dir, name); };
  std::vector<int> errors;
  if (alone) {
    const JournalStep& step = steps[0];
    if (!door::RunFolderSteps(dir, {{Kind::kRename, path(step.temp), path(step.target)}, {Kind::kSyncFolder, "", ""}},
                              &errors)) {
      return false;
    }
    if (errors[0] != 0) {
      *result = Status::FromErrno(errors[0], step.target);
      return true;
    }
    NoteGone(dir, step.temp);
    NoteThere(dir, step.target);
    *result = errors[1] != 0 ? Status::FromErrno(errors[1], dir) : Status::Ok();
    return true;
  }
  // The moment of commit: the journal takes its name, flushed with the
  // folder. Nothing else goes in this batch, as the kernel would go on past
  // a failed rename.
  if (!door::RunFolderSteps(
          dir, {{Kind::kRename, path(journal_temp), path(kJournalFileName)}, {Kind::kSyncFolder, "", ""}}, &errors)) {
    return false;
  }
  if (errors[0] == 0) {
    NoteGone(dir, journal_temp);
    NoteThere(dir, kJournalFileName);
  }
  if (errors[0] != 0 || errors[1] != 0) {
    // Not committed: the old files stand; the new ones go.
    *result = errors[0] != 0 ? Status::FromErrno(errors[0], kJournalFileName) : Status::FromErrno(errors[1], dir);
    for (size_t i = 0; i < updates.size(); ++i) Unlink(dir, steps[i].temp);
    Unlink(dir, journal_temp);
    return true;
  }
  // The renames from the steps in memory: the journal on disk says the same.
  *result = ApplyJournal(dir, steps);
  return true;
}

}  // namespace

std::string JoinPath(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool FindFile(const std::string& dir, std::string_view name, std::string* actual) {
  std::string found = Lookup(dir, name);
  if (found.empty()) return false;
  if (found == name) FoundAsSpelled().insert(JoinPath(dir, name));
  *actual = found;
  return true;
}

bool FileExists(const std::string& dir, std::string_view name) {
  std::string actual;
  return FindFile(dir, name, &actual);
}

Status ReadWholeFile(const std::string& dir, std::string_view name, std::string* contents) {
  FolderView* view = HeldView(dir);
  // Opened as spelled first; only a name not there as spelled is looked up
  // in any case.
  std::string actual(name);
  bool looked_up = false;
  if (view != nullptr) {
    auto spelled = view->spelled.find(actual);
    if (view->listed || (spelled != view->spelled.end() && !spelled->second)) {
      if (!FindFile(dir, name, &actual)) return OpenError(ENOENT, dir, name);
      looked_up = true;
    }
    auto known = view->contents.find(actual);
    if (known != view->contents.end()) {
      *contents = known->second;
      return Status::Ok();
    }
  }
  int number = door::ReadWholeFile(JoinPath(dir, actual), SIZE_MAX, contents);
  if (number == door::kErrFileNotFound && !looked_up) {
    if (view != nullptr) view->spelled[actual] = false;
    if (!FindFile(dir, name, &actual)) return OpenError(ENOENT, dir, name);
    number = door::ReadWholeFile(JoinPath(dir, actual), SIZE_MAX, contents);
  }
  if (number == door::kErrFileNotFound) return OpenError(ENOENT, dir, name);
  if (number != 0) return Status::Error(static_cast<ErrorCode>(number), std::string(name));
  if (actual == name) FoundAsSpelled().insert(JoinPath(dir, name));
  if (view != nullptr) {
    view->spelled[actual] = true;
    view->contents[actual] = *contents;
  }
  return Status::Ok();
}

void ReadAhead(const std::string& dir, const std::vector<std::string>& names) {
  FolderView* view = HeldView(dir);
  if (view == nullptr || !door::BatchesAvailable()) return;
  std::vector<door::BatchRead> reads;
  std::vector<std::string> actual;  // each read's name as on disk
  std::vector<bool> as_spelled;     // and whether the game spells it so
  for (const std::string& name : names) {
    // A folder listed in this hold names the file as it is spelled there.
    std::string on_disk = view->listed ? door::MatchNameNoCase(view->names, name) : name;
    auto spelled = view->spelled.find(on_disk);
    if (on_disk.empty() || (spelled != view->spelled.end() && !spelled->second) ||
        view->contents.count(on_disk) > 0) {
      continue;
    }
    door::BatchRead read;
    read.path = JoinPath(dir, on_disk);
    reads.push_back(std::move(read));
    as_spelled.push_back(on_disk == name);
    actual.push_back(std::move(on_disk));
  }
  if (reads.empty()) return;
  door::ReadTogether(&reads);
  for (size_t i = 0; i < reads.size(); ++i) {
    if (!reads[i].done) continue;
    if (as_spelled[i]) FoundAsSpelled().insert(reads[i].path);
    view->spelled[actual[i]] = true;
    view->contents[actual[i]] = std::move(reads[i].contents);
  }
}

Status RemoveFile(const std::string& dir, std::string_view name) {
  std::string actual;
  if (!FindFile(dir, name, &actual)) return Status::Ok();
  return Unlink(dir, actual);
}

Status CreateExclusive(const std::string& dir, std::string_view name, std::string_view contents) {
  std::string actual;
  if (FindFile(dir, name, &actual)) {
    return Status::Error(ErrorCode::kFileAlreadyExists, actual);
  }
  const std::string spelled(name);
  int fd = open(JoinPath(dir, name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, dir, name);
  NoteThere(dir, spelled);
  Status s = WriteAll(fd, contents, name);
  if (s.ok() && fdatasync(fd) != 0) s = Status::FromErrno(errno, spelled);
  if (close(fd) != 0 && s.ok()) s = Status::FromErrno(errno, spelled);
  if (!s.ok()) Unlink(dir, spelled);
  return s;
}

Status ReplaceSessionFile(const std::string& dir, std::string_view name, std::string_view contents) {
  std::string target = TargetName(dir, name);
  std::string temp = target + ".new";
  Status s = WriteFile(dir, temp, contents, Flush::kNone);
  if (s.ok()) s = Rename(dir, temp, target);
  if (!s.ok()) Unlink(dir, temp);
  return s;
}

Status ReplaceSessionFiles(const std::string& dir, const std::vector<FileUpdate>& files) {
  std::vector<std::string> targets;
  std::vector<door::BatchReplace> batch;
  for (const FileUpdate& file : files) {
    targets.push_back(TargetName(dir, file.name));
    batch.push_back({JoinPath(dir, targets.back() + ".new"), JoinPath(dir, targets.back()), file.contents});
  }
  if (door::ReplaceInOrder(batch)) {
    for (const std::string& target : targets) {
      NoteGone(dir, target + ".new");
      NoteThere(dir, target);
    }
    return Status::Ok();
  }
  for (const FileUpdate& file : files) {
    Status s = ReplaceSessionFile(dir, file.name, file.contents);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status CreateHeld(const std::string& dir, std::string_view name, std::string_view contents, int* fd) {
  std::string actual;
  if (FindFile(dir, name, &actual)) {
    return Status::Error(ErrorCode::kFileAlreadyExists, actual);
  }
  const std::string spelled(name);
  // No O_CLOEXEC: the hold goes on in the program that replaces this one.
  int held = open(JoinPath(dir, name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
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

bool IsSameFile(int fd, const std::string& dir, std::string_view name) {
  FolderView* view = HeldView(dir);
  std::pair<int, std::string> key(fd, std::string(name));
  if (view != nullptr && view->same.count(key) > 0) return true;
  struct stat open_file, named;
  bool same = fstat(fd, &open_file) == 0 && stat(JoinPath(dir, name).c_str(), &named) == 0 &&
              open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
  if (same && view != nullptr) {
    view->spelled[key.second] = true;
    view->same.insert(std::move(key));
  }
  return same;
}

std::vector<std::string> FolderNames(const std::string& dir) {
  FolderView* view = HeldView(dir);
  if (view == nullptr || !view->listed) {
    std::vector<std::string> names;
    door::ListDirectory(dir, &names);
    if (view == nullptr) return names;
    view->names = std::move(names);
    view->listed = true;
  }
  return view->names;
}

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
    fd = open(JoinPath(dir, kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return OpenError(errno, dir, kLockFileName);
  } else {
    if (lock.fd >= 0 && lock.dir != dir) {
      close(lock.fd);
      lock = ProcessLock();
    }
    if (lock.fd < 0) {
      lock.fd = open(JoinPath(dir, kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
    lock.view = FolderView();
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
  lock.view = FolderView();
  flock(lock.fd, LOCK_UN);
}

void DirectoryLock::EndForExit() {
  ProcessLock& lock = OwnLock();
  if (lock.depth == 0) return;
  lock.depth = 0;
  lock.view = FolderView();
  flock(lock.fd, LOCK_UN);
}

Status CommitFiles(const std::string& dir, const std::vector<FileUpdate>& updates) {
  return CommitChanges(dir, updates, {});
}

Status CommitChanges(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<std::string>& removals) {
  std::vector<JournalStep> steps;
  steps.reserve(updates.size() + removals.size());
  for (const FileUpdate& u : updates) {
    std::string target = TargetName(dir, u.name);
    std::string temp = u.tempName.empty() ? target + ".new" : u.tempName;
    steps.push_back({std::move(temp), std::move(target)});
  }
  size_t doomed = 0;
  for (const std::string& name : removals) {
    std::string actual;
    if (!FindFile(dir, name, &actual)) continue;
    steps.push_back({"", std::move(actual)});
    ++doomed;
  }
  // One file alone is flushed by itself. A journalled set is written with
  // its journal, each file's write-back started as it is written, and then
  // waited for, file by file, before the journal takes its name. Only this
  // commit's files are waited for: a flush of the whole file system would
  // also wait for whatever every other program on the disk has written (on
  // a busy board, a tenth of a second and more).
  const bool alone = updates.size() == 1 && doomed == 0;
  if (Status batched; CommitInBatches(dir, updates, steps, alone, &batched)) return batched;
  std::vector<int> written;
  written.reserve(updates.size() + 1);
  for (size_t i = 0; i < updates.size(); ++i) {
    int fd = -1;
    Status s = WriteFile(dir, steps[i].temp, updates[i].contents, alone ? Flush::kNow : Flush::kStart, &fd);
    if (fd >= 0) written.push_back(fd);
    if (!s.ok()) {
      FlushAndClose(written, dir);
      for (size_t done = 0; done < i; ++done) Unlink(dir, steps[done].temp);
      return s;
    }
  }
  if (alone) {
    Status s = Rename(dir, steps[0].temp, steps[0].target);
    return s.ok() ? SyncDirectory(dir) : s;
  }
  if (steps.empty()) return Status::Ok();
  const std::string journal_temp = JournalTempName();
  int dir_fd = -1;
  int journal_fd = -1;
  Status s = WriteFile(dir, journal_temp, EncodeJournal(steps), Flush::kStart, &journal_fd);
  if (journal_fd >= 0) written.push_back(journal_fd);
  // The new files and the journal reach the disk before the journal's
  // rename can: a crash before the rename leaves the old files.
  Status flushed = FlushAndClose(written, dir);
  if (s.ok()) s = flushed;
  if (s.ok()) s = OpenDirectory(dir, &dir_fd);
  if (s.ok()) s = Rename(dir, journal_temp, kJournalFileName);
  if (s.ok()) s = SyncDirectory(dir, dir_fd);  // the moment of commit
  if (!s.ok()) {
    for (size_t i = 0; i < updates.size(); ++i) Unlink(dir, steps[i].temp);
    Unlink(dir, journal_temp);
    if (dir_fd >= 0) close(dir_fd);
    return s;
  }
  // The renames from the steps in memory: the journal on disk says the same.
  s = ApplyJournal(dir, steps, dir_fd);
  close(dir_fd);
  return s;
}

Status RecoverInterruptedCommit(const std::string& dir) {
  std::string journal_path = JoinPath(dir, kJournalFileName);
  struct stat st;
  if (stat(journal_path.c_str(), &st) != 0) return Status::Ok();
  std::string journal;
  Status s = ReadWholeFile(dir, kJournalFileName, &journal);
  if (!s.ok()) return s;
  std::vector<JournalStep> steps;
  LineReader reader(journal, kJournalFileName);
  std::string_view temp, target;
  while (reader.NextLine(&temp) && reader.NextLine(&target)) steps.push_back({std::string(temp), std::string(target)});
  s = ApplyJournal(dir, steps);
  ForgetView(dir);
  return s;
}

}  // namespace game
