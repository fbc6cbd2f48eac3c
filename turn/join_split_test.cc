// Joining and splitting fleets: the technology mean, and the two screens
// driven through the caller's line.
#include <gtest/gtest.h>

#include <string>

#include "turn/testing/fleet_test_fixture.h"
#include "turn/join_split.h"

namespace turn {
namespace {

// Each case traces the rounding: 20x1 + 10x3 = 50 over 4 ships is 12.5, and the half goes to the
// even 12. 12x4 + 13x21 = 321 over 25 ships is 12.84, which rounds to 13. A fleet with no ships
// adds nothing, so 30x0 + 10x5 gives 10.
TEST(JoinedTechTest, TheShipWeightedMeanRoundsHalvesToEven) {
  struct Case {
    int tech, ships, otherTech, otherShips, joined;
  };
  const Case cases[] = {
      {20, 1, 10, 3, 12},  // 12.5
      {13, 1, 14, 1, 14},  // 13.5
      {10, 2, 11, 1, 10},  // 10.33
      {13, 1, 12, 3, 12},  // 12.25
      {12, 4, 13, 21, 13},  // 12.84
      {30, 0, 10, 5, 10},
      {9999, 9999, 9999, 9999, 9999},  // wide enough for the largest fleets
  };
  // The message prints each case's inputs, so a failing row can be told apart from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(c.joined, JoinedTech(c.tech, c.ships, c.otherTech, c.otherShips))
        << c.tech << "x" << c.ships << " + " << c.otherTech << "x" << c.otherShips;
  }
}

// Operate picks the fleet and the typed keys answer the prompts. The FleetNext returned says which
// screen comes next.
class JoinTest : public FleetTest {
 protected:
  FleetNext Join(int f, const std::string& keys) {
    Operate(f);
    line.Type(keys);
    return JoinFleets(turn);
  }
};

// Slot 2 is lower than slot 5, so the merge lands in slot 2 and slot 5's sensor drops to 0. The
// destination kept is 8, the operating fleet's, although slot 5 was bound for 9.
TEST_F(JoinTest, TheMergedFleetKeepsTheLowerSlot) {
  PutFleet(1, 2, 30, 8, Ships(2, 1)).tech = 20;
  PutFleet(1, 5, 30, 9, Ships(2, 3));
  EXPECT_EQ(FleetNext::kFleetList, Join(2, "5\r"));
  EXPECT_EQ("Select Fleet to join with 2 :5", Row(CallerScreen(), 20));  // the answer at column 30
  const game::FleetRecord& merged = turn.fleet(1, 2);
  EXPECT_EQ(4, merged.ships[2]);
  EXPECT_EQ(12, merged.tech);
  EXPECT_EQ(8, merged.destination);
  EXPECT_EQ(14, merged.move);  // derived again from the ships and tech 12
  EXPECT_EQ(0, turn.fleet(1, 5).sensor);
  EXPECT_EQ(2, turn.fleetOps.menuFleet);
  EXPECT_EQ(2, turn.fleetOps.operatingFleet);
}

// Here the operating fleet is the higher slot. The merge still lands in slot 4 and takes fleet 7's
// destination 6, and the working copy is taken again from slot 4.
TEST_F(JoinTest, JoiningALowerFleetMovesTheOperatingFleetThere) {
  // Eight slots per player, so that slot 7 exists.
  turn.header().fleetsPerPlayer = 8;
  PutFleet(1, 4, 30, 0, Ships(0, 2));
  PutFleet(1, 7, 30, 6, Ships(6, 1));
  EXPECT_EQ(FleetNext::kFleetList, Join(7, "4\r"));
  const game::FleetRecord& merged = turn.fleet(1, 4);
  EXPECT_EQ(2, merged.ships[0]);
  EXPECT_EQ(1, merged.ships[6]);
  EXPECT_EQ(6, merged.destination);
  EXPECT_GT(merged.sensor, 0);
  EXPECT_EQ(0, turn.fleet(1, 7).sensor);
  EXPECT_EQ(4, turn.fleetOps.operatingFleet);
  EXPECT_EQ(4, turn.fleetOps.menuFleet);
  EXPECT_EQ(merged, turn.fleetOps.copy);
}

// Only slot 3 has moved or fired. The merge into slot 1 takes max(0, 4) = 4 and max(0, 1) = 1, in
// the turn's records and in fleetOps alike.
TEST_F(JoinTest, TheMergedFleetCarriesTheLargerMovementUsedAndShots) {
  PutFleet(1, 1, 30, 0, Ships(2, 1));
  PutFleet(1, 3, 30, 0, Ships(2, 1));
  MoveUsed(3) = 4;
  ShotsFired(3) = 1;
  EXPECT_EQ(FleetNext::kFleetList, Join(1, "3\r"));
  EXPECT_EQ(4, MoveUsed(1));
  EXPECT_EQ(1, ShotsFired(1));
  EXPECT_EQ(4, turn.fleetOps.moveUsed);
  EXPECT_EQ(1, turn.fleetOps.shotsFired);
}

TEST_F(JoinTest, OnlyAnotherFleetAtTheSamePointJoins) {
  PutFleet(1, 1, 30, 0, Ships(2, 1));
  PutFleet(1, 2, 30, 0, Ships(2, 2)).z = 31;  // one unit away
  turn.fleet(1, 3) = turn.fleet(1, 1);
  turn.fleet(1, 3).sensor = 0;  // an empty slot at the same point
  // 2 is one unit off, 1 is the operating fleet itself, and 3 holds no fleet. 0 and an empty
  // answer give up. None of them joins or shows the invalid-fleet message.
  for (const char* keys : {"2\r", "1\r", "3\r", "0\r", "\r"}) {
    EXPECT_EQ(FleetNext::kFleetMenu, Join(1, keys)) << keys;
  }
  EXPECT_EQ(1, turn.fleet(1, 1).ships[2]);
  EXPECT_EQ(2, turn.fleet(1, 2).ships[2]);
  // No join took place, so no fleet's menu follows the list.
  EXPECT_EQ(0, turn.fleetOps.menuFleet);
  EXPECT_EQ(0, TimesSent("Invalid Fleet"));
}

TEST_F(JoinTest, AFleetNumberOutsideTheSlotsIsAskedAgain) {
  PutFleet(1, 1, 30, 0, Ships(2, 1));
  PutFleet(1, 2, 30, 0, Ships(2, 2));
  // 6 and -3 lie outside the slots and each draws the message once. Then 2 joins, giving 1 + 2 = 3
  // ships.
  EXPECT_EQ(FleetNext::kFleetList, Join(1, "6\r" "\r" "-3\r" "\r" "2\r"));
  EXPECT_EQ(2, TimesSent("Invalid Fleet, please try again."));
  EXPECT_EQ(3, turn.fleet(1, 1).ships[2]);
}

TEST_F(JoinTest, ATimeOutSavesTheTurn) {
  PutFleet(1, 1, 30, 0, Ships(2, 1));
  // Nothing is typed, so the question times out, the turn ends and the caller goes back to the
  // lobby.
  EXPECT_TRUE(Ends([&] { Join(1, ""); }));
  EXPECT_TRUE(WentBackToLobby());
}

// A fleet holds at most 9999 ships of a type (the fleet file's field): a
// join beyond that is refused and both fleets stay as they were.
TEST(ShipsFitTest, EveryTypeStaysWithinTheFileField) {
  struct Case {
    int mine, theirs;
    bool fits;
  } cases[] = {{9998, 1, true}, {9999, 0, true}, {5000, 5000, false}, {9999, 9999, false}, {0, 0, true}};
  for (const Case& c : cases) {
    // Each case is tried in every one of the 7 types. The next type, wrapping from 6 to 0, is full
    // at 9999 in b alone, so only the summed type decides: 9998 + 1 reaches 9999 and fits, while
    // 5000 + 5000 = 10000 does not.
    for (size_t type = 0; type < 7; ++type) {
      game::FleetRecord a, b;
      a.ships[type] = c.mine;
      b.ships[type] = c.theirs;
      b.ships[(type + 1) % 7] = 9999;  // another type full in one fleet alone is fine
      EXPECT_EQ(c.fits, ShipsFitInOneFleet(a, b)) << c.mine << "+" << c.theirs << " of type " << type;
    }
  }
}

TEST_F(JoinTest, AJoinBeyondAFleetsShipsIsRefused) {
  // 6000 + 4000 = 10000 of type 2 is one over the field, so nothing moves. Fleet 2 keeps its
  // sensor and is not emptied.
  PutFleet(1, 1, 30, 0, {0, 0, 6000, 0, 0, 0, 0});
  PutFleet(1, 2, 30, 0, {0, 0, 4000, 0, 0, 0, 1});
  EXPECT_EQ(FleetNext::kFleetMenu, Join(1, "2\r"));
  EXPECT_EQ(1, TimesSent("Too many ships of one type for one fleet."));
  EXPECT_EQ(6000, turn.fleet(1, 1).ships[2]);
  EXPECT_EQ(4000, turn.fleet(1, 2).ships[2]);
  EXPECT_NE(0, turn.fleet(1, 2).sensor);
}

// After a refusal the fleet menu's print position stands at column 12; the
// menu's rows are still cleared from column 1.
TEST_F(JoinTest, JoinAndSplitClearTheFleetMenusRowsWhole) {
  PutFleet(1, 1, 30, 0, Ships(2, 2));
  // One blank answer serves the join's prompt, and seven serve the split's seven ship types. The
  // short string goes to JoinFleets, the long one to SplitFleet.
  for (const char* keys : {"\r", "\r\r\r\r\r\r\r"}) {
    SCOPED_TRACE(keys);
    line.ClearSent();
    PrintAt("    1-Sensor Area, 2-Scan Object", 19, 1);
    SetCurrentColumn(12);
    Operate(1);
    line.Type(keys);
    EXPECT_NE(FleetNext::kOperationsMenu, std::string(keys) == "\r" ? JoinFleets(turn) : SplitFleet(turn));
    EXPECT_EQ("", Row(CallerScreen(), 19));
  }
}

class SplitTest : public FleetTest {
 protected:
  // Fleet 2: 5 destroyers and 2 dreadnaughts at (30, 30, 30), bound for
  // planet 9, 3 points moved and one shot fired. Slot 1 is empty.
  SplitTest() {
    PutFleet(1, 2, 30, 9, {0, 0, 5, 0, 0, 0, 2}).tech = 15;
    MoveUsed(2) = 3;
    ShotsFired(2) = 1;
    // Slot 1 still holds leftover ships, but sensor 0 marks it empty. The split must overwrite
    // those ships, as the first test's {0, 0, 2, ...} shows.
    PutFleet(1, 1, 4, 0, {7, 7, 7, 7, 7, 7, 7}).sensor = 0;  // emptied by a join
  }

  FleetNext Split(const std::string& keys) {
    Operate(2);
    line.Type(keys);
    return SplitFleet(turn);
  }
};

TEST_F(SplitTest, TheShipsChosenMoveToTheFirstEmptySlot) {
  // Two blanks leave types 0 and 1 at none, and 2 moves two destroyers. Three blanks skip types 3
  // to 5, and 1 moves one dreadnaught, so fleet 2 keeps 3 and 1.
  EXPECT_EQ(FleetNext::kFleetList, Split("\r\r" "2\r" "\r\r\r" "1\r"));
  const game::FleetRecord& split = turn.fleet(1, 1);
  EXPECT_EQ((std::array<int, 7>{0, 0, 2, 0, 0, 0, 1}), split.ships);
  EXPECT_EQ((std::array<int, 7>{0, 0, 3, 0, 0, 0, 1}), turn.fleet(1, 2).ships);
  EXPECT_EQ("30,30,30", Position(1, 1));
  EXPECT_EQ(9, split.destination);
  EXPECT_EQ(15, split.tech);
  EXPECT_EQ(3, MoveUsed(1));
  EXPECT_EQ(1, ShotsFired(1));
  // Sensor from the destroyers, move from the dreadnaught, tech 15's bonus.
  EXPECT_EQ(11, split.sensor);
  EXPECT_EQ(7, split.move);
  EXPECT_EQ(2, turn.fleetOps.operatingFleet);
}

TEST_F(SplitTest, ThePromptShowsHowManyThereAre) {
  // A type the fleet lacks shows only "( 0)", and one it holds shows the range up to its count.
  EXPECT_EQ(FleetNext::kFleetList, Split("\r\r\r\r\r\r\r"));
  EXPECT_EQ(1, TimesSent("Enter number of Explorer        to transfer ( 0):"));
  EXPECT_EQ(1, TimesSent("Enter number of Destroyer       to transfer ( 0 - 5):"));
  EXPECT_EQ(1, TimesSent("Enter number of Dreadnaught     to transfer ( 0 - 2):"));
}

TEST_F(SplitTest, TheNewFleetsNumberStaysInSightAboveTheQuestions) {
  SetCurrentColumn(1);
  EXPECT_EQ(FleetNext::kFleetList, Split("\r\r\r\r\r\r\r"));
  door::Screen asking = CallerScreen("Enter number of Dreadnaught");
  EXPECT_EQ("Splitting into Fleet: 1", Row(asking, 20));
}

TEST_F(SplitTest, MoreShipsThanThereAreIsAskedAgain) {
  // 6 is above the 5 destroyers and -2 is below 0. Each is refused and the same prompt comes
  // again, three times in all, before 5 moves them all.
  EXPECT_EQ(FleetNext::kFleetList, Split("\r\r" "6\r" "-2\r" "5\r" "\r\r\r" "\r"));
  EXPECT_EQ(2, TimesSent("Invalid number, please try again."));
  // Asked again with the same prompt each time.
  EXPECT_EQ(3, TimesSent("Enter number of Destroyer       to transfer ( 0 - 5):"));
  EXPECT_EQ(5, turn.fleet(1, 1).ships[2]);
}

TEST_F(SplitTest, SplittingEveryShipMakesTheNewFleetTheOperatingOne) {
  // Moving all 5 destroyers and both dreadnaughts leaves fleet 2 without ships. Its sensor becomes
  // 0, and slot 1 takes over as the operating fleet with a fresh working copy.
  EXPECT_EQ(FleetNext::kFleetList, Split("\r\r" "5\r" "\r\r\r" "2\r"));
  EXPECT_EQ(0, turn.fleet(1, 2).sensor);
  EXPECT_GT(turn.fleet(1, 1).sensor, 0);
  EXPECT_EQ(1, turn.fleetOps.operatingFleet);
  EXPECT_EQ(turn.fleet(1, 1), turn.fleetOps.copy);
}

TEST_F(SplitTest, NoEmptySlotChangesNothing) {
  // Slots 1, 3, 4 and 5 now hold fleets and 2 is operating, so no slot is empty. The message stays
  // at least two seconds, and fleet 2 is left as it was.
  for (int f : {1, 3, 4, 5}) PutFleet(1, f, 4, 0, Ships(0, 1));
  const game::FleetRecord before = turn.fleet(1, 2);
  EXPECT_EQ(FleetNext::kFleetMenu, Split(""));
  EXPECT_EQ(1, TimesSent("No fleets left to create a new one."));
  EXPECT_GE(SecondsPassed(), 2);
  EXPECT_EQ(before, turn.fleet(1, 2));
  EXPECT_EQ(0, TimesSent("Enter number of"));
}

TEST_F(SplitTest, ATimeOutKeepsTheTypesAlreadyMoved) {
  // Two destroyers move, then the third type's question times out. The saved game keeps that move:
  // slot 1 has the 2 and a sensor, while fleet 2 has 3 destroyers and both dreadnaughts.
  EXPECT_TRUE(Ends([&] { Split("\r\r" "2\r"); }));
  EXPECT_TRUE(WentBackToLobby());
  auto saved = Saved();
  EXPECT_EQ((std::array<int, 7>{0, 0, 2, 0, 0, 0, 0}), saved->fleets[1][1].ships);
  EXPECT_GT(saved->fleets[1][1].sensor, 0);
  EXPECT_EQ((std::array<int, 7>{0, 0, 3, 0, 0, 0, 2}), saved->fleets[1][2].ships);
}

}  // namespace
}  // namespace turn
