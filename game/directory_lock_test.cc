#include "game/directory_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "game/file_read.h"
#include "game/file_writes.h"
#include "game/folder_view.h"
#include "game/held_files.h"
#include "game/journal_commit.h"
#include "game/test_util.h"

namespace game {
namespace {

using testing::AnotherProcessCanLock;
using testing::InChild;

TEST(DirectoryLockTest, AHoldInsideAHoldKeepsTheLockUntilTheOuterOneEnds) {
  testing::ScratchDir dir;
  EXPECT_TRUE(AnotherProcessCanLock(dir));
  {
    DirectoryLock outer;
    ASSERT_TRUE(outer.Acquire(dir.path()).ok());
    {
      DirectoryLock inner;
      ASSERT_TRUE(inner.Acquire(dir.path()).ok());  // no wait on itself
      EXPECT_TRUE(inner.held());
    }
    EXPECT_TRUE(outer.held());
    EXPECT_FALSE(AnotherProcessCanLock(dir));
  }
  EXPECT_TRUE(AnotherProcessCanLock(dir));
  // Taken again after the end: the same descriptor, locked anew.
  DirectoryLock again;
  ASSERT_TRUE(again.Acquire(dir.path()).ok());
  EXPECT_FALSE(AnotherProcessCanLock(dir));
  again.Release();
  EXPECT_TRUE(AnotherProcessCanLock(dir));
}

// A program ending inside a hold (an error trap) lets the folder go at
// once; the holds still open let go of nothing after that.
TEST(DirectoryLockTest, AnEndingProgramLetsTheFolderGoAtOnce) {
  testing::ScratchDir dir;
  DirectoryLock outer, inner;
  ASSERT_TRUE(outer.Acquire(dir.path()).ok());
  ASSERT_TRUE(inner.Acquire(dir.path()).ok());
  DirectoryLock::EndForExit();
  EXPECT_TRUE(AnotherProcessCanLock(dir));
  inner.Release();
  outer.Release();
  EXPECT_TRUE(AnotherProcessCanLock(dir));
  ASSERT_TRUE(outer.Acquire(dir.path()).ok());
  EXPECT_FALSE(AnotherProcessCanLock(dir));
}

// A forked child is another program: it never takes the lock on its
// parent's descriptor, held or not.
TEST(DirectoryLockTest, AForkedChildTakesTheLockOnItsOwnDescriptor) {
  testing::ScratchDir dir;
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  lock.Release();
  // The child ends holding the lock: the hold ends with the child's own
  // descriptor (on the parent's, it would outlive the child).
  EXPECT_EQ(0, InChild([&] {
              DirectoryLock child;
              return child.Acquire(dir.path()).ok() ? 0 : 1;
            }));
  EXPECT_TRUE(AnotherProcessCanLock(dir));
  // A child forked during the parent's hold waits for the parent's end.
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  pid_t pid = fork();
  if (pid == 0) {
    DirectoryLock child;
    _exit(child.Acquire(dir.path()).ok() && FileExists(dir.path(), "released") ? 0 : 1);
  }
  dir.Write("released", "");
  lock.Release();
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// What a hold learns of the folder (names in any case, contents) answers
// the rest of the hold, kept current by the hold's own changes, and is
// forgotten when it ends.
TEST(DirectoryLockTest, AHoldKnowsTheFolderAsItsOwnChangesLeaveIt) {
  testing::ScratchDir dir;
  dir.Write("USER.ND", "u1");
  std::string contents;
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    ASSERT_TRUE(ReadWholeFile(dir.path(), "user.nd", &contents).ok());
    EXPECT_EQ("u1", contents);
    EXPECT_FALSE(FileExists(dir.path(), "1.loc"));
    ASSERT_TRUE(CommitFiles(dir.path(), {{"1.nod", " 1 \r\n", ""}}).ok());
    EXPECT_TRUE(FileExists(dir.path(), "1.NOD"));
    ASSERT_TRUE(ReadWholeFile(dir.path(), "1.nod", &contents).ok());
    EXPECT_EQ(" 1 \r\n", contents);
    ASSERT_TRUE(CommitFiles(dir.path(), {{"user.nd", "u2", ""}, {"games.nd", "g", ""}}).ok());
    ASSERT_TRUE(ReadWholeFile(dir.path(), "User.Nd", &contents).ok());
    EXPECT_EQ("u2", contents);
    ASSERT_TRUE(RemoveFile(dir.path(), "1.NOD").ok());
    EXPECT_FALSE(FileExists(dir.path(), "1.nod"));
    EXPECT_EQ(53, ReadWholeFile(dir.path(), "1.nod", &contents).number());
    ASSERT_TRUE(ReplaceSessionFile(dir.path(), "PLAYER1.ND", "p").ok());
    int held = -1;
    ASSERT_TRUE(CreateHeld(dir.path(), "2.loc", "l", &held).ok());
    close(held);
    EXPECT_EQ(58, CreateHeld(dir.path(), "2.LOC", "l", &held).number());
    EXPECT_EQ((std::vector<std::string>{".", "..", "2.loc", "PLAYER1.ND", "USER.ND", "games.nd", "nd.lck"}),
              FolderNames(dir.path()));
  }
  EXPECT_EQ((std::set<std::string>{"USER.ND", "games.nd", "PLAYER1.ND", "2.loc"}), dir.Names());
  // Another program's change between two holds is seen by the second.
  dir.Write("USER.ND", "u3");
  dir.Write("1.NOD", "n");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  ASSERT_TRUE(ReadWholeFile(dir.path(), "user.nd", &contents).ok());
  EXPECT_EQ("u3", contents);
  EXPECT_TRUE(FileExists(dir.path(), "1.nod"));
}

// A link planted at the lock's name is never followed: the folder cannot be
// taken (64), and the file it points at is left as it was.
TEST(DirectoryLockTest, ALinkAtTheLocksNameIsNeverFollowed) {
  testing::ScratchDir dir, elsewhere;
  elsewhere.Write("victim", "precious");
  ASSERT_EQ(0, symlink((elsewhere.path() + "/victim").c_str(), (dir.path() + "/nd.lck").c_str()));
  DirectoryLock lock;
  EXPECT_EQ(64, lock.Acquire(dir.path()).number());
  EXPECT_FALSE(lock.held());
  EXPECT_EQ("precious", elsewhere.Read("victim"));
}

}  // namespace
}  // namespace game
