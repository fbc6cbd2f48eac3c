/*
 * Checks the status bar and key legend layouts cell by cell. It compares each row's characters
 * with an 80-column text built from pieces at given columns, and checks attributes where colour
 * matters. Every test starts from one fixed DOOR.SYS caller and changes only the field under test.
 */
#include "door/console/status_bar.h"

#include <gtest/gtest.h>

#include "door/display.h"
#include "door/drop/drop_format.h"
#include "door/platform/clock.h"
#include "door/session.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// One character per cell, so the result is always 80 long and string columns are 0-based.
std::string Text(const StatusRow& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.ch);
  return text;
}

// 80 blanks with `pieces` written at their columns.
std::string Expected(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(80, ' ');
  // replace lengthens the string when a piece runs past column 80; substr trims it back to 80.
  for (const auto& [column, text] : pieces) row.replace(static_cast<size_t>(column - 1), text.size(), text);
  return row.substr(0, 80);
}

// A caller from DOOR.SYS on node 3, at 12:05.
DoorSession Caller() {
  // Local mode 0 with error correcting set and a speed other than "LOCAL" makes the layout append
  // "E". ansi -1 gives "G", and DOOR.SYS is not a PCBoard call, so column 74 stays blank.
  DoorSession s;
  s.nodeNumber = 3;
  s.baudText = "14400";
  s.localMode = 0;
  s.errorCorrecting = 1;
  s.userName = "Ann Caller";
  s.doorTitle = "Nova Drift";
  s.doorVersion = " 2.21";
  s.minutesUsed = 5;
  s.minutesLeft = 55;
  s.loginTimeText = "12:00";
  s.ansi = -1;
  s.lastCallDate = "12-01-26";
  s.securityLevel = 100;
  s.timesOn = 1234;
  s.uploads = 3;
  s.downloads = 17;
  s.dropFileType = kDoorSys;
  return s;
}

// The bottom row's clock must read "12:05" from this value.
const ClockTime kFiveAfterNoon{2026, 12, 14, 12, 5, 30};

TEST(StatusBarLayoutTest, EveryFieldAtItsColumn) {
  StatusRows rows = LayoutStatusBar(Caller(), kFiveAfterNoon);
  // The title (15 characters) is centred: (79 - 15) / 2 = column 32.
  EXPECT_EQ(Expected({{1, "3"}, {3, "(14400E) Ann Caller"}, {32, "Nova Drift 2.21"}, {71, "  5"}, {75, "12:00"}}),
            Text(rows.top));
  // Numbers keep a sign place, so level 100 shows as " 100". Times on 1234 is grouped to "1,234".
  EXPECT_EQ(Expected({{1, "G"},
                      {3, "(12-01-26)"},
                      {15, "Sec( 0)= 100"},
                      {27, "Times On=1,234  Up:Dn= 3: 17"},
                      {60, "HOME=Help"},
                      {71, " 55"},
                      {75, "12:05"}}),
            Text(rows.bottom));
}

TEST(StatusBarLayoutTest, ColoursBlackOnWhiteWithTheNodeYellowOnRed) {
  StatusRows rows = LayoutStatusBar(Caller(), kFiveAfterNoon);
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[0].attr);
  // The blank after a one-digit node is written with the node colour, so both cells are yellow on
  // red.
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[1].attr);  // the blank after a one-digit node
  for (int column : {3, 32, 74, 80}) EXPECT_EQ(MakeAttribute(0, 7), rows.top[column - 1].attr) << column;
  for (const Cell& cell : rows.bottom) EXPECT_EQ(MakeAttribute(0, 7), cell.attr);
}

TEST(StatusBarLayoutTest, TwoDigitNodeTakesBothCells) {
  DoorSession s = Caller();
  s.nodeNumber = 12;
  StatusRows rows = LayoutStatusBar(s, kFiveAfterNoon);
  EXPECT_EQ("12(14400E)", Text(rows.top).substr(0, 10));
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[1].attr);
}

TEST(StatusBarLayoutTest, ErrorCorrectingShowsOnlyOnARemoteCall) {
  DoorSession s = Caller();
  s.errorCorrecting = 0;
  // With error correcting off, no "E" follows the speed.
  EXPECT_EQ("(14400) Ann", Text(LayoutStatusBar(s, kFiveAfterNoon).top).substr(2, 11));
  s = Caller();
  s.localMode = 1;
  s.baudText = "LOCAL";
  EXPECT_EQ("(LOCAL) Ann", Text(LayoutStatusBar(s, kFiveAfterNoon).top).substr(2, 11));
  // A telnet node whose DOOR.SYS names no port: the caller is on the line,
  // the speed text says LOCAL.
  s.localMode = 0;
  // The "LOCAL" speed text alone suppresses "E", even though local mode is 0 and error correcting
  // is still set.
  EXPECT_EQ("(LOCAL) Ann", Text(LayoutStatusBar(s, kFiveAfterNoon).top).substr(2, 11));
}

// Three digits are right-aligned in columns 71-73, and column 70 stays a bar blank. 1000 and above
// start one column left, at 70.
TEST(StatusBarLayoutTest, MinutesAbove999MoveOneColumnLeft) {
  struct Case {
    int minutes;
    std::string field;  // columns 70-73
  } cases[] = {{0, "   0"}, {7, "   7"}, {999, " 999"}, {1000, "1000"}, {1439, "1439"}};
  for (const Case& c : cases) {
    DoorSession s = Caller();
    s.minutesUsed = c.minutes;
    s.minutesLeft = c.minutes;
    StatusRows rows = LayoutStatusBar(s, kFiveAfterNoon);
    EXPECT_EQ(c.field, Text(rows.top).substr(69, 4)) << c.minutes;
    EXPECT_EQ(c.field, Text(rows.bottom).substr(69, 4)) << c.minutes;
  }
}

// Below 10 a blank takes the sign place, but a negative value keeps its minus instead. For 12345
// the comma goes where 3 digits remain: "12,345".
TEST(StatusBarLayoutTest, TimesOnWithThousandsSeparators) {
  struct Case {
    int timesOn;
    const char* text;
  } cases[] = {{0, " 0"},      {7, " 7"},       {10, "10"},        {99, "99"},          {100, "100"},
               {999, "999"},   {1000, "1,000"}, {9999, "9,999"},   {10000, "10,000"},   {32767, "32,767"},
               {-3, "-3"}};
  for (const Case& c : cases) EXPECT_EQ(c.text, TimesOnText(c.timesOn)) << c.timesOn;

  DoorSession s = Caller();
  s.timesOn = 12345;
  EXPECT_EQ("Times On=12,345  Up:Dn= 3: 17", Text(LayoutStatusBar(s, kFiveAfterNoon).bottom).substr(26, 29));
  s.timesOn = 4;
  EXPECT_EQ("Times On= 4  Up:Dn=", Text(LayoutStatusBar(s, kFiveAfterNoon).bottom).substr(26, 19));
}

// Index 73 is column 74. The blinking attribute marks the cell for PCBoard and USERS.SYS calls
// even when the sysop's next action is a blank.
TEST(StatusBarLayoutTest, NextActionMarkOnlyForPcboardCalls) {
  struct Case {
    int dropFileType;
    std::string next;
    char shown;
    Attribute attr;
  } cases[] = {
      {kPcboardSys, "X", 'X', MakeAttribute(0, 7, true)}, {kUsersSys, "N", 'N', MakeAttribute(0, 7, true)},
      {kPcboardSys, " ", ' ', MakeAttribute(0, 7, true)}, {kDoorSys, "X", ' ', MakeAttribute(0, 7)},
      {kDoor32Sys, "N", ' ', MakeAttribute(0, 7)},
  };
  for (const Case& c : cases) {
    DoorSession s = Caller();
    s.dropFileType = c.dropFileType;
    s.sysopNext = c.next;
    const Cell mark = LayoutStatusBar(s, kFiveAfterNoon).top[73];
    EXPECT_EQ(c.shown, mark.ch) << c.dropFileType << c.next;
    EXPECT_EQ(c.attr, mark.attr) << c.dropFileType << c.next;
  }
}

// Numbers written into the bar's texts keep a place for the sign: a blank
// before zero and positive values. A three-digit level ends in column 26,
// next to "Times On=".
TEST(StatusBarLayoutTest, LevelUploadsAndDownloadsWithTheirSignPlace) {
  struct Case {
    int level, uploads, downloads;
    const char* sec;    // from column 15
    const char* upDn;   // after "Times On=1,234"
  } cases[] = {{255, 0, 0, "Sec( 0)= 255Times On=", "  Up:Dn= 0: 0"},
               {0, 12, 345, "Sec( 0)= 0", "  Up:Dn= 12: 345"},
               {-1, -2, 7, "Sec( 0)=-1", "  Up:Dn=-2: 7"}};
  // A 255 level ends at column 26, so "Times On=" follows with no gap. Up:Dn is read from index
  // 40, right after "1,234".
  for (const Case& c : cases) {
    DoorSession s = Caller();
    s.securityLevel = c.level;
    s.uploads = c.uploads;
    s.downloads = c.downloads;
    std::string bottom = Text(LayoutStatusBar(s, kFiveAfterNoon).bottom);
    EXPECT_EQ(c.sec, bottom.substr(14, std::string(c.sec).size())) << c.level;
    EXPECT_EQ(c.upDn, bottom.substr(40, std::string(c.upDn).size())) << c.level;
  }
}

// The name runs from column 3 to 40, so Write returns 41. The title starts at max(32, 42) = 42,
// leaving one blank after the name.
TEST(StatusBarLayoutTest, TitleKeepsClearOfALongName) {
  DoorSession s = Caller();
  s.userName = "Bartholomew Featherstonehaugh";  // the name ends in column 40
  std::string top = Text(LayoutStatusBar(s, kFiveAfterNoon).top);
  EXPECT_EQ("(14400E) Bartholomew Featherstonehaugh Nova Drift 2.21", top.substr(2, 54));
}

TEST(StatusBarLayoutTest, PlainTerminalShowsA) {
  DoorSession s = Caller();
  s.ansi = 0;
  // Any ansi value other than -1 shows 'A'.
  EXPECT_EQ('A', LayoutStatusBar(s, kFiveAfterNoon).bottom[0].ch);
}

TEST(StatusHelpLayoutTest, LegendForOtherDropFiles) {
  DoorSession s = Caller();
  StatusRows rows = LayoutStatusHelp(s);
  EXPECT_EQ(Expected({{1, "3"},
                      {3, " \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level "}}),
            Text(rows.top));
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[0].attr);
  EXPECT_EQ(MakeAttribute(0, 7), rows.top[2].attr);
  // Flags of 0 show "N" in each bracket.
  EXPECT_EQ(Expected({{1, "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat"}}),
            Text(rows.bottom));
}

// The PCBoard legend from column 3 fills the row exactly to column 80. The nonzero flags -1 show
// "Y" at columns 12 and 47, and the page switch stays "N".
TEST(StatusHelpLayoutTest, LegendForPcboardWithTheSwitchesOn) {
  DoorSession s = Caller();
  s.dropFileType = kPcboardSys;
  s.printFlag = -1;
  s.alarm = -1;
  StatusRows rows = LayoutStatusHelp(s);
  EXPECT_EQ("3 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level- ",
            Text(rows.top));
  std::string bottom = Text(rows.bottom);
  EXPECT_EQ('Y', bottom[11]);
  EXPECT_EQ('N', bottom[23]);
  EXPECT_EQ('Y', bottom[46]);
}

}  // namespace
}  // namespace door
