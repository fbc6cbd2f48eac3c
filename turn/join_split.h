// The rules of joining two of a player's fleets into one and of splitting
// ships off a fleet into a new one. Both keep the per-turn limits: the
// fleet that results carries the larger movement used and shot count of
// its parents, and its sensor and move are derived again from its ships.
#ifndef NOVADRIFT_TURN_JOIN_SPLIT_H_
#define NOVADRIFT_TURN_JOIN_SPLIT_H_

#include "game/galaxy.h"
#include "turn/state.h"

namespace turn {

// The technology of two fleets joined: the mean of their technologies
// weighted by their ship counts, cut to tenths, then rounded to a whole
// level with halves to the even one (a mean of 12.5 gives 12, 13.5 gives
// 14). Computed wide, so large fleets do not overflow.
int JoinedTech(int tech, int ships, int otherTech, int otherShips);

// Whether fleet `other` of the playing player can join the operating fleet:
// another slot that holds a fleet, at exactly the same point.
bool CanJoin(Turn& turn, int other);

// Whether the ships of `a` and `b` together fit the fleet file's field for
// every type's count (9999; a join beyond it would lose the ships the file
// cannot hold).
bool ShipsFitInOneFleet(const game::FleetRecord& a, const game::FleetRecord& b);

// Joins fleet `other` into the operating fleet. The merged fleet keeps the
// lower of the two slots, which becomes the operating fleet and the fleet
// whose menu follows the list (`menuFleet`); the other slot is emptied.
// REQUIRES: CanJoin(turn, other).
void JoinInto(Turn& turn, int other);

// The first of `player`'s slots that holds no fleet (sensor 0); 0 when
// every slot is in use.
int FirstEmptySlot(const game::Game& game, int player);

// A split of the operating fleet into empty slot `slot`: the new fleet
// starts with the operating fleet's position, technology, destination,
// movement used and shots, and no ships.
void StartSplit(Turn& turn, int slot);

// Moves `count` ships of `type` from the operating fleet to `slot`; both
// fleets are derived again from their ships, so a split cut short keeps
// what it moved so far. REQUIRES: 0 <= count <= the operating fleet's
// ships of that type.
void MoveShips(Turn& turn, int slot, int type, int count);

// Ends a split: a fleet that gave away every ship is empty, and the new
// fleet operates in its place. The working copy is taken afresh.
void FinishSplit(Turn& turn, int slot);

}  // namespace turn

#endif  // NOVADRIFT_TURN_JOIN_SPLIT_H_
