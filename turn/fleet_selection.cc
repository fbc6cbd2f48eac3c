// Menu choice 3: the player's fleets and what they can do this turn.
#include "turn/flows.h"

namespace turn {

// The fleet list and the fleet menu come with the fleet operations; until
// then the choice leads straight back to the operations menu, and the turn
// does not count as one with fleet operations done.
void FleetSelection(Turn& turn) {}

}  // namespace turn
