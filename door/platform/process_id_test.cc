/*
 * Checks that ProcessId matches getpid in the test process, gives the same id on a second call,
 * and that a forked child gets its own id rather than the one its parent remembered.
 */
#include "door/platform/process_id.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace door {
namespace {

TEST(ProcessIdTest, TheProcessOwnIdAndAForkedChildsOwn) {
  EXPECT_EQ(getpid(), ProcessId());
  EXPECT_EQ(getpid(), ProcessId());  // remembered, still the same
  pid_t child = fork();
  // The child reports through its exit status alone, because a failed expectation raised inside a
  // forked child would not reach the parent's test report.
  if (child == 0) _exit(ProcessId() == getpid() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child got its parent's id";
  EXPECT_EQ(getpid(), ProcessId());
}

}  // namespace
}  // namespace door
