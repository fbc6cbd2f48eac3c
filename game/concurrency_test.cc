// Several nodes (processes) working on one game folder at the same moment.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

#include "game/caller_registry.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/markers.h"
#include "game/test_util.h"
#include "game/text_number.h"

namespace game {
namespace {

// Runs body(node) in `nodes` processes (nodes 1..n) that all start at once;
// returns what each body wrote to its report pipe, and expects every body to
// end with exit code 0.
std::string RunOnNodes(int nodes, const std::function<bool(int node, int report)>& body) {
  int gate[2], report[2];
  EXPECT_EQ(0, pipe(gate));
  EXPECT_EQ(0, pipe(report));
  std::vector<pid_t> children;
  for (int node = 1; node <= nodes; ++node) {
    pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      close(report[0]);
      char c;
      (void)!read(gate[0], &c, 1);  // returns when the parent closes the gate
      _exit(body(node, report[1]) ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  close(report[1]);
  close(gate[1]);  // all go
  std::string reports;
  char buf[4096];
  ssize_t n;
  while ((n = read(report[0], buf, sizeof buf)) > 0) reports.append(buf, static_cast<size_t>(n));
  close(report[0]);
  for (pid_t pid : children) {
    int status = 0;
    EXPECT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "node process " << pid;
  }
  return reports;
}

void Report(int fd, const std::string& line) {
  std::string l = line + "\n";  // one write below PIPE_BUF: never interleaved
  (void)!write(fd, l.data(), l.size());
}

std::vector<std::vector<int>> Lines(const std::string& reports) {
  std::vector<std::vector<int>> lines;
  std::istringstream in(reports);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::vector<int> numbers;
    for (int v; l >> v;) numbers.push_back(v);
    lines.push_back(numbers);
  }
  return lines;
}

TEST(ConcurrencyTest, EnrolmentsOnEightNodesNeverShareOrLoseARecord) {
  for (int round = 0; round < 8; ++round) {
    testing::ScratchDir dir;
    ASSERT_TRUE(CreateCallerRegistry(dir.path()).ok());
    std::string reports = RunOnNodes(8, [&](int node, int fd) {
      for (int k = 1; k <= 6; ++k) {
        Enrolment e;
        std::string name = "Node " + std::to_string(node) + " caller " + std::to_string(k);
        if (!EnrolCaller(dir.path(), name, "E", &e).ok()) return false;
        if (e.outcome != EnrolOutcome::kEnrolled) return false;
        Report(fd, std::to_string(node) + " " + std::to_string(k) + " " +
                       std::to_string(e.recordNo));
        // Everyone enrols one shared name too: one record for all of them.
        if (!EnrolCaller(dir.path(), "Same Name", "S", &e).ok()) return false;
        Report(fd, "0 0 " + std::to_string(e.recordNo));
      }
      return true;
    });
    std::map<int, std::string> owner_of_record;
    std::set<int> shared;
    for (const auto& l : Lines(reports)) {
      ASSERT_EQ(3u, l.size());
      if (l[0] == 0) {
        shared.insert(l[2]);
        continue;
      }
      std::string name = "Node " + std::to_string(l[0]) + " caller " + std::to_string(l[1]);
      EXPECT_TRUE(owner_of_record.emplace(l[2], name).second) << "record " << l[2] << " shared";
    }
    EXPECT_EQ(48u, owner_of_record.size());
    EXPECT_EQ(1u, shared.size());
    for (const auto& [record, name] : owner_of_record) {
      CallerSearch s;
      ASSERT_TRUE(FindCaller(dir.path(), name, &s).ok());
      EXPECT_EQ(record, s.recordNo) << name;
    }
    CallerSearch s;
    ASSERT_TRUE(FindCaller(dir.path(), "Nobody", &s).ok());
    EXPECT_EQ(50, s.freeRecord);  // 48 + the shared name: one record left
  }
}

TEST(ConcurrencyTest, EachGameLockGoesToOneNode) {
  testing::ScratchDir dir;
  constexpr int kGames = 40;
  constexpr int kNodes = 8;
  // Every node's program lives until all have tried: a lock whose owner has
  // ended is free for the next.
  auto* done = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  new (done) std::atomic<int>(0);
  std::string reports = RunOnNodes(kNodes, [&](int node, int fd) {
    bool ok = true;
    for (int g = 1; g <= kGames && ok; ++g) {
      LockAttempt a;
      ok = TryLockGame(dir.path(), g, node, &a).ok();
      if (ok && a.locked) Report(fd, std::to_string(g) + " " + std::to_string(node));
    }
    done->fetch_add(1);
    while (done->load() < kNodes) usleep(1000);
    return ok;
  });
  munmap(done, sizeof(std::atomic<int>));
  std::map<int, int> winner;
  for (const auto& l : Lines(reports)) {
    EXPECT_TRUE(winner.emplace(l[0], l[1]).second) << "game " << l[0] << " taken twice";
  }
  EXPECT_EQ(static_cast<size_t>(kGames), winner.size());
  for (const auto& [g, node] : winner) {
    GameLock lock;
    ASSERT_TRUE(ReadGameLock(dir.path(), g, &lock).ok());
    EXPECT_EQ(node, lock.node) << "game " << g;
  }
}

// A generated galaxy for `creator` (record number) as the lobby hands it over.
std::unique_ptr<Game> Galaxy(const std::string& dir, int players, int creator) {
  auto g = testing::MakeGame(players, 3, 100, creator);
  CallerRecord c;
  if (!ReadCaller(dir, creator, &c).ok()) return nullptr;
  for (int p = 1; p <= players; ++p) {
    g->header.empireName[p] = p == 1 ? c.empireName : "None";
    g->header.turnsPlayed[p] = 0;
  }
  return g;
}

// Creating and joining games from eight nodes at once, until every game is
// full: afterwards the registry, the headers and the callers' game slots
// agree, and no player slot went to two callers.
TEST(ConcurrencyTest, CreatingAndJoiningGamesOnEightNodes) {
  for (int round = 0; round < 4; ++round) {
    testing::ScratchDir dir;
    ASSERT_TRUE(CreateCallerRegistry(dir.path()).ok());
    RunOnNodes(8, [&](int node, int) {
      Enrolment me;
      std::string name = "Player " + std::to_string(node);
      if (!EnrolCaller(dir.path(), name, name + " Empire", &me).ok()) return false;
      for (int attempt = 0; attempt < 40; ++attempt) {
        GamesTable t;
        if (!LoadGames(dir.path(), &t).ok()) return false;
        if (t.firstOpenGame != 0) {
          Joining j;
          if (!JoinGame(dir.path(), t.firstOpenGame, me.recordNo, node, &j).ok()) return false;
          if (j.outcome == JoinOutcome::kJoined &&
              !ReleaseGameLock(dir.path(), t.firstOpenGame).ok()) {
            return false;
          }
          if (j.outcome != JoinOutcome::kAlreadyInvolved) continue;
        }
        auto galaxy = Galaxy(dir.path(), 2 + node % 3, me.recordNo);
        Creation c;
        if (!galaxy || !CreateGame(dir.path(), *galaxy, me.recordNo, node, &c).ok()) {
          return false;
        }
        if (c.outcome == CreateOutcome::kCreated && !ReleaseGameLock(dir.path(), c.gameNo).ok()) {
          return false;
        }
      }
      return true;
    });

    GamesTable t;
    ASSERT_TRUE(LoadGames(dir.path(), &t).ok());
    EXPECT_EQ(10, t.gameCount);
    std::map<std::pair<int, int>, int> holder;  // (game, player slot) -> caller
    std::map<int, int> callers_in_game;
    std::map<int, std::string> empire;  // caller -> empire name
    for (int n = 1; n <= 8; ++n) {
      CallerRecord c;
      ASSERT_TRUE(ReadCaller(dir.path(), n, &c).ok());
      empire[n] = std::string(TrimRight(c.empireName));
      std::set<int> games;
      for (int k = 1; k <= kGameSlots; ++k) {
        if (c.slotGame[k] == 0) continue;
        EXPECT_TRUE(games.insert(c.slotGame[k]).second) << "caller " << n << " twice in a game";
        EXPECT_TRUE(holder.emplace(std::make_pair(c.slotGame[k], c.slotPlayer[k]), n).second)
            << "game " << c.slotGame[k] << " slot " << c.slotPlayer[k] << " shared";
        ++callers_in_game[c.slotGame[k]];
      }
    }
    for (int g = 1; g <= t.gameCount; ++g) {
      GameHeader h;
      ASSERT_TRUE(ReadHeader(dir.path(), g, &h).ok());
      int named = 0;
      for (int p = 1; p <= h.playerCount; ++p) {
        if (h.empireName[p] == "None") continue;
        ++named;
        auto it = holder.find({g, p});
        ASSERT_NE(holder.end(), it) << "game " << g << " slot " << p << " has no caller";
        EXPECT_EQ(empire[it->second], h.empireName[p]) << "game " << g << " slot " << p;
      }
      EXPECT_EQ(named, t.games[g].joinedCount) << "game " << g;
      EXPECT_EQ(named, callers_in_game[g]) << "game " << g;
      EXPECT_EQ(h.playerCount, t.games[g].playerCount);
      EXPECT_EQ(t.games[g].joinedCount == h.playerCount, t.games[g].status == GameEntry::kFull);
      EXPECT_FALSE(GameLockExists(dir.path(), g));
    }
  }
}

// Callers arriving on eight nodes at once see the two title screens in
// turn: no two arrivals read the same count, none is lost.
TEST(ConcurrencyTest, OpeningScreensTakeTurnsOnEightNodes) {
  testing::ScratchDir dir;
  constexpr int kNodes = 8;
  constexpr int kArrivals = 25;  // on each node
  std::string reports = RunOnNodes(kNodes, [&](int node, int fd) {
    for (int k = 0; k < kArrivals; ++k) {
      int screen = 0;
      if (!NextOpeningScreen(dir.path(), &screen).ok()) return false;
      Report(fd, std::to_string(screen));
    }
    return true;
  });
  std::map<int, int> shown;
  for (const auto& l : Lines(reports)) ++shown[l.at(0)];
  EXPECT_EQ((std::map<int, int>{{1, kNodes * kArrivals / 2}, {2, kNodes * kArrivals / 2}}), shown);
  int n = 0;
  ASSERT_TRUE(ReadOpenCounter(dir.path(), &n).ok());
  EXPECT_EQ(1, n);
  EXPECT_EQ((std::set<std::string>{"open.fil"}), dir.Names());  // no temporary left
}

}  // namespace
}  // namespace game
