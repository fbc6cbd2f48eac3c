// Moving fleets: the rules of a move, and the move screens driven through
// the caller's line.
#include <gtest/gtest.h>

#include <string>

#include "turn/testing/fleet_test_fixture.h"
#include "turn/movement.h"

namespace turn {
namespace {

// From (10, 10, 10) each coordinate moves at most `left` units. With 3 left towards (20, 11, 9), x
// goes to 13 while y and z, one unit off, land on 11 and 9; with 5 left towards (4, 30, -30) every
// axis moves the full 5.
TEST(StepTest, EachCoordinateComesUpToTheMovementLeftNearer) {
  struct Case {
    Point to;
    int left;
    Point at;
  };
  const Case cases[] = {
      {{20, 11, 9}, 3, {13, 11, 9}},   // the short axes land on the target's
      {{20, 11, 9}, 0, {10, 10, 10}},  // nothing left, nothing moves
      {{2, 10, 14}, 3, {7, 10, 13}},   // downwards as well
      {{4, 30, -30}, 5, {5, 15, 5}},
  };
  const Point from{10, 10, 10};
  for (const Case& c : cases) {
    Point at = StepTowards(from, PointDistance(from, c.to), c.left);
    EXPECT_EQ(c.at.x, at.x) << c.to.x << " left " << c.left;
    EXPECT_EQ(c.at.y, at.y) << c.to.x << " left " << c.left;
    EXPECT_EQ(c.at.z, at.z) << c.to.x << " left " << c.left;
  }
}

// A working copy at (x, y, z) with allowance `move` and `moveUsed` spent, so MovementLeft is move
// - moveUsed.
FleetOps FleetAt(int x, int y, int z, int move, int moveUsed) {
  FleetOps ops;
  ops.copy.x = x;
  ops.copy.y = y;
  ops.copy.z = z;
  ops.copy.move = move;
  ops.moveUsed = moveUsed;
  return ops;
}

// 14 - 11 leaves 3 against a distance of 10: the fleet steps to (13, 11, 9) and moveUsed becomes
// the whole move, 14, leaving 0.
TEST(MoveTowardsTest, AMoveThatFallsShortSpendsTheWholeAllowance) {
  FleetOps ops = FleetAt(10, 10, 10, 14, 11);
  EXPECT_FALSE(MoveTowards(ops, Point{20, 11, 9}));
  EXPECT_EQ(13, ops.copy.x);
  EXPECT_EQ(11, ops.copy.y);
  EXPECT_EQ(9, ops.copy.z);
  EXPECT_EQ(14, ops.moveUsed);
  EXPECT_EQ(0, MovementLeft(ops));
}

// 10 left meets the distance exactly and 14 exceeds it; both arrive and add only the 10 covered,
// so 4 becomes 14 and 0 becomes 10.
TEST(MoveTowardsTest, AnArrivalSpendsTheDistance) {
  for (int used : {4, 0}) {  // 10 and 14 points left
    FleetOps ops = FleetAt(10, 10, 10, 14, used);
    EXPECT_TRUE(MoveTowards(ops, Point{20, 11, 9}));
    EXPECT_EQ(20, ops.copy.x);
    EXPECT_EQ(11, ops.copy.y);
    EXPECT_EQ(9, ops.copy.z);
    EXPECT_EQ(used + 10, ops.moveUsed);
  }
}

TEST(ManualMoveTest, CostsTheLargestChange) {
  // The largest absolute change is the cost: -7 costs 7, and a null move is free.
  EXPECT_EQ(5, ManualMoveCost(5, -2, 3));
  EXPECT_EQ(7, ManualMoveCost(0, -7, 0));
  EXPECT_EQ(0, ManualMoveCost(0, 0, 0));
}

TEST(TransferTest, AShotBuysAFreshAllowance) {
  // Fully spent (14 of 14), the transfer leaves 14 again and counts one shot.
  FleetOps ops = FleetAt(10, 10, 10, 14, 14);
  TransferWeaponPower(ops);
  EXPECT_EQ(14, MovementLeft(ops));
  EXPECT_EQ(1, ops.shotsFired);
}

// The move screens. Fleet 1 is a destroyer at (10, 10, 10) with tech 10:
// move 14, sensor 10. Planet 50 stands at (20, 11, 9), 10 units away, and
// has been detected.
class MovementTest : public FleetTest {
 protected:
  MovementTest() {
    PutFleet(1, 1, 10, 0, Ships(2, 1));
    // Planet 50 at (20, 11, 9), detected by player 1, lies 10 units from the fleet.
    game::PlanetRecord& planet = turn.planet(50);
    planet.x = 20;
    planet.y = 11;
    planet.z = 9;
    turn.knowledge(1, 50) = game::KnowledgeRecord::kDetected;
  }

  // Fleet 1 moves, `used` points already spent, the keys typed after menu
  // choice 3.
  FleetNext Move(int used, const std::string& keys) {
    // Spent points are set before the menu opens, so the screens see 14 - used left; the keys wait
    // in the line ahead of MoveFleet.
    MoveUsed(1) = used;
    Operate(1);
    line.Type(keys);
    return MoveFleet(turn);
  }
};

TEST_F(MovementTest, AMoveThatFallsShortSaysSoAndSweepsFromWhereItStopped) {
  // 11 used leaves 3: the fleet stops at (13, 11, 9) and spends all 14. Its destination stays 50
  // and the planet stays only detected, while the sweep runs once from the stopping point.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(11, "P" "50\r" "\r"));
  EXPECT_EQ("13,11,9", Position(1, 1));
  EXPECT_EQ(14, MoveUsed(1));
  EXPECT_EQ(50, turn.fleet(1, 1).destination);
  EXPECT_EQ(game::KnowledgeRecord::kDetected, turn.knowledge(1, 50));
  EXPECT_EQ("                  Fleet moved, however Destination not reached.",
            Row(CallerScreen(" Press ("), 22));
  EXPECT_EQ(1, TimesSent("Sensor Area (PLANETS) using Fleet-"));
}

TEST_F(MovementTest, AnArrivalKnowsThePlanetInFull) {
  // 4 used leaves exactly 10: arriving adds 10 to make 14 and the planet becomes known in full.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(4, "P" "50\r"));
  EXPECT_EQ("20,11,9", Position(1, 1));
  EXPECT_EQ(14, MoveUsed(1));
  EXPECT_EQ(game::KnowledgeRecord::kKnownInFull, turn.knowledge(1, 50));
  EXPECT_EQ(0, TimesSent("Destination not reached"));
  EXPECT_EQ(1, TimesSent("Sensor Area (PLANETS) using Fleet-"));
}

TEST_F(MovementTest, ATimeOutAtTheDestinationSavesTheTurn) {
  // No planet number ever follows P, so input waits out its 180 seconds and the turn ends in the
  // lobby.
  EXPECT_TRUE(Ends([&] { Move(0, "P"); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
}

TEST_F(MovementTest, ANeverDetectedPlanetCannotBeADestination) {
  turn.knowledge(1, 60) = game::KnowledgeRecord::kUnknown;
  // Unknown 60 and invalid 101 are each refused and dismissed before 50 is taken; 14 left reaches
  // it.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "P" "60\r" "\r" "101\r" "\r" "50\r"));
  EXPECT_EQ(1, TimesSent("Location not known, please try again."));
  EXPECT_EQ(1, TimesSent("Invalid Planet, please try again."));
  EXPECT_EQ(50, turn.fleet(1, 1).destination);
  EXPECT_EQ("20,11,9", Position(1, 1));
}

TEST_F(MovementTest, ABoundFleetIsOfferedToGoOn) {
  turn.fleet(1, 1).destination = 50;
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "P" "Y"));
  EXPECT_EQ(1, TimesSent("Do you wish to continue to"));
  // Y keeps destination 50 without typing it; the screen after the last clear shows it filled in
  // on row 22.
  EXPECT_EQ("Enter Destination: 50", Row(CallerScreen("\x1b[2J"), 22));
  EXPECT_EQ("20,11,9", Position(1, 1));
}

TEST_F(MovementTest, DecliningTheOfferAsksForADestination) {
  turn.fleet(1, 1).destination = 50;
  turn.knowledge(1, 12) = game::KnowledgeRecord::kDetected;  // at (12, 12, 12)
  // N refuses, and planet 12 at (12, 12, 12) is 2 units off, costing 2.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "P" "N" "12\r"));
  EXPECT_EQ(12, turn.fleet(1, 1).destination);
  EXPECT_EQ("12,12,12", Position(1, 1));
  EXPECT_EQ(2, MoveUsed(1));
}

TEST_F(MovementTest, NoPlanetMeansAMoveByHand) {
  for (const char* planet : {"0\r", "\r"}) {
    line.ClearSent();
    // Planet 0 and an empty answer both lead to the manual move, which ends at the fleet list.
    EXPECT_EQ(FleetNext::kFleetList, Move(0, std::string("P") + planet + "0\r0\r0\r")) << planet;
    EXPECT_EQ(1, TimesSent("Manual Movement: Present location")) << planet;
  }
}

TEST_F(MovementTest, AMoveByHandCostsItsLargestChange) {
  // 2 used leaves 12; +5, -2, +3 reach (15, 8, 13) and cost the largest change, 5, so 2 + 5 = 7.
  EXPECT_EQ(FleetNext::kFleetList, Move(2, "P\r" "+5\r" "-2\r" "+3\r"));
  EXPECT_EQ("Manual Movement: Present location - X: 10  Y: 10  Z: 10 - Movement left: 12", Row(CallerScreen(), 19));
  EXPECT_EQ("15,8,13", Position(1, 1));
  EXPECT_EQ(7, MoveUsed(1));
  // The list opens this fleet's menu next.
  EXPECT_EQ(1, turn.fleetOps.menuFleet);
}

TEST_F(MovementTest, AChangeBeyondTheMovementLeftIsAskedAgain) {
  // 3 left: -4 is refused once, while -3 and +3 each fit, reaching (7, 13, 10) for 3, so 14 spent.
  EXPECT_EQ(FleetNext::kFleetList, Move(11, "P\r" "-4\r" "\r" "-3\r" "\r" "3\r" "0\r"));
  EXPECT_EQ(1, TimesSent("Invalid value, please try again."));
  EXPECT_EQ("7,13,10", Position(1, 1));
  EXPECT_EQ(14, MoveUsed(1));
}

TEST_F(MovementTest, ATypedMinusOneIsAChangeOfMinusOne) {
  // Three changes of -1 move to (9, 9, 9) for a cost of 1, and the turn goes on.
  EXPECT_EQ(FleetNext::kFleetList, Move(2, "P\r" "-1\r" "-1\r" "-1\r"));
  EXPECT_FALSE(WentBackToLobby());
  EXPECT_EQ("9,9,9", Position(1, 1));
  EXPECT_EQ(3, MoveUsed(1));
}

TEST_F(MovementTest, ATimeOutAtAnyChangeEndsTheTurn) {
  // The key sets stop before the x, y and z change in turn.
  for (const char* keys : {"P\r", "P\r" "1\r", "P\r" "1\r" "1\r"}) {
    host.execs.clear();
    EXPECT_TRUE(Ends([&] { Move(0, keys); })) << keys;
    EXPECT_TRUE(WentBackToLobby()) << keys;
  }
}

TEST_F(MovementTest, AFleetWithinReachIsReachedEvenUnseen) {
  // Player 2's unseen fleet 3 at (15, 10, 10) is 5 units off, within reach: 5 spent, then a scan
  // of it.
  PutFleet(2, 3, 10, 0, Ships(0, 2)).x = 15;
  Seen(2, 3) = 0;
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "F" "2" "3\r"));
  EXPECT_EQ("15,10,10", Position(1, 1));
  EXPECT_EQ(5, MoveUsed(1));
  EXPECT_EQ(0, turn.fleet(1, 1).destination);  // a fleet is no destination
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Scan Fleet using Fleet- 1 for game # 1  Turn # 0", Row(screen, 1));
  EXPECT_EQ("Fleet's owner: Bob's Empire, Player #: 2", Row(screen, 3));
}

TEST_F(MovementTest, ChasingAFleetOutOfReachNeedsToKnowWhereItIs) {
  // At (40, 40, 40), 30 away, an unseen fleet is refused at no cost; once seen, every coordinate
  // steps 14 nearer, to (24, 24, 24).
  PutFleet(2, 3, 40, 0, Ships(0, 2));
  Seen(2, 3) = 0;
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "F" "2" "3\r" "\r" "\r"));
  EXPECT_EQ(1, TimesSent("Location not known, please try again."));
  EXPECT_EQ("10,10,10", Position(1, 1));
  EXPECT_EQ(0, MoveUsed(1));

  line.ClearSent();
  Seen(2, 3) = 1;  // caught by a fleet sweep
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "F" "2" "3\r" "\r"));
  EXPECT_EQ("Fleet moved, but Destination not reached.", Row(CallerScreen(" Press ("), 21));
  EXPECT_EQ("24,24,24", Position(1, 1));
  EXPECT_EQ(14, MoveUsed(1));
}

TEST_F(MovementTest, WrongPlayerAndFleetNumbersAreAskedAgain) {
  PutFleet(2, 3, 12, 0, Ships(0, 2));
  // Player 3 and fleet 6 are refused before player 2's fleet 3 at (12, 12, 12) is taken; the
  // player is one key, the fleet ends with a return.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(0, "F" "3" "\r" "2" "6\r" "\r" "3\r"));
  EXPECT_EQ(1, TimesSent("Invalid Player number, please try again."));
  EXPECT_EQ(1, TimesSent("Invalid Fleet number, please try again."));
  EXPECT_EQ("12,12,12", Position(1, 1));
}

TEST_F(MovementTest, PlayerZeroMeansAMoveByHandAndAnEmptyAnswerGivesUp) {
  // Player 0 means a manual move of (1, 1, 1). Afterwards an empty player, empty fleet or fleet 0
  // each give up with no move.
  EXPECT_EQ(FleetNext::kFleetList, Move(0, "F" "0" "1\r1\r1\r"));
  EXPECT_EQ("11,11,11", Position(1, 1));
  line.ClearSent();
  EXPECT_EQ(FleetNext::kFleetMenu, Move(1, "F" "\r"));
  EXPECT_EQ(0, TimesSent("Manual Movement"));
  EXPECT_EQ(FleetNext::kFleetMenu, Move(1, "F" "2" "\r"));
  EXPECT_EQ(FleetNext::kFleetMenu, Move(1, "F" "2" "0\r"));
  EXPECT_EQ("11,11,11", Position(1, 1));
}

// The fleet menu leaves the print column at 12 after a refusal: the rows
// under it are cleared whole all the same.
TEST_F(MovementTest, TheFleetMenusRowsAreClearedWhole) {
  const std::pair<int, const char*> cases[] = {{14, "N"}, {0, "F" "\r"}, {0, "F" "0" "1\r1\r1\r"}};
  for (const auto& [used, keys] : cases) {
    SCOPED_TRACE(keys);
    line.ClearSent();
    // Menu text on rows 19 to 22 and column 12 would survive any row left partly uncleared.
    for (int row = 19; row <= 22; ++row) PrintAt("    1-Sensor Area, 2-Scan Object", row, 1);
    SetCurrentColumn(12);
    Move(used, keys);
    const door::Screen screen = CallerScreen();
    for (int row = 19; row <= 22; ++row) {
      EXPECT_EQ(std::string::npos, Row(screen, row).find("1-Senso")) << row << ": " << Row(screen, row);
    }
  }
}

TEST_F(MovementTest, NoToTheTransferGoesBackToTheList) {
  // All 14 spent, so the transfer is offered first; N leaves points and shots alone.
  EXPECT_EQ(FleetNext::kFleetList, Move(14, "N"));
  EXPECT_EQ(14, MoveUsed(1));
  EXPECT_EQ(0, ShotsFired(1));
  EXPECT_EQ(0, TimesSent("Enter type of Destination"));
}

TEST_F(MovementTest, TheTransferTradesTheFirstShotForAFreshAllowance) {
  // The transfer is stored at once: a move given up afterwards keeps it.
  EXPECT_EQ(FleetNext::kFleetMenu, Move(14, "Y" "F" "\r"));
  EXPECT_EQ(0, MoveUsed(1));
  EXPECT_EQ(1, ShotsFired(1));
}

TEST_F(MovementTest, AfterTheTransferTheListShowsAShotAndTheMoveRefusesAnAttack) {
  MoveUsed(1) = 14;
  // Transfer, move three units by hand, then try to attack.
  ASSERT_TRUE(SelectionReturns("1\r" "3" "Y" "P\r" "3\r0\r0\r" "6" "Q"));
  // Row 3 shows (13, 10, 10), 11 left (14 less 3) and the shot mark.
  EXPECT_EQ(" 1   13   10   10     11 *", Row(CallerScreen("This fleet has already fired once"), 3).substr(0, 26));
  EXPECT_EQ(1, TimesSent("This fleet has already fired once and has already moved."));
}

}  // namespace
}  // namespace turn
