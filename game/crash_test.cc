// Saves killed with SIGKILL at random moments: what is on disk afterwards
// always loads, and is the old content or the new, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/event_log.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/hand_off.h"
#include "game/journal_commit.h"
#include "game/markers.h"
#include "game/test_util.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
using testing::KillAfter;

// Files a save leaves only while it is under way.
bool SaveWasCutShort(const testing::ScratchDir& dir) {
  for (const std::string& name : dir.Names()) {
    if (name == kJournalFileName || name == "temp.nd" ||
        (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0)) {
      return true;
    }
  }
  return false;
}

TEST(CrashTest, GameSaveKilledAtRandomMomentsLeavesTheOldGameOrTheNew) {
  testing::ScratchDir dir;
  auto old_game = testing::MakeGame(4, 19, 900, 1);
  auto new_game = testing::MakeGame(4, 19, 900, 2);
  ASSERT_TRUE(SaveGame(dir.path(), 1, *old_game).ok());

  auto start = Clock::now();
  ASSERT_TRUE(SaveGame(dir.path(), 1, *old_game).ok());
  auto save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  std::mt19937 random(20240615);
  std::uniform_int_distribution<long> delay(0, 3 * save_time.count() + 200);
  auto loaded = std::make_unique<Game>();
  int cut_short = 0, old_seen = 0, new_seen = 0;
  for (int kill = 0; kill < 200; ++kill) {
    KillAfter(
        [&] {
          for (;;) {
            SaveGame(dir.path(), 1, *new_game);
            SaveGame(dir.path(), 1, *old_game);
          }
        },
        std::chrono::microseconds(delay(random)));
    if (SaveWasCutShort(dir)) ++cut_short;
    ASSERT_TRUE(LoadGame(dir.path(), 1, loaded.get()).ok()) << "after kill " << kill;
    bool is_old = testing::StoredEqual(*loaded, *old_game);
    bool is_new = testing::StoredEqual(*loaded, *new_game);
    ASSERT_TRUE(is_old || is_new) << "a mixed game after kill " << kill;
    old_seen += is_old;
    new_seen += is_new;
  }
  // The kills did land inside saves, and both outcomes occurred.
  EXPECT_GT(cut_short, 0);
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
  std::cout << "[ info     ] save " << save_time.count() << " us; " << cut_short
            << " of 200 kills cut a save short; old " << old_seen << ", new " << new_seen
            << "\n";
}

// A turn's save carries the game's event log along: a kill leaves the log
// of the game that is on disk, never the other's (a player would be shown
// the news again with the new game, or lose it with the old one).
TEST(CrashTest, GameSavedWithItsEventLogKilledAtRandomMomentsKeepsThemInStep) {
  testing::ScratchDir dir;
  auto old_game = testing::MakeGame(4, 19, 900, 1);
  auto new_game = testing::MakeGame(4, 19, 900, 2);
  EventLog old_log, new_log;
  AppendEvent(old_log, 1, ReaderSlot(2), "old");
  new_log = old_log;
  AppendEvent(new_log, 2, ReaderSlot(2), "new");
  new_log.lastShown[1] = 2;
  const auto save = [&](const Game& game, const EventLog& log) {
    std::vector<FileUpdate> with;
    AppendEventLogFile(1, log, &with);
    return SaveGame(dir.path(), 1, game, std::move(with));
  };
  ASSERT_TRUE(save(*old_game, old_log).ok());
  auto start = Clock::now();
  ASSERT_TRUE(save(*old_game, old_log).ok());
  auto save_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  std::mt19937 random(20261215);
  std::uniform_int_distribution<long> delay(0, 3 * save_time.count() + 200);
  auto loaded = std::make_unique<Game>();
  int old_seen = 0, new_seen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    KillAfter(
        [&] {
          for (;;) {
            save(*new_game, new_log);
            save(*old_game, old_log);
          }
        },
        std::chrono::microseconds(delay(random)));
    ASSERT_TRUE(LoadGame(dir.path(), 1, loaded.get()).ok()) << "after kill " << kill;
    EventLog log;
    {
      DirectoryLock lock;
      ASSERT_TRUE(lock.Acquire(dir.path()).ok());
      ASSERT_TRUE(ReadEventLogLocked(dir.path(), 1, &log).ok()) << "after kill " << kill;
    }
    const bool is_new = testing::StoredEqual(*loaded, *new_game);
    ASSERT_TRUE(is_new || testing::StoredEqual(*loaded, *old_game)) << "a mixed game after kill " << kill;
    ASSERT_EQ(is_new ? new_log : old_log, log) << "the log of the other game after kill " << kill;
    old_seen += !is_new;
    new_seen += is_new;
  }
  EXPECT_GT(old_seen, 0);
  EXPECT_GT(new_seen, 0);
}

// The registries: one creator makes games until his nine slots are full, then
// starts over. A kill at any moment leaves "games.nd", the creator's record
// and the games' headers in step.
TEST(CrashTest, RegistryChangesKilledAtRandomMomentsStayInStep) {
  testing::ScratchDir dir;
  ASSERT_TRUE(CreateCallerRegistry(dir.path()).ok());
  Enrolment me;
  ASSERT_TRUE(EnrolCaller(dir.path(), "Jane", "Jovians", &me).ok());
  CallerTable fresh;
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    ASSERT_TRUE(ReadCallerTableLocked(dir.path(), &fresh).ok());
  }
  auto galaxy = testing::MakeGame(2, 3, 200, 7);
  galaxy->header.empireName[1] = "Jovians";
  galaxy->header.empireName[2] = "None";
  galaxy->header.turnsPlayed = {};

  auto start = Clock::now();
  Creation c;
  ASSERT_TRUE(CreateGame(dir.path(), *galaxy, me.recordNo, kNoNode, &c).ok());
  auto create_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  std::mt19937 random(19940315);
  std::uniform_int_distribution<long> delay(0, 12 * create_time.count());
  int cut_short = 0;
  for (int kill = 0; kill < 100; ++kill) {
    KillAfter(
        [&] {
          for (;;) {
            Creation made;
            CreateGame(dir.path(), *galaxy, me.recordNo, kNoNode, &made);
            if (made.outcome != CreateOutcome::kCreated) {  // nine games: start over
              DirectoryLock lock;
              lock.Acquire(dir.path());
              std::vector<FileUpdate> updates;
              AppendCallerFile(fresh, &updates);
              updates.push_back({kGamesFile, " 0 \r\n", kGamesTempFile});
              CommitFiles(dir.path(), updates);
            }
          }
        },
        std::chrono::microseconds(delay(random)));
    if (SaveWasCutShort(dir)) ++cut_short;
    GamesTable t;
    ASSERT_TRUE(LoadGames(dir.path(), &t).ok()) << "after kill " << kill;
    CallerRecord jane;
    ASSERT_TRUE(ReadCaller(dir.path(), me.recordNo, &jane).ok());
    for (int k = 1; k <= kGameSlots; ++k) {
      ASSERT_EQ(k <= t.gameCount ? k : 0, jane.slotGame[k]) << "slot " << k << ", kill " << kill;
    }
    for (int g = 1; g <= t.gameCount; ++g) {
      GameHeader h;
      ASSERT_TRUE(ReadHeader(dir.path(), g, &h).ok()) << "game " << g << ", kill " << kill;
      EXPECT_EQ("Jovians", h.empireName[1]);
    }
  }
  EXPECT_GT(cut_short, 0);
}

// A node's whole round for one game, over and over: take the game, hand off,
// take the hand-off, save the turn, come back. Killed at any moment, it
// leaves the game loadable as one of its two versions, another node takes
// the game at once, and the killed node's next caller is no returning one.
TEST(CrashTest, ANodeKilledAnywhereInATurnLeavesTheGameToTheNext) {
  testing::ScratchDir dir;
  auto old_game = testing::MakeGame(2, 5, 300, 1);
  auto new_game = testing::MakeGame(2, 5, 300, 2);
  ASSERT_TRUE(SaveGame(dir.path(), 1, *old_game).ok());
  constexpr int kNode = 2;
  auto round = [&](const Game& turn) {
    LockAttempt a;
    TryLockGame(dir.path(), 1, kNode, &a);
    WriteHandOff(dir.path(), kNode, {1, 1, 1, ""});
    WriteNodeMarker(dir.path(), kNode, 1);
    HandOff h;
    TakeHandOff(dir.path(), kNode, &h);
    SaveGame(dir.path(), 1, turn);
    int back = 0;
    TakeReturn(dir.path(), kNode, &back);
  };
  auto start = Clock::now();
  round(*old_game);
  auto round_time = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  std::mt19937 random(20261214);
  std::uniform_int_distribution<long> delay(0, 3 * round_time.count() + 200);
  auto loaded = std::make_unique<Game>();
  int left_locked = 0;
  for (int kill = 0; kill < 100; ++kill) {
    KillAfter(
        [&] {
          for (;;) {
            round(*new_game);
            round(*old_game);
          }
        },
        std::chrono::microseconds(delay(random)));
    left_locked += GameLockExists(dir.path(), 1);
    ASSERT_TRUE(LoadGame(dir.path(), 1, loaded.get()).ok()) << "after kill " << kill;
    ASSERT_TRUE(testing::StoredEqual(*loaded, *old_game) || testing::StoredEqual(*loaded, *new_game))
        << "a mixed game after kill " << kill;
    // The killed node's next caller arrives afresh; another node plays.
    int back = -1;
    ASSERT_TRUE(TakeReturn(dir.path(), kNode, &back).ok());
    EXPECT_EQ(0, back) << "after kill " << kill;
    LockAttempt next;
    ASSERT_TRUE(TryLockGame(dir.path(), 1, 3, &next).ok());
    ASSERT_TRUE(next.locked) << "after kill " << kill;
    ASSERT_TRUE(ReleaseGameLock(dir.path(), 1).ok());
    // No lock, marker or hand-off is left (a cut-off save's temporary files
    // may be: the next save writes over them).
    std::set<std::string> names;
    for (const std::string& name : dir.Names()) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".new") != 0) names.insert(name);
    }
    EXPECT_EQ((std::set<std::string>{"1.gax", "1.PLT", "1.FLT", "1.VIS"}), names) << "after kill " << kill;
  }
  EXPECT_GT(left_locked, 0);  // the kills did land while the node held the game
}

// A save that cannot be written whole (here the file size limit stands in for
// a full disk) fails with an error and leaves the old game untouched.
TEST(CrashTest, FailedSaveLeavesTheOldGameAndNoLeftovers) {
  testing::ScratchDir dir;
  auto old_game = testing::MakeGame(4, 19, 900, 1);
  ASSERT_TRUE(SaveGame(dir.path(), 1, *old_game).ok());
  auto new_game = testing::MakeGame(4, 19, 900, 2);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {20000, 20000};  // the planet file needs 43200 bytes
    setrlimit(RLIMIT_FSIZE, &limit);
    Status s = SaveGame(dir.path(), 1, *new_game);
    _exit(s.ok() ? 0 : s.number());
  }
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(static_cast<int>(ErrorCode::kPathFileAccessError), WEXITSTATUS(status));
  EXPECT_EQ((std::set<std::string>{"1.gax", "1.PLT", "1.FLT", "1.VIS"}), dir.Names());
  auto loaded = std::make_unique<Game>();
  ASSERT_TRUE(LoadGame(dir.path(), 1, loaded.get()).ok());
  EXPECT_TRUE(testing::StoredEqual(*loaded, *old_game));
}

}  // namespace
}  // namespace game
