/*
 * Checks purge planning against a table of small folders, date parsing, and slot renumbering, then
 * runs whole purges on a scratch folder. The PurgeFolderTest fixture builds four games with three
 * callers. Its cases check the files, the games table and the caller slots after each purge,
 * including locks held by another node and score boards whose game moves.
 */
#include "sysop/purge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/caller_registry.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/markers.h"
#include "game/test_util.h"

namespace sysop {
namespace {

using game::GameEntry;
using game::testing::ScratchDir;

const door::ClockTime kToday = {2026, 12, 14, 3, 0, 0};

// Game `n`: its registry status, last played that many days before kToday
// (-1: an unreadable header), and the node playing it (0: nobody).
GameFacts Facts(int n, int status, int days_ago, int node) {
  // Builds facts directly, with no folder, so PlanPurge can be tested by itself.
  GameFacts g;
  g.gameNo = n;
  g.entry = {status, 2, 2, 2};
  g.readable = days_ago >= 0;
  if (g.readable) {
    // Day number of the date days_ago days before kToday.
    const int day = DayNumber(2026, 12, 14) - days_ago;
    // Back from the day number to a date: the cases stay within 2026.
    int month = 12, d = day - DayNumber(2026, 1, 0);
    static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Subtract month lengths for a non-leap year. For example, 45 days before 14 December is day
    // 348 - 45 = 303, and after September's 273 days that leaves 30, so the date is 10-30-2026.
    for (month = 1; d > kLengths[month - 1]; ++month) d -= kLengths[month - 1];
    g.header.lastPlayed = game::DateText(month, d, 2026);
  }
  g.locked = node > 0;
  g.lockNode = node;
  return g;
}

// Short names for the registry statuses used in the cases.
constexpr int kWaiting = GameEntry::kNeedsPlayers;
constexpr int kRunning = GameEntry::kFull;
constexpr int kFinished = GameEntry::kFinished;

TEST(PurgePlanTest, WhichGamesGoAndTheNumbersOfTheRest) {
  struct Case {
    const char* what;
    std::vector<GameFacts> games;
    int idle;
    std::vector<int> numbers;  // newNumber[1..]
  };
  // In "above a game in use only the last games go", the top-down walk passes 6 and 5 and stops at
  // running game 4, so game 3 stays even though it is finished. In "two games in use", the walk
  // stops just above game 1, the first locked game, so game 3 goes while locked game 2 stays.
  const Case cases[] = {
      {"nothing finished", {Facts(1, kRunning, 0, 0), Facts(2, kWaiting, 90, 0)}, -1, {1, 2}},
      {"finished games go, the rest close up",
       {Facts(1, kFinished, 0, 0), Facts(2, kRunning, 0, 0), Facts(3, kFinished, 0, 0), Facts(4, kWaiting, 0, 0)},
       -1, {0, 1, 0, 2}},
      {"idle beyond the limit goes, at the limit stays",
       {Facts(1, kRunning, 31, 0), Facts(2, kWaiting, 30, 0), Facts(3, kWaiting, 300, 0)}, 30, {0, 1, 0}},
      {"no idle rule: only finished", {Facts(1, kRunning, 400, 0), Facts(2, kFinished, 0, 0)}, -1, {1, 0}},
      {"an unreadable header is never idle", {Facts(1, kRunning, -1, 0), Facts(2, kFinished, -1, 0)}, 1, {1, 0}},
      {"a game in use is never touched", {Facts(1, kFinished, 0, 4)}, -1, {1}},
      {"nothing below a game in use goes: it would move",
       {Facts(1, kFinished, 0, 0), Facts(2, kRunning, 0, 3), Facts(3, kRunning, 0, 0)}, -1, {1, 2, 3}},
      {"above a game in use only the last games go",
       {Facts(1, kFinished, 0, 0), Facts(2, kRunning, 0, 3), Facts(3, kFinished, 0, 0), Facts(4, kRunning, 0, 0),
        Facts(5, kFinished, 0, 0), Facts(6, kFinished, 0, 0)},
       -1, {1, 2, 3, 4, 0, 0}},
      {"two games in use", {Facts(1, kRunning, 0, 1), Facts(2, kFinished, 0, 2), Facts(3, kFinished, 0, 0)}, -1,
       {1, 2, 0}},
  };
  for (const Case& c : cases) {
    PurgeRule rule;
    rule.idleDays = c.idle;
    PurgePlan plan = PlanPurge(c.games, rule, kToday);
    // Skip index 0, which is unused.
    std::vector<int> numbers(plan.newNumber.begin() + 1, plan.newNumber.end());
    EXPECT_EQ(c.numbers, numbers) << c.what;
  }
}

TEST(PurgePlanTest, TellsWhatGoesWhatMovesAndWhyTheRestStayed) {
  PurgeRule rule;
  rule.idleDays = 30;
  // The limit is 30, so game 2, idle 45 days, goes with the date text that Facts built.
  PurgePlan plan = PlanPurge({Facts(1, kFinished, 0, 0), Facts(2, kRunning, 45, 0), Facts(3, kRunning, 0, 0)}, rule,
                             kToday);
  EXPECT_EQ((std::vector<std::string>{"removed game 1: finished",
                                      "removed game 2: not played for 45 days (last 10-30-2026)",
                                      "game 3 is now game 1"}),
            plan.lines);
  EXPECT_TRUE(plan.changes());

  // Game 2 is locked on node 7 and game 4 has no reason, so the walk from the top stops at once:
  // game 1 lies below the lock and game 3 below a game that would move. Nothing is removed, so
  // changes() is false.
  plan = PlanPurge({Facts(1, kFinished, 0, 0), Facts(2, kFinished, 0, 7), Facts(3, kFinished, 0, 0),
                    Facts(4, kRunning, 0, 0)},
                   PurgeRule(), kToday);
  EXPECT_EQ((std::vector<std::string>{
                "left game 1 (finished): removing it would renumber game 2, in use by node 7",
                "left game 2 (finished): in use by node 7",
                "left game 3 (finished): a game above it would move while game 2, in use by node 7 is below it"}),
            plan.lines);
  EXPECT_FALSE(plan.changes());
}

TEST(PurgePlanTest, Dates) {
  int day = 0;
  ASSERT_TRUE(DayOfDateText("12-14-2026", &day));
  int before = 0;
  ASSERT_TRUE(DayOfDateText("02-28-2024", &before));
  EXPECT_EQ(DayNumber(2026, 12, 14), day);
  // 28 February to 1 March is two days in 2024 because of the leap day.
  EXPECT_EQ(2, DayNumber(2024, 3, 1) - before);  // 2024 has 29 February
  EXPECT_EQ(0, DayNumber(1970, 1, 1));
  // The cases fail on length (empty, "1-1-2026"), month range, separator, and unparsable digits.
  for (const char* text : {"", "00-00-0000", "13-01-2026", "12/14/2026", "1-1-2026", "ab-cd-efgh"}) {
    EXPECT_FALSE(DayOfDateText(text, &day)) << text;
  }
}

TEST(PurgeSlotsTest, SlotsFollowTheirGames) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> slots;  // (game, player) from slot 1
    std::vector<int> numbers;                // newNumber[1..]
    std::vector<std::pair<int, int>> after;
  };
  // The numbers are newNumber without index 0. In the unknown-game case, 7 lies past the end of
  // the table and stays, while game 2 maps to 0 and is dropped.
  const Case cases[] = {
      {"no games", {}, {0, 1}, {}},
      {"renumbered", {{3, 2}, {1, 1}}, {1, 0, 2}, {{2, 2}, {1, 1}}},
      {"a removed game's slot is freed and the rest close up", {{2, 1}, {3, 4}, {4, 2}}, {1, 0, 2, 3},
       {{2, 4}, {3, 2}}},
      {"every game removed", {{1, 1}, {2, 2}}, {0, 0}, {}},
      {"a game the registry does not know stays", {{7, 1}, {2, 2}}, {1, 0}, {{7, 1}}},
  };
  for (const Case& c : cases) {
    game::CallerRecord record = game::NewCallerRecord("Ann Caller", "Vega Dominion");
    for (size_t k = 0; k < c.slots.size(); ++k) game::AddGameSlot(&record, c.slots[k].first, c.slots[k].second);
    // Prepend the unused index 0 so numbers[g] is game g's new number.
    std::vector<int> numbers = {0};
    numbers.insert(numbers.end(), c.numbers.begin(), c.numbers.end());
    game::CallerRecord after = RenumberSlots(record, numbers);
    game::CallerRecord expected = game::NewCallerRecord("Ann Caller", "Vega Dominion");
    // Slots are added in order from slot 1, so the expected record also checks the compaction
    // order.
    for (const auto& [g, p] : c.after) game::AddGameSlot(&expected, g, p);
    EXPECT_EQ(expected, after) << c.what;
  }
}

// A folder of four games: 1 finished (with a score board), 2 running, 3
// finished, 4 waiting; Ann plays 1, 2, 4; Bob 2, 3; Cy only 3.
class PurgeFolderTest : public ::testing::Test {
 protected:
  PurgeFolderTest() {
    EXPECT_TRUE(game::CreateCallerRegistry(dir_.path()).ok());
    game::GamesTable games;
    games.gameCount = 4;
    // Index 0 is a placeholder so that status[g] matches game g.
    const int status[] = {0, kFinished, kRunning, kFinished, kWaiting};
    for (int g = 1; g <= 4; ++g) {
      games.games[g] = {status[g], status[g] == kWaiting ? 1 : 2, 2, 2};
      EXPECT_TRUE(game::SaveGame(dir_.path(), g, *game::testing::MakeGame(2, 3, 100, g)).ok());
    }
    EXPECT_TRUE(game::RewriteGames(dir_.path(), games).ok());
    dir_.Write("1.scr", "score of game 1");
    dir_.Write("3.scr", "score of game 3");
    // Slots are (game, player) pairs.
    Caller(1, "Ann Caller", {{1, 1}, {2, 1}, {4, 1}});
    Caller(2, "Bob Second", {{2, 2}, {3, 1}});
    Caller(3, "Cy Third", {{3, 2}});
  }

  void Caller(int record_no, const std::string& name, const std::vector<std::pair<int, int>>& slots) {
    game::CallerRecord r = game::NewCallerRecord(name, name + " Empire");
    for (const auto& [g, p] : slots) game::AddGameSlot(&r, g, p);
    EXPECT_TRUE(game::WriteCaller(dir_.path(), record_no, r).ok());
  }

  std::vector<int> Slots(int record_no) {
    game::CallerRecord r;
    EXPECT_TRUE(game::ReadCaller(dir_.path(), record_no, &r).ok());
    std::vector<int> slots;
    for (int k = 1; k <= game::kGameSlots; ++k) {
      if (r.slotGame[k] != 0) {
        // Encodes game and player as two digits, such as 21 for game 2, player 1. This holds only
        // while both are below 10.
        slots.push_back(r.slotGame[k] * 10 + r.slotPlayer[k]);
      }
    }
    return slots;
  }

  ScratchDir dir_;
};

TEST_F(PurgeFolderTest, FinishedGamesGoAndTheRestAreRenumberedWithTheirCallers) {
  // Saved before the purge so the moved files can be compared byte for byte.
  const std::string two = dir_.Read("2.PLT"), four = dir_.Read("4.VIS"), four_header = dir_.Read("4.gax");
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, false, &lines).ok());
  EXPECT_EQ((std::vector<std::string>{"removed game 1: finished", "removed game 3: finished", "game 2 is now game 1",
                                      "game 4 is now game 2"}),
            lines);
  // Both score boards are gone: 1.scr is removed because game 2 had none, and 3.scr is cleared as
  // a number past the last game.
  EXPECT_EQ((std::set<std::string>{"games.nd", "user.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "2.gax", "2.PLT",
                                   "2.FLT", "2.VIS"}),
            dir_.Names());
  EXPECT_EQ(two, dir_.Read("1.PLT"));
  EXPECT_EQ(four, dir_.Read("2.VIS"));
  EXPECT_EQ(four_header, dir_.Read("2.gax"));
  game::GamesTable games;
  ASSERT_TRUE(game::LoadGames(dir_.path(), &games).ok());
  EXPECT_EQ(2, games.gameCount);
  EXPECT_EQ(kRunning, games.games[1].status);
  EXPECT_EQ(kWaiting, games.games[2].status);
  // Ann's 1 is freed and 2 and 4 become 1 and 2. Bob keeps only game 2 as 1, and Cy's only game
  // was removed.
  EXPECT_EQ((std::vector<int>{11, 21}), Slots(1));
  EXPECT_EQ((std::vector<int>{12}), Slots(2));
  EXPECT_EQ((std::vector<int>{}), Slots(3));
  game::Game loaded;
  EXPECT_TRUE(game::LoadGame(dir_.path(), 2, &loaded).ok());
}

TEST_F(PurgeFolderTest, ADryRunChangesNothing) {
  const std::set<std::string> names = dir_.Names();
  const std::string users = dir_.Read("user.nd");
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, true, &lines).ok());
  EXPECT_EQ("dry run: nothing changed", lines.back());
  // Two removals, two renumberings, and the dry-run note.
  EXPECT_EQ(5u, lines.size());
  EXPECT_EQ(names, dir_.Names());
  EXPECT_EQ(users, dir_.Read("user.nd"));
}

TEST_F(PurgeFolderTest, AGameInUseAndEveryGameAboveItStay) {
  // Game 2 is being played on node 5: game 1 below it cannot go (game 2
  // would move); game 3 above it neither (game 4 would move).
  game::testing::OtherNodeHold hold(dir_, "2.loc", " 2 \r\n 5 \r\n");
  // The first purge leaves games 1 and 3 with a reason each and adds the "nothing removed" note,
  // with files left untouched.
  ASSERT_TRUE(hold.held());
  const std::set<std::string> names = dir_.Names();
  const std::string users = dir_.Read("user.nd"), games = dir_.Read("games.nd");
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, false, &lines).ok());
  EXPECT_EQ("left game 1 (finished): removing it would renumber game 2, in use by node 5", lines[0]);
  EXPECT_EQ("nothing removed", lines.back());
  EXPECT_EQ(names, dir_.Names());
  EXPECT_EQ(users, dir_.Read("user.nd"));
  EXPECT_EQ(games, dir_.Read("games.nd"));

  // Once game 4 is finished too, 3 and 4 go: nothing moves.
  game::GamesTable table;
  ASSERT_TRUE(game::LoadGames(dir_.path(), &table).ok());
  table.games[4].status = kFinished;
  ASSERT_TRUE(game::RewriteGames(dir_.path(), table).ok());
  // The walk now passes 4 and 3 and stops above locked game 2. Nothing moves, so 2.loc and game
  // 1's score board stay. Purge overwrites lines, so no earlier lines remain.
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, false, &lines).ok());
  EXPECT_EQ((std::vector<std::string>{"left game 1 (finished): removing it would renumber game 2, in use by node 5",
                                      "removed game 3: finished", "removed game 4: finished"}),
            lines);
  EXPECT_EQ((std::set<std::string>{"games.nd", "user.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "1.scr", "2.gax",
                                   "2.PLT", "2.FLT", "2.VIS", "2.loc"}),
            dir_.Names());
  EXPECT_EQ((std::vector<int>{11, 21}), Slots(1));
  // Bob's game 3 slot is freed and game 2 keeps its number.
  EXPECT_EQ((std::vector<int>{22}), Slots(2));
  EXPECT_EQ((std::vector<int>{}), Slots(3));
}

TEST_F(PurgeFolderTest, AStaleLockIsNoGameInUse) {
  // Nobody holds this lock, so the game counts as not locked and moves like any other.
  dir_.Write("2.loc", " 2 \r\n 5 \r\n");  // its node died
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, false, &lines).ok());
  EXPECT_EQ("removed game 1: finished", lines[0]);
  // Game 2 moved to 1, so its old lock name is removed; 3.gax went as a number past the new last
  // game.
  EXPECT_FALSE(dir_.Has("2.loc"));
  EXPECT_FALSE(dir_.Has("3.gax"));
}

TEST_F(PurgeFolderTest, AScoreBoardMovesWithItsGameAndNeverStaysWithAnother) {
  // Game 3 stays with a score board; game 1 goes; game 2 (no board) moves
  // onto number 1, whose board was game 1's.
  game::GamesTable table;
  ASSERT_TRUE(game::LoadGames(dir_.path(), &table).ok());
  table.games[3].status = kRunning;
  ASSERT_TRUE(game::RewriteGames(dir_.path(), table).ok());
  // The outcome files of the games go and move the same way.
  dir_.Write("1.end", "end of game 1");
  dir_.Write("3.end", "end of game 3");
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir_.path(), PurgeRule(), kToday, false, &lines).ok());
  // Game 2 had no board, so the board under number 1 is removed rather than left with game 2.
  EXPECT_FALSE(dir_.Has("1.scr"));
  EXPECT_EQ("score of game 3", dir_.Read("2.scr"));
  // Game 4 moves onto 3 without a board, so 3.scr is removed; 4.gax goes as a number past the last
  // game.
  EXPECT_FALSE(dir_.Has("3.scr"));
  EXPECT_FALSE(dir_.Has("1.end"));
  EXPECT_EQ("end of game 3", dir_.Read("2.end"));
  EXPECT_FALSE(dir_.Has("3.end"));
  EXPECT_FALSE(dir_.Has("4.gax"));
}

}  // namespace
}  // namespace sysop
