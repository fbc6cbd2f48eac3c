/*
 * Tests RecomputeFleet, TechBonus and the slot counters against a ship table whose sensors and
 * moves all differ, so each expected number shows which type it came from.
 */
#include "turn/fleet_rules.h"

#include <gtest/gtest.h>

#include <memory>

namespace turn {
namespace {

// Sensors and moves chosen so that every type differs from the others.
game::ShipTable Ships() {
  game::ShipTable ships;
  const int sensor[] = {30, 18, 10, 8, 12, 9, 5};
  const int move[] = {12, 24, 14, 11, 8, 18, 6};
  for (int t = 0; t < game::kShipTypes; ++t) {
    ships[static_cast<size_t>(t)].sensor = sensor[t];
    ships[static_cast<size_t>(t)].move = move[t];
  }
  return ships;
}

game::FleetRecord Fleet(int tech, std::array<int, game::kShipTypes> ships) {
  game::FleetRecord fleet;
  fleet.tech = tech;
  fleet.ships = ships;
  fleet.sensor = 99;  // stale values, to be replaced
  fleet.move = 99;
  return fleet;
}

TEST(RecomputeFleetTest, SensorFromTheLowestTypeMoveFromTheHighest) {
  // First case: explorers (sensor 30) and type 5 (move 18) at tech 23, whose bonus is 23 / 5 - 2 =
  // 2, giving 32 and 20. Colony ships replace the sensor unless explorers are present: scouts plus
  // colony ships give 12, not 18.
  struct Case {
    const char* name;
    int tech;
    std::array<int, game::kShipTypes> ships;
    int sensor;
    int move;
  } cases[] = {
      {"explorers and battlecruisers, tech 23", 23, {2, 0, 0, 0, 0, 3, 0}, 30 + 2, 18 + 2},
      {"destroyers and colony ships only", 10, {0, 0, 1, 0, 1, 0, 0}, 12, 8},
      {"explorers and colony ships", 10, {1, 0, 0, 0, 1, 0, 0}, 30, 8},
      {"scouts and colony ships", 10, {0, 4, 0, 0, 1, 0, 0}, 12, 8},
      {"escorts and a dreadnaught", 10, {0, 0, 0, 2, 0, 0, 1}, 8, 6},
      {"tech 5", 5, {0, 1, 0, 0, 0, 0, 0}, 18 - 1, 24 - 1},
      {"tech 9", 9, {0, 1, 0, 0, 0, 0, 0}, 18 - 1, 24 - 1},
      {"tech 10", 10, {0, 1, 0, 0, 0, 0, 0}, 18, 24},
      {"tech 14", 14, {0, 1, 0, 0, 0, 0, 0}, 18, 24},
      {"tech 15", 15, {0, 1, 0, 0, 0, 0, 0}, 18 + 1, 24 + 1},
      {"tech 99", 99, {0, 0, 0, 0, 0, 0, 1}, 5 + 17, 6 + 17},
  };
  // Tech 5 and 9 give bonus -1, tech 10 and 14 give 0, tech 15 gives +1, and tech 99 gives 19 - 2
  // = 17.
  for (const Case& c : cases) {
    game::FleetRecord fleet = Fleet(c.tech, c.ships);
    RecomputeFleet(fleet, Ships());
    EXPECT_EQ(c.sensor, fleet.sensor) << c.name;
    EXPECT_EQ(c.move, fleet.move) << c.name;
  }
}

TEST(RecomputeFleetTest, AFleetWithoutShipsFreesItsSlot) {
  game::FleetRecord fleet = Fleet(23, {0, 0, 0, 0, 0, 0, 0});
  RecomputeFleet(fleet, Ships());
  EXPECT_EQ(0, fleet.sensor);
  EXPECT_EQ(0, fleet.move);
}

TEST(RecomputeFleetTest, NegativeCountsAreNoShips) {
  // Only counts above 0 are read, so -1 explorers count as none and the colony ship rule sets the
  // sensor.
  game::FleetRecord fleet = Fleet(10, {-1, 0, 0, 0, 2, 0, 0});
  RecomputeFleet(fleet, Ships());
  EXPECT_EQ(12, fleet.sensor);  // the colony ships', as if no explorers
  EXPECT_EQ(8, fleet.move);
}

TEST(TechBonusTest, RoundsDown) {
  EXPECT_EQ(-2, TechBonus(0));
  EXPECT_EQ(-2, TechBonus(4));
  EXPECT_EQ(-1, TechBonus(5));
  EXPECT_EQ(2, TechBonus(23));
  // -1 / 5 rounds down to -1, and minus 2 gives -3.
  EXPECT_EQ(-3, TechBonus(-1));  // floor, not towards zero
}

TEST(FleetSlotsTest, FreeSlotsHaveNoSensor) {
  auto g = std::make_unique<game::Game>();
  g->header.fleetsPerPlayer = 4;
  auto& mine = g->fleets[2];
  mine[1].sensor = 20;
  mine[2].sensor = 0;
  mine[3].sensor = 17;
  mine[4].sensor = 0;
  g->fleets[1][1].sensor = 0;  // another player's slots do not count
  EXPECT_EQ(2, FreeFleetSlots(*g, 2));
  // Slot 2 is the lowest-numbered of player 2's slots with sensor 0.
  EXPECT_EQ(2, FirstFreeFleetSlot(*g, 2));

  mine[2].sensor = 5;
  mine[4].sensor = 5;
  EXPECT_EQ(0, FreeFleetSlots(*g, 2));
  EXPECT_EQ(0, FirstFreeFleetSlot(*g, 2));
  // All four of player 1's slots count as free, including the one set to 0 explicitly.
  EXPECT_EQ(4, FreeFleetSlots(*g, 1));
}

TEST(FleetSlotsTest, OnlySlotsOfTheGameCount) {
  auto g = std::make_unique<game::Game>();
  g->header.fleetsPerPlayer = 3;
  for (int f = 1; f <= 3; ++f) g->fleets[1][f].sensor = 10;
  // Slot 4 is empty in the table but the game has only three.
  EXPECT_EQ(0, FreeFleetSlots(*g, 1));
  EXPECT_EQ(0, FirstFreeFleetSlot(*g, 1));
}

}  // namespace
}  // namespace turn
