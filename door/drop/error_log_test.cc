/*
 * Checks the exact spacing of the log lines, that HATCH.ERR is appended to rather than rewritten,
 * and that an unwritable log sends the line to standard error. It also checks that the signal-safe
 * writer matches TrapLogLine across time zones. The file tests run in a fresh temporary directory
 * because the log's name is relative to the current directory.
 */
#include "door/drop/error_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace door {
namespace {

TEST(ErrorLogTest, LineFormsWithTheirBlanks) {
  ClockTime now{2026, 3, 7, 9, 5, 2};
  EXPECT_EQ("Hatchway: ERROR #  53  in Line 30  ON 03-07-2026 AT 09:05:02", TrapLogLine(53, 30, now));
  EXPECT_EQ("Hatchway: ERROR #  57  AT LINE  301  ON 03-07-2026 AT 09:05:02", ExitLogLine(57, 301, now));
  // A negative number takes the sign's place, so only one blank precedes it.
  EXPECT_EQ("Hatchway: ERROR # -1  in Line-4  ON 03-07-2026 AT 09:05:02", TrapLogLine(-1, -4, now));
}



class ErrorLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nd-errlog-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so `pattern` must be a writable array.
    dir_ = mkdtemp(pattern);
    // Saved so TearDown can return there before deleting the directory; getcwd with nullptr
    // allocates the result, hence the free.
    old_ = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(dir_.c_str()));
  }
  void TearDown() override {
    ASSERT_EQ(0, chdir(old_));
    free(old_);
    std::system(("rm -rf " + dir_).c_str());
  }
  std::string Log() {
    std::ifstream in(kErrorLogName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir_;
  char* old_ = nullptr;
};

TEST_F(ErrorLogFileTest, LinesAreAppendedNeverTruncated) {
  ASSERT_TRUE(AppendErrorLog("first"));
  ASSERT_TRUE(AppendErrorLog("second"));
  EXPECT_EQ("first\r\nsecond\r\n", Log());
}

TEST_F(ErrorLogFileTest, ALineTheLogCannotTakeGoesToStandardError) {
  LogErrorLine("first");
  EXPECT_EQ("first\r\n", Log());
  // Removed first so that a directory can take the log's name.
  ASSERT_EQ(0, std::remove(kErrorLogName));
  ASSERT_EQ(0, mkdir(kErrorLogName, 0755));  // the log cannot be opened
  ::testing::internal::CaptureStderr();
  LogErrorLine("second");
  EXPECT_EQ("HATCH.ERR could not be written: second\n", ::testing::internal::GetCapturedStderr());
}

// The signal's line is the trap's line, in the local time the zone noted
// beforehand makes of the clock's seconds since 1970.
TEST_F(ErrorLogFileTest, SignalSafeLineIsTheTrapLineInLocalTime) {
  constexpr int64_t kNoonUtc = 1797249600;       // 2026-12-14 12:00:00 UTC
  constexpr int64_t kYearEndUtc = 1798761599;    // 2026-12-31 23:59:59 UTC
  constexpr int64_t kLeapNightUtc = 1709249400;  // 2024-02-29 23:30:00 UTC
  struct Case {
    const char* name;
    ClockTime localAtNoonUtc;  // what Now() said when the trap was set up
    int64_t signalledAt;
    ClockTime expected;
  } cases[] = {
      {"UTC", {2026, 12, 14, 12, 0, 0}, kNoonUtc + 65, {2026, 12, 14, 12, 1, 5}},
      {"an hour east, into the new year", {2026, 12, 14, 13, 0, 0}, kYearEndUtc, {2027, 1, 1, 0, 59, 59}},
      {"an hour east, past a leap day", {2026, 12, 14, 13, 0, 0}, kLeapNightUtc, {2024, 3, 1, 0, 30, 0}},
      {"five hours west", {2026, 12, 14, 7, 0, 0}, kNoonUtc, {2026, 12, 14, 7, 0, 0}},
      {"a quarter-hour zone", {2026, 12, 14, 17, 45, 0}, kNoonUtc, {2026, 12, 14, 17, 45, 0}},
      {"the readings a second apart", {2026, 12, 14, 12, 0, 1}, kNoonUtc, {2026, 12, 14, 12, 0, 0}},
  };
  // Each case removes the log and prepares the offset again, so no case depends on an earlier
  // one's state.
  for (const Case& c : cases) {
    std::remove(kErrorLogName);
    // Every case pairs its local reading with noon UTC. 17:45 local gives an offset of 20700 s,
    // which is 23 quarter hours; 12:00:01 gives 1 s, which rounds to 0.
    PrepareSignalSafeLog(c.localAtNoonUtc, kNoonUtc);
    AppendErrorLogFromSignal(5, 911, c.signalledAt);
    // Expects TrapLogLine's text plus the CR LF that AppendErrorLogFromSignal adds itself.
    EXPECT_EQ(TrapLogLine(5, 911, c.expected) + "\r\n", Log()) << c.name;
  }
}

}  // namespace
}  // namespace door
