#include "door/drop/session_time.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(TimeFieldsTest, LeftUsedAndSinceStart) {
  // 60 allowed, door started 12:00, logged on 11:50, now 12:10, 5 given.
  TimeFields t = ComputeTimeFields(730, 720, 710, 60, -5);
  EXPECT_EQ(10, t.minutesSinceStart);
  EXPECT_EQ(20, t.minutesUsed);
  EXPECT_EQ(55, t.minutesLeft);
}

TEST(TimeFieldsTest, AcrossMidnight) {
  // Started 23:50, logged on 23:40, now 00:15.
  TimeFields t = ComputeTimeFields(15, 1430, 1420, 60, 0);
  EXPECT_EQ(25, t.minutesSinceStart);
  EXPECT_EQ(35, t.minutesUsed);
  EXPECT_EQ(35, t.minutesLeft);
  EXPECT_EQ(0, ComputeTimeFields(15, 1430, 1420, 20, 0).minutesLeft);  // never below 0
}

TEST(TimeFieldsTest, TheSessionsOwnNumbersAtAClockTime) {
  SessionFacts s;
  s.timeAllowed = 30;
  s.timeAdjust = 10;  // the sysop took 10 minutes
  s.doorStartMinute = 9 * 60;
  s.loginMinute = 8 * 60 + 55;
  TimeFields t = SessionTimeAt(s, ClockTime{2026, 12, 15, 9, 12, 30});
  EXPECT_EQ(12, t.minutesSinceStart);
  EXPECT_EQ(17, t.minutesUsed);
  EXPECT_EQ(8, t.minutesLeft);
}

}  // namespace
}  // namespace door
