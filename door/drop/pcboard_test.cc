/*
 * Tests the PCBoard reader and writer against fixture files placed in the scratch directory of the
 * DropFileTest fixture. Its Read helper reads one named drop file, and its WriteBack helper writes
 * the session back. Most tests place the files, may patch bytes or PCBOARD.DAT lines, read, may
 * change session fields, then write back. They compare whole files or byte ranges with fixtures
 * patched at the offsets the header lists. The expected times assume a clock of 12:00 at the
 * write, half an hour after the 11:30 log-on.
 */
#include "door/drop/pcboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "door/drop/drop_text.h"
#include "door/testing/drop_test_util.h"

namespace door {
namespace {

// Builds a little-endian word the way the records hold it: 298 gives the bytes 0x2A 0x01.
std::string U16(int value) {
  return std::string{static_cast<char>(value & 0xff), static_cast<char>(value >> 8 & 0xff)};
}

// Overwrites data.size() bytes at offset, so the length stays the same when the patch lies within
// the bytes.
std::string Patched(std::string bytes, size_t offset, const std::string& data) {
  return bytes.replace(offset, data.size(), data);
}

// Jane Q Public on node 3, as the PCBoard fixtures describe her.
const Caller kJane{"JANE Q PUBLIC",
                   "JANE",
                   "9600",
                   "38400",
                   2,
                   3,
                   0,
                   110,
                   60,
                   42,
                   "03-14-94",
                   "11:30",
                   690,
                   2,
                   300,
                   400,
                   24,
                   -1,
                   0,
                   1,
                   -1,
                   0,
                   -1,
                   0};

class PcboardTest : public DropFileTest {
 protected:
  // The PCBoard files in the scratch directory; for USERS.SYS the given
  // fixture is placed as USERS.SYS.
  void PlaceFiles(const std::string& users_sys = "") {
    Place("PCBOARD.SYS", "PCBOARD.SYS");
    Place("USERS", "USERS");
    std::string dat = ReadBytes(TestDataPath("PCBOARD.DAT"));
    for (size_t at; (at = dat.find("@DIR@")) != std::string::npos;) dat.replace(at, 5, dir.path());
    PlaceText("PCBOARD.DAT", dat);
    // Type 2 tests choose which USERS.SYS fixture to place.
    if (!users_sys.empty()) Place(users_sys, "USERS.SYS");
  }
  std::string Fixture(const std::string& name) { return ReadBytes(TestDataPath(name)); }
  std::string OnDisk(const std::string& name) { return ReadBytes(dir / name); }
  // n counts from 1, as in the reader.
  void SetDatLine(size_t n, const std::string& text) {
    std::vector<std::string> lines = CrLfLines(OnDisk("PCBOARD.DAT"));
    lines[n - 1] = text;
    PlaceText("PCBOARD.DAT", JoinCrLf(lines));
  }
  void PatchFile(const std::string& name, size_t offset, const std::string& data) {
    PlaceText(name, Patched(OnDisk(name), offset, data));
  }
};

TEST_F(PcboardTest, ReadsPcboardSysAndTheUserRecord) {
  PlaceFiles();
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  EXPECT_EQ(kPcboardSys, session.dropFileType);
  ExpectCaller(kJane, session, "PCBOARD.SYS");
  EXPECT_EQ(" ", session.sysopNext);
  EXPECT_EQ(dir / "USERS", session.usersFilePath);
  EXPECT_EQ(dir / "CALLER", session.callerLogPath);
}

TEST_F(PcboardTest, ReadsUsersSysInBothSizes) {
  struct Case {
    std::string fixture;
    int version;
    std::string alias;
  } cases[] = {{"USERS.SYS", 1400, ""}, {"USERS1500.SYS", 1500, "ZED"}};
  for (const Case& c : cases) {
    session = DoorSession{};
    PlaceFiles(c.fixture);
    ASSERT_TRUE(Read("USERS.SYS").ok()) << c.fixture;
    EXPECT_EQ(kUsersSys, session.dropFileType);
    ExpectCaller(kJane, session, c.fixture);
    EXPECT_EQ(c.version, session.usersSysVersion);
    EXPECT_EQ(c.alias, state.pcboard.alias);
    EXPECT_EQ("SPRINGFIELD              ", state.pcboard.location) << "zero bytes read as blanks";
  }
}

TEST_F(PcboardTest, Line78OfPcboardDatSendsTheSysopToDos) {
  struct Case {
    std::string next, line78, result;
  } cases[] = {{" ", "-1", "X"}, {" ", " -1", "X"}, {" ", "0", " "}, {"N", "-1", "N"}};
  for (const Case& c : cases) {
    PlaceFiles();
    PatchFile("PCBOARD.SYS", 8, c.next);
    SetDatLine(78, c.line78);
    ASSERT_TRUE(Read("PCBOARD.SYS").ok());
    EXPECT_EQ(c.result, session.sysopNext) << c.next << "|" << c.line78;
  }
}

TEST_F(PcboardTest, PcbdatNamesPcboardDatElsewhere) {
  PlaceFiles();
  std::filesystem::create_directory(dir / "cfg");
  std::filesystem::rename(dir / "PCBOARD.DAT", dir / "cfg/pcb.dat");
  // No default location points at this file, so reading dir/USERS shows that PCBDAT was followed.
  env["PCBDAT"] = dir / "cfg/pcb.dat";
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  EXPECT_EQ(dir / "USERS", session.usersFilePath);
}

// Read and written back unchanged at 12:00, five minutes into the door
// (half an hour after the log-on at 11:30).
TEST_F(PcboardTest, RoundTripOfPcboardSys) {
  PlaceFiles();
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  ASSERT_TRUE(WriteBack().ok());
  std::string pcboard = Fixture("PCBOARD.SYS");
  // 30 is 12:00 minus the 11:30 log-on.
  pcboard = Patched(pcboard, 54, U16(30));   // minutes used
  // 55 is the 60 minutes allowed less the 5 used in the door.
  pcboard = Patched(pcboard, 109, U16(55));  // minutes left
  // Type 1 writes field 80 back trimmed and right-padded, which differs from the fixture's bytes.
  pcboard = Patched(pcboard, 80, "AB  ");    // trimmed
  EXPECT_EQ(pcboard, OnDisk("PCBOARD.SYS"));
  EXPECT_EQ(Fixture("USERS"), OnDisk("USERS")) << "every field went back as read";
  // With no hang-up, no caller log is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "CALLER3"));
}

TEST_F(PcboardTest, RoundTripOfUsersSysInBothSizes) {
  struct Case {
    std::string fixture;
    size_t size;
  } cases[] = {{"USERS.SYS", 258}, {"USERS1500.SYS", 285}};
  for (const Case& c : cases) {
    session = DoorSession{};
    // The door starts at 11:55, five minutes before the write.
    session.doorStartMinute = 11 * 60 + 55;
    PlaceFiles(c.fixture);
    ASSERT_TRUE(Read("USERS.SYS").ok());
    ASSERT_TRUE(WriteBack().ok());

    std::string users_sys = Fixture(c.fixture);
    // Written back as byte 1 whatever the fixture held.
    users_sys = Patched(users_sys, 39, std::string(1, '\1'));
    users_sys = Patched(users_sys, 134, "12:00 ");
    users_sys = Patched(users_sys, 222, U16(36524));  // 31 December 1999
    // Only the 285-byte layout writes the alias, padded to 26 characters.
    if (c.size == 285) users_sys = Patched(users_sys, 259, "ZED" + std::string(23, ' '));
    EXPECT_EQ(users_sys, OnDisk("USERS.SYS")) << c.fixture;
    EXPECT_EQ(c.size, OnDisk("USERS.SYS").size());

    // Type 2 doesn't write field 80, so only the two time words differ from the fixture.
    std::string pcboard = Fixture("PCBOARD.SYS");
    pcboard = Patched(pcboard, 54, U16(30));
    pcboard = Patched(pcboard, 109, U16(55));
    EXPECT_EQ(pcboard, OnDisk("PCBOARD.SYS")) << c.fixture;

    // The user file takes the location as USERS.SYS has it.
    std::string users = Patched(Fixture("USERS"), 400 + 25, "SPRINGFIELD             ");
    EXPECT_EQ(users, OnDisk("USERS")) << c.fixture;
  }
}

TEST_F(PcboardTest, SessionChangesReachTheRecords) {
  PlaceFiles("USERS.SYS");
  ASSERT_TRUE(Read("USERS.SYS").ok());
  session.securityLevel = 120;
  session.pageLength = 40;
  session.uploads = 301;
  session.downloads = 70000;  // more than the field holds
  session.timesOn = 43;
  // Stored back reordered as yymmdd.
  session.lastCallDate = "12-14-26";
  session.printFlag = -1;
  session.localDisplay = 0;
  session.sysopNext = "N";
  session.timeAdjust = 10;
  ASSERT_TRUE(WriteBack().ok());
  std::string users = OnDisk("USERS").substr(400, 400);
  EXPECT_EQ("261214", users.substr(87, 6));
  EXPECT_EQ(120, static_cast<unsigned char>(users[107]));
  EXPECT_EQ(U16(43), users.substr(108, 2));
  EXPECT_EQ(40, users[110]);
  EXPECT_EQ(U16(301), users.substr(111, 2));
  // 70000 clamps to 65535.
  EXPECT_EQ(U16(65535), users.substr(113, 2));
  std::string pcboard = OnDisk("PCBOARD.SYS");
  // localDisplay 0 gives " 0", printFlag -1 gives "-1", the page bell stays on from the fixture,
  // the alarm stays off, then the next action "N".
  EXPECT_EQ(" 0-1-1 0N", pcboard.substr(0, 9));
  EXPECT_EQ(U16(45), pcboard.substr(109, 2)) << "60 minutes, 5 used in the door, 10 taken";
  std::string users_sys = OnDisk("USERS.SYS");
  EXPECT_EQ(U16(120), users_sys.substr(145, 2));
  EXPECT_EQ(U16(5), users_sys.substr(220, 2)) << "-5 held + 10 taken";
}

TEST_F(PcboardTest, LogOffWritesAFreshPcboardSysAndTheCallerLog) {
  PlaceFiles();
  WriteBytes(dir / "CALLER3", std::string(100, 'L'));  // the BBS's own entries, the last one cut short
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  session.doorTitle = "Nova Drift";
  session.hangUp = 1;
  ASSERT_TRUE(WriteBack().ok());
  // The 9 bytes of switches and a blank next action, then 119 blanks: the 128-byte record written
  // fresh.
  EXPECT_EQ("-1 0-1 0 " + std::string(119, ' '), OnDisk("PCBOARD.SYS"));
  auto line = [](const std::string& text) { return text + std::string(62 - text.size(), ' ') + "\r\n"; };
  // The 64 'L' bytes of the one whole record stay, and the four new records overwrite the 36-byte
  // partial one.
  EXPECT_EQ(std::string(64, 'L') + line("      Logged off from (Nova Drift)") + line("      Minutes Used: 30") +
                line("12-14-26 (12:00) (3) JANE Q PUBLIC Off Normally") + std::string(62, '*') + "\r\n",
            OnDisk("CALLER3"));
}

TEST_F(PcboardTest, NodeZeroLogsToTheLogWithoutNumber) {
  PlaceFiles();
  // Node byte 0.
  PatchFile("PCBOARD.SYS", 111, std::string(1, '\0'));
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  EXPECT_EQ(0, session.nodeNumber);
  session.hangUp = 1;
  ASSERT_TRUE(WriteBack().ok());
  // Four 64-byte records, written to CALLER itself.
  EXPECT_EQ(256u, OnDisk("CALLER").size());
  EXPECT_FALSE(std::filesystem::exists(dir / "CALLER0"));
}

TEST_F(PcboardTest, NoCallerLogWhenTheBbsKeepsNone) {
  PlaceFiles();
  SetDatLine(30, "");
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  session.hangUp = 1;
  ASSERT_TRUE(WriteBack().ok());
  // An empty log name followed by the node would be the file "3" here.
  EXPECT_FALSE(std::filesystem::exists("3"));
  // PCBOARD.SYS is still written fresh even though no log is kept.
  EXPECT_EQ("-1 0-1 0 " + std::string(119, ' '), OnDisk("PCBOARD.SYS"));
}

TEST_F(PcboardTest, UsersSysLogOff) {
  struct Case {
    std::string speed;
    bool logged;
  } cases[] = {{"9600 ", true}, {"LOCAL", false}};
  for (const Case& c : cases) {
    session = DoorSession{};
    session.doorStartMinute = 11 * 60 + 55;
    PlaceFiles("USERS.SYS");
    // Removed first, so the file existing after the write shows that a log was written.
    std::filesystem::remove(dir / "CALLER3");
    PatchFile("PCBOARD.SYS", 18, c.speed);
    ASSERT_TRUE(Read("USERS.SYS").ok());
    session.hangUp = 1;
    ASSERT_TRUE(WriteBack().ok());
    EXPECT_EQ(c.logged, std::filesystem::exists(dir / "CALLER3")) << c.speed;
    std::string users_sys = OnDisk("USERS.SYS");
    EXPECT_EQ(U16(46369), users_sys.substr(132, 2)) << "14 December 2026";
    EXPECT_EQ(U16(25), users_sys.substr(220, 2)) << "-5 held + 30 used";
  }
}

TEST(PcbDayNumberTest, NoLeapDayWithinAYear) {
  struct Case {
    // 1901-3-1 gives 365 + 1 + 59 = 425; 1904-3-1 gives 1461 + 1 + 59 = 1521, with no extra leap
    // day; month 0 adds nothing, and neither does month 13.
    int year, month, day, number;
  } cases[] = {
      {1900, 1, 1, 1},       {1901, 1, 1, 366},     {1901, 3, 1, 425}, {1904, 3, 1, 1521},
      {1999, 12, 31, 36524}, {2026, 12, 14, 46369}, {1900, 0, 0, 0},   {1900, 13, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.number, PcbDayNumber(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(36524, PcbDayNumberOfYymmdd("991231"));
  // "000000" is year 1900, month 0, day 0, giving 0.
  EXPECT_EQ(0, PcbDayNumberOfYymmdd("000000"));
  EXPECT_EQ(0, PcbDayNumberOfYymmdd("      "));
}

// Type 1 with a missing PCBOARD.SYS gives kDropFileMissing and with a short one gives error 62,
// while type 2 gives kPcboardSysShort in both cases; user record 4 lies past the end, and record 0
// gives 63.
TEST_F(PcboardTest, ReadFailures) {
  struct Case {
    std::string what;
    std::function<void()> damage;
    std::string drop;
    DropFailure failure;
    int error, place;
  } cases[] = {
      {"PCBOARD.SYS missing", [this] { std::filesystem::remove(dir / "PCBOARD.SYS"); }, "PCBOARD.SYS",
       DropFailure::kDropFileMissing, 53, 50},
      {"PCBOARD.SYS short", [this] { PlaceText("PCBOARD.SYS", std::string(127, ' ')); }, "PCBOARD.SYS",
       DropFailure::kFileError, 62, 50},
      {"beside USERS.SYS short", [this] { PlaceText("PCBOARD.SYS", std::string(127, ' ')); }, "USERS.SYS",
       DropFailure::kPcboardSysShort, 0, 50},
      {"beside USERS.SYS missing", [this] { std::filesystem::remove(dir / "PCBOARD.SYS"); }, "USERS.SYS",
       DropFailure::kPcboardSysShort, 53, 50},
      {"no speed", [this] { PatchFile("PCBOARD.SYS", 18, "     "); }, "PCBOARD.SYS", DropFailure::kEmptySpeed, 0, 50},
      {"PCBOARD.DAT missing", [this] { std::filesystem::remove(dir / "PCBOARD.DAT"); }, "PCBOARD.SYS",
       DropFailure::kFileError, 53, 51},
      {"user record past the end", [this] { PatchFile("PCBOARD.SYS", 23, U16(4)); }, "PCBOARD.SYS",
       DropFailure::kFileError, 62, 52},
      {"user record 0", [this] { PatchFile("PCBOARD.SYS", 23, U16(0)); }, "PCBOARD.SYS", DropFailure::kFileError, 63,
       52},
      {"user file missing", [this] { std::filesystem::remove(dir / "USERS"); }, "PCBOARD.SYS", DropFailure::kFileError,
       53, 52},
      {"USERS.SYS missing", [this] { std::filesystem::remove(dir / "USERS.SYS"); }, "USERS.SYS",
       DropFailure::kFileError, 53, 55},
      {"USERS.SYS short", [this] { PlaceText("USERS.SYS", std::string(257, ' ')); }, "USERS.SYS",
       DropFailure::kFileError, 62, 55},
      {"USERS.SYS 1500 in 258 bytes", [this] { PlaceText("USERS.SYS", Fixture("USERS1500.SYS").substr(0, 258)); },
       "USERS.SYS", DropFailure::kFileError, 62, 55},
  };
  for (const Case& c : cases) {
    session = DoorSession{};
    // Each case starts from the full set of files including USERS.SYS, so either type can be read,
    // then damages one thing.
    PlaceFiles("USERS.SYS");
    c.damage();
    DropResult r = Read(c.drop);
    EXPECT_EQ(c.failure, r.failure) << c.what;
    EXPECT_EQ(c.error, r.errorNumber) << c.what;
    EXPECT_EQ(c.place, r.place) << c.what;
  }
}

TEST_F(PcboardTest, WriteFailures) {
  PlaceFiles();
  ASSERT_TRUE(Read("PCBOARD.SYS").ok());
  // Removed after the read, so only the write can fail.
  std::filesystem::remove(dir / "USERS");
  WriteResult w = WriteBack();
  EXPECT_EQ(WriteResult::kFileError, w.outcome);
  EXPECT_EQ(53, w.errorNumber);
  // The user record is written first, so the missing user file stops the write there with error
  // 53.
  EXPECT_EQ(311, w.place);
}

}  // namespace
}  // namespace door
