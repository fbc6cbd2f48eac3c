// The end of a game as the lobby shows it: each player's one look at the
// final table of a game somebody has won, and the winners on the status
// screen's row of finished games. Both read the game's outcome file
// (game/game_end.h), never the game's own files, which may be gone.
#ifndef NOVADRIFT_LOBBY_END_SCREEN_H_
#define NOVADRIFT_LOBBY_END_SCREEN_H_

#include <map>
#include <string>
#include <vector>

#include "game/game_end.h"

namespace lobby {

// A name as the lobby's markup lines may carry it: the colour markup
// characters left out, so that a name never colours the screen.
std::string PlainName(const std::string& name);

// The status screen's row 7: "Finished Games:" and each finished game as a
// blank and its number, with its winners in brackets when its outcome is
// known (" 3 (Vega Dominion)", a shared win " 3 (Vega/Orion)"), separated by
// ", ", " None" for none. The row keeps to 80 columns: names are cut as
// short as that needs, down to one letter; past that only the numbers.
std::string FinishedRow(const std::vector<int>& finished, const std::map<int, game::GameEnd>& ends);

// The end-of-game screen of game `gameNo`, rows 1.. in order ("" for an empty
// row), every one to be printed as plain text (markup off): the names as the
// players gave them.
std::vector<std::string> EndScreenLines(int gameNo, const game::GameEnd& end);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_END_SCREEN_H_
