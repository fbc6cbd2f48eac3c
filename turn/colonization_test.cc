#include <gtest/gtest.h>

#include "turn/flows.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

constexpr std::array<int, 7> kOneColonyShip = {0, 0, 0, 0, 1, 0, 0};

// The report runs on into the colonized planets or the menu; with no keys
// left the next one-key question there times out and saves the turn.
class ColonizationTest : public TurnTest {
 protected:
  bool Report() {
    return Ends([&] { ColonizationReport(turn); });
  }
  // The report as the caller last saw it, before the next screen cleared it.
  door::Screen ReportScreen() const { return CallerScreen("\x1b[2J"); }
};

TEST_F(ColonizationTest, NoColonyFleetsMeansNothingToSettle) {
  PutFleet(1, 1, 7, 7, {3, 0, 0, 0, 0, 0, 0});  // no colony ships
  PutFleet(1, 2, 8, 0, kOneColonyShip);         // no destination
  PutFleet(2, 1, 9, 9, kOneColonyShip);         // another player's
  line.Type("\r");
  EXPECT_TRUE(Report());
  door::Screen report = ReportScreen();
  EXPECT_EQ("Colonization Report", Row(report, 1));
  EXPECT_EQ("No planets ready for Colonization.", Row(report, 2));
  EXPECT_EQ("", Row(report, 3));
  EXPECT_EQ(1, TimesSent("Press ("));  // the pause, then the menu
  EXPECT_EQ(1, TimesSent("Nova Drift Operations Menu"));
  EXPECT_EQ(0, turn.planet(9).owner);
}

TEST_F(ColonizationTest, FleetsShortOfTheirPlanetOnlyReport) {
  PutFleet(1, 2, 6, 7, kOneColonyShip);
  PutFleet(1, 4, 50, 50, kOneColonyShip).x = 51;  // one coordinate off
  PutFleet(1, 5, 100, 250, kOneColonyShip);        // a planet the galaxy lacks
  line.Type("\r");
  EXPECT_TRUE(Report());
  door::Screen before = CallerScreen("No planets ready");
  EXPECT_EQ("Fleet #  2 Reports:   7 has not been reached yet.", Row(before, 2));
  EXPECT_EQ("Fleet #  4 Reports:  50 has not been reached yet.", Row(before, 3));
  EXPECT_EQ("Fleet #  5 Reports: 250 has not been reached yet.", Row(before, 4));
  // The closing line goes over the first report line.
  EXPECT_EQ("No planets ready for Colonization.en reached yet.", Row(ReportScreen(), 2));
  EXPECT_EQ(0, turn.planet(7).owner);
  EXPECT_EQ(0, turn.planet(50).owner);
}

TEST_F(ColonizationTest, OwnPlanetsAndDefendedPlanetsAreNotOffered) {
  turn.planet(7).owner = 1;
  turn.planet(8).defenses = 1;
  turn.planet(8).owner = 2;
  PutFleet(1, 1, 7, 7, kOneColonyShip);
  PutFleet(1, 3, 8, 8, kOneColonyShip);
  line.Type("\r");
  EXPECT_TRUE(Report());
  door::Screen before = CallerScreen("No planets ready");
  EXPECT_EQ("Fleet #  1 Reports:   7 is already yours!", Row(before, 2));
  EXPECT_EQ("Fleet #  3 Reports:   8 Defenses greater than 0!", Row(before, 3));
  EXPECT_EQ(0, TimesSent("Do you wish to colonize"));
  EXPECT_EQ(2, turn.planet(8).owner);
  EXPECT_EQ(1, turn.fleet(1, 1).ships[4]);
}

TEST_F(ColonizationTest, SettlingWithTheOnlyShipEmptiesTheFleet) {
  game::PlanetRecord& target = turn.planet(7);
  target.defenses = -3;
  target.owner = 2;  // another player's planet with its defenses down
  target.bank = 30;
  const game::PlanetRecord before = target;
  PutFleet(1, 1, 7, 7, kOneColonyShip);
  line.Type("y");
  EXPECT_TRUE(Report());
  door::Screen report = ReportScreen();
  EXPECT_EQ("Fleet #  1 Reports:   7 Tech= 4, Def=-3, Res= 2", Row(report, 2));
  EXPECT_EQ("Do you wish to colonize? (Y/N)", Row(report, 3));
  EXPECT_EQ(1, target.owner);
  EXPECT_EQ(before.tech, target.tech);
  EXPECT_EQ(before.defenses, target.defenses);
  EXPECT_EQ(before.resources, target.resources);
  EXPECT_EQ(before.bank, target.bank);
  const game::FleetRecord& fleet = turn.fleet(1, 1);
  EXPECT_EQ(0, fleet.ships[4]);
  EXPECT_EQ(0, fleet.sensor);  // the slot is free again
  EXPECT_EQ(7, fleet.destination);
  // An offer leads to the colonized planets, not to the pause.
  EXPECT_EQ(0, TimesSent("No planets ready"));
  EXPECT_EQ(0, TimesSent("Press ("));
  EXPECT_EQ(1, TimesSent("Colonized Planets:"));
  // The turn ended by a time-out there, with the settlement saved.
  auto saved = Saved();
  EXPECT_EQ(1, saved->planets[7].owner);
  EXPECT_EQ(0, saved->fleets[1][1].sensor);
}

TEST_F(ColonizationTest, TwoOffersTakeRowsThreeAndFour) {
  turn.planet(7).defenses = 0;
  turn.planet(9).defenses = -1;
  PutFleet(1, 1, 7, 7, {0, 0, 0, 0, 2, 0, 0});
  PutFleet(1, 3, 9, 9, {2, 0, 0, 0, 1, 0, 0});
  line.Type("NY");
  EXPECT_TRUE(Report());
  door::Screen first = CallerScreen("Fleet #");  // nothing of the report yet
  EXPECT_EQ("", Row(first, 2));
  door::Screen report = ReportScreen();
  EXPECT_EQ("Fleet #  1 Reports:   7 Tech= 4, Def= 0, Res= 2", Row(report, 2));
  EXPECT_EQ("Fleet #  3 Reports:   9 Tech= 4, Def=-1, Res= 2", Row(report, 3));
  EXPECT_EQ("Do you wish to colonize? (Y/N)", Row(report, 4));
  EXPECT_EQ(2, TimesSent("Do you wish to colonize"));
  // N leaves fleet 1 and its planet alone; Y settles planet 9.
  EXPECT_EQ(0, turn.planet(7).owner);
  EXPECT_EQ(2, turn.fleet(1, 1).ships[4]);
  EXPECT_EQ(1, turn.planet(9).owner);
  EXPECT_EQ(0, turn.fleet(1, 3).ships[4]);
  EXPECT_EQ(2, turn.fleet(1, 3).ships[0]);
  EXPECT_GT(turn.fleet(1, 3).sensor, 0);
}

TEST_F(ColonizationTest, ATimeOutAtTheOfferSavesWithoutSettling) {
  turn.planet(7).defenses = 0;
  PutFleet(1, 1, 7, 7, kOneColonyShip);
  SetCurrentColumn(1);
  EXPECT_TRUE(Report());
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  EXPECT_EQ(0, TimesSent("Colonized Planets:"));
  auto saved = Saved();
  EXPECT_EQ(0, saved->planets[7].owner);
  EXPECT_EQ(1, saved->fleets[1][1].ships[4]);
  EXPECT_EQ(kClockDay, saved->header.lastPlayed);
}

}  // namespace
}  // namespace turn
