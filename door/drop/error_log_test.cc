#include "door/drop/error_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_EQ("Hatchway: ERROR # -1  in Line-4  ON 03-07-2026 AT 09:05:02", TrapLogLine(-1, -4, now));
}



class ErrorLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nd-errlog-XXXXXX";
    dir_ = mkdtemp(pattern);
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
  ASSERT_EQ(0, std::remove(kErrorLogName));
  ASSERT_EQ(0, mkdir(kErrorLogName, 0755));  // the log cannot be opened
  ::testing::internal::CaptureStderr();
  LogErrorLine("second");
  EXPECT_EQ("HATCH.ERR could not be written: second\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(ErrorLogFileTest, SignalSafeLineHasTheTrapForm) {
  PrepareSignalSafeLog();
  AppendErrorLogFromSignal(5, 911);
  std::string log = Log();
  ASSERT_EQ(std::string("Hatchway: ERROR #  5  in Line 911  ON ").size() + 24, log.size()) << log;
  EXPECT_EQ(0u, log.find("Hatchway: ERROR #  5  in Line 911  ON ")) << log;
  // mm-dd-yyyy AT hh:mm:ss of today
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char date[16];
  strftime(date, sizeof date, "%m-%d-%Y", &local);
  EXPECT_NE(std::string::npos, log.find(std::string(date) + " AT ")) << log;
}

}  // namespace
}  // namespace door
