#include "game/markers.h"

#include "game/file_format.h"
#include "game/file_util.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

Status ReadNumberFile(const std::string& dir, const std::string& name, int* n) {
  std::string contents;
  Status s = ReadWholeFile(dir, name, &contents);
  if (!s.ok()) return s;
  LineReader in(contents, name);
  return in.ReadNumber(n);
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

Status TryLockGameLocked(const std::string& dir, int game_no, int node, LockAttempt* result) {
  std::string contents = NumberLine(game_no) + NumberLine(node);
  Status s = CreateExclusive(dir, GameLockFileName(game_no), contents);
  if (s.ok()) {
    *result = {true, 0};
    return s;
  }
  if (s.code() != ErrorCode::kFileAlreadyExists) return s;
  GameLock held;
  s = ReadGameLockLocked(dir, game_no, &held);
  // A lock too damaged to name its node still holds the game.
  if (!s.ok() && s.code() != ErrorCode::kInputPastEnd) return s;
  // This node's own lock (left by its last hand-off) is its already.
  *result = {held.node == node && node > 0, held.node};
  return Status::Ok();
}

Status TryLockGame(const std::string& dir, int game_no, int node, LockAttempt* result) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return TryLockGameLocked(dir, game_no, node, result);
}

Status WriteGameLock(const std::string& dir, int game_no, int node) {
  LockAttempt attempt;
  Status s = TryLockGame(dir, game_no, node, &attempt);
  if (s.ok() && !attempt.locked) {
    return Status::Error(ErrorCode::kFileAlreadyExists, GameLockFileName(game_no));
  }
  return s;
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

Status DeleteGameLock(const std::string& dir, int game_no) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return RemoveFile(dir, GameLockFileName(game_no));
}

Status WriteNodeMarker(const std::string& dir, int node, int game_no) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return CommitFiles(dir, {{NodeMarkerFileName(node), NumberLine(game_no), ""}});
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

Status DeleteNodeMarker(const std::string& dir, int node) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return RemoveFile(dir, NodeMarkerFileName(node));
}

Status ReadOpenCounter(const std::string& dir, int* n) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadNumberFile(dir, kOpenCounterFile, n);
}

Status WriteOpenCounter(const std::string& dir, int n) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return CommitFiles(dir, {{kOpenCounterFile, NumberLine(n), ""}});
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
  s = CommitFiles(dir, {{kOpenCounterFile, NumberLine(next), ""}});
  if (!s.ok()) return s;
  *screen = n == 2 ? 2 : 1;
  return Status::Ok();
}

}  // namespace game
