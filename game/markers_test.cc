#include "game/markers.h"

#include <gtest/gtest.h>

#include "game/test_util.h"
#include "game/text_number.h"

namespace game {
namespace {

TEST(MarkersTest, GameLockIsExclusive) {
  testing::ScratchDir dir;
  EXPECT_FALSE(GameLockExists(dir.path(), 3));
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 3, 2, &a).ok());
  EXPECT_TRUE(a.locked);
  EXPECT_EQ(" 3 \r\n 2 \r\n", dir.Read("3.loc"));
  EXPECT_TRUE(GameLockExists(dir.path(), 3));

  LockAttempt b;
  ASSERT_TRUE(TryLockGame(dir.path(), 3, 5, &b).ok());
  EXPECT_FALSE(b.locked);
  EXPECT_EQ(2, b.holderNode);
  EXPECT_EQ(ErrorCode::kFileAlreadyExists, WriteGameLock(dir.path(), 3, 5).code());
  EXPECT_EQ(" 3 \r\n 2 \r\n", dir.Read("3.loc"));

  ASSERT_TRUE(DeleteGameLock(dir.path(), 3).ok());
  EXPECT_FALSE(GameLockExists(dir.path(), 3));
  EXPECT_TRUE(DeleteGameLock(dir.path(), 3).ok());  // nothing to delete is fine
  ASSERT_TRUE(TryLockGame(dir.path(), 3, 5, &b).ok());
  EXPECT_TRUE(b.locked);
}

TEST(MarkersTest, LockInAnotherCaseStillHoldsTheGame) {
  testing::ScratchDir dir;
  dir.Write("4.LOC", "4\r\n7\r\n");
  EXPECT_TRUE(GameLockExists(dir.path(), 4));
  LockAttempt a;
  ASSERT_TRUE(TryLockGame(dir.path(), 4, 1, &a).ok());
  EXPECT_FALSE(a.locked);
  EXPECT_EQ(7, a.holderNode);
  GameLock lock;
  ASSERT_TRUE(ReadGameLock(dir.path(), 4, &lock).ok());
  EXPECT_EQ(4, lock.gameNo);
  ASSERT_TRUE(DeleteGameLock(dir.path(), 4).ok());
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(ErrorCode::kFileNotFound, ReadGameLock(dir.path(), 4, &lock).code());
}

TEST(MarkersTest, NodeMarker) {
  testing::ScratchDir dir;
  EXPECT_FALSE(NodeMarkerExists(dir.path(), 2));
  ASSERT_TRUE(WriteNodeMarker(dir.path(), 2, 7).ok());
  EXPECT_EQ(" 7 \r\n", dir.Read("2.nod"));
  EXPECT_TRUE(NodeMarkerExists(dir.path(), 2));
  int game = 0;
  ASSERT_TRUE(ReadNodeMarker(dir.path(), 2, &game).ok());
  EXPECT_EQ(7, game);
  ASSERT_TRUE(DeleteNodeMarker(dir.path(), 2).ok());
  EXPECT_FALSE(NodeMarkerExists(dir.path(), 2));
  EXPECT_EQ(ErrorCode::kFileNotFound, ReadNodeMarker(dir.path(), 2, &game).code());
}

TEST(MarkersTest, OpeningScreensTakeTurns) {
  struct Case {
    const char* counter;  // null: no file
    int screen;
    const char* left;
  } cases[] = {
      {" 1 \r\n", 1, " 2 \r\n"}, {" 2 \r\n", 2, " 1 \r\n"}, {" 5 \r\n", 1, " 1 \r\n"},
      {"0\r\n", 1, " 1 \r\n"},   {nullptr, 1, " 2 \r\n"},
      {"", 1, " 2 \r\n"},  // cut to nothing by a node that died rewriting it: as if missing
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    if (c.counter != nullptr) dir.Write("OPEN.FIL", c.counter);
    int screen = 0;
    ASSERT_TRUE(NextOpeningScreen(dir.path(), &screen).ok());
    EXPECT_EQ(c.screen, screen) << (c.counter ? c.counter : "none");
    int n = 0;
    ASSERT_TRUE(ReadOpenCounter(dir.path(), &n).ok());
    EXPECT_EQ(c.left, NumberLine(n)) << (c.counter ? c.counter : "none");
    EXPECT_EQ(1u, dir.Names().size());
  }
}

}  // namespace
}  // namespace game
