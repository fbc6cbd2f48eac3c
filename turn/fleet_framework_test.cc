// The distance rule and the number texts of the fleet screens.
#include <gtest/gtest.h>

#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/testing/fleet_test_fixture.h"

namespace turn {
namespace {

// Cases cover one dominant axis, a single nonzero axis, negative coordinates and identical points.
TEST(DistanceTest, IsTheLargestCoordinateDifference) {
  struct Case {
    Point from, to;
    int distance, dx, dy, dz;
  };
  const Case cases[] = {
      {{10, 10, 10}, {15, 6, 12}, 5, -5, 4, -2},
      {{10, 10, 10}, {16, 10, 10}, 6, -6, 0, 0},
      {{10, 10, 10}, {20, 11, 9}, 10, -10, -1, 1},
      {{-3, 0, 0}, {4, 2, -5}, 7, -7, -2, 5},
      {{7, 7, 7}, {7, 7, 7}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Distance d = PointDistance(c.from, c.to);
    // Failures are tagged with the target x to tell the cases apart.
    EXPECT_EQ(c.distance, d.distance) << c.to.x;
    // The differences are reference minus target: a move subtracts them.
    EXPECT_EQ(c.dx, d.dx) << c.to.x;
    EXPECT_EQ(c.dy, d.dy) << c.to.x;
    EXPECT_EQ(c.dz, d.dz) << c.to.x;
  }
}

class FrameworkTest : public FleetTest {};

TEST_F(FrameworkTest, PlanetsAndFleetsAreMeasuredWhereTheTablesPutThem) {
  // (1,2,3) minus (10,10,10) is -9, -8, -7; the largest magnitude, 9, is the distance.
  Distance planet = PlanetDistance(turn, Point{1, 2, 3}, 10);  // planet 10 at (10, 10, 10)
  EXPECT_EQ(9, planet.distance);
  EXPECT_EQ(-9, planet.dx);
  EXPECT_EQ(-8, planet.dy);
  EXPECT_EQ(-7, planet.dz);
  // The test expects the fleet at (40, 40, 43) once z is set, so (45,40,38) minus that gives 5, 0,
  // -5.
  PutFleet(2, 3, 40, 0, Ships(2, 1)).z = 43;
  Distance fleet = FleetDistance(turn, Point{45, 40, 38}, 2, 3);
  EXPECT_EQ(5, fleet.distance);
  EXPECT_EQ(5, fleet.dx);
  EXPECT_EQ(0, fleet.dy);
  EXPECT_EQ(-5, fleet.dz);
}

TEST_F(FrameworkTest, TheOperatingFleetIsTheReferencePoint) {
  PutFleet(1, 2, 30, 0, Ships(2, 1));
  Operate(2);
  // Measured from the working copy through OperatingPosition, not from the fleet tables.
  EXPECT_EQ(3, PlanetDistance(turn, OperatingPosition(turn), 33).distance);
}

TEST_F(FrameworkTest, CommonReturnGoesToTheListOnceTheFleetIsGone) {
  PutFleet(1, 2, 30, 0, Ships(2, 1));
  Operate(2);
  EXPECT_EQ(FleetNext::kFleetMenu, CommonReturn(turn));
  // Emptying the copy and recomputing sets its sensor to 0, but CommonReturn reads the tables, so
  // it switches to the list only after StoreOperatingFleet.
  turn.fleetOps.copy.ships = {};
  RecomputeFleet(turn.fleetOps.copy, turn.ships);
  StoreOperatingFleet(turn);
  EXPECT_EQ(FleetNext::kFleetList, CommonReturn(turn));
}

TEST_F(FrameworkTest, StoringTheCopyKeepsThePerTurnValuesOfThePlayingPlayer) {
  turn.playerNo = 2;
  PutFleet(2, 4, 30, 0, Ships(2, 1));
  Operate(4);
  turn.fleetOps.moveUsed = 6;
  turn.fleetOps.shotsFired = 1;
  StoreOperatingFleet(turn);
  EXPECT_EQ(6, turn.game->moveUsed[2][4]);
  // Player 1's counter for the same fleet number stays untouched, because moveUsed is indexed by
  // the playing player.
  EXPECT_EQ(0, turn.game->moveUsed[1][4]);
  // shotsFired has no player index, only the fleet number.
  EXPECT_EQ(1, turn.game->shotsFired[4]);
}

TEST(NumberTextTest, RightAlignedNumbersLoseTheirLeadingCharacters) {
  EXPECT_EQ("   5", RightText(5, 4));
  EXPECT_EQ("-12", RightText(-12, 3));
  // 1234 does not fit in 3 and loses its leading 1.
  EXPECT_EQ("234", RightText(1234, 3));
  EXPECT_EQ(" 7.0", TechText(7));
  EXPECT_EQ(" 5.0", TechText(5));
  EXPECT_EQ("12.0", TechText(12));
  EXPECT_EQ("23.0", TechText(123));
}

}  // namespace
}  // namespace turn
