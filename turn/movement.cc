// Fleet menu choice 3: moving the operating fleet to a planet, to another
// fleet or by hand, and the trade of a shot for a fresh allowance.
#include "turn/movement.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "game/text_number.h"
#include "turn/fleet_framework.h"
#include "turn/flows.h"

namespace turn {
namespace {

constexpr int kPromptRow = 22;

int Sign(int value) { return (value > 0) - (value < 0); }

// One axis of a move that falls short.
int Step(int difference, int left) { return left >= std::abs(difference) ? difference : left * Sign(difference); }

void PlaceAt(game::FleetRecord& fleet, const Point& at) {
  fleet.x = at.x;
  fleet.y = at.y;
  fleet.z = at.z;
}

// A message on the prompt row until ENTER, then `blanks` over it.
void ShowUntilEnter(const std::string& message, int row, int blanks) {
  PrintAt(message, row);
  DoorPause();
  PrintAt(Blanks(blanks), row);
}

// The change of one coordinate, asked until it is within `left`; a typed
// -1 is a change like any other. A time-out ends the turn, at the X
// question as at the others.
int AskChange(Turn& turn, char axis, int row, int left) {
  std::string label = "Enter the amount you desire to change your @";
  label += axis;
  label += "@ Coordinate (ie...+5,-10):";
  if (axis != 'X') label += "    ";
  for (;;) {
    PrintAt(label, row);
    const std::string& answer = AskFleetNumberOrEnd(turn, 3, "", 0, row, 72);
    if (answer.empty()) continue;
    const int change = AnswerValue(answer);
    if (std::abs(change) <= left) return change;
    ShowUntilEnter("Invalid value, please try again.", 23, 35);
  }
}

// A move by hand, coordinate by coordinate; the fleet's menu follows the
// list at once.
FleetNext ManualMovement(Turn& turn) {
  FleetOps& ops = turn.fleetOps;
  game::FleetRecord& fleet = ops.copy;
  ClearFleetMenuRows();
  const int left = MovementLeft(ops);
  PrintAt("Manual Movement: Present location - X:@" + game::NumberText(fleet.x) + "@" + "  Y:@" +
              game::NumberText(fleet.y) + "@  Z:@" + game::NumberText(fleet.z) + "@" + " - Movement left:^" +
              game::NumberText(left) + "^",
          19, 1);
  const int cx = AskChange(turn, 'X', 20, left);
  fleet.x += cx;
  const int cy = AskChange(turn, 'Y', 21, left);
  fleet.y += cy;
  const int cz = AskChange(turn, 'Z', 22, left);
  fleet.z += cz;
  ops.moveUsed += ManualMoveCost(cx, cy, cz);
  StoreOperatingFleet(turn);
  ops.menuFleet = ops.operatingFleet;
  return FleetNext::kFleetList;
}

// The offer to go on to the planet the fleet is bound for; true when taken.
bool ContinueToDestination(Turn& turn, int destination) {
  PrintAt("Do you wish to continue to@" + game::NumberText(destination) + "@ (^Y/N^)                  ", kPromptRow);
  if (AskChoice(turn, "YN") != 'Y') return false;
  PrintAt("Enter Destination:" + game::NumberText(destination) + Blanks(23), kPromptRow);
  return true;
}

// The planet number typed at the destination question; 0 for none.
int AskPlanetNumber(Turn& turn) {
  PrintAt("Enter Destination:" + Blanks(40), kPromptRow);
  const std::string& answer = AskFleetNumberOrEnd(turn, 3, "", 0, kPromptRow, 19);
  return answer.empty() ? 0 : AnswerValue(answer);
}

// The destination planet: one the player knows of (detected is enough),
// or 0 for a move by hand.
int AskPlanet(Turn& turn) {
  const int destination = turn.fleetOps.copy.destination;
  int n = destination != 0 && ContinueToDestination(turn, destination) ? destination : AskPlanetNumber(turn);
  for (;; n = AskPlanetNumber(turn)) {
    if (n > turn.header().planetCount || n < 0) {
      ShowUntilEnter("Invalid Planet, please try again.", kPromptRow, 35);
    } else if (n == 0 || turn.knowledge(turn.playerNo, n) != game::KnowledgeRecord::kUnknown) {
      return n;
    } else {
      ShowUntilEnter("Location not known, please try again.", kPromptRow, 35);
    }
  }
}

FleetNext PlanetDestination(Turn& turn) {
  const int n = AskPlanet(turn);
  if (n == 0) return ManualMovement(turn);
  FleetOps& ops = turn.fleetOps;
  ops.copy.destination = n;
  turn.fleet(turn.playerNo, ops.operatingFleet).destination = n;
  const game::PlanetRecord& planet = turn.planet(n);
  const bool arrived = MoveTowards(ops, Point{planet.x, planet.y, planet.z});
  // A fleet at a planet sees all of it.
  if (arrived) turn.knowledge(turn.playerNo, n) = game::KnowledgeRecord::kKnownInFull;
  StoreOperatingFleet(turn);
  if (!arrived) {
    PrintAt("                  Fleet moved, however Destination not reached.", kPromptRow, 1);
    DoorPause();
  }
  return ops.copy.sensor > 0 ? PlanetSweep(turn) : FleetNext::kFleetList;
}

// The destination fleet's number for player `player`'s fleets; 0 when the
// player gives up (an empty answer or 0).
int AskDestinationFleet(Turn& turn) {
  for (;;) {
    const std::string& answer = AskFleetNumberOrEnd(turn, 2, "Enter Destination Fleet #: ", 15, 20, 32);
    if (answer.empty()) return 0;
    const int f = AnswerValue(answer);
    if (f >= 0 && f <= turn.header().fleetsPerPlayer) return f;
    PrintAt("Invalid Fleet number, please try again.", kPromptRow, 1);
    DoorPause();
    PrintAt(Blanks(41), kPromptRow);
  }
}

// Reaching a fleet shows what it is, from up close.
FleetNext ArriveAtFleet(Turn& turn, int player, int f) {
  int black = 0;
  DoorClearScreen(black);
  PrintAt("Scan Fleet using Fleet-" + game::NumberText(turn.fleetOps.operatingFleet) + " for game #" + turn.gameText +
              "  Turn #" + game::NumberText(turn.header().turnsPlayed[turn.playerNo]),
          1, 1);
  return FleetScanResult(turn, player, f);
}

FleetNext FleetDestination(Turn& turn) {
  FleetOps& ops = turn.fleetOps;
  for (;;) {
    ClearFleetMenuRows();
    const std::string& answer = AskFleetNumberOrEnd(turn, 1, "Enter Destination Player #: ", 15, 20, 1);
    if (answer.empty()) return FleetNext::kFleetMenu;
    const int player = AnswerValue(answer);
    if (player > turn.header().playerCount || player < 0) {
      ShowUntilEnter("Invalid Player number, please try again.", kPromptRow, 42);
      continue;
    }
    if (player == 0) return ManualMovement(turn);
    const int f = AskDestinationFleet(turn);
    if (f == 0) return FleetNext::kFleetMenu;
    // A fleet within reach is reached wherever it is; chasing one further
    // off needs to know where it is this turn.
    const Distance d = FleetDistance(turn, OperatingPosition(turn), player, f);
    const int seen = turn.game->fleetSeen[player][f];
    if (d.distance > MovementLeft(ops) && seen == 0) {
      PrintAt("Location not known, please try again.", kPromptRow, 1);
      DoorPause();
      PrintAt(Blanks(39), kPromptRow);
      continue;
    }
    const game::FleetRecord& target = turn.fleet(player, f);
    const bool arrived = MoveTowards(ops, Point{target.x, target.y, target.z});
    StoreOperatingFleet(turn);
    if (arrived) return ArriveAtFleet(turn, player, f);
    PrintAt("Fleet moved, but Destination not reached.", 21, 1);
    DoorPause();
    return CommonReturn(turn);
  }
}

}  // namespace

int MovementLeft(const FleetOps& ops) { return ops.copy.move - ops.moveUsed; }

Point StepTowards(const Point& from, const Distance& d, int left) {
  return Point{from.x - Step(d.dx, left), from.y - Step(d.dy, left), from.z - Step(d.dz, left)};
}

bool MoveTowards(FleetOps& ops, const Point& to) {
  const int left = MovementLeft(ops);
  const Point from{ops.copy.x, ops.copy.y, ops.copy.z};
  const Distance d = PointDistance(from, to);
  if (left >= d.distance) {
    PlaceAt(ops.copy, to);
    ops.moveUsed += d.distance;
    return true;
  }
  PlaceAt(ops.copy, StepTowards(from, d, left));
  ops.moveUsed = ops.copy.move;
  return false;
}

int ManualMoveCost(int cx, int cy, int cz) { return std::max({std::abs(cx), std::abs(cy), std::abs(cz)}); }

void TransferWeaponPower(FleetOps& ops) {
  ops.shotsFired = 1;
  ops.moveUsed = 0;
}

FleetNext MoveFleet(Turn& turn) {
  FleetOps& ops = turn.fleetOps;
  if (MovementLeft(ops) <= 0) {
    ClearFleetMenuRows();
    PrintAt("Do you wish to transfer power from weapons? (^Y/N^)", kPromptRow, 1);
    if (AskChoice(turn, "YN") == 'N') return FleetNext::kFleetList;
    TransferWeaponPower(ops);
    StoreOperatingFleet(turn);
  }
  PrintAt("Enter type of Destination (^P^lanet/^F^leet)          ", kPromptRow);
  return AskChoice(turn, "PF") == 'F' ? FleetDestination(turn) : PlanetDestination(turn);
}

}  // namespace turn
