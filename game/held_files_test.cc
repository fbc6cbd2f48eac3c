#include "game/held_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/directory_lock.h"
#include "game/file_read.h"
#include "game/journal_commit.h"
#include "game/test_util.h"

namespace game {
namespace {

TEST(HeldFilesTest, SessionFilesAreReplacedWholeUnderTheirSpellingAsFound) {
  testing::ScratchDir dir;
  ASSERT_TRUE(ReplaceSessionFile(dir.path(), "PLAYER2.ND", " 3 \r\n").ok());
  EXPECT_EQ((std::set<std::string>{"PLAYER2.ND"}), dir.Names());
  dir.Write("7.NOD", " 1 \r\n");
  ASSERT_TRUE(ReplaceSessionFile(dir.path(), "7.nod", " 4 \r\n").ok());
  EXPECT_EQ((std::set<std::string>{"PLAYER2.ND", "7.NOD"}), dir.Names());  // no .new left, no second spelling
  EXPECT_EQ(" 4 \r\n", dir.Read("7.NOD"));
  EXPECT_EQ(76, ReplaceSessionFile(dir.path() + "/missing", "1.nod", "x").number());
}

// Between holds another program may have renamed a file: a name found
// only in another case is looked up again before each write, so the write
// never makes a second spelling of it.
TEST(HeldFilesTest, AFileFoundInAnotherCaseIsLookedUpAgainBeforeAWrite) {
  testing::ScratchDir dir;
  dir.Write("7.NOD", " 1 \r\n");
  ASSERT_TRUE(ReplaceSessionFile(dir.path(), "7.nod", " 2 \r\n").ok());
  EXPECT_EQ((std::set<std::string>{"7.NOD"}), dir.Names());
  ASSERT_EQ(0, rename((dir.path() + "/7.NOD").c_str(), (dir.path() + "/7.Nod").c_str()));
  ASSERT_TRUE(ReplaceSessionFile(dir.path(), "7.nod", " 3 \r\n").ok());
  EXPECT_EQ((std::set<std::string>{"7.Nod"}), dir.Names());
  EXPECT_EQ(" 3 \r\n", dir.Read("7.Nod"));
  // Found as spelled, then gone: written under the name as spelled.
  dir.Write("user.nd", "u");
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir.path(), "user.nd", &contents).ok());
  ASSERT_EQ(0, unlink((dir.path() + "/user.nd").c_str()));
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  ASSERT_TRUE(CommitFiles(dir.path(), {{"user.nd", "v", ""}}).ok());
  EXPECT_EQ((std::set<std::string>{"7.Nod", "user.nd"}), dir.Names());
}

}  // namespace
}  // namespace game
