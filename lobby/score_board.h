// The score board: the score file (game base name + ".scr") that shows a
// game's standings and its victory condition (judged in game/score.h) to the
// caller, and the lobby's menu option that shows it.
#ifndef NOVADRIFT_LOBBY_SCORE_BOARD_H_
#define NOVADRIFT_LOBBY_SCORE_BOARD_H_

#include <string>

#include "door/platform/clock.h"
#include "game/galaxy.h"
#include "game/score.h"
#include "game/status.h"

namespace lobby {

// "3.scr" for game 3.
std::string ScoreFileName(int gameNo);

// The whole score file, lines ending in CR LF. `now` gives the "as of" date
// and time; an outcome nobody has won leaves out the "Won by:" line.
std::string ScoreFileText(int gameNo, const game::GameHeader& header, const game::ScoreTable& table,
                          const game::Outcome& outcome, const door::ClockTime& now);

// What building a score found.
struct BuiltScore {
  game::Outcome outcome;     // who has won, as the score file names them
  bool finishedNow = false;  // the score finished the game (it was not before)
  // An error came from the game's own files (the game cannot be shown)
  // rather than from the folder's lock or a write.
  bool unreadable = false;
};

// Reads game `gameNo`'s header, planet and fleet files from `dir`, judges it
// and writes its score file there (replacing the last one); a game somebody
// has won is finished in the same commit when the registry does not say so
// yet (game_end.h). A missing file is 53; a header whose counts exceed the
// tables is 63; a cut or damaged record file 62 or 63.
game::Status BuildScore(const std::string& dir, int gameNo, const door::ClockTime& now, BuiltScore* built);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_SCORE_BOARD_H_
