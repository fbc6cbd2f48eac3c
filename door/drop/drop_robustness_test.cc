// Drop files as they arrive from real BBSes and broken disks: any line
// ends, cut short, empty, over-long, or plain noise. None of it may crash
// the door; each gives the result its rules say.
#include <gtest/gtest.h>

#include <random>

#include "door/drop/drop_file.h"
#include "door/drop/drop_text.h"
#include "door/drop/drop_write.h"
#include "door/drop/pcboard.h"
#include "door/testing/drop_test_util.h"

namespace door {
namespace {

// `fixture` is both the test-data file and the name it is read under; `linesWritten` is 0 for the
// formats with no write-back.
struct TextFormat {
  std::string fixture;
  size_t linesWritten;  // by the write-back of an empty file; 0 for none
};

// The DORINFO fixture is read under a name with node digit 3.
const TextFormat kTextFormats[] = {
    {"DOOR.SYS", 32},   {"CALLINFO.BBS", 36}, {"DORINFO3.DEF", 12}, {"SFDOORS.DAT", 32},
    {"TRIBBS.SYS", 18}, {"GTUSER.BBS", 0},    {"DOOR32.SYS", 0},
};

// Splits the text into up to 1000 lines and joins them again with `end` after every line, the last
// one included.
std::string WithLineEnds(const std::string& crlf_or_lf, const std::string& end) {
  std::string out;
  for (const std::string& line : SplitLines(crlf_or_lf, 1000)) out += line + end;
  return out;
}

class DropFileRobustnessTest : public DropFileTest {
 protected:
  // Reads `bytes` as the drop file `name` into a fresh session.
  DropResult ReadAs(const std::string& name, const std::string& bytes) {
    session = DoorSession{};
    // A door start of minute 715 (11:55), five minutes before the fixture clock's 12:00.
    session.doorStartMinute = 11 * 60 + 55;
    PlaceText(name, bytes);
    return Read(name);
  }
};

// The CRLF read is the baseline; the CR-only and LF-only reads must give the same caller, field
// for field.
TEST_F(DropFileRobustnessTest, CrOnlyAndLfOnlyLinesReadLikeCrLf) {
  for (const TextFormat& f : kTextFormats) {
    std::string text = ReadBytes(TestDataPath(f.fixture));
    ASSERT_TRUE(ReadAs(f.fixture, WithLineEnds(text, "\r\n")).ok());
    Caller crlf = CallerOf(session);
    for (const std::string end : {"\r", "\n"}) {
      ASSERT_TRUE(ReadAs(f.fixture, WithLineEnds(text, end)).ok()) << f.fixture;
      ExpectCaller(crlf, session, f.fixture + (end == "\r" ? " CR" : " LF"));
    }
  }
}

// An empty file must still read without error, and its write-back must produce the format's full
// line count.
TEST_F(DropFileRobustnessTest, EmptyFilesReadAndWriteBackInFull) {
  for (const TextFormat& f : kTextFormats) {
    ASSERT_TRUE(ReadAs(f.fixture, "").ok()) << f.fixture;
    WriteResult w = WriteBack();
    ASSERT_TRUE(w.ok()) << f.fixture;
    if (f.linesWritten == 0) continue;
    EXPECT_EQ(f.linesWritten, CrLfLines(ReadBytes(dir / f.fixture)).size()) << f.fixture;
  }
  ASSERT_TRUE(ReadAs("GTUSER.BBS", "").ok());
  // An empty GTUSER.BBS has no privilege letter, which lands in the catch-all level of 63.
  EXPECT_EQ(63, session.securityLevel);
}

// A file cut after n lines keeps what those lines said and leaves the rest
// of the session as it was.
TEST_F(DropFileRobustnessTest, TruncatedFilesKeepTheLinesTheyHave) {
  struct Case {
    std::string fixture;
    size_t lines;
    std::string userName;
    int32_t securityLevel;
  } cases[] = {
      {"DOOR.SYS", 10, "Jane Q Caller", 0},  {"DOOR.SYS", 15, "Jane Q Caller", 110}, {"DOOR.SYS", 1, "", 0},
      {"CALLINFO.BBS", 3, "JOHN DOE", 0},    {"TRIBBS.SYS", 4, "DAVE BROWN", 30},    {"SFDOORS.DAT", 2, "BOB JONES", 0},
      {"DORINFO3.DEF", 8, "ALICE SMITH", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = SplitLines(ReadBytes(TestDataPath(c.fixture)), c.lines);
    // The last line is cut in the middle, without its line end.
    std::string text = JoinCrLf(lines);
    text.resize(text.size() - 2);
    ASSERT_TRUE(ReadAs(c.fixture, text).ok()) << c.fixture;
    EXPECT_EQ(c.userName, session.userName) << c.fixture << " " << c.lines;
    EXPECT_EQ(c.securityLevel, session.securityLevel) << c.fixture << " " << c.lines;
    EXPECT_TRUE(WriteBack().ok());
  }
}

TEST_F(DropFileRobustnessTest, OverLongLines) {
  std::string name(300000, 'N');
  ASSERT_TRUE(ReadAs("DOOR.SYS", "COM1:\r\n2400\r\n8\r\n1\r\n2400\r\nY\r\nN\r\nN\r\nN\r\n" + name + "\r\n").ok());
  EXPECT_EQ(name, session.userName);
  ASSERT_TRUE(WriteBack().ok());
  EXPECT_EQ(name, CrLfLines(ReadBytes(dir / "DOOR.SYS"))[9]);

  // Past the largest file read: the rest is ignored.
  ASSERT_TRUE(ReadAs("CALLINFO.BBS", std::string(kMaxDropTextBytes + 10, '7')).ok());
  EXPECT_EQ(kMaxDropTextBytes, session.userName.size());
  // 100000 blanks between fields still leave the letter z readable, giving level 1.
  ASSERT_TRUE(ReadAs("GTUSER.BBS", "z " + std::string(100000, ' ') + "x").ok());
  EXPECT_EQ(1, session.securityLevel);
}

// A fixed seed makes the noise repeatable; each file is 0 to 2999 random bytes.
TEST_F(DropFileRobustnessTest, NoiseInEveryFormat) {
  std::mt19937 random(1234);
  auto noise = [&random] {
    std::string bytes(random() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  };
  const std::string names[] = {"DOOR.SYS",   "CALLINFO.BBS", "DORINFO1.DEF", "SFDOORS.DAT",
                               "TRIBBS.SYS", "GTUSER.BBS",   "DOOR32.SYS",   "USERINFO.DAT"};
  for (int round = 0; round < 15; ++round) {
    for (const std::string& name : names) {
      // USERINFO.DAT is read after the DOOR.SYS beside it, so that DOOR.SYS gets noise as well.
      if (name == "USERINFO.DAT") PlaceText("DOOR.SYS", noise());
      ASSERT_TRUE(ReadAs(name, noise()).ok()) << name;
      EXPECT_TRUE(WriteBack().ok()) << name;
    }
  }
}

TEST_F(DropFileRobustnessTest, NoiseInThePcboardFiles) {
  std::mt19937 random(99);
  auto noise = [&random](size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  };
  int read_ok = 0;
  for (int round = 0; round < 50; ++round) {
    session = DoorSession{};
    // The size is kept at 128 to 131 bytes, at or above the 128 below which PCBOARD.SYS beside
    // USERS.SYS fails as too short.
    std::string pcboard = noise(128 + random() % 4);
    pcboard.replace(18, 1, "9");                     // a speed, so that reading goes on
    pcboard.replace(23, 2, std::string("\1\0", 2));  // record 1
    std::vector<std::string> dat(80, "");
    dat[28] = dir / "USERS";
    dat[29] = dir / "CALLER";
    dat[77] = noise(5);
    PlaceText("PCBOARD.DAT", JoinCrLf(dat));
    PlaceText("USERS", noise(400 + random() % 50));
    std::string users_sys = noise(250 + random() % 50);
    PlaceText("USERS.SYS", users_sys);
    for (const std::string name : {"PCBOARD.SYS", "USERS.SYS"}) {
      // A log-off before rewrote it.
      PlaceText("PCBOARD.SYS", pcboard);
      DropResult r = Read(name);
      // The first two bytes of USERS.SYS form a little-endian number; at 1500 or more the file
      // must have at least 285 bytes, otherwise 258. A shorter file is expected to fail with error
      // 62.
      bool short_users_sys =
          name == "USERS.SYS" && users_sys.size() < ((static_cast<unsigned char>(users_sys[1]) << 8 |
                                                      static_cast<unsigned char>(users_sys[0])) >= 1500
                                                         ? 285u
                                                         : 258u);
      if (short_users_sys) {
        EXPECT_EQ(62, r.errorNumber);
        continue;
      }
      ASSERT_TRUE(r.ok()) << name << " " << r.errorNumber << " " << r.place;
      ++read_ok;
      // hangUp is set to 0 or 1 at random, so that both values go through the write-back.
      session.hangUp = static_cast<int>(random() % 2);
      EXPECT_TRUE(WriteBack().ok()) << name;
      EXPECT_EQ(pcboard.size(), ReadBytes(dir / "PCBOARD.SYS").size()) << "the bytes after the record stay";
    }
  }
  // 50 rounds with two reads each make 100 reads; more than half must succeed, so the test cannot
  // pass on failures alone.
  EXPECT_GT(read_ok, 50);
}

TEST_F(DropFileRobustnessTest, ConfigurationNoise) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string noise(random() % 500, '\0');
    // About one byte in 40 is a '%', so that variable references in the configuration text are
    // exercised often.
    for (char& c : noise) c = static_cast<char>(random() % 40 == 0 ? '%' : random());
    ConfigFile c = ParseConfigText(noise, Env());
    int type = DropFileTypeOf(c.dropFilePath);
    EXPECT_TRUE(type >= 0 && type <= 11);
    EXPECT_GE(c.gtuserComPort, 1);
    EXPECT_GE(c.gtuserNode, 1);
  }
}

}  // namespace
}  // namespace door
