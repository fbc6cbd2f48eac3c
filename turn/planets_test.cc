// The colonized-planets screen, driven through the caller's line.
#include <unistd.h>

#include <climits>
#include <memory>

#include "door/console/screen.h"
#include "door/platform/host.h"
#include "door/testing/fake_host.h"
#include "game/galaxy_files.h"
#include "game/test_util.h"
#include "turn/flows.h"
#include "turn/testing/screen_test_fixture.h"

namespace turn {
namespace {

class PlanetsTest : public testing::TurnScreenTest {};

TEST_F(PlanetsTest, ListsThreePlanetsToALine) {
  SetPlanet(1, 1, 20, 1, 10, 0);
  SetPlanet(3, 1, 5, -12, 7, 250);
  SetPlanet(4, 2, 9, 9, 9, 9);
  SetPlanet(5, 1, 3, 0, 5, 9);
  SetPlanet(7, 1, 100, 999, 99, 500);
  SetPlanet(8, 1, 4, 4, 4, 4).x = -1;  // destroyed
  turn.credits = 128;
  line.Type("N");
  ColonizedPlanets(turn);

  EXPECT_EQ("Colonized Planets:", LocalRow(1));
  EXPECT_EQ("  #-Res-Def-Tech-Bank    #-Res-Def-Tech-Bank    #-Res-Def-Tech-Bank", LocalRow(2));
  EXPECT_EQ("", LocalRow(3));
  EXPECT_EQ("", LocalRow(4));
  EXPECT_EQ("  1  20   1  10   0  3   5 -12   7 250  5   3   0   5   9", LocalRow(5));
  EXPECT_EQ("  7 100 999  99 500", LocalRow(6));
  EXPECT_EQ("", LocalRow(7));
  EXPECT_EQ(" 128 Credits Remaining.  Do you wish to modify any of your planets? (Y/N)", LocalRow(21));
  // The three columns in green, blue and magenta.
  EXPECT_EQ(door::MakeAttribute(10, 0), LocalAttr(5, 2));
  EXPECT_EQ(door::MakeAttribute(9, 0), LocalAttr(5, 21));
  EXPECT_EQ(door::MakeAttribute(13, 0), LocalAttr(5, 40));
  EXPECT_EQ(door::MakeAttribute(10, 0), LocalAttr(6, 2));

  EXPECT_EQ(0, turn.planet(8).owner);
  for (int n : {1, 3, 5, 7}) EXPECT_EQ(2, turn.knowledge(1, n)) << n;
  for (int n : {2, 4, 8}) EXPECT_EQ(0, turn.knowledge(1, n)) << n;
  EXPECT_EQ(1, turn.coloniesChecked);
}

// Six lines of three fill rows 5 to 20; a longer list goes on a page at a
// time after the continue prompt, which also lets the player stop it.
TEST_F(PlanetsTest, AListLongerThanEighteenPlanetsGoesOnAPageAtATime) {
  turn.header().planetCount = 23;
  for (int n = 1; n <= 23; ++n) SetPlanet(n, n == 20 ? 2 : 1, n, 0, 10, 0).x = n;
  const std::string first = "  1   1   0  10   0  2   2   0  10   0  3   3   0  10   0";
  const std::string sixth = " 16  16   0  10   0 17  17   0  10   0 18  18   0  10   0";
  struct Case {
    const char* keys;
    std::string row5, row6, row20;
  };
  const Case cases[] = {
      {"YN", " 19  19   0  10   0 21  21   0  10   0 22  22   0  10   0", " 23  23   0  10   0", ""},
      {"CN", first, "", sixth},  // the list stops after its first page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    for (int n = 1; n <= 23; ++n) turn.knowledge(1, n) = 0;
    const int prompts = Shown("Press (Y) to continue the list.");
    line.Type(c.keys);
    ColonizedPlanets(turn);
    EXPECT_EQ(prompts + 1, Shown("Press (Y) to continue the list."));
    EXPECT_EQ(c.row5, LocalRow(5));
    EXPECT_EQ(c.row6, LocalRow(6));
    EXPECT_EQ(c.row20, LocalRow(20));
    EXPECT_EQ(" 0 Credits Remaining.  Do you wish to modify any of your planets? (Y/N)", LocalRow(21));
    EXPECT_EQ("", LocalRow(23));
    // Every own planet is known in full, shown or not.
    for (int n = 1; n <= 23; ++n) EXPECT_EQ(n == 20 ? 0 : 2, turn.knowledge(1, n)) << n;
  }
  EXPECT_NE(std::string::npos, SentText().find(sixth));
}

TEST_F(PlanetsTest, SpendingAllCreditsCountsAsFleetsBuilt) {
  SetPlanet(2, 1, 1, 0, 10, 0);
  turn.credits = 66;
  line.Type("Y2\rR11\rY" "N");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("Desired Resources:"));
  EXPECT_EQ(1, Shown("Modification Costs: 66."));
  EXPECT_EQ(11, turn.planet(2).resources);
  EXPECT_EQ(0, turn.credits);
  EXPECT_EQ(1, turn.fleetsBuilt);
  EXPECT_EQ(2, ScreenClears());  // the listing is drawn again after the change
}

TEST_F(PlanetsTest, NoAtTheConfirmationChangesNothingButTheFleetsMark) {
  SetPlanet(2, 1, 3, 5, 10, 0);
  turn.credits = 50;
  turn.fleetsBuilt = 1;
  line.Type("Y2\rD10\rN" "N");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("Modification Costs: 5."));
  EXPECT_EQ(1, Shown("To perform this modification press Y"));
  EXPECT_EQ(5, turn.planet(2).defenses);
  EXPECT_EQ(50, turn.credits);
  EXPECT_EQ(0, turn.fleetsBuilt);
}

TEST_F(PlanetsTest, TechnologyMustRiseAndStayBelowOneHundred) {
  SetPlanet(1, 1, 20, 1, 10, 0);
  turn.credits = 50;
  // 10 and 100 are refused; 99 is accepted but costs 4905; then 11 for 21.
  line.Type("Y1\rT10\r100\r99\r" "Y1\rT11\rY" "N");
  ColonizedPlanets(turn);
  EXPECT_EQ(2, Shown("You can not lower Technology or raise it above 99."));
  EXPECT_EQ(1, Shown("Modification Costs: 4905."));
  EXPECT_EQ(1, Shown("You only have: 50 credits."));
  EXPECT_EQ(1, Shown("Modification Costs: 21."));
  EXPECT_EQ(11, turn.planet(1).tech);
  EXPECT_EQ(29, turn.credits);
  EXPECT_EQ(0, turn.fleetsBuilt);
}

TEST_F(PlanetsTest, TooDearAModificationGoesBackToTheChoiceOfPlanet) {
  SetPlanet(1, 1, 5, 1, 10, 0);
  turn.credits = 6;
  turn.fleetsBuilt = 1;
  line.Type("Y1\rR8\r" "N");  // 6 + 7 + 8 + 5 = 26
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("Modification Costs: 26."));
  EXPECT_EQ(1, Shown("You only have: 6 credits."));
  EXPECT_EQ(0, Shown("To perform this modification"));
  EXPECT_EQ(5, turn.planet(1).resources);
  EXPECT_EQ(6, turn.credits);
  EXPECT_EQ(1, turn.fleetsBuilt);
  EXPECT_EQ(1, ScreenClears());  // back to the question, the listing as it was
  EXPECT_EQ(2, Shown(" Credits Remaining."));
}

TEST_F(PlanetsTest, LoweringDefensesAndBankGivesCreditsBack) {
  SetPlanet(1, 1, 20, 40, 10, 25);
  turn.credits = 0;
  line.Type("Y1\rD10\rY" "Y1\rB0\rY" "N");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("Modification Costs:-30."));
  EXPECT_EQ(1, Shown("Modification Costs:-25."));
  EXPECT_EQ(10, turn.planet(1).defenses);
  EXPECT_EQ(0, turn.planet(1).bank);
  EXPECT_EQ(55, turn.credits);
  EXPECT_EQ(0, turn.fleetsBuilt);
}

TEST_F(PlanetsTest, DefensesAndBankCannotGoBelowZero) {
  SetPlanet(1, 1, 20, 40, 10, 25);
  turn.credits = 0;
  line.Type("Y1\rD-5\r\r0\rN" "Y1\rB-25\r0\rN" "N");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("You can not lower defenses below 0."));
  EXPECT_EQ(1, Shown("You can not lower a Bank to <0"));
  EXPECT_EQ(3, Shown("Desired Defenses:"));  // the empty entry asks again
  EXPECT_EQ(40, turn.planet(1).defenses);
  EXPECT_EQ(25, turn.planet(1).bank);
}

TEST_F(PlanetsTest, OnlyOwnPlanetsCanBeModified) {
  SetPlanet(1, 1, 20, 1, 10, 0);
  SetPlanet(4, 2, 9, 9, 9, 9);
  turn.credits = 50;
  // An enemy planet, one past the galaxy and a negative number, then 0.
  line.Type("Y4\r9\r-3\r0\r");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("You do not own that planet."));
  EXPECT_EQ(4, Shown("Planet #"));
  EXPECT_EQ(0, Shown("Do you wish to modify:"));
  EXPECT_EQ(9, turn.planet(4).resources);
  EXPECT_EQ(50, turn.credits);
}

TEST_F(PlanetsTest, AnEmptyPlanetNumberGoesBack) {
  SetPlanet(1, 1, 20, 1, 10, 0);
  line.Type("Y\r");
  ColonizedPlanets(turn);
  EXPECT_EQ(1, Shown("Planet #"));
}

// Runs in a scratch folder: the turn is saved there, and the failed start of
// nd1 (the fake host starts nothing) leaves its HATCH.ERR there too.
class PlanetsTimeOutTest : public PlanetsTest {
 protected:
  PlanetsTimeOutTest() {
    old_dir_ = getcwd(nullptr, 0);
    EXPECT_EQ(0, chdir(scratch_.path().c_str()));
    turn.dir = scratch_.path();
    turn.gameNo = 7;
  }
  ~PlanetsTimeOutTest() override {
    EXPECT_EQ(0, chdir(old_dir_));
    free(old_dir_);
  }

  game::testing::ScratchDir scratch_;
  char* old_dir_;
};

TEST_F(PlanetsTimeOutTest, ATimeOutAtANumberSavesTheTurnAndReturnsToTheLobby) {
  SetPlanet(1, 1, 1, 0, 10, 0);
  turn.credits = 100;
  // Resources 1 -> 3 for 6 credits, then nothing typed at the technology.
  line.Type("Y1\rR3\rY" "Y1\rT");
  int64_t before = clock.MonotonicMs();
  EXPECT_THROW(ColonizedPlanets(turn), door::FakeExit);
  EXPECT_GE(clock.MonotonicMs() - before, 180000);
  EXPECT_EQ(1, Shown("Example: To raise a 10 Tech planet to 11, cost= 11"));
  std::string shown = SentText();
  ASSERT_NE(std::string::npos, shown.find("Saving your Data Files."));
  EXPECT_LT(shown.find("Desired Technology:"), shown.find("Saving your Data Files."));

  ASSERT_EQ(1u, host.execs.size());
  EXPECT_EQ("/opt/novadrift/nd1", host.execs[0].path);
  auto saved = std::make_unique<game::Game>();
  ASSERT_TRUE(game::LoadGame(scratch_.path(), 7, saved.get()).ok());
  EXPECT_EQ(3, saved->planets[1].resources);
  EXPECT_EQ(2, saved->knowledge[1][1]);
  EXPECT_EQ(94, turn.credits);
}

// Technology already at 99 has no level to ask for: the screen says so and
// goes back to the choice of planet instead of waiting for the time-out.
TEST_F(PlanetsTimeOutTest, TopTechnologyGoesBackToTheChoiceOfPlanet) {
  SetPlanet(1, 1, 20, 1, 99, 0);
  turn.credits = 50;
  line.Type("Y1\rT" "Y1\rD5\rY" "N");
  EXPECT_NO_THROW(ColonizedPlanets(turn));
  EXPECT_EQ(1, Shown("Planet:  1  Current Technology:  99"));
  EXPECT_EQ(1, Shown("You can not lower Technology or raise it above 99."));
  EXPECT_EQ(0, Shown("Desired Technology:"));
  EXPECT_EQ(0, Shown("Saving your Data Files."));
  EXPECT_EQ(99, turn.planet(1).tech);
  EXPECT_EQ(5, turn.planet(1).defenses);
  EXPECT_EQ(46, turn.credits);
}

}  // namespace
}  // namespace turn
