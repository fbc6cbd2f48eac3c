#include "game/file_util.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <vector>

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
    ASSERT_TRUE(CreateExclusive(dir.path(), "2.loc", "l").ok());
    EXPECT_EQ(58, CreateExclusive(dir.path(), "2.LOC", "l").number());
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

TEST(FileUtilTest, FindsFilesWithoutRegardToCase) {
  testing::ScratchDir dir;
  dir.Write("3.PLT", "a");
  std::string actual;
  ASSERT_TRUE(FindFile(dir.path(), "3.plt", &actual));
  EXPECT_EQ("3.PLT", actual);
  dir.Write("3.plt", "b");
  ASSERT_TRUE(FindFile(dir.path(), "3.plt", &actual));
  EXPECT_EQ("3.plt", actual);  // the exact spelling wins
  EXPECT_FALSE(FindFile(dir.path(), "3.pl", &actual));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(dir.path(), "3.plt", &contents).ok());
  EXPECT_EQ("b", contents);
  ASSERT_TRUE(ReadWholeFile(dir.path(), "3.Plt", &contents).ok());
  EXPECT_EQ("a", contents);  // of two other spellings, the first in byte order
}

TEST(FileUtilTest, ErrorNumbers) {
  testing::ScratchDir dir;
  std::string contents;
  EXPECT_EQ(53, ReadWholeFile(dir.path(), "none", &contents).number());
  EXPECT_EQ(76, ReadWholeFile(dir.path() + "/missing", "none", &contents).number());
  dir.Write("plain", "x");
  EXPECT_EQ(76, ReadWholeFile(dir.path() + "/plain", "x", &contents).number());
  EXPECT_EQ(ErrorCode::kFileNotFound, ErrorFromErrno(ENOENT));
  EXPECT_EQ(ErrorCode::kDiskFull, ErrorFromErrno(ENOSPC));
  EXPECT_EQ(ErrorCode::kPermissionDenied, ErrorFromErrno(EACCES));
  EXPECT_EQ(ErrorCode::kPermissionDenied, ErrorFromErrno(EPERM));
  EXPECT_EQ(ErrorCode::kDeviceIoError, ErrorFromErrno(EIO));
  EXPECT_EQ(ErrorCode::kPathNotFound, ErrorFromErrno(ENOTDIR));
  EXPECT_EQ(ErrorCode::kPathFileAccessError, ErrorFromErrno(EBUSY));
}

TEST(FileUtilTest, CommitReplacesEveryFileAndLeavesNothingBehind) {
  testing::ScratchDir dir;
  dir.Write("A.TXT", "old a");
  dir.Write("b.txt", "old b");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  ASSERT_TRUE(CommitFiles(dir.path(), {{"a.txt", "new a", ""}, {"b.txt", "new b", ""},
                                       {"c.txt", "new c", "c.tmp"}})
                  .ok());
  EXPECT_EQ((std::set<std::string>{"A.TXT", "b.txt", "c.txt"}), dir.Names());
  EXPECT_EQ("new a", dir.Read("A.TXT"));
  EXPECT_EQ("new c", dir.Read("c.txt"));
}

TEST(FileUtilTest, SessionFilesAreReplacedWholeUnderTheirSpellingAsFound) {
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
TEST(FileUtilTest, AFileFoundInAnotherCaseIsLookedUpAgainBeforeAWrite) {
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

// A program killed after the moment of commit: the journal names the files,
// and some were renamed already. The next lock holder finishes the job.
TEST(FileUtilTest, InterruptedCommitIsCompletedByTheNextLockHolder) {
  testing::ScratchDir dir;
  dir.Write("a", "new a");  // already renamed
  dir.Write("b", "old b");
  dir.Write("b.new", "new b");
  dir.Write("games.nd", "old games");
  dir.Write("temp.nd", "new games");
  dir.Write("nd.jnl", "a.new\r\na\r\nb.new\r\nb\r\ntemp.nd\r\ngames.nd\r\n");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  EXPECT_EQ((std::set<std::string>{"a", "b", "games.nd"}), dir.Names());
  EXPECT_EQ("new b", dir.Read("b"));
  EXPECT_EQ("new games", dir.Read("games.nd"));
}

// Killed before the moment of commit: new files without a journal change
// nothing, and the next commit of those files overwrites them.
TEST(FileUtilTest, CommitWithoutJournalNeverHappened) {
  testing::ScratchDir dir;
  dir.Write("a", "old a");
  dir.Write("a.new", "half");
  dir.Write("nd.jnl.new", "a.new\r\n");
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    EXPECT_EQ("old a", dir.Read("a"));
    ASSERT_TRUE(CommitFiles(dir.path(), {{"a", "new a", ""}, {"b", "new b", ""}}).ok());
  }
  EXPECT_EQ("new a", dir.Read("a"));
  EXPECT_FALSE(dir.Has("a.new"));
  EXPECT_FALSE(dir.Has("nd.jnl"));
}

TEST(FileUtilTest, CommitDeletesFilesWithItsReplacements) {
  testing::ScratchDir dir;
  dir.Write("1.gax", "game one");
  dir.Write("2.GAX", "game two");
  dir.Write("2.scr", "score two");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  // Game 2 becomes game 1; "3.scr" is not there, which is fine.
  ASSERT_TRUE(CommitChanges(dir.path(), {{"1.gax", "game two", ""}}, {"2.gax", "2.scr", "3.scr"}).ok());
  EXPECT_EQ((std::set<std::string>{"1.gax"}), dir.Names());
  EXPECT_EQ("game two", dir.Read("1.gax"));
  // Deletions alone.
  ASSERT_TRUE(CommitChanges(dir.path(), {}, {"1.GAX"}).ok());
  EXPECT_EQ((std::set<std::string>{}), dir.Names());
}

// A journal with deletions (an empty temporary name), cut off after some of
// its steps: the next lock holder does the rest, and doing a step twice
// changes nothing.
TEST(FileUtilTest, InterruptedDeletionsAreCompletedByTheNextLockHolder) {
  testing::ScratchDir dir;
  dir.Write("1.gax", "new one");  // renamed already
  dir.Write("3.gax", "old three");
  dir.Write("games.nd", "old games");
  dir.Write("temp.nd", "new games");
  dir.Write("nd.jnl", "1.gax.new\r\n1.gax\r\ntemp.nd\r\ngames.nd\r\n\r\n2.gax\r\n\r\n3.gax\r\n");
  DirectoryLock lock;
  ASSERT_TRUE(lock.Acquire(dir.path()).ok());
  EXPECT_EQ((std::set<std::string>{"1.gax", "games.nd"}), dir.Names());
  EXPECT_EQ("new one", dir.Read("1.gax"));
  EXPECT_EQ("new games", dir.Read("games.nd"));
}

}  // namespace
}  // namespace game
