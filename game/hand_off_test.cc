#include "game/hand_off.h"

#include <gtest/gtest.h>

#include "game/test_util.h"

namespace game {
namespace {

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
  ASSERT_TRUE(WriteHandOff(dir.path(), 2, {12, 10, 4, ""}).ok());
  EXPECT_EQ(" 12 \r\n 10\r\n 4\r\n", dir.Read("PLAYER2.ND"));
  HandOff h;
  ASSERT_TRUE(TakeHandOff(dir.path(), 2, &h).ok());
  EXPECT_EQ((HandOff{12, 10, 4, " 10"}), h);
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(ErrorCode::kFileNotFound, TakeHandOff(dir.path(), 2, &h).code());
}

TEST(HandOffTest, HandWrittenInLowerCase) {
  testing::ScratchDir dir;
  dir.Write("player1.nd", "5\n 2\n 1\n");
  HandOff h;
  ASSERT_TRUE(TakeHandOff(dir.path(), 1, &h).ok());
  EXPECT_EQ((HandOff{5, 2, 1, " 2"}), h);
  EXPECT_FALSE(dir.Has("player1.nd"));
}

// Each node has its own hand-off: two nodes handing off at once never wait
// for each other, and one left behind by a killed program on another node
// is nobody's business but that node's.
TEST(HandOffTest, NodesHandOffSideBySide) {
  testing::ScratchDir dir;
  dir.Write("PLAYER3.ND", " 9 \r\n 9\r\n 9\r\n");  // node 3's, never taken
  ASSERT_TRUE(WriteHandOff(dir.path(), 1, {1, 1, 1, ""}).ok());
  ASSERT_TRUE(WriteHandOff(dir.path(), 2, {2, 2, 2, ""}).ok());
  HandOff one, two;
  ASSERT_TRUE(TakeHandOff(dir.path(), 2, &two).ok());
  ASSERT_TRUE(TakeHandOff(dir.path(), 1, &one).ok());
  EXPECT_EQ((HandOff{1, 1, 1, " 1"}), one);
  EXPECT_EQ((HandOff{2, 2, 2, " 2"}), two);
  // A node's leftover is replaced by its next hand-off.
  ASSERT_TRUE(WriteHandOff(dir.path(), 3, {4, 5, 6, ""}).ok());
  EXPECT_EQ(" 4 \r\n 5\r\n 6\r\n", dir.Read("PLAYER3.ND"));
}

}  // namespace
}  // namespace game
