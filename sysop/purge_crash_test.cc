// Purges killed with SIGKILL at random moments: once the next program has
// taken the folder's lock, the folder is the old one or the purged one,
// never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/journal_commit.h"
#include "game/test_util.h"
#include "sysop/purge.h"

namespace sysop {
namespace {

using Files = std::map<std::string, std::string>;
using game::testing::ScratchDir;

const door::ClockTime kToday = {2026, 12, 14, 3, 0, 0};

// The files that stand for the folder's state: what a commit writes under a
// temporary name, before its moment of commit, is not part of it.
Files Snapshot(const ScratchDir& dir) {
  Files files;
  for (const std::string& name : dir.Names()) {
    const bool temporary = name == "temp.nd" || name == game::kJournalFileName ||
                           (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0);
    if (!temporary) files[name] = dir.Read(name);
  }
  return files;
}

bool CutShort(const ScratchDir& dir) { return dir.Has(game::kJournalFileName); }

void Restore(const ScratchDir& dir, const Files& files) {
  for (const std::string& name : dir.Names()) unlink((dir.path() + "/" + name).c_str());
  for (const auto& [name, contents] : files) dir.Write(name, contents);
}

// Purges in a child process and kills it `delay` after it has begun (or,
// done by then, while it waits).
void PurgeKilledAfter(const std::string& dir, std::chrono::microseconds delay) {
  game::testing::KillAfter(
      [&] {
        std::vector<std::string> lines;
        Purge(dir, PurgeRule(), kToday, false, &lines);
        for (;;) pause();
      },
      delay);
}

TEST(PurgeCrashTest, KilledAtRandomMomentsTheFolderIsOldOrNew) {
  ScratchDir dir;
  ASSERT_TRUE(game::CreateCallerRegistry(dir.path()).ok());
  game::GamesTable games;
  games.gameCount = 6;
  for (int g = 1; g <= 6; ++g) {
    // Games 1, 3 and 4 are finished: 2, 5 and 6 become 1, 2 and 3.
    const bool finished = g == 1 || g == 3 || g == 4;
    games.games[g] = {finished ? game::GameEntry::kFinished : game::GameEntry::kFull, 2, 2, 2};
    ASSERT_TRUE(game::SaveGame(dir.path(), g, *game::testing::MakeGame(2, 5, 300, g)).ok());
  }
  ASSERT_TRUE(game::RewriteGames(dir.path(), games).ok());
  dir.Write("4.scr", "game 4's board");
  dir.Write("6.scr", "game 6's board");
  game::CallerRecord ann = game::NewCallerRecord("Ann Caller", "Vega Dominion");
  for (int g = 1; g <= 6; ++g) game::AddGameSlot(&ann, g, 1);
  ASSERT_TRUE(game::WriteCaller(dir.path(), 1, ann).ok());
  const Files old_files = Snapshot(dir);

  auto start = std::chrono::steady_clock::now();
  std::vector<std::string> lines;
  ASSERT_TRUE(Purge(dir.path(), PurgeRule(), kToday, false, &lines).ok());
  auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const Files new_files = Snapshot(dir);
  ASSERT_NE(old_files, new_files);
  ASSERT_EQ("game 6's board", new_files.at("3.scr"));

  std::mt19937 random(20261215);
  std::uniform_int_distribution<long> delay(0, took.count() + 100);
  int cut_short = 0, old_seen = 0, new_seen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    Restore(dir, old_files);
    PurgeKilledAfter(dir.path(), std::chrono::microseconds(delay(random)));
    cut_short += CutShort(dir);
    {
      game::DirectoryLock lock;  // what the next node does first
      ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    }
    const Files after = Snapshot(dir);
    ASSERT_TRUE(after == old_files || after == new_files) << "a mixed folder after kill " << kill;
    old_seen += after == old_files;
    new_seen += after == new_files;
  }
  std::cout << "[ info     ] purge " << took.count() << " us; " << cut_short
            << " of 100 kills left a journal; old " << old_seen << ", new " << new_seen << "\n";
}

}  // namespace
}  // namespace sysop
