#include "door/drop/config_file.h"

#include <gtest/gtest.h>

#include "door/platform/host.h"
#include "door/testing/drop_test_util.h"
#include "door/testing/fake_host.h"

namespace door {
namespace {

EnvLookup FakeEnv(std::map<std::string, std::string> values) {
  // values is captured by copy, so the lookup stays usable after FakeEnv returns.
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ConfigFileTest, LinesOneToFour) {
  ConfigFile c = ParseConfigText("  c:\\pcb\\door.sys  \r\n  Nova BBS \r\n Sam \r\n Sysop \r\n5\r\n", FakeEnv({}));
  EXPECT_EQ("C:\\PCB\\DOOR.SYS", c.dropFilePath);
  EXPECT_EQ("Nova BBS", c.bbsName);
  EXPECT_EQ("Sam Sysop", c.sysopName);
}

TEST(ConfigFileTest, EnvironmentVariablesInTheDropFilePath) {
  auto env = FakeEnv({{"PCBDRIVE", "C:"}, {"PCBDIR", "/bbs/pcb"}, {"PCBNODE", "3"}, {"WCNODEID", "7"}});
  struct Case {
    std::string line, path;
  } cases[] = {
      {"%PCBDRIVE%\\PCB\\PCBOARD.SYS", "C:\\PCB\\PCBOARD.SYS"},
      {"%pcbdrive%\\pcb\\pcboard.sys", "C:\\PCB\\PCBOARD.SYS"},
      {"%PCBDIR%/node%PCBNODE%/door.sys", "/bbs/pcb/NODE3/DOOR.SYS"},
      {"/bbs/wc%WCNODEID%/callinfo.bbs", "/BBS/WC7/CALLINFO.BBS"},
      // The first occurrence only; other names are not variables.
      {"%PCBNODE%/%PCBNODE%/DOOR.SYS", "3/%PCBNODE%/DOOR.SYS"},
      {"%PCBDRIVE%%FOO%/DOOR.SYS", "C:%FOO%/DOOR.SYS"},
  };
  // The cases show a lower-case token still matching, a substituted value keeping its case
  // ("/bbs/pcb" against "NODE3"), a second %PCBNODE% left alone, and %FOO% passed through.
  for (const Case& c : cases) EXPECT_EQ(c.path, ParseConfigText(c.line + "\r\n", env).dropFilePath) << c.line;
  // An unset variable gives nothing.
  EXPECT_EQ("/DOOR.SYS", ParseConfigText("%PCBDIR%/DOOR.SYS", FakeEnv({})).dropFilePath);
}

TEST(ConfigFileTest, GtuserPortAndNode) {
  struct Case {
    std::string lines56;
    int port, node;
  } cases[] = {
      {"2\r\n4\r\n", 2, 4}, {"", 1, 1}, {"0\r\n-3\r\n", 1, 1}, {"x\r\n", 1, 1}, {" 15 \r\n 9\r\n", 15, 9},
  };
  // Missing lines, "0", "-3" and "x" all give 1, and blanks around a number are allowed.
  for (const Case& c : cases) {
    ConfigFile config = ParseConfigText("GTUSER.BBS\r\nB\r\nS\r\nO\r\n" + c.lines56, FakeEnv({}));
    EXPECT_EQ(c.port, config.gtuserComPort) << c.lines56;
    EXPECT_EQ(c.node, config.gtuserNode) << c.lines56;
  }
}

TEST(ConfigFileTest, TheGameLinesFollowAsRead) {
  ConfigFile c = ParseConfigText("DOOR.SYS\r\nB\r\nS\r\nO\r\n 3 \r\nmore\r\n", FakeEnv({}));
  EXPECT_EQ(" 3 ", NextConfigLine(c));
  EXPECT_EQ("more", NextConfigLine(c));
  EXPECT_EQ(std::nullopt, NextConfigLine(c));
  ConfigFile short_file = ParseConfigText("DOOR.SYS\r\nB\r\n", FakeEnv({}));
  // A file of fewer than five lines has no game lines at all.
  EXPECT_EQ(std::nullopt, NextConfigLine(short_file));
}

TEST(ConfigFileTest, ReadFromDiskWithoutRegardToCase) {
  ScratchDir dir;
  WriteBytes(dir / "nd.cfg", "door.sys\r\nNova BBS\r\nSam\r\nSysop\r\n3\r\n");
  ConfigFile c;
  // The path is padded with blanks and spelled in a different case than the file on disk; both are
  // accepted.
  DropResult r = ReadConfigFile("  " + dir / "ND.CFG" + " ", FakeEnv({}), &c);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ("DOOR.SYS", c.dropFilePath);
  EXPECT_EQ("3", NextConfigLine(c));
}

TEST(ConfigFileTest, Failures) {
  ScratchDir dir;
  ConfigFile c;
  struct Case {
    std::string path;
    DropFailure failure;
    int error;
  } cases[] = {
      {"", DropFailure::kNoConfigPath, 0},
      {"   ", DropFailure::kNoConfigPath, 0},
      {dir / "missing.cfg", DropFailure::kConfigMissing, 53},
      {dir.path(), DropFailure::kFileError, 75},
  };
  // A blank path fails with error 0, a missing file with 53, and a directory with 75, all at
  // kPlaceConfigFile.
  for (const Case& k : cases) {
    DropResult r = ReadConfigFile(k.path, FakeEnv({}), &c);
    EXPECT_EQ(k.failure, r.failure) << k.path;
    EXPECT_EQ(k.error, r.errorNumber) << k.path;
    EXPECT_EQ(kPlaceConfigFile, r.place) << k.path;
  }
}

TEST(ConfigFileTest, EnvironmentOfTheHost) {
  FakeHost host;
  host.env["PCBDRIVE"] = "D:";
  EXPECT_EQ("D:\\DOOR.SYS", ParseConfigText("%PCBDRIVE%\\door.sys", EnvOf(host)).dropFilePath);
}

}  // namespace
}  // namespace door
