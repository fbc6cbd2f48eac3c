/*
 * Prices and bounds for changing one planet value: IsValidLevel and HasValidLevel decide what may
 * be asked, and DevelopmentCost prices an accepted request, with a negative result meaning credits
 * returned.
 */
#include "turn/development.h"

namespace turn {

namespace {

// current + 1 + current + 2 + ... + wanted, plus current.
int64_t LevelCost(int64_t current, int64_t wanted) {
  // Difference of two triangular sums in 64 bits; n(n + 1) is always even, so halving is exact.
  // Example: 1 to 11 gives (132 - 2) / 2 = 65, plus 1 = 66.
  int64_t levels = (wanted * (wanted + 1) - current * (current + 1)) / 2;
  return levels + current;
}

}  // namespace

bool IsValidLevel(Development kind, int current, int wanted) {
  switch (kind) {
    case Development::kResources:
      return wanted >= current;
    case Development::kTech:
      return wanted > current && wanted <= kMaxTech;
    case Development::kDefenses:
    case Development::kBank:
      return wanted >= 0;
  }
  return false;
}

bool HasValidLevel(Development kind, int current) {
  return kind != Development::kTech || current < kMaxTech;
}

int64_t DevelopmentCost(Development kind, int current, int wanted) {
  switch (kind) {
    case Development::kResources:
    case Development::kTech:
      return LevelCost(current, wanted);
    case Development::kDefenses:
    case Development::kBank:
      // Widened before subtracting, so even opposite int extremes give an exact difference.
      return static_cast<int64_t>(wanted) - current;
  }
  return 0;
}

}  // namespace turn
