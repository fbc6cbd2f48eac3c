/*
 * Implements the burst timing: a quiet look starts the gap clock, a typing key stops it, and a
 * swallowed Enter ends the guard.
 */
#include "door/spill_guard.h"

namespace door {

void SpillGuard::Start() {
  active_ = true;
  quiet_since_ms_ = -1;
}

void SpillGuard::Quiet(int64_t now_ms) {
  if (!active_) return;
  // Only the first quiet look after a key marks the gap's start.
  if (quiet_since_ms_ < 0) quiet_since_ms_ = now_ms;
  if (BurstOverAt(now_ms)) active_ = false;
}

bool SpillGuard::Swallows(uint8_t key, int64_t now_ms) {
  const bool typing = key >= 32 || key == '\b' || key == '\r';
  if (!active_ || !typing) return false;
  if (BurstOverAt(now_ms)) {
    active_ = false;
    return false;
  }
  quiet_since_ms_ = -1;
  if (key == '\r') active_ = false;
  return true;
}

}  // namespace door
