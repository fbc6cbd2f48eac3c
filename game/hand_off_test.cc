#include "game/hand_off.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

#include "game/test_util.h"

namespace game {
namespace {

using namespace std::chrono_literals;

TEST(HandOffTest, BytesBothWays) {
  const std::string bytes = " 7 \r\n 3\r\n 2\r\n";
  EXPECT_EQ(bytes, EncodeHandOff({7, 3, 2, ""}));
  HandOff h;
  ASSERT_TRUE(DecodeHandOff(bytes, &h).ok());
  EXPECT_EQ((HandOff{7, 3, 2, " 3"}), h);
  EXPECT_EQ(ErrorCode::kInputPastEnd, DecodeHandOff(" 7 \r\n 3\r\n", &h).code());
}

TEST(HandOffTest, TakingItDeletesIt) {
  testing::ScratchDir dir;
  ASSERT_TRUE(WriteHandOff(dir.path(), {12, 10, 4, ""}).ok());
  EXPECT_EQ(" 12 \r\n 10\r\n 4\r\n", dir.Read("PLAYER.ND"));
  HandOff h;
  ASSERT_TRUE(TakeHandOff(dir.path(), &h).ok());
  EXPECT_EQ((HandOff{12, 10, 4, " 10"}), h);
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(ErrorCode::kFileNotFound, TakeHandOff(dir.path(), &h).code());
}

TEST(HandOffTest, HandWrittenInLowerCase) {
  testing::ScratchDir dir;
  dir.Write("player.nd", "5\n 2\n 1\n");
  HandOff h;
  ASSERT_TRUE(TakeHandOff(dir.path(), &h).ok());
  EXPECT_EQ((HandOff{5, 2, 1, " 2"}), h);
  EXPECT_FALSE(dir.Has("player.nd"));
}

TEST(HandOffTest, AnotherNodesWaitingHandOffIsNotOverwritten) {
  testing::ScratchDir dir;
  ASSERT_TRUE(WriteHandOff(dir.path(), {1, 1, 1, ""}).ok());
  EXPECT_EQ(ErrorCode::kFileAlreadyExists, WriteHandOff(dir.path(), {2, 2, 2, ""}, 150ms).code());
  EXPECT_EQ(" 1 \r\n 1\r\n 1\r\n", dir.Read("PLAYER.ND"));

  // The other node's turn program takes its hand-off while this one waits.
  pid_t child = fork();
  if (child == 0) {
    std::this_thread::sleep_for(100ms);
    HandOff h;
    _exit(TakeHandOff(dir.path(), &h).ok() && h.userRecordNo == 1 ? 0 : 1);
  }
  ASSERT_TRUE(WriteHandOff(dir.path(), {2, 2, 2, ""}, 5s).ok());
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(" 2 \r\n 2\r\n 2\r\n", dir.Read("PLAYER.ND"));
}

TEST(HandOffTest, AHandOffLeftByATurnThatNeverStartedIsReplaced) {
  testing::ScratchDir dir;
  dir.Write("PLAYER.ND", " 1 \r\n 1\r\n 1\r\n");
  struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, (dir.path() + "/PLAYER.ND").c_str(), old, 0));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WriteHandOff(dir.path(), {2, 2, 2, ""}).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(" 2 \r\n 2\r\n 2\r\n", dir.Read("PLAYER.ND"));
}

}  // namespace
}  // namespace game
