/*
 * Checks FinishedRow against the 80-column limit, and the layout of EndScreenLines, using records
 * built by Won, which fills in winners, player count and names numbered from 1.
 */
#include "lobby/end_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/test_util.h"

namespace lobby {
namespace {

using game::testing::Score;
using game::testing::Table;

game::GameEnd Won(std::vector<int> winners, std::vector<std::string> names) {
  game::GameEnd end;
  for (int w : winners) end.outcome.winners[static_cast<size_t>(end.outcome.winnerCount++)] = w;
  end.table.playerCount = static_cast<int>(names.size());
  for (size_t p = 0; p < names.size(); ++p) end.empireName[static_cast<int>(p) + 1] = names[p];
  return end;
}

TEST(FinishedRowTest, NamesTheWinnersWithinEightyColumns) {
  const std::string long_a = "Andromeda Hegemony";  // 18 letters
  const std::string long_b = "Betelgeuse Union XX";
  std::map<int, game::GameEnd> ten_shared;  // even one letter a name is too long
  // Even at one letter, each name list gives " 1 (B/C/D/E)", twelve columns, so ten entries with
  // their separators pass 80 and only the numbers remain.
  for (int g = 1; g <= 10; ++g) ten_shared[g] = Won({1, 2, 3, 4}, {"B", "C", "D", "E"});
  struct Case {
    const char* what;
    std::vector<int> finished;
    std::map<int, game::GameEnd> ends;
    std::string row;
  };
  // With names cut to 15 the row is 15 + 20 + 22 + 22 = 79 columns; a cut of 16 adds one per name
  // and reaches 82, so 15 is the longest cut that fits.
  const Case cases[] = {
      {"none", {}, {}, "Finished Games: None"},
      {"one winner", {3}, {{3, Won({1}, {"Vega", "Orion"})}}, "Finished Games: 3 (Vega)"},
      {"a shared win", {3}, {{3, Won({1, 2}, {"Vega", "Orion"})}}, "Finished Games: 3 (Vega/Orion)"},
      {"no outcome file: the number alone", {2, 3}, {{3, Won({2}, {"Vega", "Orion"})}},
       "Finished Games: 2,  3 (Orion)"},
      {"colour marks left out", {1}, {{1, Won({1}, {"^Red^ @Star@"})}}, "Finished Games: 1 (Red Star)"},
      {"names cut to fit", {1, 2, 3},
       {{1, Won({1}, {long_a})}, {2, Won({1}, {long_a})}, {3, Won({1}, {long_b})}},
       "Finished Games: 1 (Andromeda Hegem),  2 (Andromeda Hegem),  3 (Betelgeuse Unio)"},
      {"too many for names", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ten_shared,
       "Finished Games: 1,  2,  3,  4,  5,  6,  7,  8,  9,  10"},
  };
  for (const Case& c : cases) {
    const std::string row = FinishedRow(c.finished, c.ends);
    EXPECT_EQ(c.row, row) << c.what;
    EXPECT_LE(row.size(), 80u) << c.what;
  }
}

// Player 2's empty score gives "No player yet" at lines[8]. The 13 lines are four opening rows,
// three head lines, three players, then the blank, victory and day rows. The 23 turns add the
// first figures of the two scores, 12 and 11.
TEST(EndScreenTest, TheFinalTable) {
  game::GameEnd end = Won({1, 3}, {"Vega", "None", "Draco"});
  end.table = Table({Score(12, 4, 20, 60, 150), {}, Score(11, 4, 20, 60, 150)});
  end.gameDay = 12;
  end.victoryType = 1;
  end.victoryTarget = 150;
  const std::vector<std::string> lines = EndScreenLines(7, end);
  ASSERT_EQ(13u, lines.size());
  EXPECT_EQ("Nova Drift: game 7 is over.", lines[0]);
  EXPECT_EQ("Shared win:Vega & Draco", lines[2]);
  EXPECT_EQ(game::StandingHeadLines()[0], lines[4]);
  EXPECT_EQ(game::StandingLine("Vega", Score(12, 4, 20, 60, 150)), lines[7]);
  EXPECT_EQ("No player yet", lines[8]);
  EXPECT_EQ("Victory Condition - Victory Points:  150", lines[11]);
  EXPECT_EQ("The game ended on day 12, after 23 turns played in all.", lines[12]);
}

}  // namespace
}  // namespace lobby
