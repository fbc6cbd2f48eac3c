// Times LoadGame and SaveGame on the largest game (4 players, 19 fleets each,
// 900 planets). Not a test; run by hand:
//
//   game_bench [folder [rounds [load|save|both]]]
//
// The folder (default: a fresh one under /tmp) receives game 1. With one round
// and one operation it suits `strace -c`.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/galaxy.h"
#include "game/galaxy_files.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<game::Game> LargestGame() {
  auto g = std::make_unique<game::Game>();
  game::GameHeader& h = g->header;
  h.playerCount = game::kMaxPlayers;
  h.galaxySize = 500;
  h.fleetsPerPlayer = game::kMaxFleets;
  h.planetCount = game::kMaxPlanets;
  h.gameDay = 40;
  h.victoryType = 1;
  h.victoryTarget = 2500;
  h.lastPlayed = "06-15-1994";
  for (int p = 1; p <= h.playerCount; ++p) {
    h.empireName[p] = "Empire " + std::to_string(p);
    h.turnsPlayed[p] = 40;
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    game::PlanetRecord& pl = g->planets[n];
    pl.x = 1 + n * 37 % 500;
    pl.y = 1 + n * 91 % 500;
    pl.z = 1 + n * 53 % 500;
    pl.tech = 1 + n % 40;
    pl.defenses = n % 300 - 20;
    pl.resources = 1 + n % 20;
    pl.owner = n % 5;
    pl.bank = n * 7 % 2000;
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      game::FleetRecord& fl = g->fleets[p][f];
      fl.x = 10 * f;
      fl.y = 20 * p;
      fl.z = f + p;
      fl.sensor = 20 + f;
      fl.move = 10 + p;
      fl.destination = p * f;
      fl.tech = 10 + f;
      for (int t = 0; t < game::kShipTypes; ++t) fl.ships[t] = p + f + t;
    }
    for (int n = 1; n <= h.planetCount; ++n) g->knowledge[p][n] = (n + p) % 3;
  }
  return g;
}

struct Timing {
  double mean_ms = 0, min_ms = 1e9, max_ms = 0;
};

template <typename Op>
Timing Time(int rounds, Op op) {
  Timing t;
  double total = 0;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    op();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    total += ms;
    t.min_ms = std::min(t.min_ms, ms);
    t.max_ms = std::max(t.max_ms, ms);
  }
  t.mean_ms = total / rounds;
  return t;
}

void Print(const char* what, int rounds, const Timing& t) {
  std::printf("%-5s %4d rounds: mean %.3f ms, min %.3f ms, max %.3f ms\n", what, rounds,
              t.mean_ms, t.min_ms, t.max_ms);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (argc > 1) {
    dir = argv[1];
  } else {
    char tmpl[] = "/tmp/nd_game_bench.XXXXXX";
    dir = mkdtemp(tmpl);
  }
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  std::string mode = argc > 3 ? argv[3] : "both";

  auto game = LargestGame();
  auto loaded = std::make_unique<game::Game>();
  if (mode != "save") {  // a load needs a saved game
    game::Status s = game::SaveGame(dir, 1, *game);
    if (!s.ok()) {
      std::fprintf(stderr, "save: %s\n", s.ToString().c_str());
      return 1;
    }
  }
  bool ok = true;
  if (mode == "save" || mode == "both") {
    Print("save", rounds, Time(rounds, [&] { ok &= game::SaveGame(dir, 1, *game).ok(); }));
  }
  if (mode == "load" || mode == "both") {
    Print("load", rounds, Time(rounds, [&] { ok &= game::LoadGame(dir, 1, loaded.get()).ok(); }));
  }
  std::printf("folder %s\n", dir.c_str());
  return ok ? 0 : 1;
}
