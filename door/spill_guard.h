// The rest of an over-long answer. A field that ends by itself when it is
// full (an empire name of 20 characters) cannot stop the caller typing: the
// rest of the line, "Quasar Stars" and its Enter, would otherwise be the
// answer to the next prompts, and a Q in it would quit the door. What the
// caller types after such a field, up to and including the next Enter, is
// thrown away.
//
// A caller who filled the field exactly and stopped loses nothing: a pause
// ends the throwing away. The pause counts only while the door is there to
// see it, so keys that queued up while the program was busy (showing a
// message, writing files) still count as typed straight on.
//
// Fed the keys and the quiet moments with their times; never reads a clock.
#ifndef NOVADRIFT_DOOR_SPILL_GUARD_H_
#define NOVADRIFT_DOOR_SPILL_GUARD_H_

#include <cstdint>

namespace door {

class SpillGuard {
 public:
  // No key from either keyboard for this long ends the throwing away: a
  // person typing on keeps well inside it, one reading the next prompt is
  // slower.
  static constexpr int64_t kPauseMs = 3000;

  // A field ended because it was full.
  void Start();

  // Neither keyboard had a key at `now_ms`.
  void Quiet(int64_t now_ms);

  // Whether the plain key `key` (one byte: never a sysop's extended key),
  // typed at `now_ms`, is the rest of the full field's line and goes.
  // Printable keys, Backspace and Enter are typing; other control keys pass
  // and change nothing.
  bool Swallows(uint8_t key, int64_t now_ms);

  bool active() const { return active_; }

 private:
  bool PausedAt(int64_t now_ms) const { return quiet_since_ms_ >= 0 && now_ms - quiet_since_ms_ >= kPauseMs; }

  bool active_ = false;
  int64_t quiet_since_ms_ = -1;  // -1: a key came since the last quiet look
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_SPILL_GUARD_H_
