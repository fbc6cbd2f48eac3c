// A turn for the tests of fleet operations: TurnTest's game (planet n at
// (n, n, n), five fleet slots a player) with the per-turn fleet values at
// hand and a way to make a fleet the operating one.
#ifndef NOVADRIFT_TURN_TESTING_FLEET_TEST_FIXTURE_H_
#define NOVADRIFT_TURN_TESTING_FLEET_TEST_FIXTURE_H_

#include <array>
#include <string>

#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/flows.h"
#include "turn/testing/turn_fixture.h"

namespace turn {

class FleetTest : public TurnTest {
 protected:
  // Ship counts: `count` ships of type `type` and nothing else.
  static std::array<int, 7> Ships(int type, int count) {
    std::array<int, 7> ships{};
    ships[static_cast<size_t>(type)] = count;
    return ships;
  }

  // Fleet `f` of the playing player becomes the operating fleet, its
  // working copy taken as the fleet menu takes it.
  void Operate(int f) {
    turn.fleetOps.operatingFleet = f;
    TakeOperatingFleet(turn);
  }

  int& MoveUsed(int f) { return turn.game->moveUsed[1][f]; }
  int& ShotsFired(int f) { return turn.game->shotsFired[f]; }
  int& Seen(int player, int f) { return turn.game->fleetSeen[player][f]; }

  // Where a fleet stands, as "x,y,z".
  std::string Position(int player, int f) {
    const game::FleetRecord& fleet = turn.fleet(player, f);
    return std::to_string(fleet.x) + "," + std::to_string(fleet.y) + "," + std::to_string(fleet.z);
  }

  // Fleet selection from the operations menu until it returns there; false
  // when the turn ended instead (a time-out saved it).
  bool SelectionReturns(const std::string& keys) {
    line.Type(keys);
    return !Ends([&] { FleetSelection(turn); });
  }
};

}  // namespace turn

#endif  // NOVADRIFT_TURN_TESTING_FLEET_TEST_FIXTURE_H_
