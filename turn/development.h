// What it costs to set one value of an own planet to a new level, and which
// levels may be asked for. Costs are exact 64-bit values; a negative cost
// gives credits back.
#ifndef NOVADRIFT_TURN_DEVELOPMENT_H_
#define NOVADRIFT_TURN_DEVELOPMENT_H_

#include <cstdint>

namespace turn {

// The four values a player can develop on a planet.
enum class Development { kResources, kTech, kDefenses, kBank };

// The highest technology a planet can reach.
inline constexpr int kMaxTech = 99;

// Whether `wanted` is a level the player may set `kind` to from `current`:
// resources never go down, technology only goes up and stays below 100,
// defenses and bank stay at 0 or above.
bool IsValidLevel(Development kind, int current, int wanted);

// Whether any level at all may be asked for from `current`: false only for
// technology already at kMaxTech or above, which can go neither up nor down.
bool HasValidLevel(Development kind, int current);

// The credits that setting `kind` from `current` to `wanted` costs.
// Resources and technology cost every level from current + 1 up to `wanted`,
// plus the current level once (so asking for the current level costs it);
// defenses and bank cost one credit per point, and return one per point
// given up. REQUIRES: IsValidLevel(kind, current, wanted).
int64_t DevelopmentCost(Development kind, int current, int wanted);

}  // namespace turn

#endif  // NOVADRIFT_TURN_DEVELOPMENT_H_
