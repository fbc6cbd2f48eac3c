/*
 * Tests ReadDropFile and DropFileTypeOf against fixture drop files that the DropFileTest fixture
 * copies or writes into a test directory (Place, PlaceText) and then reads (Read). Most tests
 * reset `session`, place one file under the name that picks its type, read it, and check the
 * session's fields, the kept `state` (lines, path, comm type and handle) or the DropResult's
 * failure, error number and place. Whole callers are compared with ExpectCaller against a Caller
 * record. The fixture's clock stands at 12:00, so a log-on time of 11:50 is ten minutes old.
 */
#include "door/drop/drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/testing/drop_test_util.h"

namespace door {
namespace {

// An empty subclass, so these tests form their own suite on top of DropFileTest.
class ReadDropFileTest : public DropFileTest {};

// Every text fixture, read field by field. The clock says 12:00 on
// 14 December 2026.
TEST_F(ReadDropFileTest, EveryTextFormat) {
  // `fixture` is the test-data file to copy and `name` is the name it gets on disk; only `name`
  // decides the type that is read.
  struct Case {
    std::string fixture, name;
    int type;
    Caller caller;
  } cases[] = {
      {"DOOR.SYS",
       "DOOR.SYS",
       kDoorSys,
       {"Jane Q Caller",
        "Jane",
        "38400",
        "115200",
        2,
        3,
        0,
        110,
        45,
        42,
        "03-14-94",
        "11:30",
        690,
        17,
        3,
        9,
        24,
        -1,
        0,
        1,
        -1,
        0,
        -1,
        0}},
      {"CALLINFO.BBS", "CALLINFO.BBS", kCallinfoBbs, {"JOHN DOE", "JOHN", "2400",     "9600",  2,   4,   0, 50,
                                                      60,         77,     "04-01-94", "14:05", 845, 123, 5, 6,
                                                      23,         -1,     0,          -1,      -1,  0,   0, 0}},
      {"DORINFO3.DEF",
       "DORINFO3.DEF",
       kDorinfoDef,
       {"ALICE SMITH", "ALICE", "19200", "19200", 1, 3,  0, 10, 25, 1, "01-01-80", "12:00",
        720,           0,       0,       0,       0, -1, 0, 0,  -1, 0, 0,          0}},
      // Logged on at 36300 seconds after midnight: 10:05, minute 605.
      {"SFDOORS.DAT", "SFDOORS.DAT", kSfdoorsDat, {"BOB JONES", "BOB", "14400",    "",     1,   2, 0,  80,
                                                   50,          1,     "12-14-26", "10:5", 605, 9, 11, 22,
                                                   0,           -1,    -1,         1,      -1,  0, 0,  0}},
      {"GTUSER.BBS",
       "GTUSER.BBS",
       kGtuserBbs,
       {"JOHN VAN DYKE",
        "JOHN",
        "2400",
        "9600",
        1,
        1,
        0,
        1,
        35,
        0,
        "03-14-94",
        "11:50",
        710,
        0,
        0,
        0,
        0,
        -1,
        0,
        0,
        -1,
        0,
        0,
        0}},
      {"TRIBBS.SYS", "TRIBBS.SYS", kTribbsSys, {"DAVE BROWN", "DAVE",  "28800", "57600", 2, 5, 0, 30, 90, 1,
                                                "01-01-80",   "12:00", 720,     21,      0, 0, 0, -1, -1, -1,
                                                -1,           0,       0,       0}},
      {"DOOR32.SYS", "DOOR32.SYS", kDoor32Sys, {"Eve Real", "Eve", "38400",    "38400", 1,   4,  0, 100,
                                                55,         1,     "12-14-26", "12:00", 720, 42, 0, 0,
                                                0,          -1,    -1,         0,       -1,  0,  0, 0}},
  };
  // The session is reset each time because a reader leaves untouched the fields of lines a file
  // lacks, so values from the previous case would otherwise remain.
  for (const Case& c : cases) {
    session = DoorSession{};
    Place(c.fixture, c.name);
    DropResult r = Read(c.name);
    ASSERT_TRUE(r.ok()) << c.name << " " << r.errorNumber;
    EXPECT_EQ(c.type, session.dropFileType) << c.name;
    EXPECT_EQ("Nova BBS", session.bbsName) << c.name;
    ExpectCaller(c.caller, session, c.name);
  }
}

// DOOR.SYS is read first, then USERINFO.DAT on top of it, and only USERINFO.DAT's 19 lines are
// kept, not DOOR.SYS's.
TEST_F(ReadDropFileTest, UserinfoReadsTheDoorSysBesideItFirst) {
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");
  Place("USERINFO.DAT", "USERINFO.DAT");
  ASSERT_TRUE(Read("USERINFO.DAT").ok());
  EXPECT_EQ(kUserinfoDat, session.dropFileType);
  ExpectCaller({"CAROL WHITE", "CAROL", "2400", "9600", 1, 1, 0, 20, 30, 5, "02-02-94", "09:15",
                555,           0,       0,      0,      0, 0, 0, 1,  -1, 0, 0,          0},
               session, "USERINFO.DAT");
  EXPECT_EQ(19u, state.lines.size());
  EXPECT_EQ(dir / "USERINFO.DAT", state.path);
}

TEST_F(ReadDropFileTest, TribbsSetsTheSysopsName) {
  Place("TRIBBS.SYS", "TRIBBS.SYS");
  ASSERT_TRUE(Read("TRIBBS.SYS").ok());
  EXPECT_EQ("SAM SYSOP", session.sysopName);
  EXPECT_EQ("HELD5", state.lines[4]);
}

TEST_F(ReadDropFileTest, Door32TellsHowTheCallerIsConnected) {
  struct Case {
    std::string lines12;
    int commType, handle, localMode;
    std::string baudText;
  } cases[] = {
      {"2\n7\n38400\n", 2, 7, 0, "38400"},
      {"0\n-1\n38400\n", 0, -1, 1, "LOCAL"},
      {"1\n4\n2400\n", 1, 4, 0, "2400"},
  };
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText("door32.sys", c.lines12 + "BBS\n1\n\nAlias Only\n10\n20\n0\n2\n");
    ASSERT_TRUE(Read("DOOR32.SYS").ok()) << c.lines12;
    EXPECT_EQ(c.commType, state.commType) << c.lines12;
    EXPECT_EQ(c.handle, state.commHandle) << c.lines12;
    EXPECT_EQ(c.localMode, session.localMode) << c.lines12;
    EXPECT_EQ(c.baudText, session.baudText) << c.lines12;
    EXPECT_EQ("Alias Only", session.userName) << "an empty real name gives way to the alias";
    EXPECT_EQ(0, session.ansi) << "emulation 0 is plain ASCII";
    EXPECT_EQ(0, session.colour);
  }
}

TEST_F(ReadDropFileTest, DoorSysLocalPort) {
  struct Case {
    std::string line1, kept;
    int comPort, localMode;
    std::string baudText;
  } cases[] = {
      {"LOCAL", "LOCAL", 0, 1, "LOCAL"},   {"local", "local", 0, 1, "LOCAL"},    {"COM0:", "COM0:", 0, 1, "LOCAL"},
      {"COM16:", "COM16:", 0, 1, "LOCAL"}, {"COM15:", "COM15:", 15, 0, "38400"}, {"COM1", "COM1", 1, 0, "38400"},
  };
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText("DOOR.SYS", c.line1 + "\r\n38400\r\n");
    ASSERT_TRUE(Read("DOOR.SYS").ok());
    EXPECT_EQ(c.kept, state.lines[0]) << c.line1;
    EXPECT_EQ(c.comPort, session.comPort) << c.line1;
    EXPECT_EQ(c.localMode, session.localMode) << c.line1;
    EXPECT_EQ(c.baudText, session.baudText) << c.line1;
  }
}

TEST_F(ReadDropFileTest, DoorSysWithoutLogOnTimeTakesTheClock) {
  PlaceText("DOOR.SYS", "COM1:\r\n2400\r\n");
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  EXPECT_EQ("12:00", session.loginTimeText);
  EXPECT_EQ(720, session.loginMinute);
}

// The node is the digit after DORINFO, in either case; no digit, a letter or 0 gives node 1.
TEST_F(ReadDropFileTest, DorinfoNodeFromTheFileName) {
  struct Case {
    std::string name;
    int node;
  } cases[] = {{"DORINFO3.DEF", 3}, {"DORINFO.DEF", 1}, {"dorinfo9.def", 9}, {"DORINFOA.DEF", 1}, {"DORINFO0.DEF", 1}};
  for (const Case& c : cases) {
    session = DoorSession{};
    Place("DORINFO3.DEF", c.name);
    ASSERT_TRUE(Read(c.name).ok()) << c.name;
    EXPECT_EQ(kDorinfoDef, session.dropFileType) << c.name;
    EXPECT_EQ(c.node, session.nodeNumber) << c.name;
    // Each file is removed so that the directory holds only the next case's file.
    std::filesystem::remove(dir / c.name);
  }
}

TEST_F(ReadDropFileTest, DorinfoLocalPortMakesTheCallLocal) {
  PlaceText("DORINFO1.DEF", "BBS\r\nSAM\r\nSYSOP\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\nANN\r\nLEE\r\nX\r\n0\r\n5\r\n6\r\n");
  ASSERT_TRUE(Read("DORINFO1.DEF").ok());
  EXPECT_EQ(1, session.localMode);
  EXPECT_EQ(0, session.comPort);
  EXPECT_EQ("LOCAL", session.baudText);
  EXPECT_EQ(0, session.colour);
}

TEST_F(ReadDropFileTest, CallinfoSpeedCodes) {
  struct Case {
    std::string code, baudText;
    int localMode;
  } cases[] = {{"0", "2400", 0},  {"1", "300", 0},   {"2", "1200", 0}, {"3", "9600", 0},
               {"4", "19200", 0}, {"5", "LOCAL", 1}, {"7", "7", 0},    {"38400", "38400", 0}};
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText("CALLINFO.BBS", "ANN LEE\r\n" + c.code + "\r\n");
    ASSERT_TRUE(Read("CALLINFO.BBS").ok());
    EXPECT_EQ(c.baudText, session.baudText) << c.code;
    EXPECT_EQ(c.localMode, session.localMode) << c.code;
    EXPECT_EQ(1, session.nodeNumber) << "no line 35";
  }
}

// The session is not reset here, because each case sets securityLevel anew. Lower-case letters
// count up from z = 1 to a = 26, upper-case from Z = 27 to A = 52, digits from 9 = 53 to 0 = 62,
// and every other character gives 63.
TEST_F(ReadDropFileTest, GtuserPrivilegeLetters) {
  struct Case {
    char letter;
    int level;
  } cases[] = {{'z', 1}, {'a', 26}, {'Z', 27}, {'A', 52}, {'9', 53}, {'0', 62}, {'#', 63}, {'~', 63}};
  for (const Case& c : cases) {
    PlaceText("GTUSER.BBS", std::string(1, c.letter) + " ANN LEE 2400 ANSI 01-01-94 60 60 x 11:55\r\n");
    ASSERT_TRUE(Read("GTUSER.BBS").ok());
    EXPECT_EQ(c.level, session.securityLevel) << c.letter;
  }
}

// Semicolons in the name become blanks, and "9600,2400" splits into a locked rate and a speed. The
// expected timeAllowed fits the smaller of the two limits less the minutes since log-on:
// min(60,45) = 45, and log-on at 11:50 is 10 minutes back, so 45 - 10 = 35.
TEST_F(ReadDropFileTest, GtuserFields) {
  struct Case {
    std::string line;
    std::string userName, baudText, lockedRate;
    int localMode, timeAllowed;
  } cases[] = {
      {"z JOHN VAN;DYKE 9600,2400 ANSI 03-14-94 60 45 x 11:50", "JOHN VAN DYKE", "2400", "9600", 0, 35},
      {"z ANN LEE LOCAL NONE 01-01-94 30 90 x 12:00", "ANN LEE", "LOCAL", "", 1, 30},
      // Logged on "at 13:00" yesterday: 23 hours ago.
      {"z ANN LEE 2400 ANSI 01-01-94 30 90 x 13:00", "ANN LEE", "2400", "", 0, 30 - 1380},
      // Fields whose blanks are missing are empty; the log-on time reads as 0.
      {"z ANN", "ANN ", "", "", 0, -720},
      {"", " ", "", "", 0, -720},
  };
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText("GTUSER.BBS", c.line + "\r\n");
    ASSERT_TRUE(Read("GTUSER.BBS").ok()) << c.line;
    EXPECT_EQ(c.userName, session.userName) << c.line;
    EXPECT_EQ(c.baudText, session.baudText) << c.line;
    EXPECT_EQ(c.lockedRate, session.lockedRate) << c.line;
    EXPECT_EQ(c.localMode, session.localMode) << c.line;
    EXPECT_EQ(c.timeAllowed, session.timeAllowed) << c.line;
  }
}

TEST_F(ReadDropFileTest, GtuserTakesPortAndNodeFromTheConfiguration) {
  Place("GTUSER.BBS", "GTUSER.BBS");
  env["PCBDIR"] = dir.path();
  config = ParseConfigText("%PCBDIR%/gtuser.bbs\r\nBBS\r\nSam\r\nSysop\r\n2\r\n4\r\n 3\r\n", Env());
  ASSERT_TRUE(ReadDropFile(config, Env(), now, session, &state).ok());
  EXPECT_EQ(2, session.comPort);
  EXPECT_EQ(4, session.nodeNumber);
  // The next configuration line comes back with its leading blank, untrimmed.
  EXPECT_EQ(" 3", NextConfigLine(config)) << "the game's line comes after lines 5 and 6";
}

// The name is looked up without regard to case, and state.path records the name actually on disk,
// so the write-back goes to that file.
TEST_F(ReadDropFileTest, NamesOnDiskInAnyCase) {
  Place("DOOR.SYS", "door.sys");
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  EXPECT_EQ(dir / "door.sys", state.path);
  EXPECT_EQ("Jane Q Caller", session.userName);
}

// Only the end of the path counts, without regard to case and with either kind of separator; a
// name of a known type inside a directory name, or followed by more text, gives kNoDropFile.
TEST(DropFileTypeTest, ByTheEndOfThePath) {
  struct Case {
    std::string path;
    int type;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", kPcboardSys},
      {"/bbs/users.sys", kUsersSys},
      {"/bbs/node1/DOOR.SYS", kDoorSys},
      {"CALLINFO.BBS", kCallinfoBbs},
      {"/bbs/DORINFO1.DEF", kDorinfoDef},
      {"/bbs/DORINFO.DEF", kDorinfoDef},
      {"SFDOORS.DAT", kSfdoorsDat},
      {"USERINFO.DAT", kUserinfoDat},
      {"GTUSER.BBS", kGtuserBbs},
      {"TRIBBS.SYS", kTribbsSys},
      {"/bbs/door32.sys", kDoor32Sys},
      {"CHAIN.TXT", kNoDropFile},
      {"", kNoDropFile},
      {"DOOR.SYS.BAK", kNoDropFile},
      {"/DORINFO/X.TXT", kNoDropFile},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type, DropFileTypeOf(c.path)) << c.path;
}

// Each missing file fails with error 53 at its reader's DropPlace number. USERINFO.DAT reports
// DOOR.SYS's 30 because the DOOR.SYS beside it is read first and is missing too.
TEST_F(ReadDropFileTest, MissingFilesGiveTheReadersCheckNumbers) {
  struct Case {
    std::string name;
    int check;
  } cases[] = {{"CALLINFO.BBS", 20}, {"DOOR.SYS", 30},     {"DORINFO1.DEF", 40},
               {"GTUSER.BBS", 45},   {"PCBOARD.SYS", 50},  {"TRIBBS.SYS", 73},
               {"USERINFO.DAT", 30}, {"SFDOORS.DAT", 120}, {"DOOR32.SYS", 32}};
  for (const Case& c : cases) {
    DropResult r = Read(c.name);
    EXPECT_EQ(DropFailure::kDropFileMissing, r.failure) << c.name;
    EXPECT_EQ(53, r.errorNumber) << c.name;
    EXPECT_EQ(c.check, r.place) << c.name;
  }
  // USERINFO.DAT's own check once the DOOR.SYS beside it is there.
  Place("DOOR.SYS", "DOOR.SYS");
  DropResult r = Read("USERINFO.DAT");
  EXPECT_EQ(DropFailure::kDropFileMissing, r.failure);
  EXPECT_EQ(75, r.place);
}

// A directory where DOOR.SYS should be exists but cannot be read as a file, so it gives kFileError
// 75 at DOOR.SYS's place 30 rather than kDropFileMissing.
TEST_F(ReadDropFileTest, UnreadableAndUnknownFiles) {
  std::filesystem::create_directory(dir / "DOOR.SYS");
  DropResult r = Read("DOOR.SYS");
  EXPECT_EQ(DropFailure::kFileError, r.failure);
  EXPECT_EQ(75, r.errorNumber);
  EXPECT_EQ(30, r.place);

  // CHAIN.TXT matches no type, so the read fails before dropFileType is set.
  r = Read("CHAIN.TXT");
  EXPECT_EQ(DropFailure::kUnknownDropFile, r.failure);
  EXPECT_EQ(kNoDropFile, session.dropFileType);
}

}  // namespace
}  // namespace door
