#include "game/journal_commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "game/directory_lock.h"
#include "game/test_util.h"

namespace game {
namespace {

// While set, a flush of a folder fails as a failing disk makes it fail.
bool fail_folder_flushes = false;

}  // namespace
}  // namespace game

// The test program's own fsync, in place of the C library's: the commit
// calls it for the folder's flushes.
extern "C" int fsync(int fd) {
  struct stat st;
  if (game::fail_folder_flushes && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace game {
namespace {

TEST(JournalCommitTest, CommitReplacesEveryFileAndLeavesNothingBehind) {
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

// A program killed after the moment of commit: the journal names the files,
// and some were renamed already. The next lock holder finishes the job.
TEST(JournalCommitTest, InterruptedCommitIsCompletedByTheNextLockHolder) {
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
TEST(JournalCommitTest, CommitWithoutJournalNeverHappened) {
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

TEST(JournalCommitTest, CommitDeletesFilesWithItsReplacements) {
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
TEST(JournalCommitTest, InterruptedDeletionsAreCompletedByTheNextLockHolder) {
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

// The folder cannot be flushed at the moment of commit: the commit fails
// and nothing of it happens, now or when the next node takes the lock (a
// journal left behind would have it delete "3.gax" without the new "1.gax").
TEST(JournalCommitTest, ACommitWhoseFolderCannotBeFlushedLeavesTheOldFiles) {
  testing::ScratchDir dir;
  dir.Write("1.gax", "old one");
  dir.Write("3.gax", "old three");
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    fail_folder_flushes = true;
    Status s = CommitChanges(dir.path(), {{"1.gax", "new one", ""}}, {"3.gax"});
    fail_folder_flushes = false;
    EXPECT_EQ(ErrorCode::kDeviceIoError, s.code());
  }
  DirectoryLock next;
  ASSERT_TRUE(next.Acquire(dir.path()).ok());
  EXPECT_EQ((std::set<std::string>{"1.gax", "3.gax"}), dir.Names());
  EXPECT_EQ("old one", dir.Read("1.gax"));
  EXPECT_EQ("old three", dir.Read("3.gax"));
}

// A game's files are written and flushed before the folder's lock is taken:
// until the commit the old files stand, and a preparation cut off by a kill
// (another process's names) is cleared by the next one of the same files.
TEST(JournalCommitTest, PreparedFilesStandAsideUntilTheirCommit) {
  testing::ScratchDir dir;
  dir.Write("1.gax", "old one");
  dir.Write("1.PLT", "old planets");
  dir.Write("1.gax.4242.new", "killed");   // a killed program's
  dir.Write("1.PLT.77.new", "killed");     // another's
  dir.Write("2.gax.4242.new", "killed");   // another game's: left to its own save
  dir.Write("1.gax.x.new", "not ours");    // no process's name
  PreparedCommit prepared;
  ASSERT_TRUE(PrepareCommit(dir.path(), {{"1.gax", "new one", ""}, {"1.plt", "new planets", ""}}, &prepared).ok());
  EXPECT_EQ("old one", dir.Read("1.gax"));
  EXPECT_EQ(6u, dir.Names().size());  // the two targets, the two prepared, the two not theirs
  EXPECT_FALSE(dir.Has("1.gax.4242.new"));
  EXPECT_FALSE(dir.Has("1.PLT.77.new"));
  {
    DirectoryLock lock;
    ASSERT_TRUE(lock.Acquire(dir.path()).ok());
    ASSERT_TRUE(CommitPrepared(dir.path(), prepared).ok());
  }
  EXPECT_EQ((std::set<std::string>{"1.gax", "1.PLT", "2.gax.4242.new", "1.gax.x.new"}), dir.Names());
  EXPECT_EQ("new one", dir.Read("1.gax"));
  EXPECT_EQ("new planets", dir.Read("1.PLT"));  // its spelling kept

  // Discarded: nothing changes, nothing is left.
  ASSERT_TRUE(PrepareCommit(dir.path(), {{"1.gax", "newer", ""}, {"1.PLT", "newer", ""}}, &prepared).ok());
  DiscardPrepared(dir.path(), prepared);
  EXPECT_EQ((std::set<std::string>{"1.gax", "1.PLT", "2.gax.4242.new", "1.gax.x.new"}), dir.Names());
  EXPECT_EQ("new one", dir.Read("1.gax"));
}

}  // namespace
}  // namespace game
