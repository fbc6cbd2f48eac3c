#include "door/drop/drop_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "door/drop/drop_text.h"
#include "door/testing/drop_test_util.h"

namespace door {
namespace {

class DropWriteTest : public DropFileTest {
 protected:
  // Reads fixture `fixture` as `name` and writes it straight back.
  std::string RoundTrip(const std::string& fixture, const std::string& name) {
    Place(fixture, name);
    DropResult r = Read(name);
    EXPECT_TRUE(r.ok()) << name;
    WriteResult w = WriteBack();
    EXPECT_EQ(WriteResult::kWritten, w.outcome) << name << " " << w.errorNumber;
    return ReadBytes(dir / name);
  }
};

// The lines of `fixture` with the lines of `changes` replaced, cut or
// padded to `count` lines.
std::vector<std::string> Expected(const std::string& fixture, const std::map<size_t, std::string>& changes,
                                  size_t count) {
  std::vector<std::string> lines = CrLfLines(ReadBytes(TestDataPath(fixture)));
  lines.resize(count);
  for (const auto& [n, text] : changes) lines[n - 1] = text;
  return lines;
}

// The fixture's text with line n replaced by `text`.
std::string FixtureWithLine(const std::string& fixture, size_t n, const std::string& text) {
  std::vector<std::string> lines = CrLfLines(ReadBytes(TestDataPath(fixture)));
  lines[n - 1] = text;
  return JoinCrLf(lines);
}

// Read and written back with nothing changed, at 12:00, five minutes after
// the door started: each file comes back with the minutes left and used of
// that moment and its own reshaped lines, and nothing else changed.
TEST_F(DropWriteTest, RoundTripsOfEveryTextFormat) {
  struct Case {
    std::string fixture;
    size_t lines;
    std::map<size_t, std::string> changes;
  } cases[] = {
      // 17: the date with dashes; 19: 45 - 5 minutes; 20: upper case; 30: a number.
      {"DOOR.SYS", 52, {{17, "03-14-94"}, {19, "40"}, {20, "GR"}, {30, "5"}}},
      // 5: 60 - 5 minutes left; 9: minutes since 14:05 yesterday; 13: a number.
      {"CALLINFO.BBS", 36, {{5, "55"}, {9, "1315"}, {13, "12"}}},
      // 11, 12: with the sign blank.
      {"DORINFO3.DEF", 13, {{11, " 10"}, {12, " 20"}}},
      {"SFDOORS.DAT", 32, {{7, "45"}}},
      {"TRIBBS.SYS", 18, {{5, "HELD5"}, {7, "85"}}},
  };
  for (const Case& c : cases) {
    session = DoorSession{};
    session.doorStartMinute = 11 * 60 + 55;
    std::string written = RoundTrip(c.fixture, c.fixture);
    EXPECT_EQ(Expected(c.fixture, c.changes, c.lines), CrLfLines(written)) << c.fixture;
  }
}

// The caller's name goes back as the BBS wrote it: not cut, not padded.
TEST_F(DropWriteTest, TheCallersNameComesBackAsWritten) {
  struct Case {
    std::string fixture;
    size_t nameLine;
  } cases[] = {
      {"DOOR.SYS", 10}, {"CALLINFO.BBS", 1}, {"SFDOORS.DAT", 2}, {"USERINFO.DAT", 1}, {"TRIBBS.SYS", 2},
  };
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");  // read before USERINFO.DAT
  for (const Case& c : cases) {
    for (const std::string name : {"Bartholomew Quentin Fairfax", "Al Short"}) {
      session = DoorSession{};
      PlaceText(c.fixture, FixtureWithLine(c.fixture, c.nameLine, name));
      ASSERT_TRUE(Read(c.fixture).ok()) << c.fixture;
      ASSERT_EQ(WriteResult::kWritten, WriteBack().outcome) << c.fixture;
      EXPECT_EQ(name, CrLfLines(ReadBytes(dir / c.fixture))[c.nameLine - 1]) << c.fixture;
    }
  }
}

// The lines the door only keeps go back byte for byte, blanks and all (a
// password, a speed text or a comment as the BBS padded it); the lines it
// reads are read without their blanks and written as the door has them.
TEST_F(DropWriteTest, KeptLinesComeBackByteForByte) {
  struct Case {
    std::string fixture;
    size_t line;
    std::string read, written;
  } cases[] = {
      {"DOOR.SYS", 11, "  Springfield, IL ", "  Springfield, IL "},
      {"DOOR.SYS", 14, "SECRET   ", "SECRET   "},
      {"DOOR.SYS", 50, " Likes space games", " Likes space games"},
      {"DOOR.SYS", 6, " Y  ", "Y"},
      {"DOOR.SYS", 10, " Jane Q Caller  ", "Jane Q Caller"},
      {"CALLINFO.BBS", 3, "ANNAPOLIS, MD   ", "ANNAPOLIS, MD   "},
      {"CALLINFO.BBS", 1, "  JOHN DOE ", "JOHN DOE"},
      {"DORINFO3.DEF", 5, "19200 BAUD,N,8,1  ", "19200 BAUD,N,8,1  "},
      {"DORINFO3.DEF", 9, " BOSTON, MA", " BOSTON, MA"},
      {"DORINFO3.DEF", 7, " ALICE ", "ALICE"},
      {"SFDOORS.DAT", 3, "  PASS ", "  PASS "},
      {"USERINFO.DAT", 3, " HELD3  ", " HELD3  "},
      {"TRIBBS.SYS", 3, " PASS ", " PASS "},
  };
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");  // read before USERINFO.DAT
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText(c.fixture, FixtureWithLine(c.fixture, c.line, c.read));
    ASSERT_TRUE(Read(c.fixture).ok()) << c.fixture;
    ASSERT_EQ(WriteResult::kWritten, WriteBack().outcome) << c.fixture;
    EXPECT_EQ(c.written, CrLfLines(ReadBytes(dir / c.fixture))[c.line - 1]) << c.fixture << " line " << c.line;
  }
}

// Linux BBSes write their drop files with LF line ends, DOS ones with CR LF:
// each file goes back with the line ends it came with (a line-by-line
// reader of the BBS would otherwise find a CR at the end of every value).
TEST_F(DropWriteTest, LineEndsComeBackAsTheBbsWroteThem) {
  struct Case {
    std::string fixture, end;
  } cases[] = {
      {"DOOR.SYS", "\n"},     {"CALLINFO.BBS", "\n"}, {"DORINFO3.DEF", "\n"}, {"SFDOORS.DAT", "\n"},
      {"USERINFO.DAT", "\n"}, {"TRIBBS.SYS", "\n"},   {"DOOR.SYS", "\r"},     {"DOOR.SYS", "\r\n"},
  };
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");  // read before USERINFO.DAT
  for (const Case& c : cases) {
    session = DoorSession{};
    std::string crlf_written = RoundTrip(c.fixture, c.fixture);
    std::string bytes = ReadBytes(TestDataPath(c.fixture));
    std::string own;
    for (const std::string& line : CrLfLines(bytes)) own += line + c.end;
    session = DoorSession{};
    PlaceText(c.fixture, own);
    ASSERT_TRUE(Read(c.fixture).ok()) << c.fixture;
    ASSERT_EQ(WriteResult::kWritten, WriteBack().outcome) << c.fixture;
    std::string expected;
    for (const std::string& line : CrLfLines(crlf_written)) expected += line + c.end;
    EXPECT_EQ(expected, ReadBytes(dir / c.fixture)) << c.fixture << " " << c.end.size();
  }
}

TEST_F(DropWriteTest, UserinfoRoundTripLeavesTheDoorSysBesideItAlone) {
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");
  std::string written = RoundTrip("USERINFO.DAT", "USERINFO.DAT");
  EXPECT_EQ(Expected("USERINFO.DAT", {{8, "25"}, {19, "END"}}, 19), CrLfLines(written));
  EXPECT_EQ(ReadBytes(TestDataPath("USERINFO-DOOR.SYS")), ReadBytes(dir / "DOOR.SYS"));
}

TEST_F(DropWriteTest, FormatsWithoutWriteBackAreLeftAlone) {
  struct Case {
    std::string fixture;
  } cases[] = {{"GTUSER.BBS"}, {"DOOR32.SYS"}};
  for (const Case& c : cases) {
    Place(c.fixture, c.fixture);
    ASSERT_TRUE(Read(c.fixture).ok());
    EXPECT_EQ(WriteResult::kNothingToWrite, WriteBack().outcome) << c.fixture;
    EXPECT_EQ(ReadBytes(TestDataPath(c.fixture)), ReadBytes(dir / c.fixture)) << c.fixture;
  }
  session.dropFileType = 5;
  EXPECT_EQ(WriteResult::kNothingToWrite, WriteBack().outcome);
  for (int type : {0, 13, -1}) {
    session.dropFileType = type;
    WriteResult w = WriteBack();
    EXPECT_EQ(WriteResult::kUnknownType, w.outcome) << type;
    EXPECT_FALSE(w.ok());
  }
}

TEST_F(DropWriteTest, DoorSysOf31LinesComesBackWith32) {
  std::vector<std::string> lines = CrLfLines(ReadBytes(TestDataPath("DOOR.SYS")));
  lines.resize(31);
  PlaceText("DOOR.SYS", JoinCrLf(lines));
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  ASSERT_TRUE(WriteBack().ok());
  std::vector<std::string> written = CrLfLines(ReadBytes(dir / "DOOR.SYS"));
  ASSERT_EQ(32u, written.size());
  EXPECT_EQ("", written[31]);
  EXPECT_EQ("9999", written[30]);
}

// Lines 33 and 34 come back when they say something or the file went on
// past them: a 52-line file whose line 33 or 34 is empty comes back whole.
TEST_F(DropWriteTest, DoorSysLinesAfter32OnlyWhenTheFileHadThem) {
  struct Case {
    std::string line33, line34;
    size_t read, written;
  } cases[] = {
      {"", "", 52, 52},       {"", "/files/", 52, 52},       {"/msgs/", "", 52, 52}, {"/msgs/", "/files/", 52, 52},
      {"", "", 33, 32},       {"/msgs/", "", 33, 33},        {"", "", 34, 33},       {"/msgs/", "", 34, 33},
      {"", "/files/", 34, 52}, {"/msgs/", "/files/", 34, 52}, {"  ", "", 33, 32},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = CrLfLines(ReadBytes(TestDataPath("DOOR.SYS")));
    lines[32] = c.line33;
    lines[33] = c.line34;
    lines.resize(c.read);
    PlaceText("DOOR.SYS", JoinCrLf(lines));
    ASSERT_TRUE(Read("DOOR.SYS").ok());
    ASSERT_TRUE(WriteBack().ok());
    EXPECT_EQ(c.written, CrLfLines(ReadBytes(dir / "DOOR.SYS")).size())
        << c.line33 << "|" << c.line34 << " of " << c.read << " lines";
  }
}

// Line 17 goes back with "-" between the parts; an empty date stays empty.
TEST_F(DropWriteTest, DoorSysLastCallDate) {
  struct Case {
    std::string read, written;
  } cases[] = {{"03/14/94", "03-14-94"}, {"03/14/1994", "03-14-94"}, {"", ""}, {"   ", ""}};
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceText("DOOR.SYS", FixtureWithLine("DOOR.SYS", 17, c.read));
    ASSERT_TRUE(Read("DOOR.SYS").ok());
    EXPECT_EQ(c.written, session.lastCallDate) << c.read;
    ASSERT_TRUE(WriteBack().ok());
    EXPECT_EQ(c.written, CrLfLines(ReadBytes(dir / "DOOR.SYS"))[16]) << c.read;
  }
}

TEST_F(DropWriteTest, DoorSysPortComesBackAsRead) {
  for (std::string port : {"LOCAL", "local", "COM0:"}) {
    PlaceText("DOOR.SYS", port + "\r\n0\r\n");
    ASSERT_TRUE(Read("DOOR.SYS").ok());
    ASSERT_TRUE(WriteBack().ok());
    std::vector<std::string> written = CrLfLines(ReadBytes(dir / "DOOR.SYS"));
    EXPECT_EQ(port, written[0]);
    EXPECT_EQ("0", written[1]);
  }
}

TEST_F(DropWriteTest, DorinfoLevelAndMinutesWithTheSignBlank) {
  Place("DORINFO3.DEF", "DORINFO3.DEF");
  ASSERT_TRUE(Read("DORINFO3.DEF").ok());
  session.doorStartMinute = 12 * 60;
  ASSERT_TRUE(WriteBack().ok());
  std::vector<std::string> written = CrLfLines(ReadBytes(dir / "DORINFO3.DEF"));
  EXPECT_EQ(" 10", written[10]);
  EXPECT_EQ(" 25", written[11]);
}

TEST_F(DropWriteTest, CallinfoSpeedCodes) {
  struct Case {
    std::string baudText, code;
  } cases[] = {{"2400", "0"},  {"300", "1"},   {"1200", "2"},     {"9600", "3"},
               {"19200", "4"}, {"LOCAL", "5"}, {"14400", "14400"}};
  Place("CALLINFO.BBS", "CALLINFO.BBS");
  ASSERT_TRUE(Read("CALLINFO.BBS").ok());
  for (const Case& c : cases) {
    session.baudText = c.baudText;
    ASSERT_TRUE(WriteBack().ok());
    EXPECT_EQ(c.code, CrLfLines(ReadBytes(dir / "CALLINFO.BBS"))[1]) << c.baudText;
  }
}

// The sysop took 10 minutes (the Down arrow twice): every format writes
// 10 minutes less.
TEST_F(DropWriteTest, TimeTakenBySysopLowersTheMinutesWritten) {
  struct Case {
    std::string fixture;
    size_t line;
  } cases[] = {{"DOOR.SYS", 19}, {"CALLINFO.BBS", 5}, {"DORINFO3.DEF", 12}, {"SFDOORS.DAT", 7}, {"TRIBBS.SYS", 7}};
  for (const Case& c : cases) {
    session = DoorSession{};
    session.doorStartMinute = 11 * 60 + 55;
    Place(c.fixture, c.fixture);
    ASSERT_TRUE(Read(c.fixture).ok());
    ASSERT_TRUE(WriteBack().ok());
    int before = ReadNumber(CrLfLines(ReadBytes(dir / c.fixture))[c.line - 1]);
    session.timeAdjust += 10;
    ASSERT_TRUE(WriteBack().ok());
    int after = ReadNumber(CrLfLines(ReadBytes(dir / c.fixture))[c.line - 1]);
    EXPECT_EQ(before - 10, after) << c.fixture;
  }
}

TEST_F(DropWriteTest, LocalCallsWriteTheirOwnWords) {
  struct Case {
    std::string fixture;
    std::map<size_t, std::string> lines;
  } cases[] = {
      {"DORINFO3.DEF", {{4, "COM0"}}},
      {"SFDOORS.DAT", {{5, "0"}}},
      {"TRIBBS.SYS", {{13, "0"}, {14, "0"}}},
  };
  for (const Case& c : cases) {
    Place(c.fixture, c.fixture);
    ASSERT_TRUE(Read(c.fixture).ok());
    session.localMode = 1;
    session.baudText = session.lockedRate = "LOCAL";
    ASSERT_TRUE(WriteBack().ok());
    std::vector<std::string> written = CrLfLines(ReadBytes(dir / c.fixture));
    for (const auto& [n, text] : c.lines) EXPECT_EQ(text, written[n - 1]) << c.fixture << " line " << n;
  }
}

TEST_F(DropWriteTest, HangUpMarksUserinfo) {
  Place("USERINFO-DOOR.SYS", "DOOR.SYS");
  Place("USERINFO.DAT", "USERINFO.DAT");
  ASSERT_TRUE(Read("USERINFO.DAT").ok());
  session.hangUp = 1;
  ASSERT_TRUE(WriteBack().ok());
  EXPECT_EQ("Y", CrLfLines(ReadBytes(dir / "USERINFO.DAT"))[15]);
}

TEST_F(DropWriteTest, ChangedSessionFieldsGoBack) {
  Place("DOOR.SYS", "DOOR.SYS");
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  session.securityLevel = 255;
  session.printFlag = -1;
  session.localDisplay = 0;
  session.errorCorrecting = 0;
  ASSERT_TRUE(WriteBack().ok());
  std::vector<std::string> written = CrLfLines(ReadBytes(dir / "DOOR.SYS"));
  EXPECT_EQ("255", written[14]);
  EXPECT_EQ("Y", written[6]);
  EXPECT_EQ("N", written[5]);
  EXPECT_EQ("N", written[37]);
}

TEST_F(DropWriteTest, WritesBackToTheFileThatWasRead) {
  Place("DOOR.SYS", "door.sys");
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  ASSERT_TRUE(WriteBack().ok());
  EXPECT_FALSE(std::filesystem::exists(dir / "DOOR.SYS"));
  EXPECT_EQ("GR", CrLfLines(ReadBytes(dir / "door.sys"))[19]);
}

TEST_F(DropWriteTest, AFileThatCannotBeWrittenIsATrappedError) {
  Place("DOOR.SYS", "DOOR.SYS");
  ASSERT_TRUE(Read("DOOR.SYS").ok());
  std::filesystem::remove_all(dir.path());
  WriteResult w = WriteBack();
  EXPECT_EQ(WriteResult::kFileError, w.outcome);
  EXPECT_EQ(53, w.errorNumber);
  EXPECT_EQ(303, w.place);
}

}  // namespace
}  // namespace door
