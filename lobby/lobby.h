// The lobby, nd1: its spine, from the door's start through the status
// screen and the menu; the menu options are in flows.h.
#ifndef NOVADRIFT_LOBBY_LOBBY_H_
#define NOVADRIFT_LOBBY_LOBBY_H_

#include "lobby/state.h"

namespace lobby {

// The lobby from the door's start to its end (the program's body).
void RunLobby();

// The status screen, with `reload` reading the caller record and
// "games.nd" first, then the menu loop. Never returns.
[[noreturn]] void StatusScreenAndMenu(Lobby& lobby, bool reload);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_LOBBY_H_
