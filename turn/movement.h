// The rules of moving a fleet: what a move costs and where a move that
// falls short leaves the fleet. Movement points and distances are whole
// units of the galaxy's Chebyshev distance (fleet_ops.h).
#ifndef NOVADRIFT_TURN_MOVEMENT_H_
#define NOVADRIFT_TURN_MOVEMENT_H_

#include "turn/fleet_ops.h"
#include "turn/fleet_state.h"

namespace turn {

// Movement points the working copy has left this turn: move - moveUsed,
// 0 or less when spent.
int MovementLeft(const FleetOps& ops);

// The point a fleet at `from` reaches with `left` points towards a target
// at `to` (d = PointDistance(from, to)) when it cannot get there: each
// coordinate comes up to `left` units nearer, a coordinate already within
// `left` lands on the target's.
Point StepTowards(const Point& from, const Distance& d, int left);

// Moves the working copy towards `to`. When its movement left reaches,
// the fleet lands on `to` and spends the distance (true); else it steps
// towards it and spends its whole allowance (false).
bool MoveTowards(FleetOps& ops, const Point& to);

// What a move by hand of (cx, cy, cz) costs: the largest of the three
// changes, as the move covers that many units of distance.
int ManualMoveCost(int cx, int cy, int cz);

// A fleet that has not fired trades its first shot for a fresh allowance:
// it counts as having fired once and has its whole move again.
void TransferWeaponPower(FleetOps& ops);

}  // namespace turn

#endif  // NOVADRIFT_TURN_MOVEMENT_H_
