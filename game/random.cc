#include "game/random.h"

namespace game {

double Random::Next() {
  // 53 random bits make a double in [0, 1) exactly.
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace game
