/*
 * Tests for the registry "games.nd" and the lobby's two changes of it, creating and joining a
 * game. The file tests pin the bytes, the load rule that marks a joined-up game full, and the
 * damaged contents that are refused rather than read as empty. The fixture enrols callers in a
 * fresh caller registry and builds galaxies with the creator's empire in slot 1, the way the lobby
 * hands them over. Its TearDown gives back every game lock a test took. The later tests check that
 * each refusal leaves the registry, the callers' file and the game's files byte for byte as they
 * were, and that a finished game stays finished.
 */
#include "game/game_registry.h"

#include <gtest/gtest.h>

#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/file_writes.h"
#include "game/game_end.h"
#include "game/journal_commit.h"
#include "game/galaxy_files.h"
#include "game/markers.h"
#include "game/test_util.h"

namespace game {
namespace {

using testing::MakeGame;

TEST(GamesFileTest, BytesBothWaysAndTheLoadRule) {
  GamesTable t;
  t.gameCount = 3;
  // Fields are status, joinedCount, spare and playerCount. Game 2 has as many joined callers as
  // players but is still written as open.
  t.games[1] = {0, 1, 2, 3};
  t.games[2] = {0, 2, 2, 2};  // joined up but still marked open
  t.games[3] = {0, 1, 2, 4};
  const std::string bytes =
      " 3 \r\n 0 \r\n 1 \r\n 2 \r\n 3 \r\n 0 \r\n 2 \r\n 2 \r\n 2 \r\n 0 \r\n 1 \r\n 2 \r\n 4 \r\n";
  // The encoder writes the status as given; only decoding applies the full rule.
  EXPECT_EQ(bytes, EncodeGames(t));
  GamesTable back;
  ASSERT_TRUE(DecodeGames(bytes, &back).ok());
  EXPECT_EQ(GameEntry::kNeedsPlayers, back.games[1].status);
  EXPECT_EQ(GameEntry::kFull, back.games[2].status);
  EXPECT_EQ(1, back.firstOpenGame);
  t.games[1].status = GameEntry::kFinished;
  ASSERT_TRUE(DecodeGames(EncodeGames(t), &back).ok());
  // With game 1 finished and game 2 full by the load rule, the lowest open game becomes 3.
  EXPECT_EQ(3, back.firstOpenGame);
}

TEST(GamesFileTest, DamagedFiles) {
  // A cut file runs out of lines (62); a line that is no number, or a value
  // the table cannot hold, is a damaged record (63). None reads as empty.
  struct Case {
    std::string contents;
    ErrorCode code;
  };
  // The empty string is "past end", not an empty registry: a new game must never take the number
  // of a running one.
  const Case cases[] = {
      {"", ErrorCode::kInputPastEnd},
      {" 1 \r\n 0 \r\n 1 \r\n", ErrorCode::kInputPastEnd},
      {" 2 \r\n 0 \r\n 1 \r\n 2 \r\n 2 \r\n 0 \r\n", ErrorCode::kInputPastEnd},
      {" 11 \r\n", ErrorCode::kBadRecordNumber},
      {"-1\r\n", ErrorCode::kBadRecordNumber},
      {"garbage\r\n", ErrorCode::kBadRecordNumber},
      {"\r\n 0 \r\n", ErrorCode::kBadRecordNumber},
      {std::string(40, '\0'), ErrorCode::kBadRecordNumber},
      {" 1 \r\n 0 \r\n x \r\n 2 \r\n 2 \r\n", ErrorCode::kBadRecordNumber},
      {" 1 \r\n 7 \r\n 1 \r\n 2 \r\n 2 \r\n", ErrorCode::kBadRecordNumber},  // status
      {" 1 \r\n 0 \r\n 1 \r\n 2 \r\n 9 \r\n", ErrorCode::kBadRecordNumber},  // players
  };
  for (const Case& c : cases) {
    GamesTable t;
    EXPECT_EQ(c.code, DecodeGames(c.contents, &t).code()) << '"' << c.contents << '"';
  }
  GamesTable t;
  // A bare "0" on an LF-ended line is still a valid, empty registry.
  ASSERT_TRUE(DecodeGames("0\n", &t).ok());
  EXPECT_EQ(0, t.gameCount);
}

TEST(GamesFileTest, RewrittenThroughTempNd) {
  testing::ScratchDir dir;
  dir.Write("GAMES.ND", " 0 \r\n");
  GamesTable t;
  t.gameCount = 1;
  t.games[1] = {1, 2, 2, 2};
  ASSERT_TRUE(RewriteGames(dir.path(), t).ok());
  // The rewrite replaced the existing upper-case file; no temporary file and no second lower-case
  // name are left behind.
  EXPECT_EQ((std::set<std::string>{"GAMES.ND"}), dir.Names());
  GamesTable back;
  ASSERT_TRUE(LoadGames(dir.path(), &back).ok());
  EXPECT_EQ(t, back);
  t.gameCount = 11;
  // A count of 11 is refused before anything is written, so the file keeps the table written just
  // before.
  EXPECT_EQ(ErrorCode::kBadRecordNumber, RewriteGames(dir.path(), t).code());
  EXPECT_EQ(" 1 \r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n", dir.Read("GAMES.ND"));
}

class GameRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateCallerRegistry(path()).ok()); }
  // The game locks the test took end with it.
  void TearDown() override { EXPECT_TRUE(TakeBackHandOff(path(), 0).ok()); }

  const std::string& path() const { return dir_.path(); }

  int Enrol(const std::string& name) {
    Enrolment e;
    EXPECT_TRUE(EnrolCaller(path(), name, name + " Empire", &e).ok());
    return e.recordNo;
  }

  // A generated galaxy as the lobby hands it over: the creator in slot 1.
  std::unique_ptr<Game> Galaxy(int players, int creator) {
    // Only the names and turnsPlayed of each slot are reset here; the rest of the generated galaxy
    // is left as MakeGame made it.
    auto g = MakeGame(players, 3, 100, creator);
    CallerRecord c;
    EXPECT_TRUE(ReadCaller(path(), creator, &c).ok());
    for (int p = 1; p <= players; ++p) {
      g->header.empireName[p] = p == 1 ? c.empireName : "None";
      g->header.turnsPlayed[p] = 0;
    }
    return g;
  }

  Creation Create(int players, int creator, int node) {
    Creation c;
    EXPECT_TRUE(CreateGame(path(), *Galaxy(players, creator), creator, node, &c).ok());
    return c;
  }

  Joining Join(int game_no, int caller, int node) {
    Joining j;
    EXPECT_TRUE(JoinGame(path(), game_no, caller, node, &j).ok());
    return j;
  }

  CallerRecord Caller(int n) {
    CallerRecord c;
    EXPECT_TRUE(ReadCaller(path(), n, &c).ok());
    return c;
  }

  testing::ScratchDir dir_;
};

TEST_F(GameRegistryTest, CreatingAGame) {
  int jane = Enrol("Jane");
  // A lock file from an earlier game 1, naming node 9 with no living holder: CreateGame clears it
  // as stale and locks the game for node 2 instead.
  dir_.Write("1.loc", " 1 \r\n 9 \r\n");  // left by an earlier game 1
  auto galaxy = Galaxy(3, jane);
  Creation c;
  ASSERT_TRUE(CreateGame(path(), *galaxy, jane, 2, &c).ok());
  EXPECT_EQ(CreateOutcome::kCreated, c.outcome);
  EXPECT_EQ(1, c.gameNo);
  // Count 1, then game 1 as status 0, joinedCount 1, spare 2 and 3 players.
  EXPECT_EQ(" 1 \r\n 0 \r\n 1 \r\n 2 \r\n 3 \r\n", dir_.Read("games.nd"));
  auto loaded = std::make_unique<Game>();
  ASSERT_TRUE(LoadGame(path(), 1, loaded.get()).ok());
  EXPECT_EQ("Jane Empire", loaded->header.empireName[1]);
  EXPECT_EQ("None", loaded->header.empireName[3]);
  EXPECT_EQ(galaxy->planets, loaded->planets);
  EXPECT_EQ(galaxy->fleets, loaded->fleets);
  EXPECT_EQ(galaxy->knowledge, loaded->knowledge);
  EXPECT_EQ(1, Caller(jane).slotGame[1]);
  EXPECT_EQ(1, Caller(jane).slotPlayer[1]);
  GameLock lock;
  ASSERT_TRUE(ReadGameLock(path(), 1, &lock).ok());
  EXPECT_EQ(2, lock.node);
  EXPECT_EQ(" 1 \r\n 2 \r\n", dir_.Read("1.loc"));
}

TEST_F(GameRegistryTest, ADamagedRegistryCreatesNoGameOverARunningOne) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(1, Create(2, jane, 1).gameNo);
  // Removing the lock lets the last check show that the refused creations took no lock.
  ASSERT_TRUE(RemoveFile(path(), "1.loc").ok());
  const std::string header = dir_.Read("1.gax");
  const std::string callers = dir_.Read("user.nd");
  // Garbage, an empty file and NUL bytes must each refuse the creation and leave "games.nd"
  // untouched.
  for (const std::string& games : {std::string("garbage\r\n"), std::string(), std::string(20, '\0')}) {
    dir_.Write("games.nd", games);
    Creation c;
    EXPECT_FALSE(CreateGame(path(), *Galaxy(2, bob), bob, 2, &c).ok()) << '"' << games << '"';
    EXPECT_EQ(games, dir_.Read("games.nd"));
  }
  // A registry that lost its game: the game's files stay as they are.
  dir_.Write("games.nd", " 0 \r\n");
  Creation c;
  EXPECT_EQ(ErrorCode::kFileAlreadyExists, CreateGame(path(), *Galaxy(2, bob), bob, 2, &c).code());
  EXPECT_EQ(header, dir_.Read("1.gax"));
  EXPECT_EQ(callers, dir_.Read("user.nd"));
  EXPECT_EQ(" 0 \r\n", dir_.Read("games.nd"));
  EXPECT_FALSE(dir_.Has("1.loc"));
}

// A one-node board names its node 0: the game it creates or joins is locked
// for that node like any other, so its turn program may play it.
TEST_F(GameRegistryTest, NodeZeroLocksTheGameItCreatesOrJoins) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, 0).outcome);
  // Node 0 is a real node, unlike kNoNode, so the creation locks the game for it.
  EXPECT_TRUE(HoldsGameLock(path(), 1));
  GameLock lock;
  ASSERT_TRUE(ReadGameLock(path(), 1, &lock).ok());
  EXPECT_EQ(0, lock.node);
  // The lock is released so that the join has to take it again itself.
  ASSERT_TRUE(ReleaseGameLock(path(), 1).ok());

  ASSERT_EQ(JoinOutcome::kJoined, Join(1, bob, 0).outcome);
  EXPECT_TRUE(HoldsGameLock(path(), 1));
  ASSERT_TRUE(ReadGameLock(path(), 1, &lock).ok());
  EXPECT_EQ(0, lock.node);
}

TEST_F(GameRegistryTest, TheEleventhGameIsRefused) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  for (int g = 1; g <= 10; ++g) {
    // Five games each keeps both callers under the nine-game limit, so only the table's ten-game
    // limit is tested.
    Creation c = Create(2, g <= 5 ? jane : bob, kNoNode);
    ASSERT_EQ(CreateOutcome::kCreated, c.outcome);
    EXPECT_EQ(g, c.gameNo);
  }
  const std::string games = dir_.Read("games.nd");
  const std::string users = dir_.Read("user.nd");
  // Even with a real node, the refused eleventh game writes no registry, caller record, game file
  // or lock.
  Creation c = Create(2, jane, 1);
  EXPECT_EQ(CreateOutcome::kTableFull, c.outcome);
  EXPECT_EQ(0, c.gameNo);
  EXPECT_EQ(games, dir_.Read("games.nd"));
  EXPECT_EQ(users, dir_.Read("user.nd"));
  EXPECT_FALSE(dir_.Has("11.gax"));
  EXPECT_FALSE(dir_.Has("11.loc"));
}

TEST_F(GameRegistryTest, ACreatorInNineGamesGetsNoTenth) {
  int jane = Enrol("Jane");
  for (int g = 1; g <= 9; ++g) ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  // The table still has room for a tenth game, but Jane's nine game slots are all taken, so
  // gameCount stays 9.
  EXPECT_EQ(CreateOutcome::kNoCallerSlot, Create(2, jane, kNoNode).outcome);
  EXPECT_FALSE(dir_.Has("10.gax"));
  GamesTable t;
  ASSERT_TRUE(LoadGames(path(), &t).ok());
  EXPECT_EQ(9, t.gameCount);
}

TEST_F(GameRegistryTest, JoiningTheLastSlotFillsTheGame) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  GameHeader before;
  ASSERT_TRUE(ReadHeader(path(), 1, &before).ok());

  Joining j = Join(1, bob, 4);
  EXPECT_EQ(JoinOutcome::kJoined, j.outcome);
  EXPECT_EQ(2, j.playerNo);
  GameHeader after;
  ASSERT_TRUE(ReadHeader(path(), 1, &after).ok());
  EXPECT_EQ("Bob Empire", after.empireName[2]);
  EXPECT_EQ(before.lastPlayed, after.lastPlayed);
  // The empire name is written padded to the full 20-character field.
  EXPECT_NE(std::string::npos, dir_.Read("1.gax").find("\r\nBob Empire          \r\n 0 \r\n"));
  // joinedCount reached playerCount, so the join itself wrote status 1.
  EXPECT_EQ(" 1 \r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n", dir_.Read("games.nd"));
  GamesTable t;
  ASSERT_TRUE(LoadGames(path(), &t).ok());
  EXPECT_EQ(0, t.firstOpenGame);
  EXPECT_EQ(1, Caller(bob).slotGame[1]);
  EXPECT_EQ(2, Caller(bob).slotPlayer[1]);
  GameLock lock;
  ASSERT_TRUE(ReadGameLock(path(), 1, &lock).ok());
  EXPECT_EQ(4, lock.node);
  // Trying the lock again with the same node reports it locked, which is what the hand-off relies
  // on.
  LockAttempt again;  // the hand-off taking its own lock finds it taken
  ASSERT_TRUE(TryLockGame(path(), 1, 4, &again).ok());
  EXPECT_TRUE(again.locked);

  int cy = Enrol("Cy");
  // A full game is no longer open, so a third caller is refused.
  EXPECT_EQ(JoinOutcome::kNotOpen, Join(1, cy, 5).outcome);

  // The join is news for every player, dated the game's day; Bob, who
  // joined, has read the log up to it.
  EXPECT_EQ(" 0 \r\n 1 \r\n 0 \r\n 0 \r\n"
            "1," + std::to_string(after.gameDay) + ",12,Bob Empire joined the game as player 2.\r\n",
            dir_.Read("1.evt"));
}

// A damaged event log is a damaged game: the join is refused and nothing
// changes. A log left under a new game's number goes when the game is made.
TEST_F(GameRegistryTest, TheEventLogOfAJoin) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  // An event log left under number 1 before any game has it: creating game 1 removes it.
  dir_.Write("1.evt", " 0 \r\n 9 \r\n 0 \r\n 0 \r\n9,1,2,of a game long gone\r\n");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  EXPECT_FALSE(dir_.Names().contains("1.evt"));

  // A log cut after its first line cannot be read, so the join is refused with kInputPastEnd.
  dir_.Write("1.evt", " 0 \r\n");
  auto snapshot = [&] { return dir_.Read("games.nd") + dir_.Read("user.nd") + dir_.Read("1.gax"); };
  const std::string before = snapshot();
  Joining j = Join(1, bob, 3);
  EXPECT_EQ(JoinOutcome::kUnreadable, j.outcome);
  EXPECT_EQ(static_cast<int>(ErrorCode::kInputPastEnd), j.error);
  EXPECT_EQ(before, snapshot());
  EXPECT_EQ(" 0 \r\n", dir_.Read("1.evt"));
  // The join took the lock for node 3 before reading the log and released it when the read failed.
  EXPECT_FALSE(HoldsGameLock(path(), 1));
}

TEST_F(GameRegistryTest, RefusedJoinsChangeNothing) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(4, jane, kNoNode).outcome);
  auto snapshot = [&] { return dir_.Read("games.nd") + dir_.Read("user.nd") + dir_.Read("1.gax"); };
  const std::string before = snapshot();

  EXPECT_EQ(JoinOutcome::kAlreadyInvolved, Join(1, jane, 1).outcome);
  // There is no game 2, and game 0 is below the range.
  EXPECT_EQ(JoinOutcome::kNotOpen, Join(2, bob, 1).outcome);
  EXPECT_EQ(JoinOutcome::kNotOpen, Join(0, bob, 1).outcome);
  testing::OtherNodeHold node3(dir_, "1.loc", " 1 \r\n 3 \r\n");
  ASSERT_TRUE(node3.held());
  // Every node is refused, node 3 included, because the lock belongs to the other process holding
  // it and not to the node number it names.
  for (int node : {1, 3, 0}) {  // a number alone owns nothing: the holder is another process
    Joining busy = Join(1, bob, node);
    EXPECT_EQ(JoinOutcome::kInUse, busy.outcome) << node;
    EXPECT_EQ(3, busy.holderNode) << node;
  }
  EXPECT_EQ(before, snapshot());

  // Node 3's program ends: its lock is stale, and the join goes ahead.
  node3.Release();
  EXPECT_EQ(JoinOutcome::kJoined, Join(1, bob, 1).outcome);
  EXPECT_TRUE(HoldsGameLock(path(), 1));
  // Once the holder is gone the lock is stale, so the join removes it and locks the game for node
  // 1.
  EXPECT_EQ(" 1 \r\n 1 \r\n", dir_.Read("1.loc"));
}

TEST_F(GameRegistryTest, DamagedHeaderWithNoFreeSlot) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  GameHeader h;
  ASSERT_TRUE(ReadHeader(path(), 1, &h).ok());
  // Slot 2 still reads "None" but has a turn played, so no slot counts as free.
  h.turnsPlayed[2] = 1;  // "None" who has played a turn
  ASSERT_TRUE(WriteHeader(path(), 1, h).ok());
  EXPECT_EQ(JoinOutcome::kNoPlayerSlot, Join(1, bob, kNoNode).outcome);
  EXPECT_EQ(0, Caller(bob).slotGame[1]);
}

// A header that cannot be read refuses the join and names the read's error;
// nothing is written and the game is not left locked.
TEST_F(GameRegistryTest, AnUnreadableHeaderRefusesTheJoin) {
  // Each case is given a game of its own, so Jane ends up in three games, under her limit.
  const struct {
    const char* what;
    const char* header;  // nullptr: no header file
    ErrorCode error;
  } cases[] = {{"no header", nullptr, ErrorCode::kFileNotFound},
               {"a cut header", " 2 \r\n 100 \r\n", ErrorCode::kInputPastEnd},
               {"seven players", " 7 \r\n 100 \r\n 3 \r\n 100 \r\n 1 \r\n 1 \r\n 250 \r\n",
                ErrorCode::kBadRecordNumber}};
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int game_no = Create(2, jane, kNoNode).gameNo;
    ASSERT_NE(0, game_no);
    const std::string header = HeaderFileName(game_no);
    if (c.header == nullptr) {
      ASSERT_TRUE(RemoveFile(path(), header).ok());
    } else {
      dir_.Write(header, c.header);
    }
    const std::string games = dir_.Read("games.nd");
    const std::string callers = dir_.Read("user.nd");
    Joining j = Join(game_no, bob, 3);
    EXPECT_EQ(JoinOutcome::kUnreadable, j.outcome);
    EXPECT_EQ(static_cast<int>(c.error), j.error);
    EXPECT_EQ(games, dir_.Read("games.nd"));
    EXPECT_EQ(callers, dir_.Read("user.nd"));
    // The lock taken for node 3 was released after the failed read.
    EXPECT_FALSE(HoldsGameLock(path(), game_no));
  }
}

// The next game's number and a file of it a lost game left behind, in any
// case of its name.
TEST_F(GameRegistryTest, FilesLeftUnderTheNextNumberAreFound) {
  // After game 1 the next number is 2; each file kind, in upper or lower case, is then found and
  // blocks the creation, and is removed before the next kind is tried.
  int jane = Enrol("Jane");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  int game_no = 0;
  std::string left_over = "?";
  ASSERT_TRUE(FindLeftOverGameFile(path(), &game_no, &left_over).ok());
  EXPECT_EQ(2, game_no);
  EXPECT_EQ("", left_over);
  for (const char* name : {"2.gax", "2.PLT", "2.flt", "2.VIS"}) {
    SCOPED_TRACE(name);
    dir_.Write(name, " 0");
    ASSERT_TRUE(FindLeftOverGameFile(path(), &game_no, &left_over).ok());
    EXPECT_EQ(2, game_no);
    EXPECT_FALSE(left_over.empty());
    Creation c;
    EXPECT_EQ(ErrorCode::kFileAlreadyExists, CreateGame(path(), *Galaxy(2, jane), jane, 2, &c).code());
    ASSERT_TRUE(RemoveFile(path(), name).ok());
  }
}

TEST_F(GameRegistryTest, ACallerInNineGamesCannotJoin) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  // Bob fills his nine game slots and Jane creates game 10, so Bob's join fails on his own slots,
  // not on the game.
  for (int g = 1; g <= 9; ++g) ASSERT_EQ(CreateOutcome::kCreated, Create(2, bob, kNoNode).outcome);
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  EXPECT_EQ(JoinOutcome::kNoCallerSlot, Join(10, bob, kNoNode).outcome);
}

// Game `game_no` finished as a won game is (game_end.h).
Status Finish(const std::string& dir, int game_no) {
  // Only the player count is set in the outcome; the rest is default, enough for AppendFinish to
  // write a file. Each step runs only if the one before succeeded.
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  GameEnd end;
  end.table.playerCount = 2;
  std::vector<FileUpdate> updates;
  bool finished_now = false;
  if (s.ok()) s = AppendFinish(dir, game_no, end, &updates, &finished_now);
  if (s.ok()) s = CommitFiles(dir, updates);
  return s;
}

TEST_F(GameRegistryTest, AFinishedGameKeepsItsFilesAndTakesNoMorePlayers) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  ASSERT_EQ(CreateOutcome::kCreated, Create(3, jane, kNoNode).outcome);
  ASSERT_TRUE(Finish(path(), 2).ok());
  // Count 2, then game 1 open with 2 players, and game 2 with status 2, 1 joined and 3 players.
  const std::string finished =
      " 2 \r\n 0 \r\n 1 \r\n 2 \r\n 2 \r\n 2 \r\n 1 \r\n 2 \r\n 3 \r\n";
  EXPECT_EQ(finished, dir_.Read("games.nd"));
  // The games were created with kNoNode, so there is no lock file; finishing adds only "2.end" and
  // keeps the game's four files.
  EXPECT_EQ((std::set<std::string>{"games.nd", "user.nd", "1.gax", "1.PLT", "1.FLT", "1.VIS", "2.gax",
                                   "2.PLT", "2.FLT", "2.VIS", "2.end"}),
            dir_.Names());
  GamesTable t;
  ASSERT_TRUE(LoadGames(path(), &t).ok());
  EXPECT_EQ(GameEntry::kFinished, t.games[2].status);
  EXPECT_EQ(1, t.firstOpenGame);
  EXPECT_EQ(JoinOutcome::kNotOpen, Join(2, bob, kNoNode).outcome);

  // A second finish adds nothing, because the registry has the game finished already.
  ASSERT_TRUE(Finish(path(), 2).ok());
  EXPECT_EQ(finished, dir_.Read("games.nd"));
  // There is no game 3, and 0 is outside the registry, so both are refused.
  EXPECT_EQ(ErrorCode::kBadRecordNumber, Finish(path(), 3).code());
  EXPECT_EQ(ErrorCode::kBadRecordNumber, Finish(path(), 0).code());
}

TEST_F(GameRegistryTest, AFullGameOnceFinishedStaysFinished) {
  int jane = Enrol("Jane");
  int bob = Enrol("Bob");
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  ASSERT_EQ(CreateOutcome::kCreated, Create(2, jane, kNoNode).outcome);
  ASSERT_EQ(JoinOutcome::kJoined, Join(1, bob, kNoNode).outcome);
  // Game 1 has joinedCount equal to playerCount, yet the load rule does not turn its status 2 back
  // into full.
  ASSERT_TRUE(Finish(path(), 1).ok());
  GamesTable t;
  ASSERT_TRUE(LoadGames(path(), &t).ok());
  EXPECT_EQ(GameEntry::kFinished, t.games[1].status);
  // Another change of the registry keeps it so.
  ASSERT_TRUE(Finish(path(), 2).ok());
  ASSERT_TRUE(LoadGames(path(), &t).ok());
  EXPECT_EQ(GameEntry::kFinished, t.games[1].status);
  EXPECT_EQ(GameEntry::kFinished, t.games[2].status);
}

}  // namespace
}  // namespace game
