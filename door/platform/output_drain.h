// The wait for a terminal line's output to go out before the line is given
// back. A modem that holds CTS low for good (hung, or its caller gone while
// the carrier is still up) never takes the rest: tcdrain() would wait for
// ever, and with it the node the BBS wants back. So the wait looks at the
// queue, ends when it stops moving or takes too long, and throws away what
// is left; neither the restored modes nor the close then wait on it.
#ifndef NOVADRIFT_DOOR_PLATFORM_OUTPUT_DRAIN_H_
#define NOVADRIFT_DOOR_PLATFORM_OUTPUT_DRAIN_H_

#include "door/platform/clock.h"

namespace door {

// The bytes written to a line that have not gone out yet.
class OutputQueue {
 public:
  virtual ~OutputQueue() = default;

  // How many bytes wait to go out; -1 when the line cannot tell.
  virtual int Pending() = 0;

  // Throws away every byte that has not gone out.
  virtual void Discard() = 0;
};

// The output queue of terminal `fd` (TIOCOUTQ, tcflush). A pseudo terminal
// always tells 0: what its other end has not read yet is no longer ours.
class TerminalOutputQueue : public OutputQueue {
 public:
  explicit TerminalOutputQueue(int fd) : fd_(fd) {}
  int Pending() override;
  void Discard() override;

 private:
  int fd_;
};

// A queue from which no byte has left for this long is stuck. A working
// modem takes bytes from the port several times a second even at 300 bps
// (a 16-byte FIFO at a time: one every half second), and lowers CTS only
// while its own buffer is full, for a fraction of a second.
inline constexpr int kDrainStallMs = 3 * 1000;

// However slowly the bytes go, the wait ends after this long: the BBS is
// waiting for its node. At 2400 bps it is 3.6 KB, a full screen or the
// whole goodbye with the screen before it.
inline constexpr int kDrainLimitMs = 15 * 1000;

// The pause between two looks at the queue.
inline constexpr int kDrainLookMs = 20;

struct DrainLimits {
  int stallMs = kDrainStallMs;
  int limitMs = kDrainLimitMs;
  int lookMs = kDrainLookMs;
};

// Waits, asleep on `clock` between looks, until `queue` is empty or cannot
// tell; when no byte has left it for `stallMs`, or `limitMs` have passed,
// what is left is discarded. Never waits longer than `limitMs`.
void DrainOutput(OutputQueue& queue, Clock& clock, const DrainLimits& limits = {});

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_OUTPUT_DRAIN_H_
