#include "door/platform/file_batch.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "door/testing/drop_test_util.h"

namespace door {
namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class FileBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BatchesAvailable()) GTEST_SKIP() << "this kernel takes no file batches";
  }
  ScratchDir dir;
};

TEST_F(FileBatchTest, ReadsWholeRegularFilesAndLeavesTheRestToTheCaller) {
  WriteBytes(dir / "planets", std::string(43200, 'p'));
  WriteBytes(dir / "header", " 4 \r\n 100 \r\n");
  WriteBytes(dir / "empty", "");
  WriteBytes(dir / "huge", std::string(200 * 1024, 'h'));
  mkdir((dir / "folder").c_str(), 0755);
  // A pipe nobody writes to, and one with a writer that has written
  // nothing: a read that waited for the second would hang the door.
  ASSERT_EQ(0, mkfifo((dir / "pipe").c_str(), 0644));
  ASSERT_EQ(0, mkfifo((dir / "fed").c_str(), 0644));
  int writer = open((dir / "fed").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  struct Case {
    std::string name;
    bool done;
    size_t size;
  } cases[] = {
      {"planets", true, 43200}, {"header", true, 12}, {"missing", false, 0}, {"empty", false, 0},
      {"huge", false, 0},       {"folder", false, 0},   {"pipe", false, 0},    {"fed", false, 0},
  };
  std::vector<BatchRead> reads;
  for (const Case& c : cases) reads.push_back({dir / c.name, !c.done, "stale"});
  ReadTogether(&reads);
  for (size_t i = 0; i < reads.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.done, reads[i].done) << c.name;
    if (c.done) {
      EXPECT_EQ(ReadBytes(dir / c.name), reads[i].contents) << c.name;
      EXPECT_EQ(c.size, reads[i].contents.size()) << c.name;
    }
  }
  close(writer);
  // The batch leaves no slot taken: the next one reads the same way.
  std::vector<BatchRead> again = {{dir / "header", false, ""}};
  ReadTogether(&again);
  EXPECT_TRUE(again[0].done);
}

TEST_F(FileBatchTest, WritesAndFlushesEveryFileWhole) {
  WriteBytes(dir / "old", "a much longer text than the new one");
  const std::string big(43200, 'x');
  ASSERT_TRUE(WriteFlushedTogether({{dir / "old", "new"}, {dir / "fresh", big}, {dir / "none", ""}}));
  EXPECT_EQ("new", ReadBytes(dir / "old"));
  EXPECT_EQ(big, ReadBytes(dir / "fresh"));
  EXPECT_TRUE(Exists(dir / "none"));
  EXPECT_EQ("", ReadBytes(dir / "none"));
}

TEST_F(FileBatchTest, AWriteThatFailsFailsTheBatch) {
  // The caller writes them all again itself; the good file may stand written.
  EXPECT_FALSE(WriteFlushedTogether({{dir / "good", "1"}, {dir / "no/such/folder", "2"}}));
  mkdir((dir / "folder").c_str(), 0755);
  EXPECT_FALSE(WriteFlushedTogether({{dir / "folder", "3"}}));
}

TEST_F(FileBatchTest, ReplacesInOrderAndStopsAtAFailure) {
  WriteBytes(dir / "a", "old a");
  ASSERT_TRUE(ReplaceInOrder({{dir / "a.new", dir / "a", "new a"}, {dir / "b.new", dir / "b", "new b"}}));
  EXPECT_EQ("new a", ReadBytes(dir / "a"));
  EXPECT_EQ("new b", ReadBytes(dir / "b"));
  EXPECT_FALSE(Exists(dir / "a.new"));
  EXPECT_FALSE(Exists(dir / "b.new"));

  // The second file cannot take its name (a folder stands there): the
  // batch fails; the kernel still goes on to the third.
  mkdir((dir / "full").c_str(), 0755);
  WriteBytes(dir / "full/x", "x");
  EXPECT_FALSE(ReplaceInOrder({{dir / "a.new", dir / "a", "newer a"},
                               {dir / "d.new", dir / "full", "d"},
                               {dir / "c.new", dir / "c", "c"}}));
  EXPECT_EQ("newer a", ReadBytes(dir / "a"));
  EXPECT_EQ("x", ReadBytes(dir / "full/x"));

  // A file that cannot be opened stops the batch there.
  EXPECT_FALSE(ReplaceInOrder({{dir / "no/such/e.new", dir / "e", "e"}, {dir / "f.new", dir / "f", "f"}}));
  EXPECT_FALSE(Exists(dir / "f"));
  EXPECT_FALSE(Exists(dir / "f.new"));
}

TEST_F(FileBatchTest, FolderStepsRunInOrderAndEachIsTold) {
  using Kind = FolderStep::Kind;
  WriteBytes(dir / "x.new", "x");
  WriteBytes(dir / "y.new", "y");
  WriteBytes(dir / "gone", "g");
  std::vector<int> errors;
  ASSERT_TRUE(RunFolderSteps(dir.path(),
                             {{Kind::kRename, dir / "x.new", dir / "x"},
                              {Kind::kSyncFolder, "", ""},
                              {Kind::kRename, dir / "y.new", dir / "y"},
                              {Kind::kUnlink, dir / "gone", ""},
                              // In order: the new "x" is the one renamed.
                              {Kind::kRename, dir / "x", dir / "x2"},
                              {Kind::kSyncFolder, "", ""}},
                             &errors));
  EXPECT_EQ(std::vector<int>({0, 0, 0, 0, 0, 0}), errors);
  EXPECT_EQ("x", ReadBytes(dir / "x2"));
  EXPECT_EQ("y", ReadBytes(dir / "y"));
  EXPECT_FALSE(Exists(dir / "gone"));

  // A failed step is told, and the kernel goes on with the next.
  WriteBytes(dir / "z.new", "z");
  ASSERT_TRUE(RunFolderSteps(dir.path(),
                             {{Kind::kRename, dir / "missing", dir / "m"},
                              {Kind::kUnlink, dir / "missing", ""},
                              {Kind::kRename, dir / "z.new", dir / "z"}},
                             &errors));
  EXPECT_EQ(std::vector<int>({ENOENT, ENOENT, 0}), errors);
  EXPECT_EQ("z", ReadBytes(dir / "z"));

  // A folder that is not there: nothing is done.
  WriteBytes(dir / "w.new", "w");
  EXPECT_FALSE(RunFolderSteps(dir / "nowhere", {{Kind::kRename, dir / "w.new", dir / "w"}}, &errors));
  EXPECT_TRUE(Exists(dir / "w.new"));
}

TEST(FileBatchModeTest, OneByOneModeDoesNothing) {
  ScratchDir dir;
  WriteBytes(dir / "file", "text");
  SetBatchMode(BatchMode::kOneByOne);
  EXPECT_FALSE(BatchesAvailable());
  std::vector<BatchRead> reads = {{dir / "file", false, ""}};
  ReadTogether(&reads);
  EXPECT_FALSE(reads[0].done);
  EXPECT_FALSE(WriteFlushedTogether({{dir / "other", "x"}}));
  EXPECT_FALSE(Exists(dir / "other"));
  std::vector<int> errors;
  EXPECT_FALSE(RunFolderSteps(dir.path(), {{FolderStep::Kind::kUnlink, dir / "file", ""}}, &errors));
  EXPECT_TRUE(Exists(dir / "file"));
  SetBatchMode(BatchMode::kKernel);
}

TEST(FileBatchModeTest, AForkedChildBatchesOnItsOwnRing) {
  ScratchDir dir;
  WriteBytes(dir / "file", "parent");
  if (!BatchesAvailable()) GTEST_SKIP() << "this kernel takes no file batches";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool ok = WriteFlushedTogether({{dir / "file", "child"}});
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ("child", ReadBytes(dir / "file"));
  // The parent's ring is as it was.
  std::vector<BatchRead> reads = {{dir / "file", false, ""}};
  ReadTogether(&reads);
  EXPECT_TRUE(reads[0].done);
  EXPECT_EQ("child", reads[0].contents);
}

}  // namespace
}  // namespace door
