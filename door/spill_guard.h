// The rest of an over-long answer. A field that ends by itself when it is
// full (an empire name of 20 characters) cannot stop the caller typing: the
// rest of the line, "f Quasar Stars" and its Enter, would otherwise be the
// answer to the next prompts, and a Q in it would quit the door. What the
// caller types on after such a field in the same burst of typing, up to and
// including the next Enter, is thrown away.
//
// The burst ends at the first gap of kBurstGapMs without a key from either
// keyboard that the door was there to see. The gap is counted from the door's
// first look that found no key: the door looks just before it sends the next
// prompt (the wait that follows sends it), so from the full field on a gap is
// time the caller has had the prompt. Keys that queued up while the program
// was busy (showing a message, writing files) were already waiting when the
// door looked: they are the same burst however long the program took.
//
// A caller who filled the field exactly and answers the next prompt loses
// nothing: "9999" at a four-digit target, then "N" to the question that
// follows it once the caller has read it.
//
// Fed the keys and the quiet moments with their times; never reads a clock.
#ifndef NOVADRIFT_DOOR_SPILL_GUARD_H_
#define NOVADRIFT_DOOR_SPILL_GUARD_H_

#include <cstdint>

namespace door {

class SpillGuard {
 public:
  // The longest gap inside one burst of typing. The keys of a paste come at
  // once, or at the line's pace (33 ms a key at 300 bps); a fast typist's
  // come 100 to 200 ms apart. A key that answers a new prompt comes no
  // sooner than the prompt's trip to the caller, the caller's reaction to it
  // (a quarter of a second for a mere glance, half a second and more to read
  // a question) and the key's trip back. A caller who types slower than one
  // key in 300 ms and runs past the end of a field may see a key of the rest
  // taken as the next answer; a prompt answered quickly is never lost.
  static constexpr int64_t kBurstGapMs = 300;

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
  bool BurstOverAt(int64_t now_ms) const {
    return quiet_since_ms_ >= 0 && now_ms - quiet_since_ms_ >= kBurstGapMs;
  }

  bool active_ = false;
  int64_t quiet_since_ms_ = -1;  // -1: a key came since the last quiet look
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_SPILL_GUARD_H_
