// The lobby's small marker files in the shared folder: game locks (which node
// is playing a game), node markers (which game a node handed to the turn
// program) and the opening-screen counter "open.fil". Layouts: file_format.h.
//
// All of them are read and changed under the folder's DirectoryLock.
//
// A game lock has a living owner. The node that takes a game creates its lock
// exclusively and keeps it open with an flock on it (CreateHeld), from the
// take through the turn program until its lobby is back: the descriptor
// survives the replacement of one program by the other (HeldLocksText,
// AdoptHeldLocks) and dies with the process, however it ends. A lock file
// nobody holds is stale, its owner gone; whoever finds it removes it. A
// process deletes only the locks it holds. The file still names the game and
// the node, for the lobby's "in use by node" message.
//
// A node marker and a node's hand-off file belong to the lock of the game
// they name: they are live only while that lock is held and names their
// node, and stale otherwise.
#ifndef NOVADRIFT_GAME_MARKERS_H_
#define NOVADRIFT_GAME_MARKERS_H_

#include <string>

#include "game/hand_off.h"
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
  bool locked = false;  // this process now holds the game
  int holderNode = 0;   // when not: the node that does
};

// Takes game `game_no` for `node` unless a living process holds its lock; a
// stale lock is removed first. A lock this process already holds counts as
// taken.
Status TryLockGame(const std::string& dir, int game_no, int node, LockAttempt* result);
// A missing lock is 53.
Status ReadGameLock(const std::string& dir, int game_no, GameLock* lock);
// Looks the lock up without opening it, live or stale.
bool GameLockExists(const std::string& dir, int game_no);
// True while this process holds the lock of `game_no`.
bool HoldsGameLock(const std::string& dir, int game_no);
// Deletes the lock of `game_no` when this process holds it and lets it go;
// a lock held by another process, or none, is left as it is.
Status ReleaseGameLock(const std::string& dir, int game_no);

// The environment variable that hands the held locks to the program that
// replaces this one, and its text: stamped with the process id, which the
// replacement shares, so a value left by anything else is never taken.
inline constexpr char kHeldLocksVariable[] = "NOVADRIFT_LOCKS";
std::string HeldLocksText(long pid);
// Takes over the locks `text` names when it was written by process `pid`
// and each descriptor still holds the lock file of its game.
void AdoptHeldLocks(const std::string& dir, const std::string& text, long pid);

Status WriteNodeMarker(const std::string& dir, int node, int game_no);

// The hand-off of `node` (WriteHandOff) and then its marker for the game
// handed off (WriteNodeMarker), in one hold of the folder.
Status WriteHandOffAndMarker(const std::string& dir, int node, const HandOff& hand_off);
// A missing marker is 53.
Status ReadNodeMarker(const std::string& dir, int node, int* game_no);
bool NodeMarkerExists(const std::string& dir, int node);

// The lobby's first look on node `node`. When the node's marker names a game
// whose lock this process holds (handed on by the turn program), the caller
// is back from that turn: marker and lock are removed and *game_no is the
// game. Otherwise *game_no is 0. Either way every stale lock, marker and
// hand-off file in the folder is removed (RecoverStaleFiles).
Status TakeReturn(const std::string& dir, int node, int* game_no);

// Takes back what a hand-off of node `node` left: its marker, its hand-off
// file, and every game lock this process holds.
Status TakeBackHandOff(const std::string& dir, int node);

// Removes every game lock nobody holds (empty or damaged ones too), and every
// node marker and hand-off file whose game's lock is not held for its node.
Status RecoverStaleFiles(const std::string& dir);

// "open.fil" as a number (a missing file is 53), and replaced whole (never
// flushed: it only picks the next title screen).
Status ReadOpenCounter(const std::string& dir, int* n);
Status WriteOpenCounter(const std::string& dir, int n);
// Takes the next arriving caller's opening screen in one step: *screen is 2
// when the counter holds 2, else 1; the counter becomes n + 1, or 1 when that
// would be above 2 (or below 1). A missing counter counts as 1.
Status NextOpeningScreen(const std::string& dir, int* screen);

// ---- For the game registry. REQUIRES: the DirectoryLock of `dir` is held.
Status TryLockGameLocked(const std::string& dir, int game_no, int node, LockAttempt* result);
Status ReadGameLockLocked(const std::string& dir, int game_no, GameLock* lock);
Status ReleaseGameLockLocked(const std::string& dir, int game_no);
// Removes the lock of `game_no` when it is stale. *holder gets a live lock's
// game and node (node 0 when unreadable); *live tells whether one is left.
Status RemoveStaleGameLockLocked(const std::string& dir, int game_no, GameLock* holder, bool* live);

}  // namespace game

#endif  // NOVADRIFT_GAME_MARKERS_H_
