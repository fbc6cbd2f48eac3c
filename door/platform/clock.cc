#include "door/platform/clock.h"

#include <ctime>
#include <time.h>

namespace door {

ClockTime SystemClock::Now() {
  time_t now = time(nullptr);
  struct tm tm_now {};
  localtime_r(&now, &tm_now);
  return ClockTime{tm_now.tm_year + 1900, tm_now.tm_mon + 1, tm_now.tm_mday,
                   tm_now.tm_hour,        tm_now.tm_min,     tm_now.tm_sec};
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
  while (nanosleep(&ts, &ts) != 0) {
  }
}

int32_t SecondsOfDayOf(const ClockTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

MomentOfDay MomentOfDayOf(Clock& clock) {
  return MomentOfDay{SecondsOfDayOf(clock.Now()), static_cast<int>(clock.MonotonicMs() % 1000)};
}

}  // namespace door
