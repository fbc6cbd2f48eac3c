// A clock for tests: time passes only when the test or a wait says so.
#ifndef NOVADRIFT_DOOR_TESTING_FAKE_CLOCK_H_
#define NOVADRIFT_DOOR_TESTING_FAKE_CLOCK_H_

#include <cstdint>

#include "door/platform/clock.h"

namespace door {

class FakeClock : public Clock {
 public:
  explicit FakeClock(ClockTime start = {2026, 12, 14, 12, 0, 0}) : start_(start) {}

  ClockTime Now() override;
  int64_t MonotonicMs() override { return ms_; }
  // The fake's zone is UTC: Now() is this moment as it stands.
  int64_t EpochSeconds() override;
  void Sleep(int ms) override { Advance(ms); }

  void Advance(int64_t ms) { ms_ += ms; }
  void AdvanceSeconds(int64_t s) { ms_ += s * 1000; }
  // Jumps to a time of day on the same date, from now on.
  void SetTimeOfDay(int hour, int minute, int second);

 private:
  ClockTime start_;
  int64_t ms_ = 0;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_TESTING_FAKE_CLOCK_H_
