/*
 * Derives a fleet's sensor and move from its ship counts plus a technology bonus, and finds free
 * build slots, where a slot's sensor alone marks it free.
 */
#include "turn/fleet_rules.h"

namespace turn {

namespace {

// Division rounded down, also for a negative dividend.
int FloorDiv(int a, int b) {
  // Division truncates toward zero; with a remainder and differing signs the quotient is stepped
  // down one, so -1 / 5 becomes -1, not 0.
  int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

const game::FleetRecord& Slot(const game::Game& game, int player, int f) {
  return game.fleets[player][f];
}

}  // namespace

int TechBonus(int tech) { return FloorDiv(tech, 5) - 2; }

void RecomputeFleet(game::FleetRecord& fleet, const game::ShipTable& ships) {
  const auto& s = fleet.ships;
  fleet.sensor = 0;
  fleet.move = 0;
  // Scanning from the highest type down leaves the lowest present type's sensor; the move loop
  // scans upward, so the highest present type wins.
  for (int t = game::kShipTypes - 1; t >= 0; --t) {
    if (s[static_cast<size_t>(t)] > 0) fleet.sensor = ships[static_cast<size_t>(t)].sensor;
  }
  // Without explorers, colony ships set the fleet's sensor range.
  if (s[kColonyShip] > 0 && s[0] == 0) fleet.sensor = ships[kColonyShip].sensor;
  for (int t = 0; t < game::kShipTypes; ++t) {
    if (s[static_cast<size_t>(t)] > 0) fleet.move = ships[static_cast<size_t>(t)].move;
  }
  // An empty fleet keeps 0 and 0 instead of taking a negative bonus at low technology.
  if (fleet.sensor > 0) {
    int bonus = TechBonus(fleet.tech);
    fleet.sensor += bonus;
    fleet.move += bonus;
  }
}

int FreeFleetSlots(const game::Game& game, int player) {
  int count = 0;
  for (int f = 1; f <= game.header.fleetsPerPlayer; ++f) {
    if (Slot(game, player, f).sensor == 0) ++count;
  }
  return count;
}

int FirstFreeFleetSlot(const game::Game& game, int player) {
  for (int f = 1; f <= game.header.fleetsPerPlayer; ++f) {
    if (Slot(game, player, f).sensor <= 0) return f;
  }
  return 0;
}

}  // namespace turn
