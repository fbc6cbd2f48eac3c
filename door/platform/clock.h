// The door's view of time. Everything that reads the clock or waits goes
// through a Clock, so tests run on a fake one and never sleep.
#ifndef NOVADRIFT_DOOR_PLATFORM_CLOCK_H_
#define NOVADRIFT_DOOR_PLATFORM_CLOCK_H_

#include <cstdint>
#include <functional>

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

// The local time zone as one offset from UTC over a stretch of time in
// which it does not change: from <= t < until, in seconds since 1970 UTC.
// The empty span (the default) holds for no moment.
struct ZoneSpan {
  int32_t offsetSeconds = 0;  // local time minus UTC
  int64_t from = 0;
  int64_t until = 0;
  bool Holds(int64_t t) const { return from <= t && t < until; }
};

// How far ahead a span handed on reaches: a session is seldom longer.
constexpr int64_t kZoneSpanHorizon = 6 * 3600;

// The span that begins at `now` with the offset `offset_at` gives then and
// ends at the first second, up to `horizon` seconds on, at which it gives
// another: looked at every hour and at the horizon, and the change found to
// the second. Zones change their offset a few times a year, never twice
// within an hour.
ZoneSpan ZoneSpanAt(int64_t now, int64_t horizon, const std::function<int32_t(int64_t)>& offset_at);

// The machine's clock.
class SystemClock : public Clock {
 public:
  ClockTime Now() override;
  int64_t MonotonicMs() override;
  int64_t EpochSeconds() override;
  void Sleep(int ms) override;

  // The zone the program before this one in the session knew: while it
  // holds, local time is UTC plus its offset, and the machine's zone file
  // is not read again at every program start.
  void TakeZone(const ZoneSpan& zone) { zone_ = zone; }
  // The zone as it holds from now on, for the program that replaces this one.
  ZoneSpan ZoneToHandOn();

 private:
  ZoneSpan zone_;
};

// The date and time of day `seconds` after 1970-01-01 00:00 (of UTC, or of
// a zone when its offset is added), by calendar arithmetic alone: gmtime_r
// would read the machine's zone file first.
ClockTime CalendarTimeOf(int64_t seconds);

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
