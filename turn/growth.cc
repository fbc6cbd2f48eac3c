#include "turn/growth.h"

#include <cmath>
#include <cstddef>

namespace turn {
namespace {

// The interest rate has always been a single-precision 0.05, and the
// interest is rounded down (toward minus infinity for a negative bank).
int Interest(int bank) { return static_cast<int>(std::floor(static_cast<float>(bank) * 0.05f)); }

// A planet drawn as a home must be free and still in the galaxy.
bool FreeForHome(const game::PlanetRecord& planet) { return planet.owner <= 0 && planet.x >= 0; }

}  // namespace

bool StartTurnDay(game::GameHeader& header, int player) {
  int& turns = header.turnsPlayed[player];
  turns += 1;
  bool growth = turns != header.gameDay;
  if (turns > header.gameDay) header.gameDay += 1;
  return growth;
}

void GrowNeutralPlanet(game::PlanetRecord& planet) {
  planet.bank += Interest(planet.bank);
  if (planet.defenses < 0) {
    planet.defenses += planet.bank;
    planet.bank = 0;
  }
  if (planet.defenses < 0) {
    planet.defenses += planet.resources;
    return;
  }
  planet.bank += planet.resources;
  if (planet.defenses <= planet.tech) {
    planet.defenses += planet.bank;
    planet.bank = 0;
  } else if (planet.bank >= planet.tech + 1) {
    planet.tech += 1;
    planet.bank -= planet.tech;
  } else if (planet.bank >= planet.resources + 1) {
    planet.resources += 1;
    planet.bank -= planet.resources;
  }
}

int DrawHomePlanet(const game::Game& game, game::Random& random) {
  int count = game.header.planetCount;
  bool any_free = false;
  for (int n = 1; n <= count && !any_free; ++n) any_free = FreeForHome(game.planets[n]);
  if (!any_free) return 0;
  for (;;) {
    int n = random.Roll(count);
    if (FreeForHome(game.planets[n])) return n;
  }
}

void SettleHomePlanet(game::Game& game, int planet, int player) {
  game::PlanetRecord& home = game.planets[planet];
  home.tech = 10;
  home.resources = 20;
  home.defenses = 1;
  home.owner = player;
  game.knowledge[player][planet] = game::KnowledgeRecord::kKnownInFull;
}

}  // namespace turn
