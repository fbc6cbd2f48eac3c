// Fleet operations: the fleet list, the fleet menu and the operations it
// offers (sweeps and scans, movement, join and split, combat, the known
// galaxy). The operations share the operating fleet's working copy and the
// distance rule.
#ifndef NOVADRIFT_TURN_FLEET_OPS_H_
#define NOVADRIFT_TURN_FLEET_OPS_H_

#include "game/galaxy.h"
#include "turn/fleet_state.h"
#include "turn/state.h"

namespace turn {

// Where a fleet operation leaves the player.
enum class FleetNext {
  kFleetMenu,        // the fleet menu of the operating fleet
  kFleetList,        // the whole fleet list, screen cleared
  kOperationsMenu,   // out of fleet operations
};

// A point of the galaxy.
struct Point {
  int x = 0;
  int y = 0;
  int z = 0;
};

// The Chebyshev distance from `from` to the target, in whole units, with
// the signed differences from - target.
struct Distance {
  int distance = 0;
  int dx = 0;
  int dy = 0;
  int dz = 0;
};
Distance PointDistance(const Point& from, const Point& to);
Distance PlanetDistance(const Turn& turn, const Point& from, int planet);
Distance FleetDistance(const Turn& turn, const Point& from, int player, int fleet);

// The operating fleet's position (from the working copy).
Point OperatingPosition(const Turn& turn);

// Stores the working copy back into the tables (fleet, moveUsed, shotsFired).
void StoreOperatingFleet(Turn& turn);

// The common return: the fleet menu while the operating fleet's sensor is
// above 0, else the fleet list.
FleetNext CommonReturn(const Turn& turn);

// The operations of the fleet menu, each entered with the working copy
// freshly taken. A time-out in any of their questions ends the turn through
// SaveAndReturn.
FleetNext SensorSweep(Turn& turn);   // choice 1
FleetNext ScanObject(Turn& turn);    // choice 2
FleetNext MoveFleet(Turn& turn);     // choice 3
FleetNext JoinFleets(Turn& turn);    // choice 4
FleetNext SplitFleet(Turn& turn);    // choice 5
FleetNext AttackObject(Turn& turn);  // choice 6
FleetNext KnownGalaxy(Turn& turn);   // choice 8

// Shared by movement and combat:
// the planet sweep (also shown after each move towards a planet);
FleetNext PlanetSweep(Turn& turn);
// the fleet scan result of fleet `fleet` of player `player`, printed from
// row 3 (rows 1-2 are the caller's title); ends with the common return.
FleetNext FleetScanResult(Turn& turn, int player, int fleet);

}  // namespace turn

#endif  // NOVADRIFT_TURN_FLEET_OPS_H_
