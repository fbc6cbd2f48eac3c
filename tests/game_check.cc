// Loads a game's files the way the turn program does and prints what they
// hold, one fact a line, for the whole-program tests:
//   game_check DIR GAME
// prints "header ..." then "planet N x y z tech defenses resources owner
// bank" for every owned planet, "fleet P F x y z sensor move destination
// tech s0..s6" for every fleet, and "known P N" for every planet a player
// knows in full. Exits 1 (with the error on stderr) when the game does not
// load.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/galaxy.h"
#include "game/galaxy_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: game_check DIR GAME\n");
    return 2;
  }
  auto g = std::make_unique<game::Game>();
  game::Status status = game::LoadGame(argv[1], std::atoi(argv[2]), g.get());
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.ToString().c_str());
    return 1;
  }
  const game::GameHeader& h = g->header;
  std::printf("header %d %d %d %d %d %d %d %s\n", h.playerCount, h.galaxySize, h.fleetsPerPlayer, h.planetCount,
              h.gameDay, h.victoryType, h.victoryTarget, h.lastPlayed.c_str());
  for (int p = 1; p <= h.playerCount; ++p) {
    std::printf("player %d %d %s\n", p, h.turnsPlayed[p], h.empireName[p].c_str());
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    const game::PlanetRecord& pl = g->planets[n];
    if (pl.owner == 0) continue;
    std::printf("planet %d %d %d %d %d %d %d %d %d\n", n, pl.x, pl.y, pl.z, pl.tech, pl.defenses, pl.resources,
                pl.owner, pl.bank);
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      const game::FleetRecord& fl = g->fleets[p][f];
      if (fl.sensor == 0) continue;
      std::printf("fleet %d %d %d %d %d %d %d %d %d", p, f, fl.x, fl.y, fl.z, fl.sensor, fl.move, fl.destination,
                  fl.tech);
      for (int s : fl.ships) std::printf(" %d", s);
      std::printf("\n");
    }
    for (int n = 1; n <= h.planetCount; ++n) {
      if (g->knowledge[p][n] == game::KnowledgeRecord::kKnownInFull) std::printf("known %d %d\n", p, n);
    }
  }
  return 0;
}
