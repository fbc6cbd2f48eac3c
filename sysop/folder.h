// What the sysop's tools know of a game folder: the registry of games, each
// game's header and whether a node is playing it, and the callers, read
// together under the folder's DirectoryLock so that they agree.
#ifndef NOVADRIFT_SYSOP_FOLDER_H_
#define NOVADRIFT_SYSOP_FOLDER_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "game/caller_registry.h"
#include "game/galaxy.h"
#include "game/game_registry.h"
#include "game/status.h"

namespace sysop {

// One game as the folder holds it.
struct GameFacts {
  int gameNo = 0;
  game::GameEntry entry;
  bool readable = false;  // the header reads
  std::string problem;    // why it does not: the error
  game::GameHeader header;
  // A living process holds the game's lock: a node is playing it.
  bool locked = false;
  int lockNode = 0;  // the node the lock names (0 when it names none)
};

struct FolderFacts {
  std::vector<GameFacts> games;  // games 1..gameCount, in order
  game::CallerTable callers;
};

// How a game stands, in words: "waiting for players", "running",
// "finished", "in use by node N" or "unreadable".
std::string GameStatusText(const GameFacts& game);

// Whether `dir` holds a game's files (a registry or the ship table), so
// that a mistyped folder is not taken for an empty one.
bool IsGameFolder(const std::string& dir);

// The user who owns the folder `dir`, the door's own user, into *owner:
// the only user whose node files (status and watch socket) the tools trust,
// where the folder's group may put files of theirs at those names. False
// when the folder cannot be looked at.
bool FolderOwner(const std::string& dir, uid_t* owner);

// Reads the folder; one without registries (nobody has called yet) has no
// games and free caller records. REQUIRES: this process holds the DirectoryLock of `dir`
// (the locks of the games are tested under it, as the door takes them).
game::Status ReadFolderLocked(const std::string& dir, FolderFacts* facts);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_FOLDER_H_
