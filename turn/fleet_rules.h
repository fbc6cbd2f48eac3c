// The rules of a fleet's make-up: what its ships give it, and which of a
// player's fleet slots are free to build in.
#ifndef NOVADRIFT_TURN_FLEET_RULES_H_
#define NOVADRIFT_TURN_FLEET_RULES_H_

#include "game/galaxy.h"

namespace turn {

// The ship type that can settle a planet.
inline constexpr int kColonyShip = 4;

// The lowest planet technology that can launch a fleet.
inline constexpr int kLaunchTech = 5;

// Derives `fleet.sensor` and `fleet.move` from its ship counts and `tech`:
// the sensor of the lowest-numbered type present (a colony ship's own when
// the fleet has colony ships but no type 0), the move of the highest-numbered
// type present, both raised by floor(tech / 5) - 2. A fleet without ships
// ends with sensor 0 and move 0, which frees its slot. Call it after every
// change of a fleet's ships.
void RecomputeFleet(game::FleetRecord& fleet, const game::ShipTable& ships);

// The sensor and move bonus of a fleet built at technology `tech`.
int TechBonus(int tech);

// The number of `player`'s fleet slots (1..fleetsPerPlayer) that hold no
// fleet (sensor 0).
int FreeFleetSlots(const game::Game& game, int player);

// `player`'s lowest-numbered slot whose sensor is 0 or below; 0 when there
// is none.
int FirstFreeFleetSlot(const game::Game& game, int player);

}  // namespace turn

#endif  // NOVADRIFT_TURN_FLEET_RULES_H_
