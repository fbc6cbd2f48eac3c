// Generating a new galaxy (menu key 3, after the configuration screen):
// planets scattered at random through the cube, the game entered into the
// registry with its creator as player 1, and the creator handed to the turn
// program for the first turn.
#include "lobby/galaxy_generation.h"

#include <memory>
#include <string>

#include "door/platform/clock.h"
#include "door/session.h"
#include "game/caller_registry.h"
#include "game/galaxy_files.h"
#include "lobby/flows.h"
#include "lobby/places.h"

namespace lobby {
namespace {

constexpr int kMaxTech = 16;
constexpr int kMaxResources = 20;

// A row of progress dots: the k-th dot of the row lands at DotColumn(k).
class DotRow {
 public:
  explicit DotRow(int row) : row_(row) {}

  // Item `n` of a table (counted from 1) is done; every 35th earns a dot.
  void Done(int n) {
    if (n % kPlanetsPerDot != 0) return;
    ++dots_;
    PrintAt("@.@", row_, DotColumn(dots_));
  }

 private:
  int row_;
  int dots_ = 0;
};

// The saving rows. CreateGame writes the four files in one step; the caller
// still watches the dots run over the planets, and then once more over what
// every player knows of every planet, the count going on from player to
// player.
void ShowSaving(game::Game& galaxy) {
  const game::GameHeader& header = galaxy.header;
  PrintAt("Saving Galaxy:", 21, 1);
  DotRow planets(21);
  for (int p = 1; p <= header.planetCount; ++p) planets.Done(p);
  DotRow knowledge(21);
  for (int player = 1; player <= header.playerCount; ++player) {
    for (int p = 1; p <= header.planetCount; ++p) {
      galaxy.knowledge[player][p] = game::KnowledgeRecord::kUnknown;
      knowledge.Done(p);
    }
  }
}

// Why the registry would not take the new game.
std::string CreateRefusal(game::CreateOutcome outcome) {
  if (outcome == game::CreateOutcome::kNoCallerSlot) return "You are already involved in 9 games.";
  return "No room for another galaxy, ask your ^Sysop^.";
}

}  // namespace

game::PlanetRecord NewPlanet(int galaxySize, game::Random& random) {
  game::PlanetRecord planet;
  planet.x = random.Roll(galaxySize);
  planet.y = random.Roll(galaxySize);
  planet.z = random.Roll(galaxySize);
  planet.tech = random.Roll(kMaxTech);
  planet.resources = random.Roll(kMaxResources);
  planet.defenses = 1;
  planet.owner = 0;
  planet.bank = 0;
  return planet;
}

void ScatterPlanets(game::Random& random, game::Game* galaxy, const std::function<void(int planet)>& planetDone) {
  const game::GameHeader& header = galaxy->header;
  for (int p = 1; p <= header.planetCount; ++p) {
    galaxy->planets[p] = NewPlanet(header.galaxySize, random);
    if (planetDone) planetDone(p);
  }
}

game::GameHeader NewGameHeader(const game::GameHeader& settings, const std::string& creatorEmpire,
                               const std::string& today) {
  game::GameHeader header;
  header.playerCount = settings.playerCount;
  header.galaxySize = settings.galaxySize;
  header.fleetsPerPlayer = settings.fleetsPerPlayer;
  header.planetCount = settings.planetCount;
  header.gameDay = settings.gameDay;
  header.victoryType = settings.victoryType;
  header.victoryTarget = settings.victoryTarget;
  header.lastPlayed = today;
  header.empireName[1] = creatorEmpire;
  for (int p = 2; p <= header.playerCount; ++p) header.empireName[p] = "None";
  return header;
}

game::Creation BuildAndEnterGalaxy(Lobby& lobby, const game::GameHeader& settings, game::Random& random) {
  PrintAt(Blanks(66), 20, 1);
  PrintAt("Generating:", 20, 1);
  // About 100 KB: too big for the stack.
  auto galaxy = std::make_unique<game::Game>();
  const door::ClockTime now = door_session.clock->Now();
  galaxy->header = NewGameHeader(settings, lobby.caller.empireName, game::DateText(now.month, now.day, now.year));
  DotRow generating(20);
  ScatterPlanets(random, galaxy.get(), [&generating](int p) { generating.Done(p); });
  ShowSaving(*galaxy);

  // The registry is read afresh under its lock: the number is the next one
  // free now, whatever this node saw when it drew the status screen.
  game::Creation creation;
  Check(game::CreateGame(lobby.dir, *galaxy, lobby.userRecordNo, lobby.nodeNumber, &creation), kPlaceGeneration);
  if (creation.outcome == game::CreateOutcome::kCreated) {
    Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &lobby.caller), kPlaceGeneration);
  }
  return creation;
}

bool NewGameNumberFree(Lobby& lobby) {
  int game_no = 0;
  std::string left_over;
  Check(game::FindLeftOverGameFile(lobby.dir, &game_no, &left_over), kPlaceGeneration);
  if (left_over.empty()) return true;
  // The same files stop every try until the sysop has looked at them: the
  // error log has them once a call, the caller a word each time.
  LogUnreadableGame(lobby, game_no, static_cast<int>(game::ErrorCode::kFileAlreadyExists), kPlaceNewGameNumber);
  Tell("A new galaxy cannot be started now, ask your ^Sysop^.", 20);
  return false;
}

Next GenerateGalaxy(Lobby& lobby, const game::GameHeader& settings, game::Random& random) {
  game::Creation creation = BuildAndEnterGalaxy(lobby, settings, random);
  if (creation.outcome == game::CreateOutcome::kCreated) return HandOff(lobby, creation.gameNo, 1);

  // Another node took the last place meanwhile: say so, and show the
  // registry as it is now. The message takes the row of the dots whole: a
  // big galaxy's dots reach further than it does.
  Tell(CreateRefusal(creation.outcome), 20);
  Check(game::LoadGames(lobby.dir, &lobby.games), kPlaceGeneration);
  Check(game::ReadCaller(lobby.dir, lobby.userRecordNo, &lobby.caller), kPlaceGeneration);
  return Next::kStatusAnew;
}

}  // namespace lobby
