#include "door/testing/fake_clock.h"

#include <ctime>

namespace door {

namespace {

// The start, `seconds` later, in broken-down fields not yet normalised.
struct tm Fields(const ClockTime& start, int64_t seconds) {
  struct tm fields {};
  fields.tm_year = start.year - 1900;
  fields.tm_mon = start.month - 1;
  fields.tm_mday = start.day;
  fields.tm_hour = start.hour;
  fields.tm_min = start.minute;
  fields.tm_sec = start.second + static_cast<int>(seconds);
  return fields;
}

}  // namespace

ClockTime FakeClock::Now() {
  // Days roll over through the C library so month ends come out right.
  struct tm now = Fields(start_, ms_ / 1000);
  timegm(&now);  // normalises the fields
  return ClockTime{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}

int64_t FakeClock::EpochSeconds() {
  struct tm now = Fields(start_, ms_ / 1000);
  return static_cast<int64_t>(timegm(&now));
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
