/*
 * Checks the file helpers against files made in a scratch folder for each test: case-blind lookup
 * of files and folders, the preference for an exact spelling and then for the first match in byte
 * order, the errno table and its messages, and the error numbers and limits of whole-file reads.
 * Expected and asked paths are both built under the same folder, so only the part below it can
 * differ.
 */
#include "door/platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "door/testing/drop_test_util.h"

namespace door {
namespace {

TEST(ResolvePathNoCaseTest, FindsFilesAndDirectoriesWhateverTheirCase) {
  ScratchDir dir;
  mkdir((dir / "node1").c_str(), 0755);
  WriteBytes(dir / "node1/door.sys", "x");
  WriteBytes(dir / "CALLINFO.BBS", "x");
  // NODE2 matches nothing, so everything from it on stays as asked; in NODE1/./DOOR.SYS the "." is
  // copied while the names around it still resolve.
  struct Case {
    std::string asked, found;
  } cases[] = {
      {"NODE1/DOOR.SYS", "node1/door.sys"},
      {"node1/door.sys", "node1/door.sys"},
      {"Node1/Door.Sys", "node1/door.sys"},
      {"callinfo.bbs", "CALLINFO.BBS"},
      // Nothing to find: the rest is kept, the known part resolved.
      {"NODE1/PCBOARD.SYS", "node1/PCBOARD.SYS"},
      {"NODE2/DOOR.SYS", "NODE2/DOOR.SYS"},
      {"NODE1/./DOOR.SYS", "node1/./door.sys"},
  };
  for (const Case& c : cases) EXPECT_EQ(dir / c.found, ResolvePathNoCase(dir / c.asked)) << c.asked;
}

// Three files that differ only in case: an exact spelling always wins, and "dOOR.SYS", which
// matches all three, gets DOOR.SYS because capitals come first in byte order.
TEST(ResolvePathNoCaseTest, PrefersTheExactNameThenTheFirstInByteOrder) {
  ScratchDir dir;
  WriteBytes(dir / "door.sys", "lower");
  WriteBytes(dir / "DOOR.SYS", "upper");
  WriteBytes(dir / "Door.sys", "mixed");
  EXPECT_EQ(dir / "door.sys", ResolvePathNoCase(dir / "door.sys"));
  EXPECT_EQ(dir / "DOOR.SYS", ResolvePathNoCase(dir / "DOOR.SYS"));
  EXPECT_EQ(dir / "DOOR.SYS", ResolvePathNoCase(dir / "dOOR.SYS"));
}

// The first row has the exact spelling present while another case of the same name also exists,
// and the spelling still wins.
TEST(ResolvePathSpelledFirstTest, TheSysopsSpellingWhenItIsThereElseAnyCase) {
  ScratchDir dir;
  mkdir((dir / "node1").c_str(), 0755);
  WriteBytes(dir / "node1/door.sys", "lower");
  WriteBytes(dir / "node1/DOOR.SYS", "upper");
  struct Case {
    std::string spelled, upper, found;
  } cases[] = {
      {"node1/door.sys", "NODE1/DOOR.SYS", "node1/door.sys"},  // as written, though DOOR.SYS is there too
      {"Node1/Door.Sys", "NODE1/DOOR.SYS", "node1/DOOR.SYS"},  // not there as written: any case
      {"", "NODE1/DOOR.SYS", "node1/DOOR.SYS"},
  };
  for (const Case& c : cases) {
    // An empty spelling stays empty rather than becoming the folder itself, so the third row
    // checks the case-blind branch.
    std::string spelled = c.spelled.empty() ? "" : dir / c.spelled;
    EXPECT_EQ(dir / c.found, ResolvePathSpelledFirst(spelled, dir / c.upper)) << c.spelled;
  }
}

// A path with nothing on disk comes back unchanged; "" has no components, and "/" exists and
// returns at once.
TEST(ResolvePathNoCaseTest, RelativeAndEmptyPaths) {
  EXPECT_EQ("", ResolvePathNoCase(""));
  EXPECT_EQ("no-such-file-here.sys", ResolvePathNoCase("no-such-file-here.sys"));
  EXPECT_EQ("/", ResolvePathNoCase("/"));
}

TEST(DirectoryOfTest, UpToTheLastSlash) {
  EXPECT_EQ("/bbs/node1/", DirectoryOf("/bbs/node1/USERS.SYS"));
  EXPECT_EQ("", DirectoryOf("USERS.SYS"));
  EXPECT_EQ("/", DirectoryOf("/USERS.SYS"));
}

// EFBIG, EISDIR and EBUSY have no case of their own and check the fallback to 75.
TEST(ErrnoErrorNumberTest, ErrnoToTheDoorsTable) {
  struct Case {
    int err, number;
  } cases[] = {
      {ENOENT, 53}, {EACCES, 70},       {EPERM, 70},  {EROFS, 70},  {ETXTBSY, 70}, {EIO, 57},
      {ENOSPC, 61}, {EDQUOT, 61},       {EFBIG, 75},  {ENOTDIR, 76}, {EEXIST, 58}, {ENAMETOOLONG, 64},
      {ELOOP, 64},  {EISDIR, 75},       {EBUSY, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(c.number, ErrorNumberOfErrno(c.err)) << c.err;
}

// 8 sits in a gap of the table, 0 and 999 outside it; all three get the fallback message.
TEST(ErrorMessageTest, MessagesByNumber) {
  struct Case {
    int number;
    std::string message;
  } cases[] = {{53, "File not found"}, {11, "Division by Zero"}, {76, "Path not found"},
               {58, "File Already Exists"}, {8, "Undefined error"}, {0, "Undefined error"},
               {999, "Undefined error"}};
  for (const Case& c : cases) EXPECT_EQ(c.message, ErrorMessage(c.number)) << c.number;
}

// The fifo has no writer, so the nonblocking open returns and its read fails with 75. /dev/zero
// fills the first read and fstat then refuses it, even with no limit; /dev/null reads empty and
// short, with no fstat.
TEST(ReadWholeFileTest, ErrorNumbersAndTheLimit) {
  ScratchDir dir;
  WriteBytes(dir / "f", "0123456789");
  WriteBytes(dir / "big", std::string(70000, 'b'));
  ASSERT_EQ(0, mkfifo((dir / "fifo").c_str(), 0600));
  // The limits 65536 and 65537 sit on either side of the 64 KiB first read: no second read, then a
  // one-byte one.
  struct Case {
    std::string path;
    size_t limit;
    int number;
    std::string read;
  } cases[] = {
      {dir / "missing", 100, kErrFileNotFound, ""},
      {dir.path(), 100, kErrPathFileAccess, ""},
      {"/dev/null/x", 100, kErrPathNotFound, ""},
      {"/dev/zero", 100, kErrPathFileAccess, ""},  // not a regular file
      {"/dev/zero", SIZE_MAX, kErrPathFileAccess, ""},
      {"/dev/null", 100, 0, ""},  // reads as empty
      {dir / "fifo", 100, kErrPathFileAccess, ""},
      {dir / "big", SIZE_MAX, 0, std::string(70000, 'b')},
      {dir / "big", 65536, 0, std::string(65536, 'b')},
      {dir / "big", 65537, 0, std::string(65537, 'b')},
      {dir / "f", 4, 0, "0123"},
      {dir / "f", SIZE_MAX, 0, "0123456789"},
  };
  for (const Case& c : cases) {
    // Starting from "stale" shows that a failure clears the output and a success replaces it.
    std::string out = "stale";
    EXPECT_EQ(c.number, ReadWholeFile(c.path, c.limit, &out)) << c.path;
    EXPECT_EQ(c.read, out) << c.path;
  }
}

// A trailing slash on the folder still finds the name; the missing folder yields "" because its
// listing fails.
TEST(FindNameNoCaseTest, ExactNameFirstThenAnyCase) {
  ScratchDir dir;
  WriteBytes(dir / "3.Plt", "x");
  struct Case {
    std::string directory, name, found;
  } cases[] = {
      {dir.path(), "3.Plt", "3.Plt"},
      {dir.path(), "3.PLT", "3.Plt"},
      {dir.path() + "/", "3.plt", "3.Plt"},
      {dir.path(), "4.plt", ""},
      {dir / "missing", "3.plt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.found, FindNameNoCase(c.directory, c.name)) << c.name;
}

TEST(ListDirectoryTest, EveryNameInByteOrderAndTheMatchOfAName) {
  ScratchDir dir;
  for (const char* name : {"user.nd", "3.Plt", "3.PLT", "GAMES.ND"}) WriteBytes(dir / name, "x");
  std::vector<std::string> names;
  ASSERT_TRUE(ListDirectory(dir.path(), &names));
  // "." and ".." are listed too, and "3.PLT" precedes "3.Plt" because 'L' comes before 'l' in byte
  // order.
  EXPECT_EQ((std::vector<std::string>{".", "..", "3.PLT", "3.Plt", "GAMES.ND", "user.nd"}), names);
  struct Case {
    std::string name, match;
  } cases[] = {
      {"3.Plt", "3.Plt"},  // as spelled first
      {"3.plt", "3.PLT"},  // else the first in byte order
      {"games.nd", "GAMES.ND"},
      {"USER.ND", "user.nd"},
      {"1.loc", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.match, MatchNameNoCase(names, c.name)) << c.name;
  // A failed listing still clears the names left from the earlier successful one.
  EXPECT_FALSE(ListDirectory(dir / "missing", &names));
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace door
