// Whose turn it may be: the lobby's rule for one of a caller's games, over
// plain values, and the one read that feeds it. The status screen judges
// each game the caller is in; the play flow goes by that judgement.
#ifndef NOVADRIFT_LOBBY_PLAYABLE_H_
#define NOVADRIFT_LOBBY_PLAYABLE_H_

#include <string>

#include "game/galaxy.h"
#include "game/game_registry.h"

namespace lobby {

// What the caller may do with one of his games now. The values are the
// marks Lobby::canPlay keeps.
enum class Playable : char {
  kYes = 'Y',         // the caller may play a turn
  kNotYet = 'N',      // not yet the caller's turn, or the game is over
  kUnreadable = 'U',  // the header cannot be read or has no such player slot
};

// The rule for player slot `player` of a game on the day `today` (the
// header's date form, "MM-DD-YYYY"). A game the registry marks `finished`
// is never played again (`header` is not looked at then). `header` is
// nullptr when the game's header could not be read. Otherwise the player
// may play when every player has played as many turns as the others (a new
// round), when he has played fewer turns than the game has days, or when
// nobody has played the game on `today`.
Playable MayPlay(bool finished, const game::GameHeader* header, int player, const std::string& today);

// Game `game_no` judged by MayPlay for player slot `player`: finished as
// `games` (the registry as loaded) says, the header read afresh from `dir`,
// today from the session's clock. *error is the error number that makes the
// game unreadable (the header's read, or 63 for a slot the header does not
// have), 0 for any other verdict; the caller decides whether to log it.
Playable JudgeGame(const std::string& dir, const game::GamesTable& games, int game_no, int player, int* error);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_PLAYABLE_H_
