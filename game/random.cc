#include "game/random.h"

#include <time.h>

namespace game {

void Random::SeedFromTimeOfDay() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  uint64_t seconds_of_day = static_cast<uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  Seed(seconds_of_day * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec));
}

double Random::Next() {
  // 53 random bits make a double in [0, 1) exactly.
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace game
