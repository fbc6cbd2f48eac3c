// What one turn knows, and the screen and prompt routines every screen of
// the turn is built from: the part of the turn program the spine and the
// screens (flows.h) both stand on.
#ifndef NOVADRIFT_TURN_STATE_H_
#define NOVADRIFT_TURN_STATE_H_

#include <memory>
#include <string>

#include "door/display.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/markup.h"
#include "game/caller_registry.h"
#include "game/event_log.h"
#include "game/galaxy.h"
#include "game/game_end.h"
#include "game/random.h"
#include "game/status.h"
#include "turn/fleet_state.h"

namespace turn {

// The state of one turn of one game, for the whole run.
struct Turn {
  std::string dir = ".";  // the game folder: the current directory

  std::unique_ptr<game::Game> game = std::make_unique<game::Game>();
  game::ShipTable ships;
  game::Random random;

  int userRecordNo = 0;
  int gameNo = 0;
  std::string gameText;  // the game number as the hand-off wrote it (" 3"), for screen titles
  int playerNo = 0;      // the playing slot
  game::CallerRecord caller;  // read after loading, written back unchanged at the end

  // The game's event log as loaded, with what this turn did to the other
  // empires and what the player has been shown; saved with the game.
  game::EventLog events;

  int credits = 0;  // spendable this turn
  game::Numbered<int, game::kMaxPlayers> planetsOwned{};

  // The turn is loaded and brought to its start: an end of the session for
  // the caller's reasons saves it. Off again once it is saved.
  bool saveOnEnd = false;

  // End-of-turn marks: what the player has done this turn.
  int coloniesChecked = 0;
  int fleetsBuilt = 0;
  int opsDone = 0;
  int movementLeft = 0;

  // Fleet construction: the planet of the last launch in this run, 0 = none
  // (also the construction-in-progress mark the operations menu resets).
  int lastLaunchPlanet = 0;

  // The last distance computed for a planet breakdown.
  int lastDistance = 0;

  // Fleet operations: the operating fleet and its working copy.
  FleetOps fleetOps;

  // What the save found: whether it finished the game, and who won.
  game::Judgement judgement;

  game::GameHeader& header() { return game->header; }
  game::PlanetRecord& planet(int n) { return game->planets[n]; }
  game::FleetRecord& fleet(int player, int f) {
    return game->fleets[player][f];
  }
  int& knowledge(int player, int n) {
    return game->knowledge[player][n];
  }
};

// The kit's screen helpers every screen is built from: blanks, PrintAt
// (bright white on black, markup on, at the print position it keeps) and
// that position.
using door::Blanks;
using door::CurrentColumn;
using door::CurrentRow;
using door::PrintAt;
using door::SetCurrentColumn;
using door::SetCurrentRow;

// The whole screen cleared to black.
void ClearScreen();
// The same, centred on `row`.
void PrintCentred(const std::string& text, int row);
// PrintAt of `before` at (`row`, `column`), then `name` right behind it as
// plain text in `nameColour` on black, then `after` with markup. A name a
// player typed may hold markup characters; printed so, it never colours
// anyone's screen.
void PrintWithName(const std::string& before, const std::string& name, int nameColour, const std::string& after,
                   int row, int column);

// Waits for one key out of `allowed` (upper-case letters and digits; a
// lower-case key counts as its capital; others are ignored). Returns the key
// upper-cased; `*value` (when given) gets its numeric value (0 for a
// letter). A time-out ends the turn through SaveAndReturn.
char AskChoice(Turn& turn, const std::string& allowed, int* value = nullptr);

// The numeric value of an answer, and whether the last answer was a
// time-out rather than typed (see door/input.h).
using door::AnswerValue;
using door::TimedOut;

// Saves the whole game and starts nd1 in place of nd2. Never returns.
[[noreturn]] void SaveAndReturn(Turn& turn);

// Starts nd1 in place of nd2, handing on the game's lock; the lobby finds
// its node marker and that lock and knows the caller comes back from a
// turn. Never returns (a failed start ends in the error trap).
[[noreturn]] void ReturnToLobby();

// Writes the game as the turn has it now, dated today: the four files and
// the event log in one step, judged as they are written (game_end.h): when
// somebody has won, the same step finishes the game, the log tells every
// player, and `turn.judgement` says so. Shows nothing.
game::Status SaveTurn(Turn& turn);

// Ends the turn program through the error trap when a status failed.
using door::Check;

}  // namespace turn

#endif  // NOVADRIFT_TURN_STATE_H_
