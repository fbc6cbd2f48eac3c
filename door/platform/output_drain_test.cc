/*
 * ModemPort computes its pending bytes from the fake clock's current time, so DrainOutput's sleeps
 * decide how much has left. Each case checks when the wait ended and how many bytes were thrown
 * away.
 */
#include "door/platform/output_drain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "door/testing/fake_clock.h"

namespace door {
namespace {

constexpr int64_t kNever = -1;

// A serial port with a modem on a fake clock: `bytes` wait to go out at the
// start and leave at `bytesPerSecond` while CTS is high. CTS is low from
// `lowFromMs` until `highAgainMs` (kNever: it stays low).
class ModemPort : public OutputQueue {
 public:
  ModemPort(Clock& clock, int bytes, int bytesPerSecond, int64_t lowFromMs, int64_t highAgainMs, bool tells)
      : clock_(clock),
        bytes_(bytes),
        rate_(bytesPerSecond),
        low_from_(lowFromMs),
        high_again_(highAgainMs),
        tells_(tells) {}

  int Pending() override {
    // A port that cannot tell makes DrainOutput return at once, at time 0.
    if (!tells_) return -1;
    // After Discard the queue reports empty.
    return discarded_ ? 0 : Left();
  }
  void Discard() override {
    left_when_discarded_ = Left();
    discarded_ = true;
  }

  bool discarded() const { return discarded_; }
  int left_when_discarded() const { return left_when_discarded_; }

 private:
  // Sent bytes are (elapsed time minus time with CTS low) times rate / 1000. Example for "hangs
  // mid-screen": 2000 bytes at 960/s, low from 1000. The last drop is at 1000, so the stall ends
  // at 4000, when stopped = 3000, sent = 960 and 1040 remain.
  int Left() {
    int64_t now = clock_.MonotonicMs();
    int64_t stopped = 0;
    if (low_from_ != kNever && now > low_from_) {
      stopped = (high_again_ == kNever ? now : std::min(now, high_again_)) - low_from_;
    }
    int64_t sent = (now - stopped) * rate_ / 1000;
    return static_cast<int>(std::max<int64_t>(0, bytes_ - sent));
  }

  Clock& clock_;
  int bytes_;
  int rate_;
  int64_t low_from_;
  int64_t high_again_;
  bool tells_;
  bool discarded_ = false;
  int left_when_discarded_ = 0;
};

TEST(OutputDrainTest, TheWaitEndsWhenTheQueueIsEmptyStuckOrTooSlow) {
  // The limits equal the defaults, written out so the table's times do not depend on them.
  const DrainLimits limits{3000, 15000, 20};
  struct Case {
    const char* name;
    int bytes;
    int bytesPerSecond;  // 240: 2400 bps
    int64_t lowFromMs;
    int64_t highAgainMs;
    bool tells;
    int64_t endsAtMs;
    int discarded;  // bytes thrown away; -1: nothing was
  };
  // Worked checks: 300 bytes at 3840/s has sent 307 at the 80 ms look. 2000 bytes at 240/s needs
  // 8333 ms, so it ends at the 8340 look. The trickle has sent 450 by 15000, leaving 3550. The
  // 2500 ms pause is under the stall limit, and sending resumes until 4600.
  const Case cases[] = {
      {"a fast modem takes the goodbye", 300, 3840, kNever, kNever, true, 80, -1},
      {"a 2400 bps modem takes a whole screen, past the stall limit", 2000, 240, kNever, kNever, true, 8340, -1},
      {"a pause shorter than the stall limit", 2000, 960, 1000, 3500, true, 4600, -1},
      {"CTS low from the start", 300, 3840, 0, kNever, true, 3000, 300},
      {"a modem that hangs mid-screen", 2000, 960, 1000, kNever, true, 4000, 1040},
      {"CTS back too late", 2000, 960, 1000, 4500, true, 4000, 1040},
      {"a trickle is cut at the limit", 4000, 30, kNever, kNever, true, 15000, 3550},
      {"nothing to send", 0, 960, 0, kNever, true, 0, -1},
      {"a line that cannot tell", 300, 960, 0, kNever, false, 0, -1},
  };
  for (const Case& c : cases) {
    // Each case has its own clock and port, so the table's times count from that case's start.
    FakeClock clock;
    ModemPort port(clock, c.bytes, c.bytesPerSecond, c.lowFromMs, c.highAgainMs, c.tells);
    DrainOutput(port, clock, limits);
    EXPECT_EQ(c.endsAtMs, clock.MonotonicMs()) << c.name;
    EXPECT_EQ(c.discarded, port.discarded() ? port.left_when_discarded() : -1) << c.name;
  }
}

}  // namespace
}  // namespace door
