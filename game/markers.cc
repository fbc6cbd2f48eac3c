#include "game/markers.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "door/platform/process_id.h"
#include "door/platform/text.h"
#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/file_read.h"
#include "game/file_writes.h"
#include "game/folder_view.h"
#include "game/hand_off.h"
#include "game/held_files.h"
#include "game/journal_commit.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

// The game locks this process holds: game number -> the descriptor with the
// flock, the folder, and the process that took or adopted it. A child forked
// from this process shares the descriptors but is another program: it holds
// nothing of its own. A node plays one game at a time; tests hold several.
//
// This record is what says a game is held here. The lock file's identity (the
// file at the lock's name is the one the descriptor holds) is checked where
// it protects something: when a descriptor is taken over from the program
// this one replaced (it came through the environment), and before this
// process deletes the lock file (never someone else's). In between it cannot
// change: a lock file is deleted only by its holder, or by whoever finds
// nobody holding it.
struct Held {
  int fd;
  pid_t pid;
  std::string dir;
};
std::map<int, Held>& HeldLocks() {
  static std::map<int, Held> held;
  return held;
}

// The descriptor of this process's hold on `game_no` in `dir`, or -1.
int OwnDescriptor(const std::string& dir, int game_no) {
  auto it = HeldLocks().find(game_no);
  return it != HeldLocks().end() && it->second.pid == door::ProcessId() && it->second.dir == dir ? it->second.fd
                                                                                                   : -1;
}

// Forgets the hold on `game_no`; closes the descriptor when it is this
// process's own (a forked child's copy ends with the child).
void Forget(int game_no) {
  auto it = HeldLocks().find(game_no);
  if (it == HeldLocks().end()) return;
  if (it->second.pid == door::ProcessId()) close(it->second.fd);
  HeldLocks().erase(it);
}

Status ReadNumberFile(const std::string& dir, const std::string& name, int* n) {
  std::string contents;
  Status s = ReadWholeFile(dir, name, &contents);
  if (!s.ok()) return s;
  LineReader in(contents, name);
  return in.ReadNumber(n);
}

// The lock file of `game_no` as spelled in the folder; "" when there is none.
std::string FoundLock(const std::string& dir, int game_no) {
  std::string actual;
  return FindFile(dir, GameLockFileName(game_no), &actual) ? actual : "";
}

bool HeldHere(const std::string& dir, int game_no) { return OwnDescriptor(dir, game_no) >= 0; }

// The name of the lock file of `game_no` when it is the file `fd` holds, as
// spelled first; "" when the name is gone or is another file.
std::string LockFileOf(int fd, const std::string& dir, int game_no) {
  const std::string spelled = GameLockFileName(game_no);
  if (IsSameFile(fd, dir, spelled)) return spelled;
  std::string name = FoundLock(dir, game_no);
  return !name.empty() && name != spelled && IsSameFile(fd, dir, name) ? name : "";
}

// Whether some process (this one included) holds the lock of `game_no`.
bool LockIsLive(const std::string& dir, int game_no) {
  std::string name = FoundLock(dir, game_no);
  return !name.empty() && (HeldHere(dir, game_no) || FileIsHeld(dir, name));
}

// `name` is `prefix` + digits + `suffix`, in any case: *number the digits.
bool NumberedName(const std::string& name, std::string_view prefix, std::string_view suffix, int* number) {
  if (name.size() <= prefix.size() + suffix.size() || name.size() > prefix.size() + suffix.size() + 6) return false;
  auto equal = [](std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  };
  std::string_view n = name;
  if (!equal(n.substr(0, prefix.size()), prefix) || !equal(n.substr(n.size() - suffix.size()), suffix)) return false;
  std::string_view digits = n.substr(prefix.size(), n.size() - prefix.size() - suffix.size());
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *number = value;
  return true;
}

// True while the lock of `game_no` is held and names `node`: a marker or a
// hand-off file of that node for that game is then live.
bool HeldForNode(const std::string& dir, int game_no, int node) {
  if (game_no <= 0 || !LockIsLive(dir, game_no)) return false;
  GameLock lock;
  return ReadGameLockLocked(dir, game_no, &lock).ok() && lock.node == node;
}

Status RecoverStaleFilesLocked(const std::string& dir) {
  const std::vector<std::string> names = FolderNames(dir);
  // Locks first: a marker is judged by its lock.
  for (const std::string& name : names) {
    int game_no = 0;
    if (!NumberedName(name, "", kGameLockExtension, &game_no)) continue;
    if (HeldHere(dir, game_no) || FileIsHeld(dir, name)) continue;
    Status s = RemoveFile(dir, name);
    if (!s.ok()) return s;
  }
  for (const std::string& name : names) {
    int node = 0, game_no = 0;
    if (NumberedName(name, "", kNodeMarkerExtension, &node)) {
      if (!ReadNumberFile(dir, name, &game_no).ok()) game_no = 0;
    } else if (NumberedName(name, kHandOffPrefix, kHandOffExtension, &node)) {
      std::string contents;
      HandOff hand_off;
      if (ReadWholeFile(dir, name, &contents).ok() && DecodeHandOff(contents, &hand_off).ok()) {
        game_no = hand_off.gameNo;
      }
    } else {
      continue;
    }
    if (HeldForNode(dir, game_no, node)) continue;
    Status s = RemoveFile(dir, name);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace

std::string GameLockFileName(int game_no) { return std::to_string(game_no) + kGameLockExtension; }
std::string NodeMarkerFileName(int node) { return std::to_string(node) + kNodeMarkerExtension; }

Status ReadGameLockLocked(const std::string& dir, int game_no, GameLock* lock) {
  const std::string name = GameLockFileName(game_no);
  std::string contents;
  Status s = ReadWholeFile(dir, name, &contents);
  if (!s.ok()) return s;
  LineReader in(contents, name);
  GameLock l;
  s = in.ReadNumber(&l.gameNo);
  if (s.ok()) s = in.ReadNumber(&l.node);
  if (s.ok()) *lock = l;
  return s;
}

Status RemoveStaleGameLockLocked(const std::string& dir, int game_no, GameLock* holder, bool* live) {
  *live = false;
  std::string name = FoundLock(dir, game_no);
  if (name.empty()) return Status::Ok();
  if (HeldHere(dir, game_no) || FileIsHeld(dir, name)) {
    *live = true;
    GameLock read;
    // A lock too damaged to name its node still holds the game.
    *holder = ReadGameLockLocked(dir, game_no, &read).ok() ? read : GameLock{game_no, 0};
    return Status::Ok();
  }
  return RemoveFile(dir, name);
}

Status ReleaseGameLockLocked(const std::string& dir, int game_no) {
  Status s;
  int fd = OwnDescriptor(dir, game_no);
  if (fd >= 0) {
    std::string name = LockFileOf(fd, dir, game_no);
    if (!name.empty()) s = RemoveFile(dir, name);
  }
  Forget(game_no);  // the hold ends here
  return s;
}

Status TryLockGameLocked(const std::string& dir, int game_no, int node, LockAttempt* result) {
  if (HeldHere(dir, game_no)) {
    *result = {true, 0};
    return Status::Ok();
  }
  GameLock holder;
  bool live = false;
  Status s = RemoveStaleGameLockLocked(dir, game_no, &holder, &live);
  if (!s.ok()) return s;
  if (live) {
    *result = {false, holder.node};
    return Status::Ok();
  }
  // A descriptor left from a lock of this game in another folder, or one
  // someone removed.
  Forget(game_no);
  int fd = -1;
  s = CreateHeld(dir, GameLockFileName(game_no), NumberLine(game_no) + NumberLine(node), &fd);
  if (!s.ok()) return s;
  HeldLocks()[game_no] = {fd, door::ProcessId(), dir};
  *result = {true, 0};
  return Status::Ok();
}

Status TryLockGame(const std::string& dir, int game_no, int node, LockAttempt* result) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return TryLockGameLocked(dir, game_no, node, result);
}

Status ReadGameLock(const std::string& dir, int game_no, GameLock* lock) {
  DirectoryLock dir_lock;
  Status s = dir_lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadGameLockLocked(dir, game_no, lock);
}

bool GameLockExists(const std::string& dir, int game_no) {
  return FileExists(dir, GameLockFileName(game_no));
}

bool HoldsGameLock(const std::string& dir, int game_no) { return HeldHere(dir, game_no); }

Status ReleaseGameLock(const std::string& dir, int game_no) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReleaseGameLockLocked(dir, game_no);
}

std::string HeldLocksText(long pid) {
  std::string text = "pid=" + std::to_string(pid);
  for (const auto& [game_no, held] : HeldLocks()) {
    if (held.pid == pid) text += ";" + std::to_string(game_no) + "=" + std::to_string(held.fd);
  }
  return text;
}

void AdoptHeldLocks(const std::string& dir, const std::string& text, long pid) {
  std::optional<door::NamedNumbers> values = door::ParseNamedNumbers(text);
  if (!values) return;
  auto stamp = values->find("pid");
  if (stamp == values->end() || stamp->second != pid) return;
  values->erase(stamp);
  for (const auto& [game_text, fd_value] : *values) {
    int game_no = ParseNumber(game_text);
    int fd = static_cast<int>(fd_value);
    // The descriptor must be open on the game's lock file (a closed one
    // fails the fstat) and hold its flock: taking it again succeeds only
    // when this descriptor holds it (or nobody does, and then it is ours
    // now). It came through exec, so it has no close-on-exec flag: it goes
    // on to the next program as it came.
    if (game_no <= 0 || fd < 0 || LockFileOf(fd, dir, game_no).empty()) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
    HeldLocks()[game_no] = {fd, door::ProcessId(), dir};
  }
}

Status WriteNodeMarker(const std::string& dir, int node, int game_no) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReplaceSessionFile(dir, NodeMarkerFileName(node), NumberLine(game_no));
}

Status WriteHandOffAndMarker(const std::string& dir, int node, const HandOff& hand_off) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  s = ReplaceSessionFile(dir, HandOffFileName(node), EncodeHandOff(hand_off));
  if (s.ok()) s = ReplaceSessionFile(dir, NodeMarkerFileName(node), NumberLine(hand_off.gameNo));
  return s;
}

Status ReadNodeMarker(const std::string& dir, int node, int* game_no) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadNumberFile(dir, NodeMarkerFileName(node), game_no);
}

bool NodeMarkerExists(const std::string& dir, int node) {
  return FileExists(dir, NodeMarkerFileName(node));
}

Status TakeReturn(const std::string& dir, int node, int* game_no) {
  *game_no = 0;
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  int marked = 0;
  if (ReadNumberFile(dir, NodeMarkerFileName(node), &marked).ok() && marked > 0 && HeldHere(dir, marked)) {
    s = RemoveFile(dir, NodeMarkerFileName(node));
    if (s.ok()) s = ReleaseGameLockLocked(dir, marked);
    if (!s.ok()) return s;
    *game_no = marked;
  }
  return RecoverStaleFilesLocked(dir);
}

Status TakeBackHandOff(const std::string& dir, int node) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  s = RemoveFile(dir, NodeMarkerFileName(node));
  if (s.ok()) s = RemoveFile(dir, HandOffFileName(node));
  std::vector<int> held;
  for (const auto& [game_no, hold] : HeldLocks()) {
    if (hold.pid == door::ProcessId()) held.push_back(game_no);
  }
  for (int game_no : held) {
    Status released = ReleaseGameLockLocked(dir, game_no);
    if (s.ok()) s = released;
  }
  return s;
}

Status RecoverStaleFiles(const std::string& dir) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return RecoverStaleFilesLocked(dir);
}

Status ReadOpenCounter(const std::string& dir, int* n) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadNumberFile(dir, kOpenCounterFile, n);
}

namespace {

// The counter only picks the next caller's title screen: it is replaced
// whole but never flushed. Every arriving caller rewrites it under the
// folder's lock, so a flush would keep every other node waiting on the disk
// for it; after a crash of the machine it holds the old count, the new one or
// nothing, and nothing counts as a missing counter.
Status ReplaceOpenCounter(const std::string& dir, int n) {
  return ReplaceSessionFile(dir, kOpenCounterFile, NumberLine(n));
}

}  // namespace

Status WriteOpenCounter(const std::string& dir, int n) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReplaceOpenCounter(dir, n);
}

Status NextOpeningScreen(const std::string& dir, int* screen) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  int n = 1;
  if (FileExists(dir, kOpenCounterFile)) {
    s = ReadNumberFile(dir, kOpenCounterFile, &n);
    // A counter cut to nothing was left by a node that died rewriting it:
    // the count starts again.
    if (s.code() == ErrorCode::kInputPastEnd) s = Status::Ok();
    if (!s.ok()) return s;
  }
  int next = (n + 1 > 2 || n + 1 < 1) ? 1 : n + 1;
  s = ReplaceOpenCounter(dir, next);
  if (!s.ok()) return s;
  *screen = n == 2 ? 2 : 1;
  return Status::Ok();
}

}  // namespace game
