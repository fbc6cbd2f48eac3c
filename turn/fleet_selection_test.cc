// The fleet list, the fleet question and the fleet menu, driven through the
// caller's line.
#include <gtest/gtest.h>

#include <string>

#include "turn/fleet_selection.h"
#include "turn/testing/fleet_test_fixture.h"

namespace turn {
namespace {

class FleetSelectionTest : public FleetTest {
 protected:
  // The fleet list's row `row` as the caller saw it just before `until`.
  std::string ListRow(int row, const std::string& until = "") { return Row(CallerScreen(until), row); }
};

TEST_F(FleetSelectionTest, AFleetLineShowsEveryPiece) {
  game::FleetRecord& fleet = PutFleet(1, 1, 0, 7, Ships(2, 12));
  fleet.x = 12;
  fleet.y = -34;
  fleet.z = 5;
  fleet.tech = 7;
  MoveUsed(1) = 3;
  ShotsFired(1) = 2;
  ASSERT_TRUE(SelectionReturns("Q\r"));
  // Two shots: no movement left, and the fire mark "!".
  EXPECT_EQ(" 1   12  -34    5      0 !    .    .   12    .    .    .    .    7  7.0  10  14", ListRow(3));
  EXPECT_EQ(fleet.move, MoveUsed(1));
}

TEST_F(FleetSelectionTest, TheListHasItsTitleAndColumnHeads) {
  turn.header().turnsPlayed[1] = 4;
  PutFleet(1, 2, 20, 0, Ships(0, 1));
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ("Fleet Selection for Game # 1  Turn # 4  Ann's Empire...Player #: 1", ListRow(1));
  EXPECT_EQ(" #    x    y    z  mleft f   ex   sc   de   es   cl   bc   dn  des  tec sen mov", ListRow(2));
}

TEST_F(FleetSelectionTest, FireMarksAndMovementLeft) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));  // move 14
  PutFleet(1, 3, 20, 0, Ships(2, 1));
  PutFleet(1, 4, 20, 0, Ships(2, 1));
  MoveUsed(3) = 4;
  ShotsFired(3) = 1;
  MoveUsed(4) = 20;  // more than its move: listed as 0
  ASSERT_TRUE(SelectionReturns("Q\r"));
  // Empty slots get no line: the fleets follow one another from row 3.
  EXPECT_EQ(" 1   20   20   20     14", ListRow(3).substr(0, 24));
  EXPECT_EQ("  ", ListRow(3).substr(24, 2));
  EXPECT_EQ(" 3   20   20   20     10 *", ListRow(4).substr(0, 26));
  EXPECT_EQ(" 4   20   20   20      0  ", ListRow(5).substr(0, 26));
  EXPECT_EQ("", ListRow(6));
}

TEST_F(FleetSelectionTest, MovementIsLeftUnlessEveryFleetHasFiredAndIsSpent) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  PutFleet(1, 2, 20, 0, Ships(2, 1));
  ShotsFired(1) = 2;
  MoveUsed(1) = 14;
  ShotsFired(2) = 1;
  MoveUsed(2) = 14;
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ(0, turn.movementLeft);
  EXPECT_EQ(1, turn.opsDone);

  MoveUsed(2) = 13;  // one point left
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ(1, turn.movementLeft);

  MoveUsed(2) = 14;
  ShotsFired(2) = 0;  // spent, but may still trade a shot for movement
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ(1, turn.movementLeft);
}

TEST_F(FleetSelectionTest, ListedFleetsCountAsSeenAndHiddenOnesDoNot) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  turn.fleet(1, 2).sensor = -1;
  Seen(1, 2) = 2;
  Seen(1, 3) = 2;
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ(2, Seen(1, 1));
  EXPECT_EQ(0, Seen(1, 2));
  EXPECT_EQ(0, Seen(1, 3));
}

TEST_F(FleetSelectionTest, NoOperationalFleets) {
  turn.fleet(1, 2).sensor = -3;  // hidden as well
  ASSERT_TRUE(SelectionReturns("\r"));
  EXPECT_EQ("No operational fleets", ListRow(4));
  EXPECT_EQ(0, TimesSent("Select a fleet operate"));
  EXPECT_EQ(1, turn.opsDone);
}

TEST_F(FleetSelectionTest, QOrAnEmptyAnswerLeavesTheList) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  for (const char* keys : {"q\r", "Q\r", "\r"}) {
    line.ClearSent();
    ASSERT_TRUE(SelectionReturns(keys)) << keys;
    EXPECT_EQ(0, TimesSent("Fleet:")) << keys;
  }
}

TEST_F(FleetSelectionTest, NumbersOutsideTheSlotsOrOfEmptySlotsAreInvalid) {
  turn.header().fleetsPerPlayer = 10;
  PutFleet(1, 2, 20, 0, Ships(2, 1));
  // 11 and -5 end at their second key (the ENTER after them goes with
  // them); 0 and the empty slot 4 need ENTER. "2." is 2, the fraction
  // rounded away.
  ASSERT_TRUE(SelectionReturns("11\r" "0\r" "-5\r" "4\r" "2.\r" "Q"));
  EXPECT_EQ(4, TimesSent("Invalid fleet, please try again."));
  EXPECT_GE(SecondsPassed(), 4 * 2);  // shown about three seconds each
  EXPECT_EQ("Select a fleet operate (#,Q to Quit)", ListRow(22, "Invalid fleet").substr(0, 36));
  EXPECT_EQ("Fleet: 2", ListRow(18));
}

TEST_F(FleetSelectionTest, AHiddenSlotWithANonZeroSensorCanStillBeChosen) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  turn.fleet(1, 3).sensor = -1;
  ASSERT_TRUE(SelectionReturns("3\rQ"));
  EXPECT_EQ(0, TimesSent("Invalid fleet"));
  EXPECT_EQ("Fleet: 3", ListRow(18));
}

TEST_F(FleetSelectionTest, TheMenuRows) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  ASSERT_TRUE(SelectionReturns("1\rQ"));
  EXPECT_EQ("Fleet: 1", ListRow(18));
  EXPECT_EQ("    1-Sensor Area, 2-Scan Object, 3-Move fleet, 4-Join Fleets, 5-Split Fleet", ListRow(19));
  EXPECT_EQ("          6-Attack Object, 7-Change Operating Fleet, 8-Known Galaxy", ListRow(20));
  EXPECT_EQ("                       Q-Quit back to Game Options", ListRow(21));
  EXPECT_EQ("Selection:", ListRow(22));
}

TEST(RefusalTest, TheMenuRefusesWhatThisTurnNoLongerAllows) {
  struct Case {
    char choice;
    int move, moveUsed, shots;
    std::string refusal;
  };
  const Case cases[] = {
      {'3', 14, 14, 1, "This fleet has no movement left."},
      {'3', 14, 14, 0, ""},  // may trade its shot for movement
      {'3', 14, 13, 1, ""},
      {'3', 14, 16, 1, "This fleet has no movement left."},  // a joined fleet's points used
      {'6', 14, 1, 1, "This fleet has already fired once and has already moved."},
      {'6', 14, 0, 1, ""},
      {'6', 14, 14, 2, "This fleet has already fired twice."},
      {'6', 14, 14, 0, ""},
      {'1', 14, 14, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.refusal, Refusal(c.choice, c.move, c.moveUsed, c.shots)) << c.choice << c.moveUsed << c.shots;
  }
}

TEST_F(FleetSelectionTest, ARefusalStandsThreeSecondsThenTheMenuAsksAgain) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  ShotsFired(1) = 2;
  ASSERT_TRUE(SelectionReturns("1\r" "6" "3" "Q"));
  const std::string refusal = "This fleet has already fired twice.";
  door::Screen shown;
  shown.Write(line.sent().substr(0, line.sent().find(refusal) + refusal.size()));
  EXPECT_EQ("Selection: " + refusal, Row(shown, 22));
  EXPECT_EQ(1, TimesSent("This fleet has no movement left."));
  EXPECT_GE(SecondsPassed(), 2 * 2);
  // The message is blanked and the selection printed from where it stood.
  EXPECT_EQ("Selection: Selection:", ListRow(22));
}

TEST_F(FleetSelectionTest, AFleetWithoutMovementThatHasNotFiredIsOfferedTheTransfer) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  MoveUsed(1) = 14;
  ASSERT_TRUE(SelectionReturns("1\r" "3" "N" "Q\r"));
  EXPECT_EQ(0, TimesSent("This fleet has no movement left."));
  EXPECT_EQ(1, TimesSent("Do you wish to transfer power from weapons?"));
}

TEST_F(FleetSelectionTest, AfterAJoinTheJoinedFleetsMenuFollowsTheListUntilSeven) {
  PutFleet(1, 2, 30, 0, Ships(2, 1));
  PutFleet(1, 5, 30, 0, Ships(2, 3));
  // Fleet 2 joins fleet 5, the list comes back with fleet 2's menu; 7 asks
  // for a fleet again.
  ASSERT_TRUE(SelectionReturns("2\r" "4" "5\r" "7" "Q\r"));
  EXPECT_EQ(3, TimesSent("Fleet Selection for Game #"));
  EXPECT_EQ(2, TimesSent("Select a fleet operate ("));
  EXPECT_EQ(0, turn.fleetOps.menuFleet);
  EXPECT_EQ(4, turn.fleet(1, 2).ships[2]);
  EXPECT_EQ(0, turn.fleet(1, 5).sensor);
}

TEST_F(FleetSelectionTest, TheJoinedFleetsMenuSurvivesLeavingFleetOperations) {
  PutFleet(1, 2, 30, 0, Ships(2, 1));
  PutFleet(1, 5, 30, 0, Ships(2, 3));
  ASSERT_TRUE(SelectionReturns("2\r" "4" "5\r" "Q"));
  line.ClearSent();
  ASSERT_TRUE(SelectionReturns("Q"));
  EXPECT_EQ(1, TimesSent("Fleet Selection for Game #"));
  EXPECT_EQ(0, TimesSent("Select a fleet operate ("));
  EXPECT_EQ("Fleet: 2", ListRow(18));
  EXPECT_EQ(2, turn.fleetOps.menuFleet);
}

TEST_F(FleetSelectionTest, AMenuFleetThatNoLongerHoldsAFleetIsNotOpened) {
  PutFleet(1, 2, 30, 0, Ships(2, 1));
  // Fleet 5 was moved by hand, then lost its last ship in a battle: its
  // slot is empty, and the list asks for a fleet instead of opening it.
  PutFleet(1, 5, 30, 0, Ships(2, 0));
  turn.fleetOps.menuFleet = 5;
  ASSERT_TRUE(SelectionReturns("Q\r"));
  EXPECT_EQ(1, TimesSent("Select a fleet operate ("));
  EXPECT_EQ(0, TimesSent("Fleet: 5"));
  EXPECT_EQ(0, turn.fleetOps.menuFleet);
}

TEST_F(FleetSelectionTest, TheMenusChoicesReachTheirOperations) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  // 3 asks for the kind of destination; ENTER at the player question of a
  // fleet destination goes back to the menu. 5 splits nothing off.
  ASSERT_TRUE(SelectionReturns("1\r" "3" "F" "\r" "5" "\r\r\r\r\r\r\r" "Q\r"));
  EXPECT_EQ(1, TimesSent("Enter type of Destination ("));
  EXPECT_EQ(1, TimesSent("Splitting into Fleet:"));
  EXPECT_EQ(7, TimesSent("Enter number of "));
}

TEST_F(FleetSelectionTest, ATimeOutAtTheFleetQuestionSavesTheTurn) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  EXPECT_FALSE(SelectionReturns(""));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  EXPECT_EQ(turn.fleet(1, 1).ships, Saved()->fleets[1][1].ships);
}

TEST_F(FleetSelectionTest, ATimeOutAtTheMenuSavesTheTurn) {
  PutFleet(1, 1, 20, 0, Ships(2, 1));
  EXPECT_FALSE(SelectionReturns("1\r"));
  EXPECT_TRUE(WentBackToLobby());
}

}  // namespace
}  // namespace turn
