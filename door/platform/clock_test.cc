#include "door/platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

namespace door {
namespace {

// A zone whose offset changes at the given moments, each to the next offset.
struct Changes {
  int32_t first;
  std::vector<std::pair<int64_t, int32_t>> at;  // from this second on, this offset
  int32_t operator()(int64_t t) const {
    int32_t offset = first;
    for (const auto& [moment, next] : at) {
      if (t >= moment) offset = next;
    }
    return offset;
  }
};

TEST(ZoneSpanTest, TheSpanEndsAtTheFirstChangeWithinTheHorizon) {
  const int64_t now = 1000000;
  const int64_t day = 86400;
  struct Case {
    const char* what;
    Changes zone;
    int64_t until;
  } cases[] = {
      {"no change", {3600, {}}, now + kZoneSpanHorizon},
      {"a change long past", {3600, {{now - day, 7200}}}, now + kZoneSpanHorizon},
      {"a change after the horizon", {3600, {{now + kZoneSpanHorizon + 1, 7200}}}, now + kZoneSpanHorizon},
      {"a change at the horizon", {3600, {{now + kZoneSpanHorizon, 7200}}}, now + kZoneSpanHorizon},
      {"a change in the next second", {3600, {{now + 1, 7200}}}, now + 1},
      {"a change between two looks", {-18000, {{now + 2 * 3600 + 1234, -14400}}}, now + 2 * 3600 + 1234},
      {"a change right at a look", {0, {{now + 3 * 3600, 3600}}}, now + 3 * 3600},
      {"two changes: the first ends it", {0, {{now + 600, 3600}, {now + 5 * 3600, 0}}}, now + 600},
  };
  for (const Case& c : cases) {
    ZoneSpan span = ZoneSpanAt(now, kZoneSpanHorizon, c.zone);
    EXPECT_EQ(c.zone(now), span.offsetSeconds) << c.what;
    EXPECT_EQ(now, span.from) << c.what;
    EXPECT_EQ(c.until, span.until) << c.what;
  }
}

bool Same(const ClockTime& a, const ClockTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// The calendar arithmetic agrees with the C library's UTC calendar, across
// leap days, month and year ends and centuries (2000 a leap year, 2100 not).
TEST(CalendarTimeTest, AgreesWithTheCLibrary) {
  std::vector<int64_t> moments = {0, 951782399, 951782400, 951868800, 978307199, 4107542399, 4107542400, 4109184000};
  for (int64_t t = 0; t < 4200000000; t += 86400 * 37 + 3607) moments.push_back(t);
  for (int64_t t : moments) {
    time_t moment = static_cast<time_t>(t);
    struct tm utc {};
    gmtime_r(&moment, &utc);
    ClockTime got = CalendarTimeOf(t);
    EXPECT_TRUE(Same(ClockTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec},
                     got))
        << t;
  }
}

// Sets TZ for one test and puts it back.
class ZoneOfTheMachine {
 public:
  explicit ZoneOfTheMachine(const char* tz) {
    if (const char* old = getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneOfTheMachine() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

ClockTime LocalNowOfTheMachine() {
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}


// The clock that took a zone handed on tells the same local time as the
// machine's zone, in zones with and without summer time and on both sides
// of UTC (the second may turn between the two looks: looked at again).
TEST(SystemClockTest, AZoneHandedOnTellsTheSameLocalTimeAsTheMachine) {
  for (const char* tz : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45",
                         "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
    ZoneOfTheMachine zone(tz);
    SystemClock before;
    ZoneSpan handed = before.ZoneToHandOn();
    EXPECT_TRUE(handed.Holds(static_cast<int64_t>(time(nullptr)))) << tz;
    SystemClock after;
    after.TakeZone(handed);
    bool same = false;
    for (int look = 0; look < 3 && !same; ++look) same = Same(LocalNowOfTheMachine(), after.Now());
    EXPECT_TRUE(same) << tz;
  }
}

// A zone that no longer holds (the span passed, or the clock was set back
// before it) is not used: the machine's zone tells the time.
TEST(SystemClockTest, AZoneThatNoLongerHoldsIsNotUsed) {
  ZoneOfTheMachine zone("UTC0");
  const int64_t now = static_cast<int64_t>(time(nullptr));
  for (ZoneSpan wrong : {ZoneSpan{7 * 3600, now - 7200, now - 3600}, ZoneSpan{7 * 3600, now + 3600, now + 7200}}) {
    SystemClock clock;
    clock.TakeZone(wrong);
    bool same = false;
    for (int look = 0; look < 3 && !same; ++look) same = Same(LocalNowOfTheMachine(), clock.Now());
    EXPECT_TRUE(same);
    // What it hands on is the machine's zone, not the stale one.
    EXPECT_EQ(0, clock.ZoneToHandOn().offsetSeconds);
  }
}

}  // namespace
}  // namespace door
