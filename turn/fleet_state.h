// The fleet menu's state in a turn (see fleet_ops.h).
#ifndef NOVADRIFT_TURN_FLEET_STATE_H_
#define NOVADRIFT_TURN_FLEET_STATE_H_

#include "game/galaxy.h"

namespace turn {

// The fleet menu's state, kept for the whole run.
struct FleetOps {
  int operatingFleet = 0;  // 1..fleetsPerPlayer of the playing player
  // A fleet the fleet list opens without asking (set by a manual move or a
  // join; cleared only by menu choice 7). Survives leaving fleet operations.
  int menuFleet = 0;
  // The working copy of the operating fleet, taken from the tables each time
  // the fleet menu accepts a choice; operations that change the fleet change
  // the copy and store it back whole (StoreOperatingFleet).
  game::FleetRecord copy;
  int moveUsed = 0;
  int shotsFired = 0;
};

}  // namespace turn

#endif  // NOVADRIFT_TURN_FLEET_STATE_H_
