/*
 * Tests the shared-file functions on real files in scratch directories. ReplaceFile is checked for
 * new contents, kept permissions, link handling, failures and leaving no temporary sibling behind.
 * The record functions are checked for in-place reads and writes, for where appends land, and for
 * waiting on another process's fcntl lock.
 */
#include "door/drop/shared_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "door/drop/drop_format.h"
#include "door/testing/drop_test_util.h"

namespace door {
namespace {

int ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Counts directory entries, so a temporary file left behind by ReplaceFile would show up as a
// second entry.
size_t EntriesIn(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(ReplaceFileTest, NewContentsSamePermissionsNothingLeftBeside) {
  ScratchDir dir;
  WriteBytes(dir / "DOOR.SYS", "old contents that are longer\r\n");
  chmod((dir / "DOOR.SYS").c_str(), 0640);
  ASSERT_EQ(0, ReplaceFile(dir / "DOOR.SYS", "new\r\n"));
  EXPECT_EQ("new\r\n", ReadBytes(dir / "DOOR.SYS"));
  EXPECT_EQ(0640, ModeOf(dir / "DOOR.SYS"));
  EXPECT_EQ(1u, EntriesIn(dir.path()));
}

TEST(ReplaceFileTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  ScratchDir dir;
  WriteBytes(dir / "real.sys", "old");
  ASSERT_EQ(0, symlink((dir / "real.sys").c_str(), (dir / "DOOR.SYS").c_str()));
  ASSERT_EQ(0, ReplaceFile(dir / "DOOR.SYS", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "DOOR.SYS"));
  EXPECT_EQ("new", ReadBytes(dir / "real.sys"));
}

TEST(ReplaceFileTest, Failures) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "DOOR.SYS");
  EXPECT_EQ(kErrPathFileAccess, ReplaceFile(dir / "DOOR.SYS", "x"));
  // The missing directory makes the temporary file's open fail before any rename happens.
  EXPECT_EQ(kErrFileNotFound, ReplaceFile(dir / "no-dir/DOOR.SYS", "x"));
  // Neither failure left a temporary file beside the directory.
  EXPECT_EQ(1u, EntriesIn(dir.path()));
  EXPECT_EQ(0, ReplaceFile(dir / "NEW.SYS", "x"));
  EXPECT_EQ("x", ReadBytes(dir / "NEW.SYS"));
}

TEST(RecordFileTest, ReadAndWriteOneRecordInPlace) {
  ScratchDir dir;
  WriteBytes(dir / "USERS", "AAAABBBBCCCC");
  std::string out;
  EXPECT_EQ(0, ReadRecordLocked(dir / "USERS", 4, 4, &out));
  EXPECT_EQ("BBBB", out);
  EXPECT_EQ(kErrInputPastEnd, ReadRecordLocked(dir / "USERS", 8, 8, &out));
  EXPECT_EQ(0, WriteRecordLocked(dir / "USERS", 4, "bbbb"));
  EXPECT_EQ("AAAAbbbbCCCC", ReadBytes(dir / "USERS"));
  EXPECT_EQ(kErrFileNotFound, WriteRecordLocked(dir / "NOUSERS", 0, "x"));
}

TEST(RecordFileTest, AppendGoesToRecordLengthOver64PlusOne) {
  struct Case {
    std::string before;
    size_t at;
  } cases[] = {{"", 0}, {std::string(128, 'x'), 128}, {std::string(130, 'x'), 128}, {std::string(63, 'x'), 0}};
  for (const Case& c : cases) {
    ScratchDir dir;
    if (!c.before.empty()) WriteBytes(dir / "CALLER", c.before);
    std::string records = std::string(64, 'a') + std::string(64, 'b');
    ASSERT_EQ(0, AppendRecordsLocked(dir / "CALLER", 64, records));
    EXPECT_EQ(c.before.substr(0, c.at) + records, ReadBytes(dir / "CALLER")) << c.before.size();
  }
}

// Another node holds the record: the write waits for it and goes after.
TEST(RecordFileTest, WriteWaitsForAnotherNodesLock) {
  ScratchDir dir;
  WriteBytes(dir / "USERS", std::string(800, '.'));
  int ready[2];
  ASSERT_EQ(0, pipe(ready));
  pid_t child = fork();
  // The child acts as another node: it locks bytes 400-799 and writes to the pipe only once it
  // holds the lock.
  if (child == 0) {
    int fd = open((dir / "USERS").c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 400;
    lock.l_len = 400;
    fcntl(fd, F_SETLKW, &lock);
    (void)!write(ready[1], "r", 1);
    // Holding the lock for 300 ms makes the parent's write block meanwhile, so the child's own
    // write lands first.
    usleep(300 * 1000);
    (void)!pwrite(fd, "child", 5, 400);
    _exit(0);
  }
  char c;
  ASSERT_EQ(1, read(ready[0], &c, 1));
  // Blocks until the child exits, which releases its lock, so node2 then overwrites child.
  EXPECT_EQ(0, WriteRecordLocked(dir / "USERS", 400, "node2"));
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  // Seeing node2 rather than child proves that the parent waited for the lock instead of writing
  // first.
  EXPECT_EQ("node2", ReadBytes(dir / "USERS").substr(400, 5));
}

}  // namespace
}  // namespace door
