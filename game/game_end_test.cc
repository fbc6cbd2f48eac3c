/*
 * Tests for the end of a game: the outcome file's text both ways, the save that judges a turn and
 * finishes a won game in the same commit, players' looks at the end, and the lobby's one-time
 * judgement of games left unjudged. Each fixture works in its own scratch folder and writes the
 * registry with RewriteGames before the saves read it afresh. The load tests write galaxies with
 * plain SaveGame, which judges nothing, so they stand for games an older door left behind.
 */
#include "game/game_end.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/directory_lock.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/test_util.h"

namespace game {
namespace {

using testing::EmptyGame;
using testing::Owned;
using testing::ScratchDir;

// Victory type 2, two planets: won by player 1 once it holds two.
std::unique_ptr<Game> TwoPlanetGame(int planets_of_player_one) {
  // Planet 50 gives player two a holding of its own; player one's planets fill numbers 1 up to
  // `planets_of_player_one`, so one planet leaves the game open and two or more win it.
  auto g = EmptyGame(2, 2, 2);
  g->header.empireName[1] = "Vega Dominion";
  g->header.empireName[2] = "Orion League";
  g->header.turnsPlayed[1] = 7;
  g->header.turnsPlayed[2] = 6;
  for (int n = 1; n <= planets_of_player_one; ++n) g->planets[n] = Owned(1, 10, 20, 1, 0);
  g->planets[50] = Owned(2, 4, 8, 1, 0);
  return g;
}

class GameEndTest : public ::testing::Test {
 protected:
  // Games 1..`count` in the registry, each full with two players.
  void Register(int count, int status = GameEntry::kFull) {
    GamesTable games;
    games.gameCount = count;
    // Status, joinedCount, spare and playerCount in that order: every game has two players, both
    // joined.
    for (int g = 1; g <= count; ++g) games.games[g] = {status, 2, 2, 2};
    ASSERT_TRUE(RewriteGames(dir_.path(), games).ok());
  }
  GamesTable Registry() {
    GamesTable games;
    EXPECT_TRUE(LoadGames(dir_.path(), &games).ok());
    return games;
  }
  GameEnd End(int game_no) {
    DirectoryLock lock;
    EXPECT_TRUE(lock.Acquire(dir_.path()).ok());
    GameEnd end;
    EXPECT_TRUE(ReadGameEndLocked(dir_.path(), game_no, &end).ok());
    return end;
  }

  ScratchDir dir_;
};

TEST(GameEndFileTest, WrittenAndReadBack) {
  auto g = TwoPlanetGame(2);
  GameEnd end = EndOf(g->header, ScoreGame(*g), Outcome{2, {1, 2}});
  // A look by player two is set so the round trip shows that `seen` is kept in the text, not only
  // the zero default.
  end.seen[2] = 1;
  const std::string text = EncodeGameEnd(end);
  EXPECT_EQ(" 2 \r\n 1 \r\n 2 \r\n 4 \r\n 2 \r\n 2 \r\n 2 \r\n"
            "Vega Dominion\r\n 7 \r\n 2 \r\n 10 \r\n 40 \r\n 20 \r\n 0 \r\n"
            "Orion League\r\n 6 \r\n 1 \r\n 4 \r\n 8 \r\n 10 \r\n 1 \r\n",
            text);
  GameEnd read;
  ASSERT_TRUE(DecodeGameEnd(text, &read).ok());
  EXPECT_EQ(end, read);
}

TEST(GameEndFileTest, DamagedFilesAreRefused) {
  // Each number line here is five bytes, so substr(10) drops the first two lines and substr(0, 25)
  // keeps the first five. All these cut points fall before the six-byte name line.
  const std::string good = " 1 \r\n 1 \r\n 4 \r\n 2 \r\n 2 \r\n 1 \r\nVega\r\n 7 \r\n 2 \r\n 10 \r\n 40 \r\n 20 \r\n 0 \r\n";
  GameEnd end;
  ASSERT_TRUE(DecodeGameEnd(good, &end).ok());
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 5)},
      {"a winner beyond the players", " 1 \r\n 3 \r\n" + good.substr(10)},
      {"five winners", " 5 \r\n" + good.substr(5)},
      {"no players", good.substr(0, 25) + " 0 \r\n"},
      {"a figure that is no number", good.substr(0, good.size() - 5) + " x \r\n"},
  };
  // Each case must fail, whatever the code; `what` names the case that decoded when it should not
  // have.
  for (const auto& c : cases) EXPECT_FALSE(DecodeGameEnd(c.text, &end).ok()) << c.what;
}

TEST_F(GameEndTest, TheWinningSaveFinishesTheGameInTheSameCommit) {
  Register(2);
  Judgement judgement;
  // With one planet, player one has not won: the save changes nothing in the registry and writes
  // no outcome file.
  ASSERT_TRUE(SaveJudgedGame(dir_.path(), 2, *TwoPlanetGame(1), &judgement).ok());
  EXPECT_FALSE(judgement.finishedNow);
  EXPECT_FALSE(judgement.outcome.won());
  EXPECT_EQ(GameEntry::kFull, Registry().games[2].status);
  EXPECT_FALSE(dir_.Has("2.end"));

  auto won = TwoPlanetGame(2);
  ASSERT_TRUE(SaveJudgedGame(dir_.path(), 2, *won, &judgement).ok());
  EXPECT_TRUE(judgement.finishedNow);
  EXPECT_EQ((Outcome{1, {1}}), judgement.outcome);
  EXPECT_EQ(GameEntry::kFinished, Registry().games[2].status);
  EXPECT_EQ(GameEntry::kFull, Registry().games[1].status);
  // The file written must equal what EndOf builds from the same tables, with nobody's look
  // recorded yet.
  EXPECT_EQ(EndOf(won->header, ScoreGame(*won), judgement.outcome), End(2));
  auto loaded = std::make_unique<Game>();
  ASSERT_TRUE(LoadGame(dir_.path(), 2, loaded.get()).ok());
  EXPECT_TRUE(testing::StoredEqual(*won, *loaded));

  // Saved again (a node still playing it): the end stays as it was first
  // written, the players' looks at it too.
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir_.path()).ok());
    ASSERT_TRUE(MarkEndSeenLocked(dir_.path(), 2, 2).ok());
  }
  const std::string first = dir_.Read("2.end");
  won->planets[3] = Owned(1, 10, 20, 1, 0);
  // Player one now holds three planets, yet the file keeps the first figures and player two's
  // look, because the registry already says finished.
  ASSERT_TRUE(SaveJudgedGame(dir_.path(), 2, *won, &judgement).ok());
  EXPECT_FALSE(judgement.finishedNow);
  EXPECT_TRUE(judgement.outcome.won());
  EXPECT_EQ(first, dir_.Read("2.end"));
}

TEST_F(GameEndTest, TheSaveKeepsAnotherNodesChangeOfTheRegistry) {
  Register(1);
  // Another node registers game 2 while game 1 is being played.
  Register(2);
  Judgement judgement;
  // The save reads "games.nd" afresh under the lock, so game 2, registered after the fixture wrote
  // game 1, survives the finish of game 1.
  ASSERT_TRUE(SaveJudgedGame(dir_.path(), 1, *TwoPlanetGame(2), &judgement).ok());
  GamesTable games = Registry();
  EXPECT_EQ(2, games.gameCount);
  EXPECT_EQ(GameEntry::kFinished, games.games[1].status);
  EXPECT_EQ(GameEntry::kFull, games.games[2].status);
}

TEST_F(GameEndTest, SeenOncePerPlayer) {
  Register(1);
  Judgement judgement;
  ASSERT_TRUE(SaveJudgedGame(dir_.path(), 1, *TwoPlanetGame(2), &judgement).ok());
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir_.path()).ok());
  ASSERT_TRUE(MarkEndSeenLocked(dir_.path(), 1, 1).ok());
  EXPECT_EQ(1, End(1).seen[1]);
  EXPECT_EQ(0, End(1).seen[2]);
  ASSERT_TRUE(MarkEndSeenLocked(dir_.path(), 1, 1).ok());
  // Marking twice changes nothing, and a player number past the game's players is accepted without
  // a change.
  ASSERT_TRUE(MarkEndSeenLocked(dir_.path(), 1, 9).ok());  // no such player: nothing
  EXPECT_EQ(1, End(1).seen[1]);
  EXPECT_EQ(ErrorCode::kFileNotFound, MarkEndSeenLocked(dir_.path(), 2, 1).code());
}

class LoadJudgementTest : public GameEndTest {
 protected:
  // The registry is loaded under the same lock the judgement needs; each step runs only if the one
  // before succeeded.
  Status Judge(GamesTable* games, std::vector<int>* finished) {
    DirectoryLock lock;
    Status s = lock.Acquire(dir_.path());
    if (s.ok()) s = LoadGamesLocked(dir_.path(), games);
    if (s.ok()) s = JudgeUnjudgedGamesLocked(dir_.path(), games, finished);
    return s;
  }
};

TEST_F(LoadJudgementTest, GamesAnOlderDoorLeftWonAreFinishedOnce) {
  // Game 1 won, game 2 not, game 3 won but finished already, game 4 won and
  // still open.
  ASSERT_TRUE(SaveGame(dir_.path(), 1, *TwoPlanetGame(2)).ok());
  ASSERT_TRUE(SaveGame(dir_.path(), 2, *TwoPlanetGame(1)).ok());
  ASSERT_TRUE(SaveGame(dir_.path(), 3, *TwoPlanetGame(3)).ok());
  ASSERT_TRUE(SaveGame(dir_.path(), 4, *TwoPlanetGame(2)).ok());
  GamesTable games;
  games.gameCount = 4;
  games.games[1] = {GameEntry::kFull, 2, 2, 2};
  games.games[2] = {GameEntry::kFull, 2, 2, 2};
  games.games[3] = {GameEntry::kFinished, 2, 2, 2};
  // Game 4 still needs players, yet a won game is finished whatever its status, which leaves no
  // open game for firstOpenGame.
  games.games[4] = {GameEntry::kNeedsPlayers, 1, 2, 2};
  ASSERT_TRUE(RewriteGames(dir_.path(), games).ok());

  std::vector<int> finished;
  ASSERT_TRUE(Judge(&games, &finished).ok());
  EXPECT_EQ((std::vector<int>{1, 4}), finished);
  EXPECT_EQ(Registry(), games);
  EXPECT_EQ(GameEntry::kFinished, games.games[1].status);
  EXPECT_EQ(GameEntry::kFull, games.games[2].status);
  EXPECT_EQ(GameEntry::kFinished, games.games[4].status);
  EXPECT_EQ(0, games.firstOpenGame);
  EXPECT_TRUE(dir_.Has("1.end") && dir_.Has("4.end"));
  EXPECT_FALSE(dir_.Has("2.end") || dir_.Has("3.end"));
  // The judgement file holds kJudgementVersion, here 1.
  EXPECT_EQ(" 1 \r\n", dir_.Read(kJudgedFile));

  // Judged: the next load reads no game, even one changed behind the door's
  // back.
  ASSERT_TRUE(SaveGame(dir_.path(), 2, *TwoPlanetGame(2)).ok());
  ASSERT_TRUE(Judge(&games, &finished).ok());
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(GameEntry::kFull, Registry().games[2].status);
  // A judgement by an older rule is none.
  dir_.Write(kJudgedFile, " 0 \r\n");
  ASSERT_TRUE(Judge(&games, &finished).ok());
  EXPECT_EQ((std::vector<int>{2}), finished);
}

TEST_F(LoadJudgementTest, AGameThatCannotBeReadIsJudgedOnceItCan) {
  ASSERT_TRUE(SaveGame(dir_.path(), 1, *TwoPlanetGame(2)).ok());
  ASSERT_TRUE(SaveGame(dir_.path(), 2, *TwoPlanetGame(2)).ok());
  Register(2);
  const std::string fleets = dir_.Read("2.FLT");
  // Without its fleet file, game 2 cannot be read and is left for a later load.
  ASSERT_EQ(0, unlink((dir_.path() + "/2.FLT").c_str()));
  GamesTable games;
  std::vector<int> finished;
  ASSERT_TRUE(Judge(&games, &finished).ok());
  EXPECT_EQ((std::vector<int>{1}), finished);
  // With one game unjudged, the judgement is not recorded, so the next load tries game 2 again.
  EXPECT_FALSE(dir_.Has(kJudgedFile));
  dir_.Write("2.FLT", fleets);
  ASSERT_TRUE(Judge(&games, &finished).ok());
  // Game 1 was finished by the first load and is not counted again.
  EXPECT_EQ((std::vector<int>{2}), finished);
  EXPECT_TRUE(dir_.Has(kJudgedFile));
}

}  // namespace
}  // namespace game
