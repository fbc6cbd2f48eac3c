#include "door/testing/fake_clock.h"

#include <ctime>

namespace door {

ClockTime FakeClock::Now() {
  // Days roll over through the C library so month ends come out right.
  struct tm tm_start {};
  tm_start.tm_year = start_.year - 1900;
  tm_start.tm_mon = start_.month - 1;
  tm_start.tm_mday = start_.day;
  tm_start.tm_hour = start_.hour;
  tm_start.tm_min = start_.minute;
  tm_start.tm_sec = start_.second + static_cast<int>(ms_ / 1000);
  timegm(&tm_start);  // normalises the fields
  return ClockTime{tm_start.tm_year + 1900, tm_start.tm_mon + 1, tm_start.tm_mday,
                   tm_start.tm_hour,        tm_start.tm_min,     tm_start.tm_sec};
}

void FakeClock::SetTimeOfDay(int hour, int minute, int second) {
  ClockTime now = Now();
  int64_t have = SecondsOfDayOf(now);
  int64_t want = hour * 3600 + minute * 60 + second;
  int64_t step = want - have;
  if (step < 0) step += 86400;
  ms_ = (ms_ / 1000 + step) * 1000;
}

}  // namespace door
