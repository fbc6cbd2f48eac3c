#include "lobby/playable.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "door/drop/error_log.h"
#include "door/testing/session_fixture.h"
#include "game/galaxy_files.h"
#include "game/test_util.h"

namespace lobby {
namespace {

constexpr char kToday[] = "12-14-2026";
constexpr char kYesterday[] = "12-13-2026";

// Day 2 of a three-player game last played today: player 1 has played both
// days, player 2 one, player 3 both.
game::GameHeader DayTwo() {
  game::GameHeader h;
  h.playerCount = 3;
  h.gameDay = 2;
  h.lastPlayed = kToday;
  h.empireName = {"", "Vega Dominion", "Orion League", "Draco Union", "None"};
  h.turnsPlayed = {0, 2, 1, 2, 0};
  return h;
}

TEST(MayPlayTest, TheRuleCaseByCase) {
  const game::GameHeader played = DayTwo();
  game::GameHeader yesterday = DayTwo();
  yesterday.lastPlayed = kYesterday;
  game::GameHeader level = DayTwo();
  level.turnsPlayed = {0, 2, 2, 2, 0};
  game::GameHeader ahead = DayTwo();
  ahead.turnsPlayed = {0, 3, 2, 2, 0};
  game::GameHeader two_players = DayTwo();  // slot 3's turns are not a player's
  two_players.playerCount = 2;
  two_players.turnsPlayed = {0, 2, 2, 0, 0};
  struct Case {
    const char* name;
    bool finished;
    const game::GameHeader* header;
    int player;
    Playable expected;
  } cases[] = {
      {"played today, level with the day", false, &played, 1, Playable::kNotYet},
      {"ahead of the day", false, &ahead, 1, Playable::kNotYet},
      {"behind the day", false, &played, 2, Playable::kYes},
      {"a new day", false, &yesterday, 1, Playable::kYes},
      {"every player level: a new round", false, &level, 1, Playable::kYes},
      {"only the game's players count for the round", false, &two_players, 1, Playable::kYes},
      {"the game is over", true, &yesterday, 2, Playable::kNotYet},
      {"the header cannot be read", false, nullptr, 1, Playable::kUnreadable},
      {"a slot past the game's players", false, &yesterday, 4, Playable::kUnreadable},
      {"slot 0", false, &yesterday, 0, Playable::kUnreadable},
      {"a slot past any game's", false, &yesterday, 99, Playable::kUnreadable},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, MayPlay(c.finished, c.header, c.player, kToday)) << c.name;
}

// Game 1 of a folder that is also the current directory (HATCH.ERR goes
// there), judged on the session's clock, which starts at noon on kToday.
class JudgeGameTest : public door::SessionTest {
 protected:
  JudgeGameTest() : old_cwd_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
    games.gameCount = 1;
    games.games[1].status = game::GameEntry::kFull;
  }
  ~JudgeGameTest() override { std::filesystem::current_path(old_cwd_); }

  Playable Judge(int player) {
    int error = 0;
    return JudgeGame(dir.path(), games, 1, player, &error);
  }

  game::testing::ScratchDir dir;
  game::GamesTable games;

 private:
  std::filesystem::path old_cwd_;
};

TEST_F(JudgeGameTest, AGamePlayedTodayOpensAtMidnight) {
  ASSERT_TRUE(game::WriteHeader(dir.path(), 1, DayTwo()).ok());
  EXPECT_EQ(Playable::kNotYet, Judge(1));
  clock.SetTimeOfDay(23, 59, 59);
  EXPECT_EQ(Playable::kNotYet, Judge(1));
  clock.AdvanceSeconds(1);
  EXPECT_EQ(Playable::kYes, Judge(1));
  EXPECT_FALSE(dir.Has(door::kErrorLogName));
}

TEST_F(JudgeGameTest, AFinishedGameIsNotRead) {
  games.games[1].status = game::GameEntry::kFinished;  // and no header file
  EXPECT_EQ(Playable::kNotYet, Judge(2));
  EXPECT_FALSE(dir.Has(door::kErrorLogName));
}

// An unreadable game comes with the error that makes it so; nothing is
// logged here (the lobby logs each game once per run).
TEST_F(JudgeGameTest, AnUnreadableGameNamesItsError) {
  int error = -1;
  EXPECT_EQ(Playable::kUnreadable, JudgeGame(dir.path(), games, 1, 1, &error));
  EXPECT_EQ(53, error);
  ASSERT_TRUE(game::WriteHeader(dir.path(), 1, DayTwo()).ok());
  EXPECT_EQ(Playable::kUnreadable, JudgeGame(dir.path(), games, 1, 4, &error));
  EXPECT_EQ(63, error);
  EXPECT_EQ(Playable::kNotYet, JudgeGame(dir.path(), games, 1, 1, &error));
  EXPECT_EQ(0, error);
  EXPECT_FALSE(dir.Has(door::kErrorLogName));
}

}  // namespace
}  // namespace lobby
