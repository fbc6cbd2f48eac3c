/*
 * Tests the BBSDEV.DRP reader against a fixed clock at noon UTC on 14 December 2026. Lines builds
 * a valid 19-line file and Text joins its lines with a chosen line end. Each case changes one line
 * and checks the fact that line decides, the line a refusal names, or the first missing line of a
 * cut file. The fixture BbsdevFileTest goes through the configuration and drop-file reading, to
 * show how the environment variable and the configuration choose the file and that nothing is
 * written back.
 */
#include "door/drop/bbsdev.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/drop/drop_write.h"
#include "door/testing/drop_test_util.h"

namespace door {
namespace {

// The clock says 12:00 on 14 December 2026, in UTC.
const int64_t kNoon = *ParseRfc3339("2026-12-14T12:00:00Z");

std::vector<std::string> Lines(const std::string& comm = "socket", const std::string& parameter = "7",
                               const std::string& encoding = "UTF-8") {
  return {"1.0",  comm,          parameter,       "Ann Caller",   "u-4f1c-9a", "80",    "25",
          "Y",    "N",           "",              "2026-12-14T12:45:30Z",      encoding, "en-US",
          "Tern BBS 3.1",        "Drifting Lantern", "Dana",      "40",        "3",     "Y"};
}

std::string Text(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

struct Read {
  DropResult result;
  DoorSession session;
  BbsdevState state;
};

// The local clock and the epoch both say noon, so local and UTC times agree in every case.
Read ReadText(const std::string& text) {
  Read r;
  r.result = ReadBbsdevText(text, ClockTime{2026, 12, 14, 12, 0, 0}, kNoon, r.session, &r.state);
  return r;
}

TEST(BbsdevTest, ASocketCallOnAUtf8Terminal) {
  Read r = ReadText(Text(Lines()));
  ASSERT_TRUE(r.result.ok());
  ExpectCaller({"Ann Caller", "", "SOCKET", "SOCKET", 1, 3, 0, 40, 45, 1, "12-14-26", "12:00", 720, 0, 0, 0, 25,
                -1, -1, 0, -1, 0, 0, 0},
               r.session, "socket");
  EXPECT_EQ("Drifting Lantern", r.session.bbsName);
  EXPECT_EQ("Dana", r.session.sysopName);
  EXPECT_EQ(BbsdevState::Comm::kSocket, r.state.comm);
  EXPECT_EQ(7, r.state.socketFd);
  EXPECT_TRUE(r.state.utf8);
  EXPECT_EQ("u-4f1c-9a", r.state.callerKey);
  EXPECT_EQ(80, r.state.screenWidth);
  EXPECT_EQ(25, r.state.screenHeight);
}

TEST(BbsdevTest, WhatEachLineDecides) {
  struct Case {
    size_t line;  // 1-based
    std::string text;
    std::function<void(const Read&)> check;
  } cases[] = {
      {2, "stdio", [](const Read& r) { EXPECT_EQ(-1, r.state.socketFd); EXPECT_EQ("STDIO", r.session.baudText); }},
      {2, "STDIO", [](const Read& r) { EXPECT_EQ(BbsdevState::Comm::kStdio, r.state.comm); }},
      {2, "local", [](const Read& r) { EXPECT_EQ("LOCAL", r.session.baudText); EXPECT_EQ(0, r.session.comPort); }},
      // A DOS board's serial caller: line 3 is the COM port.
      {2, "fossil", [](const Read& r) { EXPECT_EQ(7, r.session.comPort); EXPECT_EQ(-1, r.state.socketFd); }},
      {12, "IBM437", [](const Read& r) { EXPECT_FALSE(r.state.utf8); }},
      {12, "utf-8", [](const Read& r) { EXPECT_TRUE(r.state.utf8); }},
      {8, "N", [](const Read& r) { EXPECT_EQ(0, r.session.ansi); EXPECT_EQ(0, r.session.colour); }},
      {19, "N", [](const Read& r) { EXPECT_EQ(0, r.session.localDisplay); }},
      {17, "sysop", [](const Read& r) { EXPECT_EQ(255, r.session.securityLevel); }},
      {7, "24", [](const Read& r) { EXPECT_EQ(24, r.session.pageLength); }},
      // The forced log-off: minutes from now, whatever zone it is written in.
      {11, "", [](const Read& r) { EXPECT_EQ(999, r.session.timeAllowed); }},
      {11, "2026-12-14T13:30:00+01:00", [](const Read& r) { EXPECT_EQ(30, r.session.timeAllowed); }},
      {11, "2026-12-14 07:20:59.75-05:00", [](const Read& r) { EXPECT_EQ(20, r.session.timeAllowed); }},
      {11, "2026-12-14T11:00:00Z", [](const Read& r) { EXPECT_EQ(0, r.session.timeAllowed); }},
  };
  // These cases join the lines with bare LF, while the other tests use CR LF, so both line ends
  // are exercised. The "-05:00" case is 12:20:59 UTC: 1259 seconds, cut to 20 minutes. The 11:00Z
  // case is an hour past and gives 0.
  for (const Case& c : cases) {
    std::vector<std::string> lines = Lines();
    lines[c.line - 1] = c.text;
    Read r = ReadText(Text(lines, "\n"));
    ASSERT_TRUE(r.result.ok()) << c.line << ": " << c.text;
    c.check(r);
  }
}

TEST(BbsdevTest, ADamagedFileNamesItsLine) {
  struct Case {
    size_t line;
    std::string text;
  } cases[] = {
      {1, "2.0"},     {2, "telnet"},    {2, ""},           {3, "seven"},   {3, ""},
      {4, ""},        {5, " "},         {6, "80x"},        {7, "-24"},     {7, "0"},
      {8, "yes"},     {9, ""},          {11, "tomorrow"},  {11, "2026-12-14T12:00:00"},
      {11, "2026-02-30T12:00:00Z"},     {11, "2026-12-14T25:00:00Z"},  {17, "high"},
      {18, "0"},      {18, "node 3"},   {19, "maybe"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = Lines();
    lines[c.line - 1] = c.text;
    Read r = ReadText(Text(lines));
    EXPECT_EQ(DropFailure::kFileError, r.result.failure) << c.line << ": " << c.text;
    EXPECT_EQ(kBbsdevBadValue, r.result.errorNumber) << c.line << ": " << c.text;
    EXPECT_EQ(kPlaceBbsdev + static_cast<int>(c.line), r.result.place) << c.line << ": " << c.text;
  }
}

TEST(BbsdevTest, AFileCutShortNamesTheFirstLineMissing) {
  for (size_t kept : {0, 1, 10, 18}) {
    std::vector<std::string> lines = Lines();
    lines.resize(kept);
    Read r = ReadText(Text(lines));
    EXPECT_EQ(kBbsdevLineMissing, r.result.errorNumber) << kept;
    EXPECT_EQ(kPlaceBbsdev + static_cast<int>(kept) + 1, r.result.place) << kept;
  }
}

class BbsdevFileTest : public DropFileTest {
 protected:
  DropResult ReadNamed(const std::string& config_first_line) {
    // The configuration's first line names the drop file; the lines after it are filler that the
    // expectations never read.
    config = ParseConfigText(config_first_line + "\r\nNova BBS\r\nSam\r\nSysop\r\n9\r\n", Env());
    return ReadDropFile(config, Env(), now, session, &state, kNoon);
  }
};

// The configuration names DOOR.SYS, yet a set BBSDEV_DRP wins, and the board's name comes from the
// drop file.
TEST_F(BbsdevFileTest, TheEnvironmentNamesItWhateverTheConfigurationSays) {
  const std::string path = PlaceText("node3.drp", Text(Lines("stdio", "", "IBM437")));
  PlaceText("DOOR.SYS", "COM1:\r\n2400\r\n");
  env["BBSDEV_DRP"] = path;
  ASSERT_TRUE(ReadNamed(dir / "DOOR.SYS").ok());
  EXPECT_EQ(kBbsdevDrp, session.dropFileType);
  EXPECT_EQ("Ann Caller", session.userName);
  EXPECT_EQ("Drifting Lantern", session.bbsName);  // the file's, not the configuration's
  EXPECT_FALSE(state.bbsdev.utf8);
  // Nothing goes back: the board deletes the file.
  const std::string before = ReadBytes(path);
  // WriteDropFile reports kNothingToWrite and the file's bytes stay the same, because the board
  // deletes it after the call.
  EXPECT_EQ(WriteResult::kNothingToWrite, WriteDropFile(session, state, now).outcome);
  EXPECT_EQ(before, ReadBytes(path));
}

TEST_F(BbsdevFileTest, TheConfigurationMayNameIt) {
  PlaceText("BBSDEV.DRP", Text(Lines()));
  // The configuration spells the name in lower case while the file on disk is upper case, and it
  // is still found.
  ASSERT_TRUE(ReadNamed(dir / "bbsdev.drp").ok());
  EXPECT_EQ(kBbsdevDrp, session.dropFileType);
  EXPECT_EQ(7, state.bbsdev.socketFd);
}

TEST_F(BbsdevFileTest, AMissingFileIsFileNotFound) {
  env["BBSDEV_DRP"] = dir / "gone.drp";
  DropResult result = ReadNamed(dir / "DOOR.SYS");
  EXPECT_EQ(DropFailure::kDropFileMissing, result.failure);
  // A missing file is kDropFileMissing at kPlaceBbsdev itself, with no line number added.
  EXPECT_EQ(53, result.errorNumber);
  EXPECT_EQ(kPlaceBbsdev, result.place);
}

TEST_F(BbsdevFileTest, AnEmptyVariableIsNotSet) {
  PlaceText("DOOR.SYS", "COM1:\r\n2400\r\n");
  env["BBSDEV_DRP"] = "";
  // An empty BBSDEV_DRP counts as unset, so the DOOR.SYS named by the configuration is read.
  ASSERT_TRUE(ReadNamed(dir / "DOOR.SYS").ok());
  EXPECT_EQ(kDoorSys, session.dropFileType);
}

}  // namespace
}  // namespace door
