// The files of a live session: the hand-off from the lobby to the turn
// program, a node's marker, a game's lock. They mean something only while
// the program that wrote them (or the one that replaced it) lives, so they
// are never flushed: after a crash of the machine they are stale whatever
// they hold, and a flush would only make the caller wait. A game's lock is
// held besides with an flock, which ends with its holder, however it ends.
#ifndef NOVADRIFT_GAME_HELD_FILES_H_
#define NOVADRIFT_GAME_HELD_FILES_H_

#include <string>
#include <string_view>

#include "game/status.h"

namespace game {

// Replaces `name` (under its spelling as found, as a commit does) with
// `contents` for every reader after it: the whole new file or the old one,
// never a part (a new file renamed over the old), but not flushed.
Status ReplaceSessionFile(const std::string& dir, std::string_view name, std::string_view contents);

// Creates `name` with `contents` exclusively (O_EXCL: of two programs
// creating it at once only one succeeds; 58 File Already Exists when a file
// of that name is there in any case), not flushed, and keeps it open with an
// exclusive flock on it: *fd is the descriptor, which is left open across
// exec, so the program that replaces this one holds the file too. The hold
// ends when the last process holding the descriptor closes it or dies.
Status CreateHeld(const std::string& dir, std::string_view name, std::string_view contents, int* fd);

// True when some process holds a flock on the file `name` (as spelled in
// `dir`); false when nobody does, or the file is gone.
bool FileIsHeld(const std::string& dir, std::string_view name);

}  // namespace game

#endif  // NOVADRIFT_GAME_HELD_FILES_H_
