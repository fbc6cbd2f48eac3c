#include "turn/turn.h"

#include <gtest/gtest.h>

#include "door/input.h"
#include "game/markers.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

TEST(AnswerValueTest, NumbersLettersAndTheTimeOut) {
  EXPECT_EQ(-1, AnswerValue("-1"));
  EXPECT_EQ(3, AnswerValue("3"));
  EXPECT_EQ(0, AnswerValue("Y"));
  EXPECT_EQ(0, AnswerValue(""));
  EXPECT_EQ(2, AnswerValue("2.5"));
  EXPECT_EQ(4, AnswerValue("3.5"));
  EXPECT_EQ(12, AnswerValue(" 12abc"));
}

using AskChoiceTest = TurnTest;

TEST_F(AskChoiceTest, KeysOutsideTheSetAreIgnoredAndCaseDoesNotMatter) {
  line.Type("x\r1q");
  int value = -5;
  EXPECT_EQ('Q', AskChoice(turn, "YNQ", &value));
  EXPECT_EQ(0, value);
  EXPECT_TRUE(host.execs.empty());
}

TEST_F(AskChoiceTest, ADigitGivesItsValue) {
  line.Type("2");
  int value = 0;
  EXPECT_EQ('2', AskChoice(turn, "123Q", &value));
  EXPECT_EQ(2, value);
}

TEST_F(AskChoiceTest, TimeOutSavesTheTurnAsItStandsAndGoesBackToTheLobby) {
  turn.planet(9).owner = 1;
  turn.planet(9).bank = 55;
  SetCurrentColumn(1);
  EXPECT_TRUE(Ends([&] { AskChoice(turn, "YN"); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  auto saved = Saved();
  EXPECT_EQ(1, saved->planets[9].owner);
  EXPECT_EQ(55, saved->planets[9].bank);
  EXPECT_EQ(kClockDay, saved->header.lastPlayed);
  EXPECT_EQ("Saving your Data Files.", Row(CallerScreen(), 20).substr(0, 23));
}

TEST_F(AskChoiceTest, SavingShowsADotPer30PlanetsThenOnePerPlayer) {
  turn.header().planetCount = 95;
  SetCurrentColumn(1);
  EXPECT_TRUE(Ends([&] { SaveAndReturn(turn); }));
  // Planet dots at columns 31-33, then the two players' at 34 and 35.
  EXPECT_EQ("Saving your Data Files." + std::string(7, ' ') + ".....", Row(CallerScreen(), 20));
  EXPECT_EQ(95, Saved()->header.planetCount);
}

TEST_F(AskChoiceTest, ASaveThatFailsEndsInTheTrapWithoutReturning) {
  turn.dir = folder_ + "/missing";
  EXPECT_TRUE(Ends([&] { SaveAndReturn(turn); }));
  EXPECT_TRUE(host.execs.empty());
  EXPECT_FALSE(FileExists("1.gax"));
}

// Whole turn start-ups from a folder the lobby prepared.
class StartUpTest : public TurnTest {
 protected:
  // Plays the turn the hand-off names in a fresh Turn, to its end.
  bool Play() {
    played.dir = folder_;
    return Ends([&] { PlayTurn(played); });
  }
  int OwnedBy(const game::Game& g, int player) {
    int count = 0;
    for (int n = 1; n <= g.header.planetCount; ++n) count += g.planets[n].owner == player;
    return count;
  }
  int HomeOf(const game::Game& g, int player) {
    for (int n = 1; n <= g.header.planetCount; ++n) {
      if (g.planets[n].owner == player) return n;
    }
    return 0;
  }

  Turn played;
};

TEST_F(StartUpTest, AFirstTurnGetsAHomePlanetAndTheHints) {
  turn.planet(40).owner = 1;
  WriteFolder(2);
  // ENTER after the hints and after the empty colonization report; then Q
  // and yes to the three warnings of a turn with nothing done.
  line.Type("\r\rQYYY");
  EXPECT_TRUE(Play());
  EXPECT_LT(SecondsPassed(), 180);  // ended by the keys, not by a time-out
  EXPECT_TRUE(WentBackToLobby());
  EXPECT_FALSE(FileExists("PLAYER1.ND"));
  EXPECT_EQ(1, TimesSent("Hint two: settle planets."));

  auto saved = Saved();
  EXPECT_EQ(1, saved->header.turnsPlayed[2]);
  EXPECT_EQ(0, saved->header.turnsPlayed[1]);
  EXPECT_EQ(1, saved->header.gameDay);
  ASSERT_EQ(1, OwnedBy(*saved, 2));
  int home = HomeOf(*saved, 2);
  EXPECT_NE(40, home);
  const game::PlanetRecord& p = saved->planets[home];
  EXPECT_EQ(10, p.tech);
  EXPECT_EQ(20, p.resources);
  EXPECT_EQ(1, p.defenses);
  EXPECT_EQ(home, p.x);
  EXPECT_EQ(2, saved->knowledge[2][home]);
  EXPECT_EQ(20, played.credits);
  EXPECT_EQ(1, played.planetsOwned[2]);
  // No growth on the first day: the other planets are as generated.
  int other = home == 1 ? 2 : 1;
  EXPECT_EQ(turn.planet(other), saved->planets[other]);
}

TEST_F(StartUpTest, LoadingShowsPlanetDotsThenKnowledgeDotsOverThem) {
  WriteFolder(2);
  line.Type("\r\rQYYY");
  EXPECT_TRUE(Play());
  // 100 planets: planet dots at 36-38; two players' knowledge at 36-39.
  door::Screen loading = CallerScreen("\x1b[2J");
  EXPECT_EQ("Calculating Data...Please Wait.... ....", Row(loading, 23));
  EXPECT_EQ(12, loading.at(23, 36).attr & 15);  // bright red
  EXPECT_EQ(12, loading.at(23, 39).attr & 15);
}

TEST_F(StartUpTest, KnowledgeDotsStopAtTheLastColumn) {
  // 900 planets and four players: 72 knowledge dots from column 36 on, more
  // than the row holds; column 80 gets its dot once, not again and again.
  game::GameHeader& h = turn.header();
  h.playerCount = 4;
  h.planetCount = 900;
  for (int p = 3; p <= 4; ++p) h.empireName[p] = "None";
  for (int n = 101; n <= h.planetCount; ++n) turn.planet(n) = turn.planet(1);
  WriteFolder(2);
  line.Type("\r\rQYYY");
  EXPECT_TRUE(Play());
  door::Screen loading = CallerScreen("\x1b[2J");
  EXPECT_EQ("Calculating Data...Please Wait.... " + std::string(45, '.'), Row(loading, 23));
  EXPECT_EQ(1, TimesSent("\x1b[23;80f"));
}

TEST_F(StartUpTest, ASecondTurnOnANewDayGrowsTheUnownedPlanets) {
  turn.header().turnsPlayed = {0, 1, 1, 0, 0};
  turn.planet(12) = {12, 12, 12, 10, 1, 20, 1, 5};
  turn.planet(30).owner = 1;
  turn.planet(31).owner = 2;
  turn.planet(5) = {5, 5, 5, 5, 9, 3, 0, 20};
  PutFleet(1, 2, 12, 0, {1, 0, 0, 0, 0, 0, 0});
  PutFleet(2, 1, 31, 0, {1, 0, 0, 0, 0, 0, 0});
  WriteFolder(1);
  line.Type("\r");  // the empty report; the menu then times out
  EXPECT_TRUE(Play());
  EXPECT_EQ(0, TimesSent("Hint one"));

  auto saved = Saved();
  EXPECT_EQ(2, saved->header.gameDay);
  EXPECT_EQ(2, saved->header.turnsPlayed[1]);
  EXPECT_EQ(6, saved->planets[5].tech);
  EXPECT_EQ(18, saved->planets[5].bank);
  EXPECT_EQ(5, saved->planets[7].defenses);  // defenses 3 <= tech 4 take the bank of 2
  EXPECT_EQ(turn.planet(12), saved->planets[12]);  // owned planets do not grow
  EXPECT_EQ(turn.planet(31), saved->planets[31]);
  EXPECT_EQ(1, OwnedBy(*saved, 2));
  EXPECT_EQ(22, played.credits);  // resources of planets 12 and 30; banks not counted
  EXPECT_EQ(2, played.planetsOwned[1]);
  EXPECT_EQ(2, played.game->fleetSeen[1][2]);
  EXPECT_EQ(0, played.game->fleetSeen[1][1]);
  EXPECT_EQ(0, played.game->fleetSeen[2][1]);
}

TEST_F(StartUpTest, TheSecondPlayerOfTheDaySeesNoGrowth) {
  turn.header().turnsPlayed = {0, 2, 1, 0, 0};
  turn.header().gameDay = 2;
  turn.planet(30).owner = 2;
  turn.planet(5) = {5, 5, 5, 5, 9, 3, 0, 20};
  WriteFolder(2);
  line.Type("\r");
  EXPECT_TRUE(Play());
  auto saved = Saved();
  EXPECT_EQ(2, saved->header.gameDay);
  EXPECT_EQ(2, saved->header.turnsPlayed[2]);
  EXPECT_EQ(turn.planet(5), saved->planets[5]);
}

TEST_F(StartUpTest, NoFreePlanetForAHomeRefusesTheTurnAndSavesNothing) {
  for (int n = 1; n <= 100; ++n) turn.planet(n).owner = 1;
  WriteFolder(2);
  std::string header = ReadFile("1.gax");
  std::string planets = ReadFile("1.PLT");
  line.Type("\r");
  EXPECT_TRUE(Play());
  EXPECT_TRUE(WentBackToLobby());
  EXPECT_EQ(1, TimesSent("There is no free planet left in this galaxy for your "));
  EXPECT_EQ(1, TimesSent("Press ("));
  EXPECT_EQ(0, TimesSent("Saving your Data Files."));
  EXPECT_EQ(header, ReadFile("1.gax"));
  EXPECT_EQ(planets, ReadFile("1.PLT"));
  EXPECT_FALSE(FileExists("PLAYER1.ND"));
}

TEST_F(StartUpTest, AHandOffForASlotTheGameLacksEndsInTheTrap) {
  WriteFolder(3);
  std::string header = ReadFile("1.gax");
  EXPECT_TRUE(Play());
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(header, ReadFile("1.gax"));
  // The trap lets the game go: no lock, marker or hand-off is left.
  EXPECT_FALSE(game::HoldsGameLock(folder_, kGame));
  for (const char* name : {"1.loc", "1.nod", "PLAYER1.ND"}) EXPECT_FALSE(FileExists(name)) << name;
}

TEST_F(StartUpTest, AHandOffOfAGameThisProgramDoesNotHoldIsRefused) {
  WriteFolder(2);
  ASSERT_TRUE(game::ReleaseGameLock(folder_, kGame).ok());  // the lobby that took it is gone
  std::string header = ReadFile("1.gax");
  EXPECT_TRUE(Play());
  EXPECT_TRUE(host.execs.empty());
  EXPECT_EQ(header, ReadFile("1.gax"));
  EXPECT_NE(std::string::npos, ReadFile("HATCH.ERR").find("ERROR #  70  in Line 3207 "));
}

// A caller who leaves a turn at a press-ENTER stop (here the first turn's
// hints, after the home planet was given) keeps the turn as it stands: it is
// saved as a time-out at a question saves it, the game is let go, and the
// door ends without going back to the lobby.
class LeavingTest : public StartUpTest {
 protected:
  void LeaveAtTheHints() {
    WriteFolder(2);
    EXPECT_TRUE(Play());
    EXPECT_TRUE(host.execs.empty());
    auto saved = Saved();
    EXPECT_EQ(1, saved->header.turnsPlayed[2]);
    EXPECT_EQ(1, OwnedBy(*saved, 2));
    EXPECT_EQ(kClockDay, saved->header.lastPlayed);
    EXPECT_EQ(0, TimesSent("Saving your Data Files."));
    EXPECT_FALSE(game::HoldsGameLock(folder_, kGame));
    for (const char* name : {"1.loc", "1.nod", "PLAYER1.ND"}) EXPECT_FALSE(FileExists(name)) << name;
  }
};

TEST_F(LeavingTest, IdlePastTheLimit) {
  LeaveAtTheHints();
  EXPECT_GE(SecondsPassed(), 240);
  EXPECT_EQ(1, TimesSent("Keyboard timeout after 4.0 minutes"));
}

TEST_F(LeavingTest, OutOfTime) {
  door_session.timeAllowed = 1;
  door_session.minutesLeft = 1;
  LeaveAtTheHints();
  EXPECT_EQ(1, TimesSent("Sorry, but your time has expired!"));
}

TEST_F(LeavingTest, HungUp) {
  line.DropCarrier();
  LeaveAtTheHints();
  EXPECT_LT(SecondsPassed(), 240);
  EXPECT_EQ(0, TimesSent("Thank you"));
}


}  // namespace
}  // namespace turn
