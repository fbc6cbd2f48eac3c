// Helpers shared by the game library's tests: a scratch folder, raw file
// access, and games filled with recognisable values.
#ifndef NOVADRIFT_GAME_TEST_UTIL_H_
#define NOVADRIFT_GAME_TEST_UTIL_H_

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/galaxy.h"
#include "game/score.h"

namespace game::testing {

// A fresh folder under /tmp, removed with everything in it at destruction.
class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/nd_game_test.XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~ScratchDir() {
    if (DIR* d = opendir(path_.c_str())) {
      while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") unlink((path_ + "/" + name).c_str());
      }
      closedir(d);
    }
    rmdir(path_.c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Has(const std::string& name) const {
    struct stat st;
    return stat((path_ + "/" + name).c_str(), &st) == 0;
  }
  // The names in the folder, the lock file left out.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    if (DIR* d = opendir(path_.c_str())) {
      while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != "nd.lck") names.insert(name);
      }
      closedir(d);
    }
    return names;
  }

 private:
  std::string path_;
};

// A file held by another node's living process: written with `contents` and
// kept open with an flock through a descriptor of its own (flocks of two
// open descriptions conflict within one process too) until Release or
// destruction.
class OtherNodeHold {
 public:
  OtherNodeHold(const ScratchDir& dir, const std::string& name, const std::string& contents) {
    dir.Write(name, contents);
    fd_ = open((dir.path() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) Release();
  }
  ~OtherNodeHold() { Release(); }
  OtherNodeHold(const OtherNodeHold&) = delete;
  OtherNodeHold& operator=(const OtherNodeHold&) = delete;

  bool held() const { return fd_ >= 0; }
  // The other node's process ends.
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A game of the given size whose every stored value depends on `seed`, so
// two games of different seeds differ in every file.
inline std::unique_ptr<Game> MakeGame(int players, int fleets, int planets, int seed) {
  auto g = std::make_unique<Game>();
  GameHeader& h = g->header;
  h.playerCount = players;
  h.galaxySize = 300;
  h.fleetsPerPlayer = fleets;
  h.planetCount = planets;
  h.gameDay = 1 + seed % 50;
  h.victoryType = 1 + seed % 4;
  h.victoryTarget = 250 + seed;
  h.lastPlayed = "03-1" + std::to_string(seed % 10) + "-1994";
  for (int p = 1; p <= players; ++p) {
    h.empireName[p] = "Empire " + std::to_string(p * 100 + seed % 100);
    h.turnsPlayed[p] = (seed + p) % 30;
  }
  auto v = [seed](int a, int b, int mod) { return (a * 7919 + b * 104729 + seed * 31) % mod; };
  for (int n = 1; n <= planets; ++n) {
    PlanetRecord& pl = g->planets[n];
    pl.x = 1 + v(n, 1, 300);
    pl.y = 1 + v(n, 2, 300);
    pl.z = 1 + v(n, 3, 300);
    pl.tech = v(n, 4, 99);
    pl.defenses = v(n, 5, 1200) - 200;
    pl.resources = 1 + v(n, 6, 20);
    pl.owner = v(n, 7, players + 1);
    pl.bank = v(n, 8, 9999);
  }
  for (int p = 1; p <= players; ++p) {
    for (int f = 1; f <= fleets; ++f) {
      FleetRecord& fl = g->fleets[p][f];
      if (v(p, f, 3) == 0) continue;  // an empty slot
      fl.x = 1 + v(p * 31, f, 300);
      fl.y = 1 + v(p * 37, f, 300);
      fl.z = 1 + v(p * 41, f, 300);
      fl.sensor = 1 + v(p * 43, f, 40);
      fl.move = 1 + v(p * 47, f, 30);
      fl.destination = v(p * 53, f, planets + 1);
      fl.tech = 5 + v(p * 59, f, 40);
      for (int t = 0; t < kShipTypes; ++t) fl.ships[t] = v(p * 61 + t, f, 120);
    }
    for (int n = 1; n <= planets; ++n) g->knowledge[p][n] = v(p * 67, n, 3);
  }
  return g;
}

// The stored parts of two games are equal (what a save and a load carry).
inline bool StoredEqual(const Game& a, const Game& b) {
  return a.header == b.header && a.planets == b.planets && a.fleets == b.fleets &&
         a.knowledge == b.knowledge;
}

// A game whose player slots are all free, with no planet owned and no fleet.
inline std::unique_ptr<Game> EmptyGame(int players, int victoryType, int victoryTarget) {
  auto g = std::make_unique<Game>();
  GameHeader& h = g->header;
  h.playerCount = players;
  h.galaxySize = 20;
  h.fleetsPerPlayer = 3;
  h.planetCount = 100;
  h.gameDay = 4;
  h.victoryType = victoryType;
  h.victoryTarget = victoryTarget;
  h.lastPlayed = "03-06-1994";
  for (int p = 1; p <= players; ++p) h.empireName[p] = "None";
  return g;
}

inline PlanetRecord Owned(int owner, int tech, int resources, int defenses, int bank) {
  PlanetRecord planet;
  planet.owner = owner;
  planet.tech = tech;
  planet.resources = resources;
  planet.defenses = defenses;
  planet.bank = bank;
  return planet;
}

inline PlayerScore Score(int turns, int planets, int tech, int credits, int worth) {
  return PlayerScore{turns, planets, tech, credits, worth};
}

inline ScoreTable Table(const std::vector<PlayerScore>& players) {
  ScoreTable t;
  t.playerCount = static_cast<int>(players.size());
  for (size_t p = 0; p < players.size(); ++p) t.players[p + 1] = players[p];
  return t;
}

// The exit code of `body` run in a forked child (another node's program);
// -1 when it did not exit.
inline int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another process could take the folder's directory lock now.
inline bool AnotherProcessCanLock(const ScratchDir& dir) {
  return InChild([&] {
           int fd = open((dir.path() + "/nd.lck").c_str(), O_RDWR | O_CREAT, 0666);
           return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1;
         }) == 0;
}

inline // Starts `loop` in a child process, kills it `delay` after it has begun, and
// waits for it. `loop` must never return.
void KillAfter(const std::function<void()>& loop, std::chrono::microseconds delay) {
  int started[2];
  ASSERT_EQ(0, pipe(started));
  pid_t pid = fork();
  if (pid == 0) {
    close(started[0]);
    (void)!write(started[1], "x", 1);
    loop();
    _exit(0);
  }
  close(started[1]);
  char c;
  (void)!read(started[0], &c, 1);
  close(started[0]);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status)) << "the process ended on its own";
}

}  // namespace game::testing

#endif  // NOVADRIFT_GAME_TEST_UTIL_H_
