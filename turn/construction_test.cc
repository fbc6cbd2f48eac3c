// Fleet construction and launch, driven through the caller's line.
#include <string>

#include "game/text_number.h"
#include "turn/flows.h"
#include "turn/testing/screen_test_fixture.h"

namespace turn {
namespace {

class ConstructionTest : public testing::TurnScreenTest {
 protected:
  ConstructionTest() {
    SetPlanet(1, 1, 20, 1, 23, 0);  // at (1, 2, 3)
    SetPlanet(2, 1, 4, 0, 3, 0);    // too backward to build starships
    SetPlanet(3, 2, 9, 9, 40, 9);   // the enemy's
  }

  // Answers for the seven ship types: `counts` for the first ones, then an
  // empty answer (none) for the rest.
  static std::string Order(std::initializer_list<const char*> counts) {
    std::string keys;
    int t = 0;
    for (const char* count : counts) {
      keys += std::string(count) + "\r";
      ++t;
    }
    for (; t < game::kShipTypes; ++t) keys += "\r";
    return keys;
  }
};

TEST_F(ConstructionTest, NoCreditsReturnsAtOnce) {
  turn.credits = 0;
  turn.fleetsBuilt = 0;
  FleetConstruction(turn);
  EXPECT_EQ(0, turn.fleetsBuilt);
  EXPECT_EQ("", line.sent());
}

TEST_F(ConstructionTest, NoFreeSlotSaysSoAndClearsTheFleetsMark) {
  for (int f = 1; f <= 3; ++f) turn.fleet(1, f).sensor = 10;
  turn.credits = 50;
  turn.fleetsBuilt = 1;
  line.Type("\r");  // the pause
  FleetConstruction(turn);
  EXPECT_EQ("Fleet Construction:", LocalRow(1));
  EXPECT_EQ("No Fleets Available, recommend joining some!", LocalRow(3));
  EXPECT_EQ(0, turn.fleetsBuilt);
  EXPECT_EQ(50, turn.credits);
}

TEST_F(ConstructionTest, TheTableShowsTheShipTypes) {
  turn.ships[6].cost = 150;  // only its last two characters fit
  turn.credits = 10;
  turn.fleetsBuilt = 0;
  line.Type(Order({}) + "N");
  FleetConstruction(turn);
  EXPECT_EQ(1, turn.fleetsBuilt);
  EXPECT_EQ("Fleet Construction:", LocalRow(1));
  EXPECT_EQ("Number of fleets available: 3", LocalRow(2));
  EXPECT_EQ("Building Fleet:  1", LocalRow(3));
  EXPECT_EQ("Cost     Type            Move   Sensor   War   Defense   # Ordering", LocalRow(4));
  EXPECT_EQ("   2  Explorer           12       30     0         1", LocalRow(5));
  EXPECT_EQ("   5  Destroyer          14       10     5         3", LocalRow(7));
  EXPECT_EQ("  50  Dreadnaught         6        5    24        30", LocalRow(11));
  EXPECT_EQ(7, Shown("Credits remaining:   10  How many "));
  EXPECT_EQ(1, Shown("How many Battlecruiser  "));
  EXPECT_EQ(0, Shown("Is this order correct?"));
  EXPECT_EQ(1, Shown("Do you wish to build another Fleet? (Y/N)"));
}

TEST_F(ConstructionTest, RefusedQuantitiesAreNotOrdered) {
  turn.credits = 10;
  // 6 explorers cost 12; a negative number would pay for ships.
  line.Type("6\r\r" "-5\r\r" + Order({}) + "N");
  FleetConstruction(turn);
  EXPECT_EQ(2, Shown("You cannot afford that....try again!"));
  EXPECT_EQ(9, Shown("Credits remaining:   10  How many "));
  EXPECT_EQ(0, Shown("Is this order correct?"));  // nothing was ordered
  EXPECT_EQ(10, turn.credits);
  EXPECT_EQ(0, turn.fleet(1, 1).ships[0]);
  EXPECT_EQ(0, turn.fleet(1, 1).sensor);
}

TEST_F(ConstructionTest, TheCreditsLeftGoDownAsShipsAreOrdered) {
  turn.credits = 100;
  line.Type(Order({"2", "1", "3"}) + "N" "N");
  FleetConstruction(turn);
  EXPECT_EQ(1, Shown("Credits remaining:   100  How many Explorer"));
  EXPECT_EQ(1, Shown("Credits remaining:   96  How many Scout"));
  EXPECT_EQ(1, Shown("Credits remaining:   93  How many Destroyer"));
  EXPECT_EQ(1, Shown("Credits remaining:   78  How many Dreadnaught"));
}

TEST_F(ConstructionTest, AWrongOrderSpendsNothing) {
  turn.credits = 10;
  line.Type(Order({"2"}) + "N" "N");
  FleetConstruction(turn);
  EXPECT_EQ(1, Shown("Is this order correct? (Y/N)"));
  EXPECT_EQ(1, Shown("Order Cancelled!"));
  EXPECT_EQ(0, Shown("Launch from:"));
  EXPECT_EQ(10, turn.credits);
  EXPECT_EQ(0, turn.fleet(1, 1).sensor);  // the slot is still free
}

TEST_F(ConstructionTest, GivingUpTheLaunchStillPaysForTheShips) {
  turn.credits = 10;
  line.Type(Order({"2"}) + "Y" "0\r" "N");
  FleetConstruction(turn);
  EXPECT_EQ(1, Shown("Launch from:"));
  EXPECT_EQ(6, turn.credits);
  EXPECT_EQ(0, turn.fleet(1, 1).sensor);
  EXPECT_EQ(0, turn.lastLaunchPlanet);
}

TEST_F(ConstructionTest, ALaunchPlanetMustBeOwnAndAdvanced) {
  turn.credits = 10;
  // Planet 2 has tech 3; planet 3 is the enemy's, 9 is past the galaxy.
  line.Type(Order({"1"}) + "Y" "2\r" "\r" "3\r" "9\r" "1\r" "N");
  FleetConstruction(turn);
  EXPECT_EQ(1, Shown("The planet you selected cannot construct starships."));
  EXPECT_EQ(4, Shown("Launch from:"));
  EXPECT_EQ(1, turn.lastLaunchPlanet);
  EXPECT_EQ(23, turn.fleet(1, 1).tech);
  EXPECT_EQ(8, turn.credits);
}

TEST_F(ConstructionTest, ALaunchedFleetStartsAtItsPlanet) {
  turn.fleet(1, 1).sensor = 10;  // slot 1 holds a fleet
  game::FleetRecord& fleet = turn.fleet(1, 2);
  fleet.ships[6] = 4;  // left from an order that never launched
  fleet.destination = 7;
  turn.credits = 100;
  line.Type(Order({"2", "", "", "", "", "3"}) + "Y" "1\r" "N");
  FleetConstruction(turn);

  EXPECT_EQ("Number of fleets available: 2", LocalRow(2));
  EXPECT_EQ("Building Fleet:  2", LocalRow(3));
  EXPECT_EQ("Planets to launch from: (Enter 0 to abort.)  Planet # (Tech)", LocalRow(13));
  EXPECT_EQ("  1:(23),   2:( 3)", LocalRow(15));
  EXPECT_EQ((std::array<int, game::kShipTypes>{2, 0, 0, 0, 0, 3, 0}), fleet.ships);
  EXPECT_EQ(1, fleet.x);
  EXPECT_EQ(2, fleet.y);
  EXPECT_EQ(3, fleet.z);
  EXPECT_EQ(23, fleet.tech);
  EXPECT_EQ(0, fleet.destination);
  EXPECT_EQ(30 + 2, fleet.sensor);  // the explorers' sensor
  EXPECT_EQ(18 + 2, fleet.move);    // the battlecruisers' move
  EXPECT_EQ(100 - 4 - 66, turn.credits);
  EXPECT_EQ(1, turn.lastLaunchPlanet);
  EXPECT_EQ(1, turn.fleetsBuilt);
}

TEST_F(ConstructionTest, AnotherFleetMayLaunchFromTheSamePlanet) {
  turn.credits = 100;
  line.Type(Order({"1"}) + "Y" "1\r" "Y" +  // first fleet, then another
            Order({"1"}) + "Y" "y" "Y" +    // from planet 1 again, then another
            Order({"1"}) + "Y" "n" "N");    // not from planet 1: given up
  FleetConstruction(turn);
  EXPECT_EQ(2, Shown("Launch from: 1 (Y/N)"));
  EXPECT_EQ(1, ScreenClears());  // once a fleet is out the screen stays
  EXPECT_EQ(30 + 2, turn.fleet(1, 1).sensor);
  EXPECT_EQ(30 + 2, turn.fleet(1, 2).sensor);
  EXPECT_EQ(turn.fleet(1, 1).x, turn.fleet(1, 2).x);
  EXPECT_EQ(0, turn.fleet(1, 3).sensor);
  EXPECT_EQ(94, turn.credits);  // three explorers paid for, two launched
}

TEST_F(ConstructionTest, EveryPlanetOfALongLaunchListIsShown) {
  // Rows 15-20 hold eight planets a row, 48 in all; more go on a page of
  // their own after the continue prompt. Planet 3 is the enemy's, so the
  // player owns planets 1, 2 and 4 up to `owned` + 1.
  struct Case {
    int owned;
    std::string listKeys;  // answers to the continue prompt
    int firstPage;         // the last planet on the first page
  };
  const Case cases[] = {{16, "", 17}, {23, "", 24}, {50, "Y", 49}};
  for (const Case& c : cases) {
    const int last = c.owned + 1;
    turn.header().planetCount = last;
    for (int n = 4; n <= last; ++n) SetPlanet(n, 1, 5, 0, 10 + n % 90, 0);
    for (int f = 1; f <= 3; ++f) turn.fleet(1, f).sensor = 0;
    turn.credits = 10;
    turn.lastLaunchPlanet = 0;
    line.ClearSent();
    line.Type(Order({"1"}) + c.listKeys + "Y" "1\r" "N");
    FleetConstruction(turn);

    const std::string& sent = line.sent();
    door::Screen first;
    first.Write(std::string_view(sent).substr(0, sent.find("to continue the list")));
    std::string first_rows, last_rows;
    for (int row = 15; row <= 20; ++row) {
      first_rows += first.RowText(row) + "\n";
      last_rows += LocalRow(row) + "\n";
    }
    for (int n = 1; n <= last; ++n) {
      if (n == 3) continue;
      const std::string entry = game::RightField(n, 3) + ":(";
      const std::string& rows = n <= c.firstPage ? first_rows : last_rows;
      EXPECT_NE(std::string::npos, rows.find(entry)) << c.owned << " planets, planet " << n << ":\n" << rows;
    }
    EXPECT_EQ(c.listKeys.empty() ? 0 : 1, Shown("to continue the list")) << c.owned;
    EXPECT_EQ(1, turn.lastLaunchPlanet) << c.owned;
  }
}

}  // namespace
}  // namespace turn
