#include "lobby/score_board.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "door/display.h"
#include "door/input.h"
#include "door/session.h"
#include "door/text_screens.h"
#include "game/file_util.h"
#include "game/galaxy_codec.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/text_number.h"
#include "lobby/flows.h"
#include "lobby/places.h"

namespace lobby {
namespace {

constexpr char kScoreExtension[] = ".scr";
constexpr int kNameColumns = 20;

// Labels of the victory condition line, by victory type.
constexpr const char* kVictoryLabels[] = {"", "Victory Points: ", "# of Planets: ", "Credits per Day:",
                                          "Number of Turns:"};

// ---- Figures ----------------------------------------------------------------

void AddPlanet(const game::PlanetRecord& planet, PlayerScore* score) {
  score->planetsColonized += 1;
  if (planet.tech >= score->highestTech) score->highestTech = planet.tech;
  score->creditsPerTurn += planet.resources;
  if (planet.defenses < 0) score->creditsPerTurn -= planet.defenses;
  score->totalWorth = static_cast<int>(std::floor(score->totalWorth + 10 + planet.defenses / 2.0 + planet.bank / 2.0));
}

// Ships of type 1, and where the fleet is going or how fast, are worth
// nothing.
void AddFleet(const game::FleetRecord& fleet, PlayerScore* score) {
  const std::array<int, game::kShipTypes>& ships = fleet.ships;
  double worth = score->totalWorth + 2.0 * ships[0] + 1.5 * fleet.sensor + 7.5 * ships[6] + 2.5 * ships[5];
  score->totalWorth = static_cast<int>(std::floor(worth)) + ships[3] + ships[2] + 5 * ships[4];
}

// The value the victory type compares, and whether it makes the player a
// candidate against `target`.
bool Candidate(const PlayerScore& score, int victoryType, int target, int* value) {
  switch (victoryType) {
    case 1:
      *value = score.totalWorth;
      return *value >= target;
    case 2:
      *value = score.planetsColonized;
      return *value >= target;
    case 3:
      *value = score.creditsPerTurn;
      return *value > target;
    default:
      return false;
  }
}

bool AnyoneHasPlayed(const ScoreTable& table, int turns) {
  for (int p = 1; p <= table.playerCount; ++p) {
    if (table.players[static_cast<size_t>(p)].turnsPlayed >= turns) return true;
  }
  return false;
}

// ---- The score file ---------------------------------------------------------

// A number right-aligned in `width` characters with its sign position; a
// longer one loses its leftmost characters.
std::string Field(int value, int width) {
  std::string text = game::NumberText(value);
  if (static_cast<int>(text.size()) >= width) return text.substr(text.size() - static_cast<size_t>(width));
  return Blanks(width - static_cast<int>(text.size())) + text;
}

std::string AsOfLine(const door::ClockTime& now) {
  char time[40];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return Blanks(25) + "as of: " + game::DateText(now.month, now.day, now.year) + " at " + time;
}

std::string PlayerLine(const std::string& empireName, const PlayerScore& score) {
  if (empireName.starts_with(game::kFreeName)) return "No player yet";
  return game::TextField(empireName, kNameColumns) + "   " + Field(score.turnsPlayed, 4) + Blanks(9) +
         Field(score.planetsColonized, 4) + Blanks(9) + Field(score.highestTech, 4) + Blanks(9) +
         Field(score.creditsPerTurn, 4) + Blanks(5) + Field(score.totalWorth, 6);
}

std::string VictoryLine(const game::GameHeader& header) {
  int type = header.victoryType;
  const char* label = type >= 1 && type <= 4 ? kVictoryLabels[type] : "";
  return "Victory Condition - " + std::string(label) + game::NumberText(header.victoryTarget);
}

// ---- Reading a game ---------------------------------------------------------

// The header, planet and fleet files of game `gameNo` into *game, which must
// be fresh. REQUIRES: the DirectoryLock of `dir` is held.
game::Status ReadScoredFilesLocked(const std::string& dir, int gameNo, game::Game* game) {
  game::GameHeader& h = game->header;
  game::Status s = game::ReadHeaderLocked(dir, gameNo, &h);
  if (!s.ok()) return s;
  if (h.fleetsPerPlayer > game::kMaxFleets || h.planetCount > game::kMaxPlanets) {
    return game::Status::Error(game::ErrorCode::kBadRecordNumber, game::HeaderFileName(gameNo) + ": game size");
  }
  std::string planets, fleets;
  s = game::ReadWholeFile(dir, game::PlanetFileName(gameNo), &planets);
  if (s.ok()) s = game::ReadWholeFile(dir, game::FleetFileName(gameNo), &fleets);
  if (!s.ok()) return s;
  for (int n = 1; n <= h.planetCount; ++n) {
    game->planets[static_cast<size_t>(n)] = game::DecodePlanet(game::RecordAt(planets, n, game::kPlanetRecordSize));
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      int record = game::FleetRecordNumber(p, f, h.fleetsPerPlayer);
      game->fleets[static_cast<size_t>(p)][static_cast<size_t>(f)] =
          game::DecodeFleet(game::RecordAt(fleets, record, game::kFleetRecordSize));
    }
  }
  return game::Status::Ok();
}

// ---- The menu option --------------------------------------------------------

// The lowest game that still needs players, 0 = none.
int LowestOpenGame(const game::GamesTable& games) {
  for (int g = 1; g <= games.gameCount; ++g) {
    if (games.games[static_cast<size_t>(g)].status == game::GameEntry::kNeedsPlayers) return g;
  }
  return 0;
}

// A game whose victory condition is met is over: "games.nd" says so, and so
// does what this run of the lobby holds, so that the menu no longer offers it.
void FinishGame(Lobby& lobby, int gameNo) {
  game::GameEntry& entry = lobby.games.games[static_cast<size_t>(gameNo)];
  if (entry.status == game::GameEntry::kFinished) return;
  Check(game::MarkGameFinished(lobby.dir, gameNo), kPlaceScore);
  entry.status = game::GameEntry::kFinished;
  for (int k = 1; k <= game::kGameSlots; ++k) {
    if (lobby.caller.slotGame[static_cast<size_t>(k)] == gameNo) lobby.canPlay[static_cast<size_t>(k)] = 'N';
  }
  if (lobby.firstOpenGame == gameNo) lobby.firstOpenGame = LowestOpenGame(lobby.games);
}

// Builds the score of game `gameNo`, shows it, and puts the status screen
// back as it was.
void ShowScore(Lobby& lobby, int gameNo) {
  int black = 0;
  DoorClearScreen(black);
  int winner = 0;
  Check(BuildScore(lobby.dir, gameNo, door_session.clock->Now(), &winner), kPlaceScore);
  if (winner > 0) FinishGame(lobby, gameNo);
  DoorShowTextFile(game::JoinPath(lobby.dir, ScoreFileName(gameNo)), 0, 1);
  DoorPause();
  DoorClearScreen(black);
  for (int row = 1; row <= 16; ++row) PrintAt(lobby.statusLines[static_cast<size_t>(row)], row, 1);
}

}  // namespace

ScoreTable ScoreGame(const game::Game& game) {
  const game::GameHeader& h = game.header;
  ScoreTable table;
  table.playerCount = h.playerCount;
  for (int p = 1; p <= h.playerCount; ++p) {
    table.players[static_cast<size_t>(p)].turnsPlayed = h.turnsPlayed[static_cast<size_t>(p)];
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    const game::PlanetRecord& planet = game.planets[static_cast<size_t>(n)];
    if (planet.owner < 1 || planet.owner > h.playerCount) continue;
    AddPlanet(planet, &table.players[static_cast<size_t>(planet.owner)]);
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      const game::FleetRecord& fleet = game.fleets[static_cast<size_t>(p)][static_cast<size_t>(f)];
      if (fleet.sensor != 0) AddFleet(fleet, &table.players[static_cast<size_t>(p)]);
    }
  }
  return table;
}

int Winner(const ScoreTable& table, int victoryType, int victoryTarget) {
  if (victoryType == 4) {
    if (!AnyoneHasPlayed(table, victoryTarget)) return 0;
    victoryType = 3;
    victoryTarget = 0;
  }
  int winner = 0;
  int best = 0;
  for (int p = 1; p <= table.playerCount; ++p) {
    int value = 0;
    if (Candidate(table.players[static_cast<size_t>(p)], victoryType, victoryTarget, &value) && value > best) {
      winner = p;
      best = value;
    }
  }
  return winner;
}

std::string ScoreFileName(int gameNo) { return game::GameBaseName(gameNo) + kScoreExtension; }

std::string ScoreFileText(int gameNo, const game::GameHeader& header, const ScoreTable& table, int winner,
                          const door::ClockTime& now) {
  std::vector<std::string> lines = {
      Blanks(27) + "Top Scores for Nova Drift",
      Blanks(35) + "Game #: " + game::GameBaseName(gameNo),
      AsOfLine(now),
      " ",
      "Empire's                Turns      Planets     Highest       Credits      Total",
      "  Name                  Played    Colonized   Technology    Each Turn     Worth",
      std::string(79, '-'),
  };
  for (int p = 1; p <= table.playerCount; ++p) {
    lines.push_back(PlayerLine(header.empireName[static_cast<size_t>(p)], table.players[static_cast<size_t>(p)]));
    lines.push_back(" ");
  }
  lines.push_back(" ");
  lines.push_back(VictoryLine(header));
  lines.push_back(" ");
  if (winner > 0) lines.push_back("Won by:" + header.empireName[static_cast<size_t>(winner)]);
  lines.push_back(" ");
  lines.push_back(" ");
  std::string text;
  for (const std::string& line : lines) game::AppendTextLine(&text, line);
  return text;
}

game::Status BuildScore(const std::string& dir, int gameNo, const door::ClockTime& now, int* winner) {
  auto scored = std::make_unique<game::Game>();  // too large for the stack
  game::DirectoryLock lock;
  game::Status s = lock.Acquire(dir);
  if (s.ok()) s = ReadScoredFilesLocked(dir, gameNo, scored.get());
  if (!s.ok()) return s;
  const game::GameHeader& h = scored->header;
  ScoreTable table = ScoreGame(*scored);
  *winner = Winner(table, h.victoryType, h.victoryTarget);
  std::string text = ScoreFileText(gameNo, h, table, *winner, now);
  return game::CommitFiles(dir, {{ScoreFileName(gameNo), std::move(text), ""}});
}

Next ViewScore(Lobby& lobby) {
  const game::GamesTable& games = lobby.games;
  const std::string prompt = "Enter game # to view score of: (^1 - " + std::to_string(games.gameCount) + "^)";
  for (;;) {
    int n = AnswerValue(AskLine(3, prompt, 22, 1));
    if (n == 0) return Next::kStatusFromMemory;
    if (n < 1 || n > games.gameCount) {
      Tell("That game has not been created yet, please try again.", 22);
      continue;
    }
    if (games.games[static_cast<size_t>(n)].status == game::GameEntry::kFinished &&
        !game::FileExists(lobby.dir, game::FleetFileName(n))) {
      Tell("That game was completed and removed.", 22);
      continue;
    }
    ShowScore(lobby, n);
    return Next::kSelectionPrompt;
  }
}

}  // namespace lobby
