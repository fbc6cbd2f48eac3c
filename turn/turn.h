// The turn program, nd2: its spine, from the door's start and the hand-off
// to the first screen; the screens are in flows.h.
#ifndef NOVADRIFT_TURN_TURN_H_
#define NOVADRIFT_TURN_TURN_H_

#include "turn/state.h"

namespace turn {

// The turn from the door's start to SaveAndReturn (the program's body).
void RunTurn();

// The turn once the door session is open: the hand-off (from here on every
// end of the program saves what it should and releases the game), the ship
// table, the game loaded and brought to the new turn, the hints of a first
// turn, then the colonization report and the operations menu. Never returns.
[[noreturn]] void PlayTurn(Turn& turn);

}  // namespace turn

#endif  // NOVADRIFT_TURN_TURN_H_
