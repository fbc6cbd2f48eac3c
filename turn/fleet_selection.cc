// Menu choice 3: the list of the player's fleets, the choice of the
// operating fleet and the fleet menu with its per-turn limits on moving and
// firing.
#include <algorithm>
#include <string>

#include "door/display.h"
#include "door/lifecycle.h"
#include "door/session.h"
#include "door/wait.h"
#include "game/text_number.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/fleet_selection.h"
#include "turn/flows.h"

namespace turn {
namespace {

constexpr int kQuestionRow = 22;
constexpr int kRefusalColumn = 12;

int& MoveUsed(Turn& turn, int f) {
  return turn.game->moveUsed[turn.playerNo][f];
}
int& ShotsFired(Turn& turn, int f) { return turn.game->shotsFired[f]; }
int& FleetSeen(Turn& turn, int player, int f) {
  return turn.game->fleetSeen[player][f];
}

void PrintFleetListTitle(Turn& turn) {
  const game::GameHeader& h = turn.header();
  const size_t me = static_cast<size_t>(turn.playerNo);
  PrintWithName("Fleet Selection for Game #" + turn.gameText + "  Turn #" + game::NumberText(h.turnsPlayed[me]) + "  ",
                h.empireName[me], 15, "...Player #:" + game::NumberText(turn.playerNo), 1, 1);
}

// Lists fleet `f` on `row` when it holds a fleet; false for a slot the list
// leaves out. Keeps the per-turn limits: a fleet that fired twice has no
// movement left, and a fleet that may still fire or move keeps the turn's
// movement mark up.
bool ListFleet(Turn& turn, int f, int row) {
  FleetSeen(turn, turn.playerNo, f) = 0;
  const game::FleetRecord& fleet = turn.fleet(turn.playerNo, f);
  if (fleet.sensor < 1) return false;
  int& move_used = MoveUsed(turn, f);
  const int shots = ShotsFired(turn, f);
  if (shots == 0 || fleet.move - move_used > 0) turn.movementLeft = 1;
  if (shots == 2) move_used = fleet.move;
  PrintAt(FleetLine(f, fleet, move_used, shots), row, 1);
  FleetSeen(turn, turn.playerNo, f) = 2;
  return true;
}

// The whole list; the number of fleets listed.
int ListFleets(Turn& turn) {
  turn.opsDone = 1;
  turn.movementLeft = 0;
  int black = 0;
  DoorClearScreen(black);
  PrintFleetListTitle(turn);
  PrintAt(" #    {x    y    z{  |mleft| ^f^   @ex   sc   de   es   cl   bc   dn@  `des`  ~tec~ {sen{ |mov|", 2);
  int listed = 0;
  for (int f = 1; f <= turn.header().fleetsPerPlayer; ++f) {
    if (ListFleet(turn, f, listed + 3)) ++listed;
  }
  return listed;
}

// The fleet question until it names a fleet (kFleetMenu, with the operating
// fleet set) or leaves fleet operations.
FleetNext AskForFleet(Turn& turn) {
  for (;;) {
    const std::string answer =
        AskFleetNumberOrEnd(turn, 2, "Select a fleet operate (^#,Q ^to Quit)", 14, kQuestionRow, 1);
    if (answer.empty() || answer == "Q" || answer == "q") return FleetNext::kOperationsMenu;
    const int f = AnswerValue(answer);
    if (f >= 1 && f <= turn.header().fleetsPerPlayer && turn.fleet(turn.playerNo, f).sensor != 0) {
      turn.fleetOps.operatingFleet = f;
      return FleetNext::kFleetMenu;
    }
    PrintAt("Invalid fleet, please try again.", kQuestionRow, 1);
    DoorDelay(3);
    PrintAt(Blanks(34));
  }
}

FleetNext FleetList(Turn& turn) {
  if (ListFleets(turn) == 0) {
    PrintAt("No operational fleets", 4, 1);
    DoorPause();
    return FleetNext::kOperationsMenu;
  }
  FleetOps& ops = turn.fleetOps;
  // The fleet to open may have lost its last ship since (a battle): its
  // slot holds no fleet to operate, so the player chooses again.
  if (ops.menuFleet != 0 && turn.fleet(turn.playerNo, ops.menuFleet).sensor == 0) ops.menuFleet = 0;
  if (ops.menuFleet != 0) return FleetNext::kFleetMenu;
  return AskForFleet(turn);
}

void DrawFleetMenu(const Turn& turn) {
  PrintAt("Fleet:" + game::NumberText(turn.fleetOps.operatingFleet), 18, 1);
  PrintAt("    ^1^-Sensor Area, ^2^-Scan Object, ^3^-Move fleet, ^4^-Join Fleets, ^5^-Split Fleet", 19);
  PrintAt("          ^6^-Attack Object, ^7^-Change Operating Fleet, ^8^-Known Galaxy", 20);
  PrintAt("                       ^Q^-Quit back to Game Options", 21);
}

// Shows a refusal where the selection stands, for three seconds.
void Refuse(const std::string& message) {
  PrintAt(message, kQuestionRow, kRefusalColumn);
  DoorDelay(3);
  PrintAt(Blanks(static_cast<int>(message.size())));
}

// Takes a menu choice the operating fleet may make this turn.
char AskMenuChoice(Turn& turn) {
  for (;;) {
    PrintAt("Selection:" + Blanks(55), kQuestionRow);
    const char choice = AskChoice(turn, "12345678Q");
    const int f = turn.fleetOps.operatingFleet;
    const std::string refusal = Refusal(choice, turn.fleet(turn.playerNo, f).move, MoveUsed(turn, f),
                                        ShotsFired(turn, f));
    if (refusal.empty()) return choice;
    Refuse(refusal);
  }
}

FleetNext Operate(Turn& turn, char choice) {
  switch (choice) {
    case '1':
      return SensorSweep(turn);
    case '2':
      return ScanObject(turn);
    case '3':
      return MoveFleet(turn);
    case '4':
      return JoinFleets(turn);
    case '5':
      return SplitFleet(turn);
    case '6':
      return AttackObject(turn);
    case '7':
      turn.fleetOps.menuFleet = 0;
      return FleetNext::kFleetList;
    default:
      return KnownGalaxy(turn);
  }
}

FleetNext FleetMenu(Turn& turn) {
  FleetOps& ops = turn.fleetOps;
  if (ops.menuFleet != 0) ops.operatingFleet = ops.menuFleet;
  DrawFleetMenu(turn);
  const char choice = AskMenuChoice(turn);
  if (choice == 'Q') return FleetNext::kOperationsMenu;
  TakeOperatingFleet(turn);
  return Operate(turn, choice);
}

}  // namespace

std::string FleetLine(int f, const game::FleetRecord& fleet, int moveUsed, int shotsFired) {
  static const char* const kFireMarks[] = {"  ", " *", " !"};  // no shot, one, two
  const int left = std::max(fleet.move - moveUsed, 0);
  std::string line = LastChars(game::NumberText(f), 2) + " {" + RightText(fleet.x, 4) + " " + RightText(fleet.y, 4) +
                     " " + RightText(fleet.z, 4) + "{";
  line += "    |" + RightText(left, 3) + "|" + "^" + kFireMarks[std::clamp(shotsFired, 0, 2)] + "^@";
  for (int count : fleet.ships) line += count == 0 ? "    ." : RightText(count, 5);
  line += "@  `" + RightText(fleet.destination, 3) + "`" + " ~" + TechText(fleet.tech) + "~";
  return line + " {" + RightText(fleet.sensor, 3) + "{ |" + RightText(fleet.move, 3) + "|";
}

std::string Refusal(char choice, int move, int moveUsed, int shotsFired) {
  // Spent includes more points used than the fleet's own move, which a
  // join can bring. A fleet that has not fired may still trade its first
  // shot for movement.
  if (choice == '3' && move - moveUsed <= 0 && shotsFired > 0) return "This fleet has no movement left.";
  if (choice == '6' && shotsFired == 1 && moveUsed > 0) {
    return "This fleet has already fired once and has already moved.";
  }
  if (choice == '6' && shotsFired >= 2) return "This fleet has already fired twice.";
  return "";
}

void FleetSelection(Turn& turn) {
  FleetNext next = FleetNext::kFleetList;
  while (next != FleetNext::kOperationsMenu) {
    next = next == FleetNext::kFleetList ? FleetList(turn) : FleetMenu(turn);
  }
}

}  // namespace turn
