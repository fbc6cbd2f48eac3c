// Sensor sweeps and scans, driven through the caller's line and read back
// from the caller's screen. The test galaxy has planet n at (n, n, n) with
// tech 4, resources 2 and defenses 3.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

// Ship counts by type (Ex Sc De Es Cl Bc Dn).
constexpr std::array<int, 7> kOneDreadnaught = {0, 0, 0, 0, 0, 0, 1};

class SensorsTest : public TurnTest {
 protected:
  SensorsTest() { turn.header().turnsPlayed[1] = 4; }

  // Fleet `f` of player 1, at planet `at`, becomes the operating fleet as
  // the fleet menu hands it over.
  game::FleetRecord& Operate(int f, int at, int sensor) {
    game::FleetRecord& fleet = PutFleet(1, f, at, 0, kOneDreadnaught);
    fleet.sensor = sensor;
    turn.fleetOps.operatingFleet = f;
    TakeOperatingFleet(turn);
    return fleet;
  }
  void Knows(int n, int knowledge, int owner = 0) {
    turn.knowledge(1, n) = knowledge;
    turn.planet(n).owner = owner;
  }
  int Seen(int player, int f) const {
    return turn.game->fleetSeen[player][f];
  }
  // Row 22 of the caller's screen as it stood when `message` had been sent,
  // before the blanks that wipe it.
  std::string RowWith(const std::string& message) const {
    std::string_view sent = line.sent();
    size_t at = sent.find(message);
    if (at == std::string_view::npos) return "";
    door::Screen screen;
    screen.Write(sent.substr(0, sent.find(std::string(38, ' '), at)));
    return Row(screen, 22);
  }
  // Whether the caller waited the three seconds of a message: 3 x 18 clock
  // ticks at 18.2 a second, 2967 ms.
  bool WaitedForTheMessage() { return clock.MonotonicMs() >= 2967; }
};

TEST_F(SensorsTest, PlanetSweepListsTwoToARowAndDetectsTheUnknown) {
  Operate(1, 10, 2);
  Knows(8, 0);
  Knows(9, 2, 2);
  Knows(10, 2, 1);
  Knows(11, 1, 2);  // detected only: its owner stays hidden
  Knows(12, 2);
  line.Type("P");
  EXPECT_EQ(FleetNext::kFleetMenu, SensorSweep(turn));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Sensor Area (PLANETS) using Fleet- 1 for Game # 1  Turn # 4", Row(screen, 1));
  EXPECT_EQ("  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis", Row(screen, 2));
  //         #   x   y   z  Tec Res Def Dis mark
  EXPECT_EQ("  8   8   8   8" "            " "   2" " " "      "
            "  9   9   9   9" "   4   2   3" "   1" "2",
            Row(screen, 3));
  EXPECT_EQ(" 10  10  10  10" "   4   2   3" "   0" "*" "      "
            " 11  11  11  11" "            " "   1",
            Row(screen, 4));
  EXPECT_EQ(" 12  12  12  12" "   4   2   3" "   2", Row(screen, 5));
  EXPECT_EQ("", Row(screen, 6));
  // Planet 13 lies 3 units off, beyond the sensor.
  const int expected[] = {0, 1, 2, 2, 1, 2, 0};
  for (int n = 7; n <= 13; ++n) EXPECT_EQ(expected[n - 7], turn.knowledge(1, n)) << "planet " << n;
}

TEST_F(SensorsTest, ASecondPlanetSweepStillShowsDetectedPlanetsBlank) {
  Operate(1, 10, 1);
  line.Type("PP");
  SensorSweep(turn);
  line.ClearSent();
  SensorSweep(turn);
  EXPECT_EQ("  9   9   9   9" "            " "   1" " " "      "
            " 10  10  10  10" "            " "   0",
            Row(CallerScreen(), 3));
  EXPECT_EQ(1, turn.knowledge(1, 9));
  EXPECT_EQ(1, turn.knowledge(1, 10));
}

// Planets 5 to 55 lie within 25 units of planet 30: 51 entries, a page of
// 38 and one of 13. Every one of them is detected, read or not.
TEST_F(SensorsTest, ALongPlanetSweepGoesOnAPageAtATime) {
  for (const char* key : {"Y", "C"}) {
    SCOPED_TRACE(key);
    for (int n = 1; n <= 100; ++n) Knows(n, 0);
    Operate(1, 30, 25);
    line.ClearSent();
    line.Type(std::string("P") + key);
    EXPECT_EQ(FleetNext::kFleetMenu, SensorSweep(turn));
    door::Screen first = CallerScreen("Press (");
    EXPECT_EQ(0, Row(first, 3).find("  5   5   5   5"));
    EXPECT_EQ(0, Row(first, 21).find(" 41  41  41  41"));
    EXPECT_EQ(" 42  42  42  42" "            " "  12", Row(first, 21).substr(38));
    EXPECT_EQ("", Row(first, 22));
    EXPECT_EQ(1, TimesSent("to continue the list."));
    const bool more = std::string(key) == "Y";
    EXPECT_EQ(more ? 2 : 1, TimesSent("Sensor Area (PLANETS) using Fleet-"));
    if (more) {
      door::Screen second = CallerScreen();
      EXPECT_EQ("Sensor Area (PLANETS) using Fleet- 1 for Game # 1  Turn # 4", Row(second, 1));
      EXPECT_EQ("  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis", Row(second, 2));
      EXPECT_EQ(0, Row(second, 3).find(" 43  43  43  43"));
      EXPECT_EQ(" 55  55  55  55" "            " "  25", Row(second, 9));
      EXPECT_EQ("", Row(second, 10));
    }
    EXPECT_EQ(0, turn.knowledge(1, 4));
    EXPECT_EQ(1, turn.knowledge(1, 55));
    EXPECT_EQ(0, turn.knowledge(1, 56));
  }
}

// The fleet menu comes back over rows 18 to 22: a sweep that reaches row 18
// waits at the continue prompt, so that it can be read first.
TEST_F(SensorsTest, ASweepReachingTheFleetMenusRowsWaitsToBeRead) {
  struct Case {
    int sensor;  // from planet 1: planets 1 to sensor + 1
    bool waits;
  };
  for (const Case& c : {Case{29, false}, Case{30, true}}) {
    SCOPED_TRACE(c.sensor);
    Operate(1, 1, c.sensor);
    line.ClearSent();
    line.Type(c.waits ? "PC" : "P");
    EXPECT_EQ(FleetNext::kFleetMenu, SensorSweep(turn));
    EXPECT_EQ(c.waits ? 1 : 0, TimesSent("to continue the list."));
    door::Screen screen = CallerScreen();
    EXPECT_EQ(0, Row(screen, 17).find(" 29  29  29  29"));
    EXPECT_EQ(c.waits ? 0 : std::string::npos, Row(screen, 18).find(" 31  31  31  31"));
  }
}

// Three players of 19 fleets each, all within range: 57 entries.
TEST_F(SensorsTest, ALongFleetSweepGoesOnAPageAtATime) {
  turn.header().playerCount = 3;
  turn.header().fleetsPerPlayer = 19;
  turn.header().empireName[3] = "Cy's Empire";
  for (int p = 1; p <= 3; ++p) {
    for (int f = 1; f <= 19; ++f) PutFleet(p, f, 10 + f, 0, kOneDreadnaught);
  }
  Operate(1, 10, 30);
  line.Type("F" "Y");
  EXPECT_EQ(FleetNext::kFleetMenu, SensorSweep(turn));
  door::Screen first = CallerScreen("Press (");
  EXPECT_EQ("   1   1  10  10  10     1      0, "
            "   1   2  12  12  12     1      2",
            Row(first, 3));
  EXPECT_EQ("   2  18  28  28  28     1     18, "
            "   2  19  29  29  29     1     19",
            Row(first, 21));
  EXPECT_EQ("", Row(first, 22));
  door::Screen second = CallerScreen();
  EXPECT_EQ("Sensor Area (Fleets) using Fleet- 1 for game # 1  Turn # 4", Row(second, 1));
  EXPECT_EQ("   3   1  11  11  11     1      1, "
            "   3   2  12  12  12     1      2",
            Row(second, 3));
  EXPECT_EQ("   3  19  29  29  29     1     19", Row(second, 12));
  EXPECT_EQ(1, Seen(3, 19));
}

TEST_F(SensorsTest, FleetSweepListsEveryFleetInRangeAndMarksItSeen) {
  Operate(1, 10, 3);
  PutFleet(1, 4, 13, 0, {2, 0, 0, 0, 0, 0, 0});
  PutFleet(2, 2, 12, 0, {0, 0, 3, 0, 0, 0, 0});
  PutFleet(2, 3, 14, 0, {0, 0, 3, 0, 0, 0, 0});  // 4 units off
  turn.fleet(2, 5).x = turn.fleet(2, 5).y = turn.fleet(2, 5).z = 10;  // an empty slot
  line.Type("F");
  EXPECT_EQ(FleetNext::kFleetMenu, SensorSweep(turn));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Sensor Area (Fleets) using Fleet- 1 for game # 1  Turn # 4", Row(screen, 1));
  EXPECT_EQ("  P#  F#   X   Y   Z     #   Dist     P#  F#   X   Y   Z     #   Dist", Row(screen, 2));
  //         P#  F#   X   Y   Z     #   Dist
  EXPECT_EQ("   1   1  10  10  10     1      0, "
            "   1   4  13  13  13     2      3",
            Row(screen, 3));
  EXPECT_EQ("   2   2  12  12  12     3      2", Row(screen, 4));
  EXPECT_EQ("", Row(screen, 5));
  EXPECT_EQ(1, Seen(1, 1));
  EXPECT_EQ(1, Seen(1, 4));
  EXPECT_EQ(1, Seen(2, 2));
  EXPECT_EQ(0, Seen(2, 3));
  EXPECT_EQ(0, Seen(2, 5));
}

TEST_F(SensorsTest, FleetScanInRangeShowsTheFleetAndItsNeighbourhood) {
  Operate(1, 10, 5);  // tech 10: scans reach 1 unit
  game::FleetRecord& target = PutFleet(2, 2, 11, 37, {1, 2, 0, 0, 0, 3, 0});
  target.tech = 12;
  PutFleet(1, 3, 60, 0, kOneDreadnaught);  // 49 units from the target
  PutFleet(2, 3, 70, 0, kOneDreadnaught);  // 59
  Knows(10, 2, 1);
  Knows(61, 2, 1);  // 50
  Knows(62, 2, 1);  // 51
  line.Type("F" "2" "2\r");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Scan Fleet using Fleet- 1 for game # 1  Turn # 4", Row(screen, 1));
  EXPECT_EQ("Player #: 2        Fleet #: 2", Row(screen, 2));
  EXPECT_EQ("Fleet's owner: Bob's Empire, Player #: 2", Row(screen, 3));
  EXPECT_EQ("   Ex   Sc   De   Es   Cl   Bc   Dn     Tec    Des", Row(screen, 4));
  EXPECT_EQ("    1    2    0    0    0    3    0    12.0    37", Row(screen, 5));
  EXPECT_EQ("Owned Planets < 50 units: PLANET/DISTANCE", Row(screen, 7));
  EXPECT_EQ(" 10/  1,  61/ 50", Row(screen, 8));
  EXPECT_EQ("", Row(screen, 9));
  EXPECT_EQ("Fleets within 50 units: PLAYER-FLEET:DISTANCE", Row(screen, 13));
  EXPECT_EQ(" 1- 1:  1,  1- 3: 49,  2- 2:  0", Row(screen, 14));
  EXPECT_EQ("", Row(screen, 15));
}

TEST_F(SensorsTest, FleetScanNeighbourhoodsWrapEightAndSixToARow) {
  Operate(1, 10, 5);
  PutFleet(2, 1, 10, 0, kOneDreadnaught);
  for (int n = 2; n <= 10; ++n) Knows(n, 2, 1);
  for (int f = 2; f <= 5; ++f) PutFleet(1, f, 10 + f, 0, kOneDreadnaught);
  for (int f = 2; f <= 3; ++f) PutFleet(2, f, 20 + f, 0, kOneDreadnaught);
  line.Type("F" "2" "1\r");
  ScanObject(turn);
  door::Screen screen = CallerScreen();
  EXPECT_EQ("  2/  8,   3/  7,   4/  6,   5/  5,   6/  4,   7/  3,   8/  2,   9/  1", Row(screen, 8));
  EXPECT_EQ(" 10/  0", Row(screen, 9));
  EXPECT_EQ(" 1- 1:  0,  1- 2:  2,  1- 3:  3,  1- 4:  4,  1- 5:  5,  2- 1:  0", Row(screen, 14));
  EXPECT_EQ(" 2- 2: 12,  2- 3: 13", Row(screen, 15));
}

// 45 own planets within 50 units of the scanned fleet: five rows of eight
// on rows 8 to 12, then the rest in their place once the player continues.
TEST_F(SensorsTest, FleetScanListsOwnPlanetsFiveRowsAtATime) {
  for (const char* key : {"Y", "C"}) {
    SCOPED_TRACE(key);
    Operate(1, 30, 5);
    PutFleet(2, 1, 30, 0, kOneDreadnaught);
    for (int n = 1; n <= 45; ++n) Knows(n, 2, 1);
    line.ClearSent();
    line.Type(std::string("F" "2" "1\r") + key);
    EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
    door::Screen first = CallerScreen("Press (");
    EXPECT_EQ(0, Row(first, 12).find(" 33/  3,  34/  4"));
    EXPECT_EQ("", Row(first, 13));
    door::Screen screen = CallerScreen();
    if (std::string(key) == "Y") {
      EXPECT_EQ(" 41/ 11,  42/ 12,  43/ 13,  44/ 14,  45/ 15", Row(screen, 8));
      EXPECT_EQ("", Row(screen, 9));
    } else {
      EXPECT_EQ(0, Row(screen, 8).find("  1/ 29,   2/ 28"));
    }
    EXPECT_EQ("Fleets within 50 units: PLAYER-FLEET:DISTANCE", Row(screen, 13));
    EXPECT_EQ(" 1- 1:  0,  2- 1:  0", Row(screen, 14));
    EXPECT_EQ(1, TimesSent("to continue the list."));
  }
}

// The fleet menu comes back over rows 18 to 22: a fleet list that reaches
// row 18 waits to be read, and one longer than rows 14 to 21 go on a page at
// a time.
TEST_F(SensorsTest, FleetScanListsNearbyFleetsEightRowsAtATime) {
  turn.header().playerCount = 3;
  turn.header().fleetsPerPlayer = 19;
  turn.header().empireName[3] = "Cy's Empire";
  struct Case {
    int players;  // of 19 fleets each, all near
    std::string keys;
    int prompts;
    int lastRow;  // of the list on the screen at the end
  };
  const Case cases[] = {
      {1, "", 0, 17},    // 19 fleets: rows 14 to 17
      {2, "C", 1, 20},   // 38 fleets: rows 14 to 20, then the wait
      {3, "Y", 1, 15},   // 57 fleets: rows 14 to 21, then 9 on rows 14 and 15
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.players);
    for (int p = 1; p <= 3; ++p) {
      for (int f = 1; f <= 19; ++f) turn.fleet(p, f).sensor = 0;
    }
    for (int p = 1; p <= c.players; ++p) {
      for (int f = 1; f <= 19; ++f) PutFleet(p, f, 10 + f, 0, kOneDreadnaught);
    }
    Operate(1, 11, 5);
    line.ClearSent();
    line.Type("F" "1" "1\r" + c.keys);
    EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
    EXPECT_EQ(c.prompts, TimesSent("to continue the list."));
    door::Screen screen = CallerScreen();
    EXPECT_NE("", Row(screen, c.lastRow));
    EXPECT_EQ("", Row(screen, c.lastRow + 1));
  }
}

TEST_F(SensorsTest, FleetScanRangeIsATenthOfTheOperatingFleetsTech) {
  struct Case {
    int tech;
    int at;  // the target's planet; the operating fleet is at planet 10
    bool inRange;
  };
  const Case cases[] = {{10, 11, true}, {10, 12, false}, {19, 12, false}, {20, 12, true}, {0, 10, true},
                        {9, 11, false}};
  for (const Case& c : cases) {
    Operate(1, 10, 5).tech = c.tech;
    TakeOperatingFleet(turn);
    PutFleet(2, 2, c.at, 0, kOneDreadnaught);
    line.ClearSent();
    line.Type("F" "2" "2\r");
    EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
    EXPECT_EQ(c.inRange ? 1 : 0, TimesSent("Fleet's owner: ")) << "tech " << c.tech << " at " << c.at;
    EXPECT_EQ(c.inRange ? 0 : 1, TimesSent("Not in Range.")) << "tech " << c.tech << " at " << c.at;
  }
}

TEST_F(SensorsTest, FleetScanOutOfRangeWaitsAndWipesTheMessage) {
  Operate(1, 10, 5);
  PutFleet(2, 2, 12, 0, kOneDreadnaught);
  line.Type("F" "2" "2\r");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  EXPECT_EQ("Not in Range.", RowWith("Not in Range."));
  EXPECT_TRUE(WaitedForTheMessage());
  EXPECT_EQ("", Row(CallerScreen(), 22));
}

TEST_F(SensorsTest, FleetScanOfAnEmptySlotIsRefused) {
  Operate(1, 10, 5);
  // A slot emptied by a join keeps its old place and ships.
  game::FleetRecord& emptied = PutFleet(2, 3, 10, 0, kOneDreadnaught);
  emptied.sensor = 0;
  line.Type("F" "2" "3\r");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  EXPECT_EQ("No fleet there, please try again.", RowWith("No fleet there, please try again."));
  EXPECT_EQ(0, TimesSent("Fleet's owner: "));
  EXPECT_TRUE(WaitedForTheMessage());
}

TEST_F(SensorsTest, FleetScanRefusesBadNumbersAndLeavesOnZero) {
  Operate(1, 10, 5);
  line.Type("F" "3" "0");
  EXPECT_EQ(FleetNext::kFleetList, ScanObject(turn));
  EXPECT_EQ("Invalid Player #, please try again.", RowWith("Invalid Player #, please try again."));
  EXPECT_EQ(2, TimesSent("Player #: "));

  line.ClearSent();
  line.Type("F" "\r" "2" "6\r" "0\r");
  EXPECT_EQ(FleetNext::kFleetList, ScanObject(turn));
  EXPECT_EQ("Invalid Fleet #, please try again.", RowWith("Invalid Fleet #, please try again."));
  EXPECT_EQ(2, TimesSent("Player #: "));  // the empty answer asked again
  EXPECT_EQ(2, TimesSent("Fleet #: "));
}

TEST_F(SensorsTest, PlanetScanOfADestinationKnownInFullWorksFromAnyDistance) {
  Operate(1, 10, 5).destination = 80;  // 70 units off
  TakeOperatingFleet(turn);
  Knows(80, 2, 2);
  Knows(31, 2, 1);  // 49 units from planet 80
  Knows(75, 2, 1);  // 5
  Knows(29, 2, 1);  // 51
  PutFleet(1, 2, 78, 0, kOneDreadnaught);
  line.Type("P" "Y");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  EXPECT_EQ("Destination:  80 Press Y to scan.", Row(CallerScreen(std::string(52, ' ')), 2));
  door::Screen screen = CallerScreen();
  // Nothing erased the title: the breakdown covers only its start.
  EXPECT_EQ(0, Row(screen, 1).find("Planet #  80 Planet Breakdown:"));
  EXPECT_EQ("Technology : 4  Defenses : 3  Resources : 2  Distance : 70", Row(screen, 2));
  EXPECT_EQ("Colonized by: Bob's Empire", Row(screen, 3));
  EXPECT_EQ("Owned Planets < 50 units : PLANET/ DISTANCE", Row(screen, 4));
  EXPECT_EQ(" 31/ 49  , 75/  5", Row(screen, 5));
  EXPECT_EQ("Your Fleets < 50 units : FLEET/ DISTANCE", Row(screen, 14));
  EXPECT_EQ(" 2/ 2", Row(screen, 15));
  EXPECT_EQ(0, TimesSent("Enter Planet to Scan: "));
}

TEST_F(SensorsTest, PlanetScanListsEightOwnPlanetsToARowWithinTheScreen) {
  Operate(1, 10, 5).destination = 80;
  TakeOperatingFleet(turn);
  Knows(80, 2, 2);
  for (int n = 71; n <= 79; ++n) Knows(n, 2, 1);  // 9 to 1 units from planet 80
  line.Type("P" "Y");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  door::Screen screen = CallerScreen();
  EXPECT_EQ(" 71/  9  , 72/  8  , 73/  7  , 74/  6  , 75/  5  , 76/  4  , 77/  3  , 78/  2", Row(screen, 5));
  EXPECT_EQ(" 79/  1", Row(screen, 6));
}

// 73 own planets within 50 units of planet 50: nine rows of eight on rows 5
// to 13, then the last one in their place once the player continues.
TEST_F(SensorsTest, PlanetScanListsOwnPlanetsNineRowsAtATime) {
  Operate(1, 50, 5).destination = 50;
  TakeOperatingFleet(turn);
  for (int n = 1; n <= 73; ++n) Knows(n, 2, 1);
  line.Type("P" "Y" "Y");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  door::Screen first = CallerScreen("Press (");
  EXPECT_EQ(0, Row(first, 13).find(" 65/ 15  , 66/ 16"));
  EXPECT_EQ("", Row(first, 14));
  door::Screen screen = CallerScreen();
  EXPECT_EQ(" 73/ 23", Row(screen, 5));
  EXPECT_EQ("", Row(screen, 6));
  EXPECT_EQ("Your Fleets < 50 units : FLEET/ DISTANCE", Row(screen, 14));
  EXPECT_EQ(" 1/ 0", Row(screen, 15));
}

TEST_F(SensorsTest, PlanetScanOfAPlanetNotKnownInFullNeedsRange) {
  Operate(1, 10, 5).destination = 12;  // 2 units off; tech 10 reaches 1
  TakeOperatingFleet(turn);
  Knows(11, 1);
  line.Type("P" "Y" "12\r" "11\r");
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  EXPECT_EQ(2, TimesSent("Not in Range, please try again."));
  EXPECT_EQ(2, TimesSent("Enter Planet to Scan: "));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Planet #  11 Planet Breakdown:", Row(screen, 1));
  EXPECT_EQ("Technology : 4  Defenses : 3  Resources : 2  Distance : 1", Row(screen, 2));
  EXPECT_EQ("", Row(screen, 3));
  EXPECT_EQ("", Row(screen, 22));
  EXPECT_EQ(2, turn.knowledge(1, 11));
  EXPECT_EQ(0, turn.knowledge(1, 12));
}

TEST_F(SensorsTest, PlanetQuestionRefusesBadNumbersAndLeavesOnAnEmptyAnswer) {
  Operate(1, 10, 5);
  line.Type("P" "101\r" "\r");  // the ENTER after a full answer goes with it
  EXPECT_EQ(FleetNext::kFleetMenu, ScanObject(turn));
  EXPECT_EQ("Invalid Planet #, please try again.", RowWith("Invalid Planet #, please try again."));
  EXPECT_EQ(0, TimesSent("Breakdown"));
}

TEST_F(SensorsTest, ATimeOutSavesWhatTheTurnHasSeen) {
  Operate(1, 10, 1);
  line.Type("P");
  SensorSweep(turn);
  EXPECT_EQ(1, turn.knowledge(1, 11));
  line.Type("F");
  EXPECT_TRUE(Ends([&] { ScanObject(turn); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  std::unique_ptr<game::Game> saved = Saved();
  EXPECT_EQ(1, saved->knowledge[1][9]);
  EXPECT_EQ(1, saved->knowledge[1][11]);
  EXPECT_EQ(0, saved->knowledge[1][12]);
}

}  // namespace
}  // namespace turn
