// The door's view of time. Everything that reads the clock or waits goes
// through a Clock, so tests run on a fake one and never sleep.
#ifndef NOVADRIFT_DOOR_PLATFORM_CLOCK_H_
#define NOVADRIFT_DOOR_PLATFORM_CLOCK_H_

#include <cstdint>

namespace door {

// Local wall-clock time, broken down.
struct ClockTime {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
};

class Clock {
 public:
  virtual ~Clock() = default;

  // Local date and time of day.
  virtual ClockTime Now() = 0;

  // Milliseconds on a clock that never goes back; only differences count.
  virtual int64_t MonotonicMs() = 0;

  // Seconds since 1970-01-01 00:00 UTC, the moment Now() breaks down.
  // Async-signal-safe: a fatal signal's log line takes its time from here.
  virtual int64_t EpochSeconds() = 0;

  // Waits `ms` milliseconds without consuming CPU. A fake clock just moves on.
  virtual void Sleep(int ms) = 0;
};

// The machine's clock.
class SystemClock : public Clock {
 public:
  ClockTime Now() override;
  int64_t MonotonicMs() override;
  int64_t EpochSeconds() override;
  void Sleep(int ms) override;
};

// hours * 3600 + minutes * 60 + seconds of `t`.
int32_t SecondsOfDayOf(const ClockTime& t);

// The moment of the day the dice are seeded from: whole seconds since
// midnight from Now(), and milliseconds (0..999) into the second from
// MonotonicMs(), since the wall clock tells no finer.
struct MomentOfDay {
  int32_t seconds = 0;
  int ms = 0;
};
MomentOfDay MomentOfDayOf(Clock& clock);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_CLOCK_H_
