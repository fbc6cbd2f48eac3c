/*
 * Drives ConfigureGalaxy through the fake host: each test types all its keys first, runs the
 * screen, then checks either the bytes sent to the caller or the plain rows of the local screen.
 * TimesSent rebuilds exactly what PrintAt sends for one markup line at one place and counts it in
 * the whole output, so a count covers every run since the last ClearSent. A time-out reaches the
 * lobby's exit, which the fake host raises as FakeExit.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/markup.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"
#include "lobby/flows.h"

namespace lobby {
namespace {

class GalaxyConfigTest : public door::SessionTest {
 protected:
  // Runs the configuration screen on the keys typed so far. False when it
  // ended the lobby instead.
  bool Configure() {
    // If FakeExit escapes, the screen ended the lobby, and header keeps what the last finished run
    // set.
    try {
      header = ConfigureGalaxy(lobby, random);
      return true;
    } catch (const door::FakeExit&) {
      return false;
    }
  }

  // How often `markup` went to the caller at (`row`, `column`), as PrintAt
  // shows it: placed, bright white on black with its colours, then reset.
  int TimesSent(int row, int column, const std::string& markup) const {
    // The cursor escape for row;column, the rendered markup and the reset must all match, so the
    // same text at another place or in other colours is not counted.
    std::string shown = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f" +
                        door::RenderMarkup(markup, 15, 0, false, true, false, true).coloured + "\x1b[0m";
    int times = 0;
    for (size_t at = line.sent().find(shown); at != std::string::npos; at = line.sent().find(shown, at + 1)) {
      ++times;
    }
    return times;
  }
  bool Sent(int row, int column, const std::string& markup) const { return TimesSent(row, column, markup) > 0; }

  Lobby lobby;
  game::Random random;
  game::GameHeader header;
};

// "3284" gives 3 players, 50 + 50*2 = 150, 2*8 + 1 = 17 fleets and 100*4 = 400 planets, whose
// twentieth, 20, is the lowest planet target and the figure typed. Each choice takes one key; only
// the target needs ENTER.
TEST_F(GalaxyConfigTest, EachKeyGivesItsValue) {
  struct Case {
    const char* keys;
    int players, size, fleets, planets, type, target;
  } cases[] = {
      {"3999" "1" "250\r" "N", 3, 500, 19, 900, 1, 250},
      {"2111" "3" "50\r" "N", 2, 100, 3, 100, 3, 50},
      {"4555" "4" "30\r" "N", 4, 300, 11, 500, 4, 30},
      {"3284" "2" "20\r" "N", 3, 150, 17, 400, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    line.Type(c.keys);
    ASSERT_TRUE(Configure());
    EXPECT_EQ(c.players, header.playerCount);
    EXPECT_EQ(c.size, header.galaxySize);
    EXPECT_EQ(c.fleets, header.fleetsPerPlayer);
    EXPECT_EQ(c.planets, header.planetCount);
    EXPECT_EQ(c.type, header.victoryType);
    EXPECT_EQ(c.target, header.victoryTarget);
    EXPECT_EQ(1, header.gameDay);
  }
}

TEST_F(GalaxyConfigTest, KeysOutsideAStepAreIgnored) {
  // Players take "3" after "1" and "x" are ignored; the lists ignore "0", "a" and "-"; the victory
  // step ignores "5" and "9" before "1". At the last question "q" is ignored and a lowercase "n"
  // ends the screen as "N" does.
  line.Type("1x3" "09" "a9" "-9" "59" "1" "250\r" "q" "n");
  ASSERT_TRUE(Configure());
  EXPECT_EQ(3, header.playerCount);
  EXPECT_EQ(500, header.galaxySize);
  EXPECT_EQ(19, header.fleetsPerPlayer);
  EXPECT_EQ(900, header.planetCount);
  EXPECT_EQ(1, header.victoryType);  // "5" is no victory condition
}

// Each list starts one row under its prompt, with its selection line nine rows on: sizes at rows
// 6..14 and 15, fleets 7..15 and 16, planets 8..16 and 17.
TEST_F(GalaxyConfigTest, TheListsAsTheCallerSeesThem) {
  line.Type("3999" "1" "250\r" "N");
  ASSERT_TRUE(Configure());
  EXPECT_TRUE(Sent(1, 1, Blanks(25) + "Nova Drift Galaxy Configuration"));
  EXPECT_TRUE(Sent(4, 1, "{Select # of players desired{ (^2-4^):"));

  EXPECT_TRUE(Sent(5, 1, "{Select Galaxy dimensions{ (^100-500^):"));
  EXPECT_TRUE(Sent(6, 1, "@ 1@------^ 100^"));
  EXPECT_TRUE(Sent(14, 1, "@ 9@------^ 500^"));
  EXPECT_TRUE(Sent(15, 1, "Selection (^1-9^):"));

  EXPECT_TRUE(Sent(6, 1, "{Select # of Fleets {(^3-19^):"));
  EXPECT_TRUE(Sent(7, 1, "@ 1@------^ 3^"));
  EXPECT_TRUE(Sent(15, 1, "@ 9@------^ 19^"));
  EXPECT_TRUE(Sent(16, 1, "Selection (^1-9^):"));

  EXPECT_TRUE(Sent(7, 1, "{Select # of Planets{ (^100-900^):"));
  EXPECT_TRUE(Sent(8, 1, "@ 1@------^ 100^"));
  EXPECT_TRUE(Sent(16, 1, "@ 9@------^ 900^"));
  EXPECT_TRUE(Sent(17, 1, "Selection (^1-9^):"));

  EXPECT_TRUE(Sent(8, 1, "{Select the Victory Condition needed to Win the game{ (^1-4^):"));
  EXPECT_TRUE(Sent(9, 1, "@1@ ------ Victory Points"));
  EXPECT_TRUE(Sent(10, 1, "@2@ ------ # of Planets"));
  EXPECT_TRUE(Sent(11, 1, "@3@ ------ Credits per Day"));
  EXPECT_TRUE(Sent(12, 1, "@4@ ------ Number of Turns"));
  EXPECT_TRUE(Sent(13, 1, "Selection (^1-4^)"));
  EXPECT_TRUE(Sent(10, 1, "{Enter amount of Victory Points{ (^250-9999^):"));
}

TEST_F(GalaxyConfigTest, EachChoiceReplacesItsListWithOneLine) {
  line.Type("3999" "1" "250\r" "N");
  ASSERT_TRUE(Configure());
  EXPECT_TRUE(Sent(4, 1, "Number of players: ^3^" + Blanks(17)));
  EXPECT_TRUE(Sent(5, 1, "Galaxy Dimensions: ^500^x^500^x^500^" + Blanks(10)));
  EXPECT_TRUE(Sent(6, 1, "# of Fleets: ^19^" + Blanks(13)));
  EXPECT_TRUE(Sent(7, 1, "# of Planets: ^900^" + Blanks(36)));
  EXPECT_TRUE(Sent(8, 1, "Victory Condition - {Victory Points{ :" + Blanks(26)));
  EXPECT_TRUE(Sent(8, 37, "^ 250^"));
  // Row 15 is blanked by EraseRows(6, 15), (7, 16) and (8, 17), and row 17 by the last alone; the
  // victory list's EraseRows(9, 13) reaches neither.
  EXPECT_EQ(3, TimesSent(15, 1, Blanks(58)));  // under each of the three lists
  EXPECT_EQ(1, TimesSent(17, 1, Blanks(58)));  // under the planets alone
  EXPECT_TRUE(Sent(20, 15, "{Do you wish to change any of your selections{ (^Y/N^)"));

  EXPECT_EQ(Blanks(25) + "Nova Drift Galaxy Configuration", LocalRow(1));
  EXPECT_EQ("", LocalRow(2));
  EXPECT_EQ("", LocalRow(3));
  EXPECT_EQ("Number of players: 3", LocalRow(4));
  EXPECT_EQ("Galaxy Dimensions: 500x500x500", LocalRow(5));
  EXPECT_EQ("# of Fleets: 19", LocalRow(6));
  EXPECT_EQ("# of Planets: 900", LocalRow(7));
  EXPECT_EQ("Victory Condition - Victory Points : 250", LocalRow(8));
  for (int row = 9; row <= 19; ++row) EXPECT_EQ("", LocalRow(row)) << row;
  // The question is printed from column 15, so the local row starts with 14 blanks.
  EXPECT_EQ(Blanks(14) + "Do you wish to change any of your selections (Y/N)", LocalRow(20));
}

// The padded labels put each colon in the same column, just before the target.
TEST_F(GalaxyConfigTest, EveryVictoryConditionHasItsLabel) {
  struct Case {
    const char* keys;
    const char* row8;
  } cases[] = {
      {"2111" "1" "9999\r" "N", "Victory Condition - Victory Points : 9999"},
      {"2111" "2" "50\r" "N", "Victory Condition - # of Planets   : 50"},
      {"2111" "3" "999\r" "N", "Victory Condition - Credits per Day: 999"},
      {"2111" "4" "30\r" "N", "Victory Condition - Number of Turns: 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    line.Type(c.keys);
    ASSERT_TRUE(Configure());
    EXPECT_EQ(c.row8, LocalRow(8));
  }
}

TEST_F(GalaxyConfigTest, PlanetTargetsRunFromATwentiethOfThePlanets) {
  // 100 planets: 4 is refused, 5 taken.
  line.Type("2111" "2" "4\r" "\r" "5\r" "N");
  ASSERT_TRUE(Configure());
  EXPECT_EQ(2, TimesSent(10, 1, "{Enter # Planets{ (^ 5- 50^)"));
  EXPECT_EQ(1, TimesSent(20, 1, "Must be greater than ^ 5^"));
  EXPECT_EQ(5, header.victoryTarget);

  // Cleared so the second run's counts leave out the first. Planets key 6 gives 600 planets and a
  // lowest target of 30, shown as " 30- 300".
  line.ClearSent();
  line.Type("2116" "2" "30\r" "N");
  ASSERT_TRUE(Configure());
  EXPECT_TRUE(Sent(10, 1, "{Enter # Planets{ (^ 30- 300^)"));
  EXPECT_EQ(30, header.victoryTarget);
}

// "abc" reads as 0 and "-1" as -1, both below every minimum, so they are refused like a figure one
// too low.
TEST_F(GalaxyConfigTest, ATargetBelowItsMinimumIsRefusedAndWipedOut) {
  struct Case {
    const char* keys;  // one figure too low, ENTER at the pause, the minimum
    const char* refusal;
    int minimum;
  } cases[] = {
      {"2111" "1" "249\r" "\r" "250\r" "N", "Must be greater than ^250^.", 250},
      {"2111" "2" "4\r" "\r" "5\r" "N", "Must be greater than ^ 5^", 5},
      {"2111" "3" "49\r" "\r" "50\r" "N", "Must be greater than ^50^.", 50},
      {"2111" "4" "29\r" "\r" "30\r" "N", "Must be greater than ^30^.", 30},
      {"2111" "4" "abc\r" "\r" "30\r" "N", "Must be greater than ^30^.", 30},
      {"2111" "1" "-1\r" "\r" "250\r" "N", "Must be greater than ^250^.", 250},  // typed, no time-out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    line.ClearSent();
    line.Type(c.keys);
    ASSERT_TRUE(Configure());
    EXPECT_EQ(1, TimesSent(20, 1, c.refusal));
    // Wiped out before the last question takes the row from column 15.
    EXPECT_EQ(Blanks(14) + "Do you wish to change any of your selections (Y/N)", LocalRow(20));
    EXPECT_EQ(c.minimum, header.victoryTarget);
  }
}

// The prompts name an upper figure, but only the minimum is checked: 2500 credits, above the 999
// in the prompt, is kept and no refusal is sent.
TEST_F(GalaxyConfigTest, OnlyTheMinimumIsEnforced) {
  line.Type("2111" "3" "2500\r" "N");  // four figures end the answer; its ENTER goes with it
  ASSERT_TRUE(Configure());
  EXPECT_EQ(2500, header.victoryTarget);
  EXPECT_EQ(std::string::npos, line.sent().find("Must be greater"));
  EXPECT_EQ("Victory Condition - Credits per Day: 2500", LocalRow(8));
}

// The second run answers the screen drawn anew; the title sent twice shows two full passes, and
// the header holds only the second pass's values.
TEST_F(GalaxyConfigTest, YesStartsOverAndEveryChoiceIsAskedAgain) {
  line.Type("3999" "1" "250\r" "Y");
  line.Type("2123" "4" "31\r" "N");
  ASSERT_TRUE(Configure());
  EXPECT_EQ(2, header.playerCount);
  EXPECT_EQ(100, header.galaxySize);
  EXPECT_EQ(5, header.fleetsPerPlayer);
  EXPECT_EQ(300, header.planetCount);
  EXPECT_EQ(4, header.victoryType);
  EXPECT_EQ(31, header.victoryTarget);
  EXPECT_EQ(1, header.gameDay);
  EXPECT_EQ(2, TimesSent(1, 1, Blanks(25) + "Nova Drift Galaxy Configuration"));
  EXPECT_EQ("Number of players: 2", LocalRow(4));
  EXPECT_EQ("Galaxy Dimensions: 100x100x100", LocalRow(5));
  EXPECT_EQ("# of Fleets: 5", LocalRow(6));
  EXPECT_EQ("# of Planets: 300", LocalRow(7));
  EXPECT_EQ("Victory Condition - Number of Turns: 31", LocalRow(8));
}

TEST_F(GalaxyConfigTest, TheGeneratorIsSeededFromTheClock) {
  line.Type("2111" "1" "250\r" "N");
  ASSERT_TRUE(Configure());
  game::Random unseeded;
  // The first draw differs from that of a generator never seeded, which shows that ConfigureGalaxy
  // seeded `random`.
  EXPECT_NE(unseeded.Next(), random.Next());
}

// A time-out, at a key or at the target, ends the lobby through the quit
// sequence: the screen never returns its settings.
TEST_F(GalaxyConfigTest, ATimeOutAtAKeyEndsTheLobby) {
  // "3" and "9" answer players and size, and no key is left for the fleets list, so the wait there
  // times out.
  line.Type("39");
  EXPECT_FALSE(Configure());
  EXPECT_NE(std::string::npos, line.sent().find("Select # of Fleets"));
}

TEST_F(GalaxyConfigTest, ATimeOutAtTheTargetEndsTheLobby) {
  line.Type("3999" "1");
  EXPECT_FALSE(Configure());
  EXPECT_TRUE(Sent(10, 1, "{Enter amount of Victory Points{ (^250-9999^):"));
}

TEST_F(GalaxyConfigTest, ATimeOutAtTheLastQuestionEndsTheLobby) {
  line.Type("3999" "1" "250\r");
  EXPECT_FALSE(Configure());
}

}  // namespace
}  // namespace lobby
