/*
 * DrainOutput polls an OutputQueue while sleeping on a Clock, and it remembers when the pending
 * count last shrank. TerminalOutputQueue reads that count with TIOCOUTQ and discards with tcflush.
 */
#include "door/platform/output_drain.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <algorithm>
#include <cstdint>

namespace door {

int TerminalOutputQueue::Pending() {
  int bytes = 0;
  // A failed ioctl gives -1, which DrainOutput treats as nothing to wait for.
  if (ioctl(fd_, TIOCOUTQ, &bytes) != 0) return -1;
  return bytes;
}

void TerminalOutputQueue::Discard() { tcflush(fd_, TCOFLUSH); }

void DrainOutput(OutputQueue& queue, Clock& clock, const DrainLimits& limits) {
  int left = queue.Pending();
  if (left <= 0) return;
  const int64_t start = clock.MonotonicMs();
  int64_t moved = start;  // when a byte last left the queue
  for (;;) {
    const int64_t now = clock.MonotonicMs();
    // The deadline is the earlier of stall and limit. Example: with the defaults and a last move
    // at 13000 ms after start, until is 15000.
    const int64_t until = std::min(moved + limits.stallMs, start + limits.limitMs);
    if (now >= until) break;
    clock.Sleep(static_cast<int>(std::min<int64_t>(limits.lookMs, until - now)));
    const int pending = queue.Pending();
    if (pending <= 0) return;
    // Only a drop counts as movement; an unchanged count lets the stall deadline come.
    if (pending < left) {
      left = pending;
      moved = clock.MonotonicMs();
    }
  }
  queue.Discard();
}

}  // namespace door
