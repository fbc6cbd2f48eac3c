/*
 * Checks the score board at three levels: ScoreFileText's layout from hand-built tables,
 * BuildScore against games saved into a scratch folder, and ViewScore driven through a simulated
 * caller line. Layout tests index the rows that Lines cuts at CR LF. Build tests read back the
 * written ".scr" and the ".end" that a win adds. Flow tests type keys with line.Type, read the
 * local screen and count messages sent. Both build fixtures write a games.nd first, because a
 * winning score finishes its game in that registry.
 */
#include "lobby/score_board.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "door/testing/session_fixture.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/test_util.h"
#include "lobby/flows.h"

namespace lobby {

namespace {

using game::PlayerScore;
using game::ScoreTable;
using game::testing::ScratchDir;

using game::testing::EmptyGame;
using game::testing::Owned;
using game::testing::Score;
using game::testing::Table;

// Splits at each CR LF. Text after the last one still becomes a line, but a final CR LF adds no
// empty line, because `at` then equals the size: "a\r\nb\r\n" and "a\r\nb" both give {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// ---- The score file ---------------------------------------------------------

const door::ClockTime kMorning = {1994, 3, 7, 9, 5, 3};

// Slots 2 and 4 have empty scores and print "No player yet". Rows 0-3 are the title block and 4-6
// the column heads. Each player line is followed by a blank (rows 7-14), then one more blank (15)
// and the victory line (16). With no winner there is no "Won by:" line, so the file has 20 lines.
// The victory lines here and below show that EmptyGame's second and third arguments are the
// victory type and target.
TEST(ScoreFileTest, FreeSlotsHaveNoPlayerYet) {
  auto g = EmptyGame(4, 2, 10);
  g->header.empireName[1] = "Orion League";
  g->header.empireName[3] = "Vega Pact";
  ScoreTable t = Table({Score(2, 1, 5, 8, 15), {}, Score(1, 1, 4, 6, 12), {}});
  std::vector<std::string> lines = Lines(ScoreFileText(1, g->header, t, game::Outcome(), kMorning));
  ASSERT_EQ(20u, lines.size());
  // The name is padded to 20 columns, then each figure is right-aligned after its run of blanks.
  EXPECT_EQ("Orion League" + std::string(8, ' ') + "   " "   2" "         " "   1" "         " "   5"
            "         " "   8" "     " "    15",
            lines[7]);
  EXPECT_EQ("No player yet", lines[9]);
  EXPECT_EQ("Vega Pact", lines[11].substr(0, 9));
  EXPECT_EQ("No player yet", lines[13]);
  for (size_t i : {8u, 10u, 12u, 14u, 15u}) EXPECT_EQ(" ", lines[i]) << "line " << i + 1;
  EXPECT_EQ("Victory Condition - # of Planets:  10", lines[16]);
}

// A figure wider than its field eats into the blanks before it, so it loses no digits and later
// columns do not move. "  12345" is 7 characters, the same as "   " plus "   2". "   " plus "
// 1234567" is 11, the same as the usual "     " plus "    15".
TEST(ScoreFileTest, FiguresTooWideKeepTheirDigits) {
  auto g = EmptyGame(2, 4, 30);
  g->header.empireName[1] = "Sirius Combine";
  g->header.empireName[2] = "Draco Alliance";
  ScoreTable t = Table({Score(12345, 3, 7, -5, 1234567), Score(0, 0, 0, 0, -42)});
  std::vector<std::string> lines = Lines(ScoreFileText(2, g->header, t, game::Outcome(), kMorning));
  EXPECT_EQ("Sirius Combine      " "  12345" "         " "   3" "         " "   7" "         " "  -5"
            "   " " 1234567",
            lines[7]);
  EXPECT_EQ("    -42", lines[9].substr(lines[9].size() - 7));
  // With two players, rows 7-10 hold the player lines and their blanks, row 11 is the extra blank
  // and row 12 the victory line.
  EXPECT_EQ("Victory Condition - Number of Turns: 30", lines[12]);
}

// Victory types 1 to 4 each have their own label, and index 0 of `expected` is never read. Types 1
// and 2 put two blanks before the target; types 3 and 4 put one.
TEST(ScoreFileTest, VictoryLabels) {
  auto g = EmptyGame(2, 1, 500);
  const char* expected[] = {"", "Victory Condition - Victory Points:  500",
                            "Victory Condition - # of Planets:  500", "Victory Condition - Credits per Day: 500",
                            "Victory Condition - Number of Turns: 500"};
  for (int type = 1; type <= 4; ++type) {
    g->header.victoryType = type;
    EXPECT_EQ(expected[type], Lines(ScoreFileText(1, g->header, Table({{}, {}}), game::Outcome(), kMorning))[12]);
  }
}

// Every build test starts from a registry of ten games needing players, so BuildScore can finish
// any game numbered 1-10 that somebody has won.
class ScoreBuildTest : public ::testing::Test {
 protected:
  // A registry of ten open games: a score that names a winner finishes its
  // game there.
  ScoreBuildTest() {
    game::GamesTable games;
    games.gameCount = 10;
    for (int g = 1; g <= 10; ++g) games.games[g] = {game::GameEntry::kNeedsPlayers, 1, 2, 2};
    EXPECT_TRUE(game::RewriteGames(dir_.path(), games).ok());
  }

  ScratchDir dir_;
};

// Game 3 has three slots, one still free, and a planets victory with target 2. Empire 1 owns
// planets 1 and 2. Its highest technology is the larger of their second Owned figures (12 over 4)
// and its credits the sum of their third (15 + 10 = 25). With two planets it meets the target, so
// it wins, the game is finished now and "3.end" is written. The long second name is cut to 20
// characters.
TEST_F(ScoreBuildTest, TheWholeFileOfASmallGame) {
  auto g = EmptyGame(3, 2, 2);
  game::GameHeader& h = g->header;
  h.empireName[1] = "Alpha Centauri";
  h.turnsPlayed[1] = 5;
  h.empireName[2] = "Betelgeuse Union Long Name";
  h.turnsPlayed[2] = 4;
  g->planets[1] = Owned(1, 12, 15, 8, 30);
  g->planets[2] = Owned(1, 4, 10, -7, 0);
  g->planets[3] = Owned(2, 20, 5, 0, 0);
  g->fleets[1][1].sensor = 4;
  g->fleets[1][1].ships[0] = 3;
  g->fleets[1][1].ships[6] = 2;
  ASSERT_TRUE(game::SaveGame(dir_.path(), 3, *g).ok());

  BuiltScore built;
  // Set to true beforehand to show that BuildScore clears the whole result before it starts.
  built.unreadable = true;
  ASSERT_TRUE(BuildScore(dir_.path(), 3, kMorning, &built).ok());
  EXPECT_EQ(1, built.outcome.winnerCount);
  EXPECT_EQ(1, built.outcome.winners[0]);
  EXPECT_FALSE(built.unreadable);
  EXPECT_TRUE(built.finishedNow);
  EXPECT_TRUE(dir_.Has("3.end"));
  EXPECT_EQ(
      "                           Top Scores for Nova Drift\r\n"
      "                                   Game #: 3\r\n"
      "                         as of: 03-07-1994 at 09:05:03\r\n"
      " \r\n"
      "Empire's                Turns      Planets     Highest       Credits      Total\r\n"
      "  Name                  Played    Colonized   Technology    Each Turn     Worth\r\n"
      "-------------------------------------------------------------------------------\r\n"
      "Alpha Centauri            5            2           12           25         56\r\n"
      " \r\n"
      "Betelgeuse Union Lon      4            1           20            5         10\r\n"
      " \r\n"
      "No player yet\r\n"
      " \r\n"
      " \r\n"
      "Victory Condition - # of Planets:  2\r\n"
      " \r\n"
      "Won by:Alpha Centauri\r\n"
      " \r\n"
      " \r\n",
      dir_.Read("3.scr"));
}

// Two games share one folder. Game 10's files must not be taken for game 1's: each score reads
// only its own game's planets and goes to its own file.
TEST_F(ScoreBuildTest, GameTenHasItsOwnFiles) {
  auto one = EmptyGame(2, 2, 1);
  one->header.empireName[1] = "First Empire";
  one->planets[1] = Owned(1, 5, 5, 0, 0);
  auto ten = EmptyGame(2, 2, 1);
  ten->header.empireName[2] = "Tenth Empire";
  ten->planets[9] = Owned(2, 6, 7, 0, 0);
  ten->planets[10] = Owned(2, 6, 7, 0, 0);
  ASSERT_TRUE(game::SaveGame(dir_.path(), 1, *one).ok());
  ASSERT_TRUE(game::SaveGame(dir_.path(), 10, *ten).ok());

  BuiltScore built;
  ASSERT_TRUE(BuildScore(dir_.path(), 10, kMorning, &built).ok());
  EXPECT_EQ(2, built.outcome.winners[0]);
  ASSERT_TRUE(BuildScore(dir_.path(), 1, kMorning, &built).ok());
  EXPECT_EQ(1, built.outcome.winners[0]);
  EXPECT_EQ("10.scr", ScoreFileName(10));
  std::vector<std::string> lines = Lines(dir_.Read("10.scr"));
  EXPECT_EQ("                                   Game #: 10", lines[1]);
  EXPECT_EQ("Tenth Empire", lines[9].substr(0, 12));
  // Column 36 is where the planets figure starts: 20 for the name, 3 blanks, 4 for turns and 9
  // blanks. Game 10 gave empire 2 its planets 9 and 10.
  EXPECT_EQ("   2", lines[9].substr(36, 4));  // its planets, not game 1's
  EXPECT_EQ("Won by:Tenth Empire", lines[14]);
  EXPECT_EQ("Won by:First Empire", Lines(dir_.Read("1.scr"))[14]);
}

// A game whose files are missing is unreadable: the caller is told so
// rather than thrown off.
TEST_F(ScoreBuildTest, MissingFilesAreErrors) {
  // First nothing is saved, so the header file is missing. Then the game is saved in full and only
  // "1.FLT" removed. Both times the game is marked unreadable and no score file is written,
  // because BuildScore returns before its commit.
  BuiltScore built;
  EXPECT_EQ(game::ErrorCode::kFileNotFound, BuildScore(dir_.path(), 1, kMorning, &built).code());
  EXPECT_TRUE(built.unreadable);
  ASSERT_TRUE(game::SaveGame(dir_.path(), 1, *EmptyGame(2, 1, 500)).ok());
  ASSERT_EQ(0, unlink((dir_.path() + "/1.FLT").c_str()));
  EXPECT_EQ(game::ErrorCode::kFileNotFound, BuildScore(dir_.path(), 1, kMorning, &built).code());
  EXPECT_TRUE(built.unreadable);
  EXPECT_FALSE(dir_.Has("1.scr"));
}

// ---- The menu option --------------------------------------------------------

// Three games: 1 full and won on planets, 2 open and won on credits, 3 open
// with nobody near the target. The caller plays in game 1.
class ScoreBoardFlowTest : public door::SessionTest {
 protected:
  // Game 1 meets a one-planet target. Game 2 meets a credits target of 10 with a planet whose
  // credits are 15. Game 3 asks for 500 victory points. The lobby is filled by hand: the caller's
  // slot 1 holds game 1, game 2 is the first open one, and status rows 1 and 16 carry text, row 16
  // with markup, so that a redraw can be checked.
  ScoreBoardFlowTest() {
    auto won_full = EmptyGame(2, 2, 1);
    won_full->header.empireName[1] = "Alpha Centauri";
    won_full->header.empireName[2] = "Vega Pact";
    won_full->planets[4] = Owned(1, 5, 5, 0, 0);
    auto won_open = EmptyGame(2, 3, 10);
    won_open->header.empireName[1] = "Orion League";
    won_open->planets[4] = Owned(1, 5, 15, 0, 0);
    auto unwon = EmptyGame(2, 1, 500);
    unwon->header.empireName[1] = "Draco Alliance";
    unwon->planets[4] = Owned(1, 5, 15, 0, 0);
    EXPECT_TRUE(game::SaveGame(dir_.path(), 1, *won_full).ok());
    EXPECT_TRUE(game::SaveGame(dir_.path(), 2, *won_open).ok());
    EXPECT_TRUE(game::SaveGame(dir_.path(), 3, *unwon).ok());
    game::GamesTable games;
    games.gameCount = 3;
    games.games[1] = {game::GameEntry::kFull, 2, 2, 2};
    games.games[2] = {game::GameEntry::kNeedsPlayers, 1, 2, 2};
    games.games[3] = {game::GameEntry::kNeedsPlayers, 1, 2, 2};
    EXPECT_TRUE(game::RewriteGames(dir_.path(), games).ok());

    lobby_.dir = dir_.path();
    EXPECT_TRUE(game::LoadGames(dir_.path(), &lobby_.games).ok());
    lobby_.firstOpenGame = 2;
    lobby_.caller.slotGame[1] = 1;
    lobby_.caller.slotPlayer[1] = 1;
    lobby_.canPlay[1] = 'Y';
    lobby_.involvedCount = 1;
    lobby_.statusLines.fill(" ");
    lobby_.statusLines[1] = "Nova Drift game status:";
    lobby_.statusLines[16] = "^Q^: {Quit back to BBS{";
  }

  // Counts each place `text` occurs in everything sent to the caller, overlapping ones too,
  // because each search restarts one past the last find.
  int Count(const std::string& text) const {
    int n = 0;
    for (size_t at = line.sent().find(text); at != std::string::npos; at = line.sent().find(text, at + 1)) ++n;
    return n;
  }

  ScratchDir dir_;
  Lobby lobby_;
};

// The prompt's markup is gone on the local screen, so "(^1 - 3^)" shows as "(1 - 3)".
TEST_F(ScoreBoardFlowTest, ZeroGoesBackToTheStatusScreen) {
  line.Type("0\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  EXPECT_EQ(0u, LocalRow(22).find("Enter game # to view score of: (1 - 3)"));
  EXPECT_FALSE(dir_.Has("1.scr"));
}

TEST_F(ScoreBoardFlowTest, AGameNotCreatedIsRefusedAndAskedAgain) {
  // Each refusal needs an extra Enter for Tell's pause. 4 is above the game count of 3 and -5 is
  // below 1, so the prompt is asked three times before 0 leaves.
  line.Type("4\r\r-5\r\r0\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  EXPECT_EQ(2, Count("That game has not been created yet, please try again."));
  EXPECT_EQ(3, Count("Enter game # to view score of: ("));
  EXPECT_EQ(std::string::npos, LocalRow(22).find("created"));
  EXPECT_EQ(dir_.Names(), (std::set<std::string>{"games.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "2.gax", "2.PLT",
                                                 "2.FLT", "2.VIS", "3.gax", "3.PLT", "3.FLT", "3.VIS"}));
}

// Only the lobby's copy says finished. With the fleet file gone, the game counts as removed and is
// not scored.
TEST_F(ScoreBoardFlowTest, AFinishedGameWhoseFleetsAreGoneWasRemoved) {
  lobby_.games.games[3].status = game::GameEntry::kFinished;
  ASSERT_EQ(0, unlink((dir_.path() + "/3.FLT").c_str()));
  line.Type("3\r\r0\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  EXPECT_EQ(1, Count("That game was completed and removed."));
  EXPECT_FALSE(dir_.Has("3.scr"));
}

TEST_F(ScoreBoardFlowTest, AWinnerFinishesTheGame) {
  line.Type("1\r\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  EXPECT_EQ(" 3 \r\n 2 \r\n 2 \r\n 2 \r\n 2 \r\n 0 \r\n 1 \r\n 2 \r\n 2 \r\n 0 \r\n 1 \r\n 2 \r\n 2 \r\n",
            dir_.Read("games.nd"));
  EXPECT_EQ(game::GameEntry::kFinished, lobby_.games.games[1].status);
  // The caller's slot 1 holds game 1, so game 1 is no longer offered. Game 2 stays the first open
  // game, because it was not the game that finished.
  EXPECT_EQ('N', lobby_.canPlay[1]);
  EXPECT_EQ(2, lobby_.firstOpenGame);
  EXPECT_TRUE(dir_.Has("1.gax") && dir_.Has("1.PLT") && dir_.Has("1.FLT") && dir_.Has("1.VIS"));

  std::vector<std::string> lines = Lines(dir_.Read("1.scr"));
  EXPECT_EQ("                         as of: 12-14-2026 at 12:00:00", lines[2]);
  EXPECT_EQ("Won by:Alpha Centauri", lines[14]);
  EXPECT_EQ(1, Count("Won by:Alpha Centauri"));  // shown to the caller
  // The lines as last shown offered the game: the status screen is drawn
  // anew instead.
  EXPECT_EQ(0, Count("Nova Drift game status:"));
}

TEST_F(ScoreBoardFlowTest, WithoutAWinnerTheStatusScreenIsBackAsItWas) {
  // Game 3 has no winner, so the saved status rows are printed back. Row 16 loses its markup, and
  // row 10, a single blank, reads back empty.
  line.Type("3\r\r");
  EXPECT_EQ(Next::kSelectionPrompt, ViewScore(lobby_));
  EXPECT_EQ("Nova Drift game status:", LocalRow(1));
  EXPECT_EQ("Q: Quit back to BBS", LocalRow(16));
  EXPECT_EQ("", LocalRow(10));
}

TEST_F(ScoreBoardFlowTest, AnOpenGameWithAWinnerIsNoLongerOpen) {
  line.Type("2\r\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  // Game 2 was the first open game, so the next game still needing players, game 3, takes its
  // place both in the lobby and in the registry read back from disk.
  EXPECT_EQ(3, lobby_.firstOpenGame);
  game::GamesTable games;
  ASSERT_TRUE(game::LoadGames(dir_.path(), &games).ok());
  EXPECT_EQ(game::GameEntry::kFinished, games.games[2].status);
  EXPECT_EQ(3, games.firstOpenGame);
}

TEST_F(ScoreBoardFlowTest, TwoGamesInOneVisitEachWithItsOwnFigures) {
  const std::string registry = dir_.Read("games.nd");
  line.Type("3\r\r");
  EXPECT_EQ(Next::kSelectionPrompt, ViewScore(lobby_));
  EXPECT_EQ(registry, dir_.Read("games.nd"));  // nobody won game 3
  EXPECT_EQ(game::GameEntry::kNeedsPlayers, lobby_.games.games[3].status);
  std::vector<std::string> three = Lines(dir_.Read("3.scr"));
  // Two slots make 4 + 3 + 2 * 2 = 11 lines. Then come a blank, the victory line, a blank and two
  // closing blanks with no "Won by:" line, 16 in all.
  ASSERT_EQ(16u, three.size());
  EXPECT_EQ("Draco Alliance", three[7].substr(0, 14));
  EXPECT_EQ("    10", three[7].substr(three[7].size() - 6));

  line.Type("1\r\r");
  EXPECT_EQ(Next::kStatusAnew, ViewScore(lobby_));
  std::vector<std::string> one = Lines(dir_.Read("1.scr"));
  EXPECT_EQ("Alpha Centauri", one[7].substr(0, 14));
  EXPECT_EQ(three, Lines(dir_.Read("3.scr")));
}

}  // namespace
}  // namespace lobby
