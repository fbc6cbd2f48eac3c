/*
 * Checks score.cc from its inputs to its printed row: ScoreGame builds each player's figures from
 * a hand-built game, DecideOutcome picks winners from a ScoreTable across the four victory types
 * and their tie rules, and WonByLine and StandingLine render what the score board prints. Games
 * come from testing::EmptyGame with planets set through testing::Owned, and expected figures are
 * written as testing::Score(turns, planets, tech, credits, worth).
 */
#include "game/score.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/test_util.h"

namespace game {

// Declared in namespace game rather than the anonymous one so gtest finds it by argument-dependent
// lookup for game::PlayerScore; a failed EXPECT_EQ then prints named figures instead of raw bytes.
void PrintTo(const PlayerScore& s, std::ostream* os) {
  *os << "{turns " << s.turnsPlayed << ", planets " << s.planetsColonized << ", tech " << s.highestTech
      << ", credits " << s.creditsPerTurn << ", worth " << s.totalWorth << "}";
}

namespace {

using testing::EmptyGame;
using testing::Owned;
using testing::Score;
using testing::Table;

// ---- Figures ----------------------------------------------------------------

TEST(ScoreTableTest, APlanetCountsForItsOwner) {
  auto g = EmptyGame(2, 1, 500);
  g->header.turnsPlayed[1] = 6;
  g->header.turnsPlayed[2] = 5;
  // Worth is floor(10 + 8/2 + 30/2) = 29, tech 12 and credits 15, matching Owned(owner, tech,
  // resources, defenses, bank) as traced through AddPlanet.
  g->planets[7] = Owned(2, 12, 15, 8, 30);
  // Owner 0 fails the owner >= 1 check in ScoreGame, so no slot gains anything from this planet.
  g->planets[8] = Owned(0, 40, 20, 30, 90);  // nobody's
  ScoreTable t = ScoreGame(*g);
  ASSERT_EQ(2, t.playerCount);
  EXPECT_EQ(Score(6, 0, 0, 0, 0), t.players[1]);
  EXPECT_EQ(Score(5, 1, 12, 15, 29), t.players[2]);
}

TEST(ScoreTableTest, NegativeDefensesAddNoCreditsAndLowerTheWorth) {
  auto g = EmptyGame(2, 1, 500);
  // Defenses of -7 halve to -3.5, so worth is floor(10 - 3.5) = 6 while credits stay at the
  // resources, 10.
  g->planets[1] = Owned(1, 3, 10, -7, 0);
  // Credits are the resources alone; worth 10 - 3.5 + 0, rounded down.
  EXPECT_EQ(Score(0, 1, 3, 10, 6), ScoreGame(*g).players[1]);
}

TEST(ScoreTableTest, WorthIsRoundedDownPlanetByPlanet) {
  auto g = EmptyGame(2, 1, 500);
  g->planets[1] = Owned(1, 5, 1, 0, 1);
  // Highest tech ends at 12 whatever the planet order, since each planet replaces it only when its
  // tech is at least as high.
  g->planets[50] = Owned(1, 12, 1, 0, 1);
  g->planets[100] = Owned(1, 7, 1, 0, 1);
  g->planets[101] = Owned(1, 80, 9, 0, 1);  // past planetCount: not in the game
  // 10.5, 20.5, 30.5 are each cut to a whole number: 30, not 31.
  EXPECT_EQ(Score(0, 3, 12, 3, 30), ScoreGame(*g).players[1]);
}

TEST(ScoreTableTest, AFleetOfExplorersAndDreadnaughts) {
  auto g = EmptyGame(2, 1, 500);
  FleetRecord& fleet = g->fleets[2][1];
  fleet.sensor = 4;
  fleet.ships[0] = 3;
  fleet.ships[6] = 2;
  // 3 x 2 + 2 x 7.5; the sensor range counts nothing.
  EXPECT_EQ(21, ScoreGame(*g).players[2].totalWorth);
  // Slot 1 owns no planet and no fleet, so its worth stays at the 0 every PlayerScore starts with.
  EXPECT_EQ(0, ScoreGame(*g).players[1].totalWorth);
}

TEST(ScoreTableTest, FleetsAreRoundedDownBeforeTheirWholeShipsAdd) {
  auto g = EmptyGame(2, 1, 500);
  FleetRecord& first = g->fleets[1][2];
  first.sensor = 1;
  first.ships = {3, 50, 2, 3, 1, 1, 2};  // 50 of type 1 count nothing
  first.move = 9;
  first.destination = 5;
  // Move, destination and tech are set only to show that AddFleet ignores them; only ships[0],
  // [2..6] add worth.
  first.tech = 30;
  FleetRecord& second = g->fleets[1][3];
  second.sensor = 1;
  second.ships[5] = 1;
  // ⌊6 + 2.5 + 15⌋ + 3 + 2 + 5 = 33, then ⌊33 + 2.5⌋ = 35.
  EXPECT_EQ(35, ScoreGame(*g).players[1].totalWorth);

  // Sensor 0 marks an empty slot, so its 40 ships are skipped in ScoreGame's loop.
  g->fleets[1][1].ships[0] = 40;  // an empty slot (sensor 0)
  // Slot 4 lies past fleetsPerPlayer, so ScoreGame's loop never reaches it even with a nonzero
  // sensor.
  g->fleets[1][4].sensor = 5;     // past fleetsPerPlayer
  g->fleets[1][4].ships[0] = 40;
  EXPECT_EQ(35, ScoreGame(*g).players[1].totalWorth);
}

// ---- Victory ----------------------------------------------------------------

Outcome Won(std::vector<int> slots) {
  // Winners go in the order given, so each expected list must be lowest slot first to equal what
  // DecideOutcome fills in.
  Outcome o;
  for (int p : slots) o.winners[static_cast<size_t>(o.winnerCount++)] = p;
  return o;
}

TEST(ScoreVictoryTest, TheFourRulesAndTheirTies) {
  struct Case {
    const char* what;
    int type;
    int target;
    std::vector<PlayerScore> players;  // Score(turns, planets, tech, credits, worth)
    std::vector<int> winners;
  };
  // Type 4 is judged as type 3 with target 0 once anyone has played the target's turns, so its
  // candidates need credits above 0; that is why "30 turns played, no credits" has no winner.
  const Case cases[] = {
      {"credits equal to the target", 3, 100, {Score(9, 4, 9, 100, 80)}, {}},
      {"credits above the target", 3, 100, {Score(9, 4, 9, 101, 80)}, {1}},
      {"planets equal to the target", 2, 5, {Score(9, 4, 9, 20, 80), Score(9, 5, 9, 20, 80)}, {2}},
      {"points below the target", 1, 500, {Score(9, 4, 9, 20, 499)}, {}},
      {"points at the target", 1, 500, {Score(9, 4, 9, 20, 499), Score(9, 4, 9, 20, 500)}, {2}},
      {"the highest figure wins, not the first to meet it", 1, 100,
       {Score(9, 4, 9, 20, 150), Score(9, 4, 9, 20, 200), Score(9, 4, 9, 20, 120)}, {2}},
      {"a higher later slot wins", 2, 3, {Score(9, 4, 9, 20, 80), Score(9, 6, 9, 20, 80)}, {2}},
      {"nobody has played 30 turns", 4, 30, {Score(29, 4, 9, 50, 80), Score(29, 4, 9, 9, 80)}, {}},
      {"30 turns played: most credits wins", 4, 30, {Score(30, 4, 9, 5, 80), Score(12, 4, 9, 9, 80)}, {2}},
      {"30 turns played, no credits", 4, 30, {Score(30, 4, 9, 0, 80), Score(12, 4, 9, 0, 80)}, {}},
      {"no such victory type", 0, 0, {Score(30, 4, 9, 50, 80)}, {}},
      // Equal victory figures: the next figures decide, never the slot.
      {"points tied: more planets", 1, 100, {Score(9, 4, 9, 20, 200), Score(9, 5, 1, 1, 200)}, {2}},
      {"points and planets tied: more credits", 1, 100,
       {Score(9, 5, 9, 20, 200), Score(9, 5, 1, 21, 200)}, {2}},
      {"points, planets, credits tied: higher tech", 1, 100,
       {Score(9, 5, 12, 20, 200), Score(9, 5, 11, 20, 200)}, {1}},
      {"planets tied: more worth", 2, 5, {Score(9, 6, 30, 90, 100), Score(9, 6, 1, 1, 101)}, {2}},
      {"credits tied: worth before planets", 3, 50, {Score(9, 9, 9, 60, 100), Score(9, 2, 9, 60, 101)}, {2}},
      {"type 4, credits tied at 20: more worth", 4, 30,
       {Score(30, 4, 9, 20, 80), Score(12, 4, 9, 20, 95), Score(30, 9, 9, 19, 500)}, {2}},
      {"a tie only below the best does not matter", 1, 100,
       {Score(9, 4, 9, 20, 150), Score(9, 4, 9, 20, 150), Score(9, 4, 9, 20, 160)}, {3}},
      {"tied in every figure: a shared win", 1, 100,
       {Score(9, 5, 9, 20, 200), Score(3, 4, 9, 20, 150), Score(7, 5, 9, 20, 200)}, {1, 3}},
      {"turns are no tie-breaker", 2, 5, {Score(30, 6, 9, 20, 80), Score(1, 6, 9, 20, 80)}, {1, 2}},
      {"a tied player below the target is no candidate", 1, 100,
       {Score(9, 4, 9, 20, 99), Score(9, 4, 9, 20, 99)}, {}},
  };
  // DecideOutcome compares whole figure vectors lexicographically, so a case ties only when every
  // deciding figure is equal; turns are never among them.
  for (const Case& c : cases) {
    EXPECT_EQ(Won(c.winners), DecideOutcome(Table(c.players), c.type, c.target)) << c.what;
  }
}

TEST(ScoreVictoryTest, TheLineNamingTheWinners) {
  // The first entry is slot 0, unused by WonByLine; the names sit in slots 1 to 3.
  Numbered<std::string, kMaxPlayers> names = {"", "Vega Dominion", "Orion League", "Draco"};
  EXPECT_EQ("", WonByLine(Won({}), names));
  EXPECT_EQ("Won by:Orion League", WonByLine(Won({2}), names));
  // Trailing blanks survive in a lone winner's line but are trimmed from each name of a shared
  // win.
  names[1] = "Vega Dominion   ";
  EXPECT_EQ("Shared win:Vega Dominion & Draco", WonByLine(Won({1, 3}), names));
}

// ---- A player's row -----------------------------------------------------------

TEST(StandingLineTest, ColumnsOfTheScoreBoard) {
  struct Case {
    const char* what;
    std::string empire;
    PlayerScore score;
    std::string line;
  };
  // Each figure takes max(0, gap + width - digits) blanks before it: 12345 after gap 3 in width 4
  // gets 2 blanks, 10500 after gap 9 gets 8, and 1234567 after gap 5 in width 6 gets 4.
  const Case cases[] = {
      {"a player", "Orion League", Score(2, 1, 5, 8, 15),
       "Orion League" + std::string(8, ' ') + "   " "   2" "         " "   1" "         " "   5" "         "
       "   8" "     " "    15"},
      {"a free slot", "None", Score(0, 0, 0, 0, 0), "No player yet"},
      {"a free slot as stored, blanks and all", "None" + std::string(16, ' '), Score(0, 0, 0, 0, 0),
       "No player yet"},
      {"an empire whose name begins with None is a player", "Nonesuch Realm", Score(3, 2, 9, 14, 40),
       "Nonesuch Realm" + std::string(6, ' ') + "   " "   3" "         " "   2" "         " "   9" "         "
       "  14" "     " "    40"},
      {"figures too wide take the blanks before them", "Sirius Combine", Score(12345, 3, 7, 10500, 1234567),
       "Sirius Combine      " "  12345" "         " "   3" "         " "   7" "       " " 10500" "   "
       " 1234567"},
      {"negative figures", "Draco Alliance", Score(0, 0, 0, -5, -42),
       "Draco Alliance      " "   " "   0" "         " "   0" "         " "   0" "         " "  -5" "     "
       "   -42"},
      {"a long name is cut to 20", "Betelgeuse Union Long Name", Score(4, 1, 20, 5, 10),
       "Betelgeuse Union Lon      4            1           20            5         10"},
  };
  // The last case shows TextField cutting a name to its 20 columns before the figures follow.
  for (const Case& c : cases) EXPECT_EQ(c.line, StandingLine(c.empire, c.score)) << c.what;
}

}  // namespace
}  // namespace game
