// The fleet list's line and the fleet menu's per-turn limits, as rules the
// fleet selection screen (FleetSelection, flows.h) is built from.
#ifndef NOVADRIFT_TURN_FLEET_SELECTION_H_
#define NOVADRIFT_TURN_FLEET_SELECTION_H_

#include <string>

#include "game/galaxy.h"

namespace turn {

// The fleet list's line for fleet `f`, with its colour markup: position,
// movement left (0 when spent), fire mark, ship counts ("    ." for none),
// destination, technology, sensor and move.
std::string FleetLine(int f, const game::FleetRecord& fleet, int moveUsed, int shotsFired);

// Why the fleet menu refuses `choice` for a fleet with these per-turn
// values, or "" when it takes the choice: no movement left after firing
// (3), fired once and moved (6), fired twice (6).
std::string Refusal(char choice, int move, int moveUsed, int shotsFired);

}  // namespace turn

#endif  // NOVADRIFT_TURN_FLEET_SELECTION_H_
