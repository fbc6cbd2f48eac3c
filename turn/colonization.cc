// The colonization report that opens every turn: each fleet carrying colony
// ships reports on its destination, and one that has reached a planet it
// can settle offers to do so. Settling costs no credits, only a colony ship.
#include "door/input.h"
#include "game/text_number.h"
#include "turn/fleet_rules.h"
#include "turn/flows.h"
#include "turn/news.h"

namespace turn {
namespace {

// A fleet reports when it carries colony ships and has a destination.
bool Reports(const game::FleetRecord& fleet) {
  return fleet.ships[kColonyShip] > 0 && fleet.destination > 0 && fleet.sensor > 0;
}

bool AtPlanet(const game::FleetRecord& fleet, const game::PlanetRecord& planet) {
  return fleet.x == planet.x && fleet.y == planet.y && fleet.z == planet.z;
}

// What the report line says after the destination; empty when the planet
// can be settled.
std::string Obstacle(const Turn& turn, const game::FleetRecord& fleet) {
  const game::Game& g = *turn.game;
  // A destination outside the galaxy is a planet the fleet never reaches.
  if (fleet.destination > g.header.planetCount) return " has not been reached yet.";
  const game::PlanetRecord& planet = g.planets[fleet.destination];
  if (!AtPlanet(fleet, planet)) return " has not been reached yet.";
  if (planet.owner == turn.playerNo) return " is already yours!";
  if (planet.defenses > 0) return " Defenses greater than 0!";
  return "";
}

std::string Offer(const game::PlanetRecord& planet) {
  return " Tech=" + game::NumberText(planet.tech) + ", Def=" + game::NumberText(planet.defenses) +
         ", Res=" + game::NumberText(planet.resources);
}

// A colony ship lands: the planet changes hands and keeps everything else.
// An empire that loses it this way will learn it.
void Settle(Turn& turn, game::FleetRecord& fleet) {
  fleet.ships[kColonyShip] -= 1;
  game::PlanetRecord& planet = turn.planet(fleet.destination);
  RecordNews(turn, planet.owner, PlanetSettledText(PlayingEmpire(turn), fleet.destination));
  planet.owner = turn.playerNo;
  RecomputeFleet(fleet, turn.ships);
}

}  // namespace

void ColonizationReport(Turn& turn) {
  PrintAt("`Colonization Report`", 1, 1);
  int lines = 0;
  int offers = 0;
  for (int f = 1; f <= turn.header().fleetsPerPlayer; ++f) {
    game::FleetRecord& fleet = turn.fleet(turn.playerNo, f);
    if (!Reports(fleet)) continue;
    // Report line k goes on row k + 1; a question takes the row below it,
    // which the next report line then overwrites.
    ++lines;
    std::string line = "@Fleet # @^" + game::NumberText(f) + "^{ Reports: {~" +
                       game::RightField(fleet.destination, 3) + "~";
    std::string obstacle = Obstacle(turn, fleet);
    if (!obstacle.empty()) {
      PrintAt(line + obstacle, lines + 1, 1);
      continue;
    }
    ++offers;
    PrintAt(line + Offer(turn.planet(fleet.destination)), lines + 1, 1);
    PrintAt("Do you wish to colonize? (^Y/N^)", lines + 2, 1);
    if (AskChoice(turn, "YN") == 'Y') Settle(turn, fleet);
  }
  if (offers > 0) {
    ColonizedPlanets(turn);
  } else {
    PrintAt("No planets ready for Colonization.", 2, 1);
    DoorPause();
  }
  OperationsMenu(turn);
}

}  // namespace turn
