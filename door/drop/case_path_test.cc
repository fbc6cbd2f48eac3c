/*
 * Checks ResolvePathNoCase against files placed in a scratch directory, covering wrong-case
 * directories and files, names that match nothing, and "." kept in place. It also checks which of
 * several case variants wins, paths that are empty, relative or just the root, and where
 * DirectoryOf cuts a path.
 */
#include "door/drop/case_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "door/testing/drop_test_util.h"

namespace door {
namespace {

TEST(ResolvePathNoCaseTest, FindsFilesAndDirectoriesWhateverTheirCase) {
  ScratchDir dir;
  mkdir((dir / "node1").c_str(), 0755);
  WriteBytes(dir / "node1/door.sys", "x");
  WriteBytes(dir / "CALLINFO.BBS", "x");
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

// An exact spelling wins even when other case variants exist. "dOOR.SYS" matches all three, and
// "DOOR.SYS" is first in byte order because upper-case letters sort before lower-case ones.
TEST(ResolvePathNoCaseTest, PrefersTheExactNameThenTheFirstInByteOrder) {
  ScratchDir dir;
  WriteBytes(dir / "door.sys", "lower");
  WriteBytes(dir / "DOOR.SYS", "upper");
  WriteBytes(dir / "Door.sys", "mixed");
  EXPECT_EQ(dir / "door.sys", ResolvePathNoCase(dir / "door.sys"));
  EXPECT_EQ(dir / "DOOR.SYS", ResolvePathNoCase(dir / "DOOR.SYS"));
  EXPECT_EQ(dir / "DOOR.SYS", ResolvePathNoCase(dir / "dOOR.SYS"));
}

TEST(ResolvePathNoCaseTest, RelativeAndEmptyPaths) {
  // An empty path never enters the loop, and "/" ends right after its leading slash, so both come
  // back unchanged.
  EXPECT_EQ("", ResolvePathNoCase(""));
  EXPECT_EQ("no-such-file-here.sys", ResolvePathNoCase("no-such-file-here.sys"));
  EXPECT_EQ("/", ResolvePathNoCase("/"));
}

TEST(DirectoryOfTest, UpToTheLastSlash) {
  EXPECT_EQ("/bbs/node1/", DirectoryOf("/bbs/node1/USERS.SYS"));
  EXPECT_EQ("", DirectoryOf("USERS.SYS"));
  EXPECT_EQ("/", DirectoryOf("/USERS.SYS"));
}

}  // namespace
}  // namespace door
