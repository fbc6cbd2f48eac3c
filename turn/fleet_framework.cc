// The rules every fleet operation leans on: the distance between two points
// of the galaxy, and the operating fleet's working copy.
#include "turn/fleet_framework.h"

#include <algorithm>
#include <cstdlib>

#include "door/input.h"
#include "door/session.h"
#include "game/text_number.h"
#include "turn/fleet_ops.h"

namespace turn {

// Chebyshev distance: the largest absolute axis difference, so a diagonal step costs as much as a
// straight one. Example: (10,10,10) to (15,6,12) gives dx -5, dy 4, dz -2 and distance 5.
Distance PointDistance(const Point& from, const Point& to) {
  Distance d;
  d.dx = from.x - to.x;
  d.dy = from.y - to.y;
  d.dz = from.z - to.z;
  d.distance = std::max({std::abs(d.dx), std::abs(d.dy), std::abs(d.dz)});
  return d;
}

Distance PlanetDistance(const Turn& turn, const Point& from, int planet) {
  const game::PlanetRecord& p = turn.game->planets[planet];
  return PointDistance(from, Point{p.x, p.y, p.z});
}

Distance FleetDistance(const Turn& turn, const Point& from, int player, int fleet) {
  const game::FleetRecord& f = turn.game->fleets[player][fleet];
  return PointDistance(from, Point{f.x, f.y, f.z});
}

Point OperatingPosition(const Turn& turn) {
  const game::FleetRecord& copy = turn.fleetOps.copy;
  return Point{copy.x, copy.y, copy.z};
}

// Operations change only turn.fleetOps after this; StoreOperatingFleet writes the copy back.
// moveUsed is indexed by player and fleet, shotsFired by fleet number alone.
void TakeOperatingFleet(Turn& turn) {
  FleetOps& ops = turn.fleetOps;
  const size_t f = static_cast<size_t>(ops.operatingFleet);
  ops.copy = turn.fleet(turn.playerNo, ops.operatingFleet);
  ops.moveUsed = turn.game->moveUsed[turn.playerNo][f];
  ops.shotsFired = turn.game->shotsFired[f];
}

void StoreOperatingFleet(Turn& turn) {
  const FleetOps& ops = turn.fleetOps;
  const size_t f = static_cast<size_t>(ops.operatingFleet);
  turn.fleet(turn.playerNo, ops.operatingFleet) = ops.copy;
  turn.game->moveUsed[turn.playerNo][f] = ops.moveUsed;
  turn.game->shotsFired[f] = ops.shotsFired;
}

FleetNext CommonReturn(const Turn& turn) {
  // The tables, not the copy: an operation that lost ships has stored them.
  const size_t f = static_cast<size_t>(turn.fleetOps.operatingFleet);
  const game::FleetRecord& fleet = turn.game->fleets[turn.playerNo][f];
  // A sensor of 0 marks an emptied slot, so the player is sent to the list instead of the menu of
  // a fleet that no longer exists.
  return fleet.sensor > 0 ? FleetNext::kFleetMenu : FleetNext::kFleetList;
}

std::string LastChars(const std::string& text, size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

// Pads with `width` blanks and then keeps the last `width` characters, so 1234 in width 3 becomes
// "234".
std::string RightText(int value, int width) {
  return LastChars(Blanks(width) + game::NumberText(value), static_cast<size_t>(width));
}

// 123: RightText gives " 123", appending ".0" gives " 123.0", and the last four characters are
// "23.0".
std::string TechText(int tech) { return LastChars(RightText(tech, 4) + ".0", 4); }

const std::string& AskFleetNumberOrEnd(Turn& turn, int maxLength, const std::string& prompt, int promptColour,
                                       int row, int column) {
  door::Ask({.maxLength = maxLength,
             .timeoutSeconds = door_session.answerTimeout,
             .autoEnter = true,
             .prompt = prompt,
             .promptForeground = promptColour,
             .row = row,
             .column = column,
             .echo = true});
  // The answer is a reference to door_session.inputText, not a copy, so it shows whatever that
  // field holds later.
  const std::string& answer = door_session.inputText;
  if (TimedOut()) SaveAndReturn(turn);
  return answer;
}

}  // namespace turn
