// The known-galaxy log, driven through the caller's line and read back from
// the caller's screen. The test galaxy has planet n at (n, n, n) with tech
// 4, resources 2 and defenses 3; the operating fleet sits at planet 10.
#include <memory>
#include <string>

#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

class KnownGalaxyTest : public TurnTest {
 protected:
  KnownGalaxyTest() {
    turn.header().turnsPlayed[1] = 4;
    PutFleet(1, 1, 10, 0, {0, 0, 0, 0, 0, 0, 1});
    turn.fleetOps.operatingFleet = 1;
    TakeOperatingFleet(turn);
  }

  // Planets 1..41 detected, planet 2 known in full and player 2's, planet 3
  // the player's own, planet 5 destroyed since: 40 entries, a page and two.
  void KnowFortyPlanets() {
    for (int n = 1; n <= 41; ++n) turn.knowledge(1, n) = 1;
    turn.knowledge(1, 2) = 2;
    turn.planet(2).owner = 2;
    turn.knowledge(1, 3) = 2;
    turn.planet(3).owner = 1;
    turn.planet(5).x = -9999;
  }

  // The first page as it stood when the continue prompt came.
  door::Screen FirstPage() const { return CallerScreen("Press ("); }
};

TEST_F(KnownGalaxyTest, TheLogRunsOverTwoPages) {
  KnowFortyPlanets();
  line.Type("Y");
  EXPECT_EQ(FleetNext::kFleetMenu, KnownGalaxy(turn));

  door::Screen first = FirstPage();
  EXPECT_EQ("Galaxy Log using Fleet- 1 for game # 1  Turn # 4", Row(first, 1));
  EXPECT_EQ("  #   x   y   z Tec Res Def Dis         #   x   y   z Tec Res Def Dis", Row(first, 2));
  //         #   x   y   z  Tec Res Def Dis mark
  EXPECT_EQ("  1   1   1   1" "            " "   9" " " "      "
            "  2   2   2   2" "   4   2   3" "   8" "2",
            Row(first, 3));
  EXPECT_EQ("  3   3   3   3" "   4   2   3" "   7" "*" "      "
            "  4   4   4   4" "            " "   6",
            Row(first, 4));
  // Planet 5 is gone.
  EXPECT_EQ(0, Row(first, 5).find("  6   6   6   6"));
  EXPECT_EQ(" 38  38  38  38" "            " "  28" " " "      "
            " 39  39  39  39" "            " "  29",
            Row(first, 21));
  EXPECT_EQ("", Row(first, 22));

  door::Screen second = CallerScreen();
  EXPECT_EQ("Galaxy Log using Fleet- 1 for game # 1  Turn #@X0E 4", Row(second, 1));
  EXPECT_EQ("  #   x   y   z Tec Res Def Dis |   #   x   y   z Tec Res Def Dis", Row(second, 2));
  EXPECT_EQ(" 40  40  40  40" "            " "  30" " " "      "
            " 41  41  41  41" "            " "  31",
            Row(second, 3));
  EXPECT_EQ("", Row(second, 4));
  EXPECT_EQ(0, turn.knowledge(1, 5));
  EXPECT_EQ(1, turn.knowledge(1, 41));
}

TEST_F(KnownGalaxyTest, ABlankOrCAtThePromptEndsTheLog) {
  for (const char* key : {" ", "c"}) {
    KnowFortyPlanets();
    line.ClearSent();
    line.Type(key);
    EXPECT_EQ(FleetNext::kFleetMenu, KnownGalaxy(turn)) << "key '" << key << "'";
    EXPECT_EQ(1, TimesSent("Galaxy Log using Fleet-")) << "key '" << key << "'";
    EXPECT_EQ(0, Row(CallerScreen(), 21).find(" 38  38  38  38")) << "key '" << key << "'";
  }
}

TEST_F(KnownGalaxyTest, ExactlyOnePageStillAsksToContinue) {
  for (int n = 1; n <= 38; ++n) turn.knowledge(1, n) = 1;
  line.Type("Y");
  EXPECT_EQ(FleetNext::kFleetMenu, KnownGalaxy(turn));
  EXPECT_EQ(1, TimesSent("to continue the list."));
  door::Screen second = CallerScreen();
  EXPECT_EQ("Galaxy Log using Fleet- 1 for game # 1  Turn #@X0E 4", Row(second, 1));
  EXPECT_EQ("", Row(second, 3));
}

// The fleet menu comes back over rows 18 to 22: a log that reaches row 18
// waits at the continue prompt, so that it can be read first.
TEST_F(KnownGalaxyTest, ALogReachingTheFleetMenusRowsWaitsToBeRead) {
  for (int known : {30, 31}) {
    SCOPED_TRACE(known);
    for (int n = 1; n <= known; ++n) turn.knowledge(1, n) = 1;
    line.ClearSent();
    if (known == 31) line.Type("C");
    EXPECT_EQ(FleetNext::kFleetMenu, KnownGalaxy(turn));
    EXPECT_EQ(known == 31 ? 1 : 0, TimesSent("to continue the list."));
    EXPECT_EQ(known == 31 ? 0 : std::string::npos, Row(CallerScreen(), 18).find(" 31  31  31  31"));
  }
}

TEST_F(KnownGalaxyTest, APlayerWhoKnowsNoPlanetSeesTheHeaderOnly) {
  EXPECT_EQ(FleetNext::kFleetMenu, KnownGalaxy(turn));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Galaxy Log using Fleet- 1 for game # 1  Turn # 4", Row(screen, 1));
  EXPECT_EQ("", Row(screen, 3));
  EXPECT_EQ(0, TimesSent("to continue the list."));
}

TEST_F(KnownGalaxyTest, ATimeOutAtThePromptSavesTheForgottenPlanet) {
  KnowFortyPlanets();
  EXPECT_TRUE(Ends([&] { KnownGalaxy(turn); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  std::unique_ptr<game::Game> saved = Saved();
  EXPECT_EQ(0, saved->knowledge[1][5]);
  EXPECT_EQ(1, saved->knowledge[1][4]);
}

}  // namespace
}  // namespace turn
