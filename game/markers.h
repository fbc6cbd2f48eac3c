// The lobby's small marker files in the shared folder: game locks (which node
// is playing a game), node markers (which game a node handed to the turn
// program) and the opening-screen counter "open.fil". Layouts: file_format.h.
//
// All of them are read and changed under the folder's DirectoryLock; a game
// lock is created with O_CREAT | O_EXCL, so of two nodes taking one game at
// the same moment exactly one gets it.
#ifndef NOVADRIFT_GAME_MARKERS_H_
#define NOVADRIFT_GAME_MARKERS_H_

#include <string>

#include "game/status.h"

namespace game {

// "3.loc" for game 3; "2.nod" for node 2.
std::string GameLockFileName(int game_no);
std::string NodeMarkerFileName(int node);

struct GameLock {
  int gameNo = 0;
  int node = 0;
};

struct LockAttempt {
  bool locked = false;  // this node now holds the game
  int holderNode = 0;   // when not: the node that does
};

// Takes game `game_no` for `node` if no node holds it. A lock that already
// names `node` (its own last hand-off, or a JoinGame / CreateGame for it)
// counts as taken: a node runs one program at a time.
Status TryLockGame(const std::string& dir, int game_no, int node, LockAttempt* result);
// The same as a plain write: 58 File Already Exists when the game is held.
Status WriteGameLock(const std::string& dir, int game_no, int node);
// A missing lock is 53.
Status ReadGameLock(const std::string& dir, int game_no, GameLock* lock);
// Looks the lock up without opening it.
bool GameLockExists(const std::string& dir, int game_no);
// Deletes the lock; fine when there is none.
Status DeleteGameLock(const std::string& dir, int game_no);

Status WriteNodeMarker(const std::string& dir, int node, int game_no);
// A missing marker is 53.
Status ReadNodeMarker(const std::string& dir, int node, int* game_no);
bool NodeMarkerExists(const std::string& dir, int node);
// Deletes the marker; fine when there is none.
Status DeleteNodeMarker(const std::string& dir, int node);

// "open.fil" as a number (a missing file is 53), and written whole.
Status ReadOpenCounter(const std::string& dir, int* n);
Status WriteOpenCounter(const std::string& dir, int n);
// Takes the next arriving caller's opening screen in one step: *screen is 2
// when the counter holds 2, else 1; the counter becomes n + 1, or 1 when that
// would be above 2 (or below 1). A missing counter counts as 1.
Status NextOpeningScreen(const std::string& dir, int* screen);

// ---- For the game registry. REQUIRES: the DirectoryLock of `dir` is held.
Status TryLockGameLocked(const std::string& dir, int game_no, int node, LockAttempt* result);
Status ReadGameLockLocked(const std::string& dir, int game_no, GameLock* lock);

}  // namespace game

#endif  // NOVADRIFT_GAME_MARKERS_H_
