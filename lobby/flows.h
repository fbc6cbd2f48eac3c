// The lobby's menu options beyond the spine: each its own file.
#ifndef NOVADRIFT_LOBBY_FLOWS_H_
#define NOVADRIFT_LOBBY_FLOWS_H_

#include "game/galaxy.h"
#include "game/random.h"
#include "lobby/state.h"

namespace lobby {

// "Play your turn" (menu key 2): asks for a game number and hands the caller
// to the turn program, or goes back to the selection prompt on 0.
Next PlayYourTurn(Lobby& lobby);

// "Join game in progress" (menu key 4): joins `firstOpenGame` and hands
// the caller to the turn program, or back to the status screen when the
// caller is already in that game. A game whose header cannot be read is
// refused with kDamagedGameMessage and logged once a call; the next game
// that needs players is joined instead, or the caller is told there is none.
Next JoinGameInProgress(Lobby& lobby);

// Writes the hand-off for `gameNo` and player slot `playerNo` (the node's
// hand-off file and marker; the caller record and the game lock are written
// already) and starts nd2 in place of the lobby. REQUIRES: this process holds
// the game's lock. Returns only when the turn cannot start: then everything
// the hand-off wrote and the lock are taken back, the caller is told, and the
// status screen is shown afresh.
Next HandOff(Lobby& lobby, int gameNo, int playerNo);

// "Generate & start a new galaxy" (menu key 3): the configuration screen,
// returning the new game's settings (the first seven header values, gameDay
// 1). `random` is seeded anew each time the screen starts over.
game::GameHeader ConfigureGalaxy(Lobby& lobby, game::Random& random);

// Whether a new game may be generated now: false, once the caller has been
// told so and HATCH.ERR has the line (once a call), when files of the number
// the new game would take are left in the folder (a game the registry lost):
// they are the sysop's to look at, never to be written over.
bool NewGameNumberFree(Lobby& lobby);

// Scatters the planets of a configured galaxy, saves the new game, enters it
// in the registry with the caller as player 1 and hands off to its first
// turn. Returns only when the registry refused the game (another node took
// the last of the ten places meanwhile), after saying so.
Next GenerateGalaxy(Lobby& lobby, const game::GameHeader& settings, game::Random& random);

// "View a games score" (menu key 5, some game exists). Back to the
// selection prompt under the status screen as it was, or to the status
// screen drawn anew when the score finished the game (or on 0).
Next ViewScore(Lobby& lobby);

// The end of every game in `unseenEnds`, one screen each with a pause, each
// then noted as seen by the caller (game_end.h), so that it is shown once.
void ShowEndScreens(Lobby& lobby);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_FLOWS_H_
