#include "game/file_writes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "game/directory_lock.h"
#include "game/journal_commit.h"
#include "game/test_util.h"

namespace game {
namespace {

// Whoever may write in a shared game folder could plant a link at a name the
// game writes a new file under, to have the game write over a file of its
// user elsewhere. The write fails instead, and nothing is written through it.
TEST(FileWritesTest, ALinkAtANewFilesNameIsNeverWrittenThrough) {
  testing::ScratchDir elsewhere;
  elsewhere.Write("victim", "precious");
  const std::string victim = elsewhere.path() + "/victim";
  struct Case {
    const char* link;                   // where the link is planted
    std::vector<FileUpdate> updates;    // what the game then commits
  } cases[] = {
      {"user.nd.new", {{"user.nd", "callers", ""}}},
      {"1.gax.new", {{"1.gax", "header", ""}, {"1.PLT", "planets", ""}}},
      {"nd.jnl.new", {{"1.gax", "header", ""}, {"1.PLT", "planets", ""}}},
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    dir.Write("user.nd", "old callers");
    dir.Write("1.gax", "old header");
    dir.Write("1.PLT", "old planets");
    ASSERT_EQ(0, symlink(victim.c_str(), (dir.path() + "/" + c.link).c_str()));
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    EXPECT_EQ(64, CommitFiles(dir.path(), c.updates).number()) << c.link;
    EXPECT_EQ("precious", elsewhere.Read("victim")) << c.link;
    EXPECT_EQ("old callers", dir.Read("user.nd")) << c.link;
    EXPECT_EQ("old header", dir.Read("1.gax")) << c.link;
    EXPECT_EQ("old planets", dir.Read("1.PLT")) << c.link;
  }
}

// A file of the game's own user left at a new file's name by a write cut
// short is written over.
TEST(FileWritesTest, AStaleNewFileOfOursIsReplaced) {
  testing::ScratchDir dir;
  dir.Write("user.nd", "old callers");
  dir.Write("user.nd.new", "half of a");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  ASSERT_TRUE(CommitFiles(dir.path(), {{"user.nd", "callers", ""}}).ok());
  EXPECT_EQ((std::set<std::string>{"user.nd"}), dir.Names());
  EXPECT_EQ("callers", dir.Read("user.nd"));
}

}  // namespace
}  // namespace game
