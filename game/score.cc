#include "game/score.h"

#include <algorithm>
#include <cmath>

#include "door/platform/text.h"
#include "game/directory_lock.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/text_number.h"

namespace game {
namespace {

using door::Blanks;

constexpr int kNameColumns = 20;

// Labels of the victory condition line, by victory type.
constexpr const char* kVictoryLabels[] = {"", "Victory Points: ", "# of Planets: ", "Credits per Day:",
                                          "Number of Turns:"};

void AddPlanet(const PlanetRecord& planet, PlayerScore* score) {
  score->planetsColonized += 1;
  if (planet.tech >= score->highestTech) score->highestTech = planet.tech;
  // What the planet yields each turn: its resources. Defenses beaten below
  // zero yield nothing; counting them paid a player for being attacked, or
  // for attacking his own planets.
  score->creditsPerTurn += planet.resources;
  score->totalWorth = static_cast<int>(std::floor(score->totalWorth + 10 + planet.defenses / 2.0 + planet.bank / 2.0));
}

// A fleet is worth its ships. Ships of type 1, and how far the fleet sees,
// where it is going or how fast, are worth nothing: a sensor range that
// scored made one-ship fleets the cheapest way to win on points.
void AddFleet(const FleetRecord& fleet, PlayerScore* score) {
  const std::array<int, kShipTypes>& ships = fleet.ships;
  double worth = score->totalWorth + 2.0 * ships[0] + 7.5 * ships[6] + 2.5 * ships[5];
  score->totalWorth = static_cast<int>(std::floor(worth)) + ships[3] + ships[2] + 5 * ships[4];
}

// The victory figure of a type (1..3; type 4 is decided by credits).
int PlayerScore::*VictoryFigure(int victoryType) {
  switch (victoryType) {
    case 1:
      return &PlayerScore::totalWorth;
    case 2:
      return &PlayerScore::planetsColonized;
    default:
      return &PlayerScore::creditsPerTurn;
  }
}

// Whether a player's victory figure meets the target of its type.
bool MeetsTarget(int victoryType, int value, int target) {
  return victoryType == 3 ? value > target : value >= target;
}

bool AnyoneHasPlayed(const ScoreTable& table, int turns) {
  for (int p = 1; p <= table.playerCount; ++p) {
    if (table.players[p].turnsPlayed >= turns) return true;
  }
  return false;
}

// The figures that decide between two candidates, most weighty first: the
// victory figure, then the rest of the score table's in the order of the
// tie rule.
std::vector<int PlayerScore::*> DecidingFigures(int PlayerScore::*victory) {
  std::vector<int PlayerScore::*> figures = {victory};
  for (int PlayerScore::*next : {&PlayerScore::totalWorth, &PlayerScore::planetsColonized,
                                 &PlayerScore::creditsPerTurn, &PlayerScore::highestTech}) {
    if (next != victory) figures.push_back(next);
  }
  return figures;
}

// A figure right-aligned in `width` characters after a gap of `gap` blanks.
// A figure wider than its column takes blanks from the gap before it: its
// right edge stays under its heading and every digit stays.
std::string Figure(int gap, int value, int width) {
  std::string text = NumberText(value);
  return Blanks(std::max(0, gap + width - static_cast<int>(text.size()))) + text;
}

}  // namespace

ScoreTable ScoreGame(const Game& game) {
  const GameHeader& h = game.header;
  ScoreTable table;
  table.playerCount = h.playerCount;
  for (int p = 1; p <= h.playerCount; ++p) {
    table.players[p].turnsPlayed = h.turnsPlayed[p];
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    const PlanetRecord& planet = game.planets[n];
    if (planet.owner < 1 || planet.owner > h.playerCount) continue;
    AddPlanet(planet, &table.players[planet.owner]);
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      const FleetRecord& fleet = game.fleets[p][f];
      if (fleet.sensor != 0) AddFleet(fleet, &table.players[p]);
    }
  }
  return table;
}

Outcome DecideOutcome(const ScoreTable& table, int victoryType, int victoryTarget) {
  Outcome outcome;
  if (victoryType < 1 || victoryType > 4) return outcome;
  if (victoryType == 4) {
    if (!AnyoneHasPlayed(table, victoryTarget)) return outcome;
    victoryType = 3;
    victoryTarget = 0;
  }
  int PlayerScore::*victory = VictoryFigure(victoryType);
  const std::vector<int PlayerScore::*> figures = DecidingFigures(victory);
  auto figures_of = [&](int p) {
    std::vector<int> values;
    for (int PlayerScore::*figure : figures) values.push_back(table.players[p].*figure);
    return values;
  };
  std::vector<int> best;
  for (int p = 1; p <= table.playerCount; ++p) {
    const int value = table.players[p].*victory;
    if (value <= 0 || !MeetsTarget(victoryType, value, victoryTarget)) continue;
    std::vector<int> mine = figures_of(p);
    if (outcome.winnerCount > 0 && mine < best) continue;
    if (outcome.winnerCount == 0 || mine > best) {
      best = std::move(mine);
      outcome = Outcome();
    }
    outcome.winners[static_cast<size_t>(outcome.winnerCount++)] = p;
  }
  return outcome;
}

std::string WonByLine(const Outcome& outcome, const Numbered<std::string, kMaxPlayers>& empireName) {
  if (!outcome.won()) return "";
  if (outcome.winnerCount == 1) return "Won by:" + empireName[outcome.winners[0]];
  std::string line = "Shared win:";
  for (int i = 0; i < outcome.winnerCount; ++i) {
    line += (i > 0 ? " & " : "") + std::string(TrimRight(empireName[outcome.winners[static_cast<size_t>(i)]]));
  }
  return line;
}

std::string StandingLine(const std::string& empireName, const PlayerScore& score) {
  if (IsFreeEmpireName(empireName)) return "No player yet";
  return TextField(empireName, kNameColumns) + Figure(3, score.turnsPlayed, 4) + Figure(9, score.planetsColonized, 4) +
         Figure(9, score.highestTech, 4) + Figure(9, score.creditsPerTurn, 4) + Figure(5, score.totalWorth, 6);
}

const std::vector<std::string>& StandingHeadLines() {
  static const std::vector<std::string> lines = {
      "Empire's                Turns      Planets     Highest       Credits      Total",
      "  Name                  Played    Colonized   Technology    Each Turn     Worth",
      std::string(79, '-'),
  };
  return lines;
}

std::string VictoryLine(const GameHeader& header) {
  int type = header.victoryType;
  const char* label = type >= 1 && type <= 4 ? kVictoryLabels[type] : "";
  return "Victory Condition - " + std::string(label) + NumberText(header.victoryTarget);
}

Status ReadScoredGameLocked(const std::string& dir, int gameNo, Game* game) {
  // Read as the turn program reads a game it plays: a planet file cut short
  // or a record holding other than numbers is damage, never a game of fewer
  // planets or emptier fleets (whose figures could even name a winner).
  return LoadGame(dir, gameNo, game);
}

Status ReadScoredGame(const std::string& dir, int gameNo, Game* game) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadScoredGameLocked(dir, gameNo, game);
}

}  // namespace game
