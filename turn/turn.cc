#include "turn/turn.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "door/display.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/node_watch.h"
#include "door/platform/clock.h"
#include "door/platform/host.h"
#include "door/platform/process_id.h"
#include "door/session.h"
#include "door/text_screens.h"
#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/galaxy_files.h"
#include "game/hand_off.h"
#include "game/markers.h"
#include "game/ship_table.h"
#include "turn/flows.h"
#include "turn/growth.h"
#include "turn/news.h"
#include "turn/places.h"

namespace turn {
namespace {

// Loading shows its planet dots on the last row; the knowledge dots go to
// row 24, which the door shows on its last row too, over the planet dots.
constexpr int kLoadRow = 23;
constexpr int kKnowledgeRow = 24;
constexpr int kLoadDotColumn = 35;
constexpr int kLastColumn = 80;
constexpr int kPlanetsPerLoadDot = 30;
constexpr int kPlanetsPerKnowledgeDot = 50;

// The turn whose session is ending (set with the end hook).
Turn* ending_turn = nullptr;

// Every way out of the turn program but the return to the lobby ends here:
// a caller gone, idle or out of time keeps the turn's work, saved as a
// time-out at a question saves it; then the game's lock and this node's
// marker go, whatever the reason. Nothing is written to the caller's line.
void EndSession(door::SessionEnd why) {
  Turn& turn = *ending_turn;
  DoorSession& s = door_session;
  if (why == door::SessionEnd::kCallerGone && turn.saveOnEnd) {
    turn.saveOnEnd = false;
    game::Status saved = SaveTurn(turn);
    if (!saved.ok()) {
      s.pendingError = saved.number();
      s.pendingErrorLine = kPlaceSave;
    }
  }
  game::TakeBackHandOff(turn.dir, s.nodeNumber);
  game::DirectoryLock::EndForExit();
}

// The hand-off comes first, before anything else can fail: from here on
// every end of the program releases the game.
void TakeHandOff(Turn& turn) {
  DoorSession& s = door_session;
  if (std::optional<std::string> held = s.host->GetEnv(game::kHeldLocksVariable)) {
    game::AdoptHeldLocks(turn.dir, *held, door::ProcessId());
  }
  ending_turn = &turn;
  s.sessionEndHook = EndSession;
  game::HandOff hand_off;
  Check(game::TakeHandOff(turn.dir, s.nodeNumber, &hand_off), kPlaceHandOff);
  // A turn is played only on a game the lobby took for it.
  if (!game::HoldsGameLock(turn.dir, hand_off.gameNo)) {
    DoorErrorTrap(kPlaceHandOff, static_cast<int>(game::ErrorCode::kPermissionDenied));
  }
  turn.userRecordNo = hand_off.userRecordNo;
  turn.gameNo = hand_off.gameNo;
  turn.gameText = hand_off.gameText;
  turn.playerNo = hand_off.playerNo;
}

// A progress dot at `column` of `row`. Past column 80 a dot would only draw
// column 80's dot again (the kit holds the column there), so it is left out.
void ProgressDot(const char* dot, int row, int column) {
  if (column <= kLastColumn) PrintAt(dot, row, column);
}

// The planets as the new turn finds them: unowned planets grow once per
// game day, with a dot for every 30 planets.
void GrowGalaxy(Turn& turn, bool growth) {
  int dots = 0;
  for (int n = 1; n <= turn.header().planetCount; ++n) {
    game::PlanetRecord& planet = turn.planet(n);
    if (growth && IsNeutral(planet)) GrowNeutralPlanet(planet);
    if (n % kPlanetsPerLoadDot == 0) ProgressDot("@.@", kLoadRow, kLoadDotColumn + ++dots);
  }
}

// The dots of the knowledge records, 50 planets of each player to a dot.
void ShowKnowledgeDots(const Turn& turn) {
  const game::GameHeader& header = turn.game->header;
  int dots = 0;
  for (int p = 1; p <= header.playerCount; ++p) {
    for (int n = kPlanetsPerKnowledgeDot; n <= header.planetCount; n += kPlanetsPerKnowledgeDot) {
      ProgressDot("^.^", kKnowledgeRow, kLoadDotColumn + ++dots);
    }
  }
}

void LoadTurn(Turn& turn) {
  Check(game::LoadGame(turn.dir, turn.gameNo, turn.game.get()), kPlaceLoad);
  // A hand-off naming a slot the game does not have cannot be played.
  if (turn.playerNo < 1 || turn.playerNo > turn.header().playerCount) DoorErrorTrap(kPlaceHandOff, 63);
}

// The new game day, if it is one, and the galaxy as the turn finds it.
void StartTurn(Turn& turn) {
  game::GameHeader& header = turn.header();
  bool growth = StartTurnDay(header, turn.playerNo);
  GrowGalaxy(turn, growth);
  ShowKnowledgeDots(turn);
}

// No planet is left for a new player's home: the turn cannot be played.
// Nothing has been written, so the game stays as it was.
[[noreturn]] void RefuseTurn() {
  ClearScreen();
  PrintAt("There is no free planet left in this galaxy for your ^home world^.", 10, 1);
  PrintAt("Your turn cannot start; returning you to the Main Menu.", 12, 1);
  DoorPause();
  ReturnToLobby();
}

void GiveHomePlanet(Turn& turn) {
  door::MomentOfDay moment = door::MomentOfDayOf(*door_session.clock);
  turn.random.SeedFromTimeOfDay(moment.seconds, moment.ms);
  int home = DrawHomePlanet(*turn.game, turn.random);
  if (home == 0) RefuseTurn();
  SettleHomePlanet(*turn.game, home, turn.playerNo);
}

// The per-turn fleet values start afresh: no moves or shots yet, and the
// player sees every fleet of his own.
void ResetFleetValues(Turn& turn) {
  game::Game& g = *turn.game;
  const size_t player = static_cast<size_t>(turn.playerNo);
  turn.planetsOwned[player] = 0;
  for (int f = 1; f <= g.header.fleetsPerPlayer; ++f) {
    g.shotsFired[f] = 0;
    g.moveUsed[player][f] = 0;
  }
  for (int p = 1; p <= g.header.playerCount; ++p) {
    for (int f = 1; f <= g.header.fleetsPerPlayer; ++f) {
      bool own = p == turn.playerNo && turn.fleet(p, f).sensor > 0;
      g.fleetSeen[p][f] = own ? 2 : 0;
    }
  }
}

// The turn's credits are the resources of the player's planets; banks stay
// where they are.
void CountCredits(Turn& turn) {
  for (int n = 1; n <= turn.header().planetCount; ++n) {
    const game::PlanetRecord& planet = turn.planet(n);
    if (planet.owner != turn.playerNo) continue;
    turn.credits += planet.resources;
    turn.planetsOwned[turn.playerNo] += 1;
  }
}

}  // namespace

void PlayTurn(Turn& turn) {
  {
    // The hand-off, the game, the caller's record and the ship table are
    // read in one hold of the folder; nothing is shown while it is held.
    game::DirectoryLock hold;
    Check(hold.Acquire(turn.dir), kPlaceHandOff);
    TakeHandOff(turn);
    LoadTurn(turn);
    Check(game::ReadEventLogLocked(turn.dir, turn.gameNo, &turn.events), kPlaceLoad);
    Check(game::ReadCaller(turn.dir, turn.userRecordNo, &turn.caller), kPlaceCaller);
    Check(game::ReadShipTable(turn.dir, &turn.ships), kPlaceShipTable);
  }
  door::SetNodePlace("turn", turn.gameNo);
  PrintAt("Calculating Data...Please Wait....", 23, 1);
  StartTurn(turn);
  const int turns = turn.header().turnsPlayed[turn.playerNo];
  if (turns <= 1) GiveHomePlanet(turn);
  ResetFleetValues(turn);
  CountCredits(turn);
  // The turn stands whole from here: a caller who leaves keeps it.
  turn.saveOnEnd = true;
  ClearScreen();
  if (turns == 1) {
    DoorShowTextFile("hints.txt", 1, 1);
    ClearScreen();
  }
  ShowNews(turn);
  ColonizationReport(turn);
}

void RunTurn() {
  DoorSession& s = door_session;
  s.doorTitle = "Nova Drift-2";
  s.shortName = "nd2";
  s.doorVersion = " 2.20";
  DoorStart();
  s.ansi = -1;
  Turn turn;
  PlayTurn(turn);
}

}  // namespace turn
