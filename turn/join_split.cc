// Fleet menu choices 4 and 5: joining another fleet into the operating
// fleet, and splitting ships off the operating fleet into a new one.
#include "turn/join_split.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

#include "door/input.h"
#include "door/lifecycle.h"
#include "door/session.h"
#include "door/wait.h"
#include "game/text_number.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/fleet_rules.h"
#include "turn/flows.h"

namespace turn {
namespace {

// The total of all ship types; JoinedTech weights each fleet's tech by it.
int TotalShips(const game::FleetRecord& fleet) { return std::accumulate(fleet.ships.begin(), fleet.ships.end(), 0); }

int& MoveUsed(Turn& turn, int f) {
  return turn.game->moveUsed[turn.playerNo][f];
}
int& ShotsFired(Turn& turn, int f) { return turn.game->shotsFired[f]; }

// A reference into the game's fleet table, not FleetOps.copy; writes through it change the stored
// fleet at once.
game::FleetRecord& Operating(Turn& turn) { return turn.fleet(turn.playerNo, turn.fleetOps.operatingFleet); }

// The fleet number to join with; -1 when the player gives up.
int AskFleetToJoin(Turn& turn) {
  const int fleets = turn.header().fleetsPerPlayer;
  for (;;) {
    ClearFleetMenuRows();
    PrintAt("Select Fleet to join with" + game::NumberText(turn.fleetOps.operatingFleet) + " :", 20, 1);
    const std::string& answer = AskFleetNumberOrEnd(turn, 2, "", 0, 20, 30);
    if (answer.empty()) return -1;
    const int g = AnswerValue(answer);
    if (g >= 0 && g <= fleets) return g;
    PrintAt("Invalid Fleet, please try again.", 22);
    DoorPause();
  }
}

// How many ships of `type` go to the new fleet; asked until the operating
// fleet has that many.
int AskShipsToMove(Turn& turn, int type) {
  const int have = Operating(turn).ships[static_cast<size_t>(type)];
  const std::string prompt = "Enter number of " + turn.ships[static_cast<size_t>(type)].name + " to transfer ( " +
                             (have == 0 ? std::string("0):") : "0 -" + game::NumberText(have) + "):");
  for (;;) {
    door::Ask({.maxLength = 3,
               .timeoutSeconds = door_session.answerTimeout,
               .echoForeground = 14,
               .prompt = prompt,
               .row = 21,
               .column = 1,
               .echo = true});
    if (TimedOut()) SaveAndReturn(turn);
    const int count = AnswerValue(door_session.inputText);  // empty: none
    if (count >= 0 && count <= have) {
      PrintAt(Blanks(67), 21, 1);
      return count;
    }
    PrintAt("Invalid number, please try again.", 22);
    DoorDelay(3);
    PrintAt(Blanks(42));
  }
}

}  // namespace

int JoinedTech(int tech, int ships, int otherTech, int otherShips) {
  const int64_t total = int64_t{ships} + otherShips;
  if (total <= 0) return tech;
  const int64_t tenths = (int64_t{tech} * ships + int64_t{otherTech} * otherShips) * 10 / total;
  return static_cast<int>(std::nearbyint(static_cast<double>(tenths) / 10.0));
}

// A negative sensor is not zero, so a hidden fleet can be joined if it shares the position
// exactly.
bool CanJoin(Turn& turn, int other) {
  const FleetOps& ops = turn.fleetOps;
  if (other == 0 || other == ops.operatingFleet) return false;
  if (turn.fleet(turn.playerNo, other).sensor == 0) return false;
  return FleetDistance(turn, OperatingPosition(turn), turn.playerNo, other).distance == 0;
}

// Each type's sum is checked against the widest count the ship column can print, summed in int64
// so the check itself cannot overflow.
bool ShipsFitInOneFleet(const game::FleetRecord& a, const game::FleetRecord& b) {
  for (size_t t = 0; t < a.ships.size(); ++t) {
    if (int64_t{a.ships[t]} + b.ships[t] > game::RightFieldMax(game::kShipCountWidth)) return false;
  }
  return true;
}

// Tech is averaged before the ships are added, so TotalShips still reads the counts from before
// the join. Both slots take the larger move used and shots, which is how move used can exceed a
// fleet's move. TakeOperatingFleet refreshes the copy after RecomputeFleet. When the other slot is
// lower, the copy is stored into it after the old slot is emptied.
void JoinInto(Turn& turn, int other) {
  FleetOps& ops = turn.fleetOps;
  const int mine = ops.operatingFleet;
  game::FleetRecord& merged = Operating(turn);
  game::FleetRecord& joining = turn.fleet(turn.playerNo, other);
  const int tech = JoinedTech(merged.tech, TotalShips(merged), joining.tech, TotalShips(joining));
  for (size_t t = 0; t < merged.ships.size(); ++t) merged.ships[t] += joining.ships[t];
  merged.tech = joining.tech = tech;
  joining.destination = merged.destination;
  const int move_used = std::max(MoveUsed(turn, mine), MoveUsed(turn, other));
  const int shots = std::max(ShotsFired(turn, mine), ShotsFired(turn, other));
  MoveUsed(turn, mine) = MoveUsed(turn, other) = move_used;
  ShotsFired(turn, mine) = ShotsFired(turn, other) = shots;
  RecomputeFleet(merged, turn.ships);
  TakeOperatingFleet(turn);
  // The merged fleet keeps the lower slot. The other is only emptied: its
  // old values stand until a fleet is built or split into it.
  if (mine < other) {
    joining.sensor = 0;
  } else {
    merged.sensor = 0;
    ops.operatingFleet = other;
    StoreOperatingFleet(turn);
  }
  // This makes the fleet list reopen this fleet's menu instead of asking for a fleet.
  ops.menuFleet = ops.operatingFleet;
}

// Only a sensor of exactly 0 counts as free, so slots of hidden fleets with a negative sensor are
// taken.
int FirstEmptySlot(const game::Game& game, int player) {
  const auto& fleets = game.fleets[player];
  for (int f = 1; f <= game.header.fleetsPerPlayer; ++f) {
    if (fleets[f].sensor == 0) return f;
  }
  return 0;
}

// The new slot inherits the operating fleet's move used and shots, so splitting does not give
// fresh movement or fire.
void StartSplit(Turn& turn, int slot) {
  const game::FleetRecord& from = Operating(turn);
  game::FleetRecord& to = turn.fleet(turn.playerNo, slot);
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
  to.destination = from.destination;
  to.tech = from.tech;
  to.ships = {};
  MoveUsed(turn, slot) = MoveUsed(turn, turn.fleetOps.operatingFleet);
  ShotsFired(turn, slot) = ShotsFired(turn, turn.fleetOps.operatingFleet);
}

// The count is assigned, not added: StartSplit zeroed the new fleet's ships, so each type is set
// once.
void MoveShips(Turn& turn, int slot, int type, int count) {
  game::FleetRecord& from = Operating(turn);
  game::FleetRecord& to = turn.fleet(turn.playerNo, slot);
  from.ships[static_cast<size_t>(type)] -= count;
  to.ships[static_cast<size_t>(type)] = count;
  RecomputeFleet(to, turn.ships);
  RecomputeFleet(from, turn.ships);
}

// When the operating slot reads as empty after the moves, the new fleet becomes the operating one.
void FinishSplit(Turn& turn, int slot) {
  if (Operating(turn).sensor == 0) turn.fleetOps.operatingFleet = slot;
  TakeOperatingFleet(turn);
}

FleetNext JoinFleets(Turn& turn) {
  const int other = AskFleetToJoin(turn);
  if (other < 0 || !CanJoin(turn, other)) return FleetNext::kFleetMenu;
  if (!ShipsFitInOneFleet(Operating(turn), turn.fleet(turn.playerNo, other))) {
    PrintAt("Too many ships of one type for one fleet.", 22, 1);
    DoorDelay(3);
    PrintAt(Blanks(41));
    return FleetNext::kFleetMenu;
  }
  JoinInto(turn, other);
  return FleetNext::kFleetList;
}

FleetNext SplitFleet(Turn& turn) {
  const int slot = FirstEmptySlot(*turn.game, turn.playerNo);
  if (slot == 0) {
    PrintAt("No fleets left to create a new one.", 22);
    DoorDelay(3);
    PrintAt(Blanks(38));
    return FleetNext::kFleetMenu;
  }
  // The lower rows are cleared first, whole, so the number of the new fleet
  // stays in sight above the questions.
  ClearFleetMenuRows();
  PrintAt("Splitting into Fleet:" + game::NumberText(slot), 20);
  StartSplit(turn, slot);
  // Each type is asked and moved in turn, so later prompts already show the reduced counts of the
  // types moved before.
  for (int t = 0; t < game::kShipTypes; ++t) MoveShips(turn, slot, t, AskShipsToMove(turn, t));
  FinishSplit(turn, slot);
  return FleetNext::kFleetList;
}

}  // namespace turn
