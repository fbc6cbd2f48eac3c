/*
 * Tests the bulletin's texts and its map against fixed games. A helper scores a game the way the
 * bulletin's standings are filled, and two games cover a won game and one whose files did not
 * read. The checks compare whole plain texts, the coloured lines once their escape codes are
 * stripped, and pieces of the SVG.
 */
#include "sysop/bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/test_util.h"

namespace sysop {
namespace {

using game::testing::EmptyGame;
using game::testing::Owned;

const door::ClockTime kNight = {2026, 12, 15, 3, 5, 0};
// 79 columns: the title left, the time right.
const std::string kTitle = "Nova Drift standings" + std::string(37, ' ') + "as of 12-15-2026 03:05\r\n";

// The header, score table and outcome are all taken from g before g is moved into the standing on
// the last step; after the move g holds nothing.
GameStanding Scored(int game_no, int status, std::unique_ptr<game::Game> g) {
  GameStanding s;
  s.facts.gameNo = game_no;
  s.facts.entry = {status, 2, 2, g->header.playerCount};
  s.facts.readable = true;
  s.facts.header = g->header;
  s.scored = true;
  s.table = game::ScoreGame(*g);
  s.outcome = game::DecideOutcome(s.table, g->header.victoryType, g->header.victoryTarget);
  s.game = std::move(g);
  return s;
}

// The second game has only a problem and no scored game, so its whole block is the single
// unreadable line.
std::vector<GameStanding> TwoGames() {
  auto won = EmptyGame(2, 2, 1);
  won->header.empireName[1] = "Alpha Centauri";
  won->header.turnsPlayed[1] = 5;
  won->header.empireName[2] = "Vega Pact";
  won->planets[4] = Owned(1, 12, 15, 8, 30);
  std::vector<GameStanding> games;
  games.push_back(Scored(1, game::GameEntry::kFull, std::move(won)));
  GameStanding broken;
  broken.facts.gameNo = 2;
  broken.facts.entry = {game::GameEntry::kFull, 2, 2, 2};
  broken.problem = "53 File not found: 2.gax";
  games.push_back(std::move(broken));
  return games;
}

TEST(StandingsTest, EachGameWithTheScoreBoardsFigures) {
  EXPECT_EQ(
      kTitle +
      "\r\n"
      "Game 1: running, day 4, last played 03-06-1994, 2 players, 100 planets\r\n"
      "Empire's                Turns      Planets     Highest       Credits      Total\r\n"
      "  Name                  Played    Colonized   Technology    Each Turn     Worth\r\n"
      "-------------------------------------------------------------------------------\r\n"
      "Alpha Centauri            5            1           12           15         29\r\n"
      "Vega Pact                 0            0            0            0          0\r\n"
      "Victory Condition - # of Planets:  1\r\n"
      "Won by:Alpha Centauri\r\n"
      "\r\n"
      "Game 2: unreadable (53 File not found: 2.gax)\r\n"
      "\r\n",
      StandingsText(TwoGames(), kNight));
  // With no games the text is just the title, a blank line and one sentence.
  EXPECT_EQ(kTitle + "\r\nNo games yet.\r\n",
            StandingsText({}, kNight));
}

TEST(StandingsTest, TheScreenHasTheSameLinesInColourWithinEightyColumns) {
  const std::vector<GameStanding> games = TwoGames();
  std::vector<std::string> plain = StandingsLines(games, kNight, false);
  std::vector<std::string> ansi = StandingsLines(games, kNight, true);
  ASSERT_EQ(plain.size(), ansi.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    // Without its colour codes a line reads as the plain one (the rule in
    // box characters).
    std::string shown;
    for (size_t at = 0; at < ansi[i].size(); ++at) {
      if (ansi[i][at] == '\x1b') {
        // Jumps from the escape to its closing 'm'; the loop's increment then steps past the 'm'
        // itself.
        at = ansi[i].find('m', at);
        continue;
      }
      shown += ansi[i][at] == '\xC4' ? '-' : ansi[i][at];
    }
    EXPECT_EQ(plain[i], shown) << i;
    EXPECT_LE(shown.size(), 79u) << i;
  }
  const std::string screen = StandingsScreen(games, kNight);
  // The screen starts at byte 0 with a colour reset, then a clear, then a cursor home, in that
  // order.
  EXPECT_EQ(0u, screen.find("\x1b[0m\x1b[2J\x1b[H"));
  // The last four bytes of the screen are exactly the colour reset.
  EXPECT_EQ(screen.size() - 4, screen.rfind("\x1b[0m"));
}

TEST(GalaxyMapTest, PlanetsByOwnerAndSizeAndTheEmpiresEscaped) {
  auto g = EmptyGame(2, 1, 500);
  g->header.empireName[1] = "Rock & <Roll> \"Co\"";
  g->header.empireName[2] = "Caf\x82";  // CP437 e-acute
  g->planets[1] = Owned(1, 5, 16, 0, 0);
  g->planets[1].x = 20;
  g->planets[1].y = 1;
  const std::string svg = GalaxySvg(3, *g);
  EXPECT_NE(std::string::npos, svg.find(">Rock &amp; &lt;Roll&gt; &quot;Co&quot;</text>"));
  // The CP437 byte comes out as its two-byte UTF-8 form.
  EXPECT_NE(std::string::npos, svg.find(">Caf\xC3\xA9</text>"));
  // 600 pixels for 20 positions: x 20 is the last column, 16 resources a
  // radius of 1.5 + 4 * 1.2.
  EXPECT_NE(std::string::npos, svg.find("<circle cx=\"605.0\" cy=\"65.0\" r=\"6.3\" fill=\"#ff5555\">"));
  // Every planet gets a title, owned or not, so the count is 100 although only planet 1 is owned
  // here.
  EXPECT_EQ(100u, [&] {
    size_t n = 0;
    for (size_t at = svg.find("<title>planet "); at != std::string::npos; at = svg.find("<title>planet ", at + 1)) ++n;
    return n;
  }());
  EXPECT_EQ("galaxy3.svg", MapFileName(3));
}

}  // namespace
}  // namespace sysop
