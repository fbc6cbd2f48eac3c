/*
 * Implements the machine's Clock: while a span taken by TakeZone holds, local time is epoch
 * seconds plus its offset broken down by CalendarTimeOf, otherwise localtime_r; ZoneToHandOn
 * passes the span on or measures a new one with ZoneSpanAt.
 */
#include "door/platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <time.h>

namespace door {

namespace {

// The machine's offset from UTC at `t`, from its time zone (read once per
// process by the C library).
int32_t MachineOffsetAt(int64_t t) {
  time_t moment = static_cast<time_t>(t);
  struct tm local {};
  localtime_r(&moment, &local);
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace

ClockTime CalendarTimeOf(int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds{seconds}};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return ClockTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
                   static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

// Example: a change at now+8434 is missed by the looks at +3600 and +7200 and seen at +10800, then
// halving (7200, 10800] narrows next to now+8434, the first second with the new offset.
ZoneSpan ZoneSpanAt(int64_t now, int64_t horizon, const std::function<int32_t(int64_t)>& offset_at) {
  ZoneSpan span{offset_at(now), now, now + horizon};
  int64_t same = now;  // the offset is the span's here
  while (same < now + horizon) {
    int64_t next = std::min(same + 3600, now + horizon);
    if (offset_at(next) != span.offsetSeconds) {
      // The change lies in (same, next]: found by halving.
      while (next - same > 1) {
        int64_t middle = same + (next - same) / 2;
        if (offset_at(middle) == span.offsetSeconds) {
          same = middle;
        } else {
          next = middle;
        }
      }
      span.until = next;
      return span;
    }
    same = next;
  }
  return span;
}

ClockTime SystemClock::Now() {
  time_t now = time(nullptr);
  struct tm tm_now {};
  // Outside the span (passed, or the clock set back before it) the machine's zone is read instead.
  if (zone_.Holds(now)) return CalendarTimeOf(static_cast<int64_t>(now) + zone_.offsetSeconds);
  localtime_r(&now, &tm_now);
  return ClockTime{tm_now.tm_year + 1900, tm_now.tm_mon + 1, tm_now.tm_mday,
                   tm_now.tm_hour,        tm_now.tm_min,     tm_now.tm_sec};
}

ZoneSpan SystemClock::ZoneToHandOn() {
  int64_t now = static_cast<int64_t>(time(nullptr));
  // A stale span is never handed on: outside it, a fresh span is measured from the machine's zone.
  if (zone_.Holds(now)) return zone_;
  return ZoneSpanAt(now, kZoneSpanHorizon, MachineOffsetAt);
}

int64_t SystemClock::MonotonicMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t SystemClock::EpochSeconds() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

void SystemClock::Sleep(int ms) {
  if (ms <= 0) return;
  struct timespec ts {ms / 1000, (ms % 1000) * 1000000L};
  // nanosleep writes the time still left into ts when a signal cuts it short, so the loop sleeps
  // out the rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

int32_t SecondsOfDayOf(const ClockTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

MomentOfDay MomentOfDayOf(Clock& clock) {
  // The milliseconds come from the monotonic clock, so they do not line up with the turn of the
  // wall-clock second.
  return MomentOfDay{SecondsOfDayOf(clock.Now()), static_cast<int>(clock.MonotonicMs() % 1000)};
}

}  // namespace door
