/*
 * Turns a game folder into the sysop tools' facts: the two registries, each game's header and
 * whether a node holds its lock, plus the status words and folder checks that the commands use.
 */
#include "sysop/folder.h"

#include <sys/stat.h>

#include "game/file_format.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/held_files.h"
#include "game/markers.h"

namespace sysop {

std::string GameStatusText(const GameFacts& game) {
  // The order decides the words: a held lock wins over every status, and a finished game reads
  // "finished" even when its header does not read.
  if (game.locked) return "in use by node " + std::to_string(game.lockNode);
  if (game.entry.status == game::GameEntry::kFinished) return "finished";
  if (!game.readable) return "unreadable";
  if (game.entry.status == game::GameEntry::kNeedsPlayers) return "waiting for players";
  return "running";
}

bool IsGameFolder(const std::string& dir) {
  return game::FileExists(dir, game::kGamesFile) || game::FileExists(dir, game::kCallerFile) ||
         game::FileExists(dir, game::kShipTableFile);
}

bool FolderOwner(const std::string& dir, uid_t* owner) {
  struct stat folder;
  if (stat(dir.c_str(), &folder) != 0) return false;
  *owner = folder.st_uid;
  return true;
}

game::Status ReadFolderLocked(const std::string& dir, FolderFacts* facts) {
  // Only the games are cleared here; the callers are either filled on the empty path or replaced
  // when the caller table is read.
  facts->games.clear();
  // A folder nobody has called yet: the door creates both registries at the
  // first call.
  if (!game::FileExists(dir, game::kGamesFile) && !game::FileExists(dir, game::kCallerFile)) {
    facts->callers.fill(game::FreeCallerRecord());
    return game::Status::Ok();
  }
  game::GamesTable table;
  game::Status s = game::LoadGamesLocked(dir, &table);
  if (s.ok()) s = game::ReadCallerTableLocked(dir, &facts->callers);
  if (!s.ok()) return s;
  for (int g = 1; g <= table.gameCount; ++g) {
    GameFacts game;
    game.gameNo = g;
    game.entry = table.games[g];
    game::Status read = game::ReadHeaderLocked(dir, g, &game.header);
    game.readable = read.ok();
    // A game whose header fails to read is still listed, with the error as its problem.
    if (!read.ok()) game.problem = read.ToString();
    std::string lock_name;
    // Only a lock file that a living process holds marks the game as in use; a leftover file does
    // not.
    if (game::FindFile(dir, game::GameLockFileName(g), &lock_name) && game::FileIsHeld(dir, lock_name)) {
      game.locked = true;
      game::GameLock lock;
      // A lock too damaged to name its node still holds the game.
      if (game::ReadGameLockLocked(dir, g, &lock).ok()) game.lockNode = lock.node;
    }
    facts->games.push_back(std::move(game));
  }
  return game::Status::Ok();
}

}  // namespace sysop
