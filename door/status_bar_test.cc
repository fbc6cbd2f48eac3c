/*
 * Checks the sysop's status bar: the cells and colours of both rows for a DOOR.SYS caller, the
 * times-on text, the key legend, the time arithmetic, and that DoorStatusLine and DoorStatusHelp
 * draw rows 24-25 and put the cursor back. The layout tests build their own DoorSession from
 * Caller() and call the pure layout functions. The StatusLineTest cases work on the process-wide
 * door_session through the fixture's clock and console.
 */
#include "door/status_bar.h"

#include <gtest/gtest.h>

#include "door/clock.h"
#include "door/display.h"
#include "door/drop_format.h"
#include "door/session.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// Reads a row back as plain text, one character per cell, with the attributes dropped.
std::string Text(const StatusRow& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.ch);
  return text;
}

// 80 blanks with `pieces` written at their columns.
std::string Expected(std::initializer_list<std::pair<int, std::string>> pieces) {
  // Columns are 1-based; substr cuts off any piece that runs past column 80, so the result is
  // always 80 characters.
  std::string row(80, ' ');
  for (const auto& [column, text] : pieces) row.replace(static_cast<size_t>(column - 1), text.size(), text);
  return row.substr(0, 80);
}

// A caller from DOOR.SYS on node 3, at 12:05.
DoorSession Caller() {
  // minutesUsed and minutesLeft are set here directly because LayoutStatusBar takes the time
  // fields as already computed.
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
  // -1 gives the G in column 1 of the bottom row; PlainTerminalShowsA sets 0 to get A.
  s.ansi = -1;
  s.lastCallDate = "12-01-26";
  s.securityLevel = 100;
  s.timesOn = 1234;
  s.uploads = 3;
  s.downloads = 17;
  s.dropFileType = kDoorSys;
  return s;
}

// The hour and minute, 12 and 5, are the 12:05 expected at column 75 of the bottom row.
const ClockTime kFiveAfterNoon{2026, 12, 14, 12, 5, 30};

TEST(StatusBarLayoutTest, EveryFieldAtItsColumn) {
  // minutesUsed 5 is right-aligned in columns 70-73 of the top row, and minutesLeft 55 in the same
  // columns of the bottom row.
  StatusRows rows = LayoutStatusBar(Caller(), kFiveAfterNoon);
  // The title (15 characters) is centred: (79 - 15) / 2 = column 32.
  EXPECT_EQ(Expected({{1, "3"}, {3, "(14400E) Ann Caller"}, {32, "Nova Drift 2.21"}, {71, "  5"}, {75, "12:00"}}),
            Text(rows.top));
  EXPECT_EQ(Expected({{1, "G"},
                      {3, "(12-01-26)"},
                      {15, "Sec(0)=100"},
                      {27, "Times On=1,234  Up:Dn=3:17"},
                      {60, "HOME=Help"},
                      {71, " 55"},
                      {75, "12:05"}}),
            Text(rows.bottom));
}

TEST(StatusBarLayoutTest, ColoursBlackOnWhiteWithTheNodeYellowOnRed) {
  StatusRows rows = LayoutStatusBar(Caller(), kFiveAfterNoon);
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[0].attr);
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[1].attr);  // the blank after a one-digit node
  // Columns 3, 32, 74 and 80 sample the caller, the title, the next-action cell and the row's end;
  // no cell of the bottom row takes the node colour.
  for (int column : {3, 32, 74, 80}) EXPECT_EQ(MakeAttribute(0, 7), rows.top[column - 1].attr) << column;
  for (const Cell& cell : rows.bottom) EXPECT_EQ(MakeAttribute(0, 7), cell.attr);
}

TEST(StatusBarLayoutTest, TwoDigitNodeTakesBothCells) {
  DoorSession s = Caller();
  // Node 12 fills both node cells, so the parenthesis still lands in column 3 with no blank before
  // it, and column 2 keeps the node colour.
  s.nodeNumber = 12;
  StatusRows rows = LayoutStatusBar(s, kFiveAfterNoon);
  EXPECT_EQ("12(14400E)", Text(rows.top).substr(0, 10));
  EXPECT_EQ(MakeAttribute(14, 4), rows.top[1].attr);
}

TEST(StatusBarLayoutTest, ErrorCorrectingShowsOnlyOnARemoteCall) {
  DoorSession s = Caller();
  // Clearing errorCorrecting drops the E after the baud text; the local call below shows no E
  // although errorCorrecting is back at 1.
  s.errorCorrecting = 0;
  EXPECT_EQ("(14400) Ann", Text(LayoutStatusBar(s, kFiveAfterNoon).top).substr(2, 11));
  s = Caller();
  s.localMode = 1;
  s.baudText = "LOCAL";
  EXPECT_EQ("(LOCAL) Ann", Text(LayoutStatusBar(s, kFiveAfterNoon).top).substr(2, 11));
}

TEST(StatusBarLayoutTest, MinutesAbove999MoveOneColumnLeft) {
  struct Case {
    int minutes;
    std::string field;  // columns 70-73
  } cases[] = {{0, "   0"}, {7, "   7"}, {999, " 999"}, {1000, "1000"}, {1439, "1439"}};
  // Index 69 is column 70: up to 999 the field keeps a blank there, and from 1000 the digits fill
  // it.
  for (const Case& c : cases) {
    DoorSession s = Caller();
    s.minutesUsed = c.minutes;
    s.minutesLeft = c.minutes;
    StatusRows rows = LayoutStatusBar(s, kFiveAfterNoon);
    EXPECT_EQ(c.field, Text(rows.top).substr(69, 4)) << c.minutes;
    EXPECT_EQ(c.field, Text(rows.bottom).substr(69, 4)) << c.minutes;
  }
}

TEST(StatusBarLayoutTest, TimesOnWithThousandsSeparators) {
  struct Case {
    int timesOn;
    const char* text;
  } cases[] = {{0, " 0"},      {7, " 7"},       {10, "10"},        {99, "99"},          {100, "100"},
               {999, "999"},   {1000, "1,000"}, {9999, "9,999"},   {10000, "10,000"},   {32767, "32,767"},
               {-3, "-3"}};
  // Counts are grouped by threes with commas, and a single digit, 0 included, is padded to two
  // characters with a leading blank; -3 is already two characters and gets no pad.
  for (const Case& c : cases) EXPECT_EQ(c.text, TimesOnText(c.timesOn)) << c.timesOn;

  DoorSession s = Caller();
  s.timesOn = 12345;
  // Index 26 is column 27, where the times-on text starts; a longer count moves the uploads and
  // downloads one column right.
  EXPECT_EQ("Times On=12,345  Up:Dn=3:17", Text(LayoutStatusBar(s, kFiveAfterNoon).bottom).substr(26, 27));
  s.timesOn = 4;
  EXPECT_EQ("Times On= 4  Up:Dn=", Text(LayoutStatusBar(s, kFiveAfterNoon).bottom).substr(26, 19));
}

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
  // Only kPcboardSys and kUsersSys show sysopNext at column 74 in the blinking colour, even when
  // it is a blank; DOOR.SYS and DOOR32.SYS show a plain blank whatever sysopNext holds.
  for (const Case& c : cases) {
    DoorSession s = Caller();
    s.dropFileType = c.dropFileType;
    s.sysopNext = c.next;
    const Cell mark = LayoutStatusBar(s, kFiveAfterNoon).top[73];
    EXPECT_EQ(c.shown, mark.ch) << c.dropFileType << c.next;
    EXPECT_EQ(c.attr, mark.attr) << c.dropFileType << c.next;
  }
}

TEST(StatusBarLayoutTest, TitleKeepsClearOfALongName) {
  DoorSession s = Caller();
  s.userName = "Bartholomew Featherstonehaugh";  // the name ends in column 40
  std::string top = Text(LayoutStatusBar(s, kFiveAfterNoon).top);
  // The title starts one blank after the name, at column 42, instead of at its centred column 32.
  EXPECT_EQ("(14400E) Bartholomew Featherstonehaugh Nova Drift 2.21", top.substr(2, 54));
}

TEST(StatusBarLayoutTest, PlainTerminalShowsA) {
  DoorSession s = Caller();
  s.ansi = 0;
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
  // Each [N] is a switch that is off in Caller(): print, page and alarm.
  EXPECT_EQ(Expected({{1, "  F3=Print[N]  F4=Page[N]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat"}}),
            Text(rows.bottom));
}

TEST(StatusHelpLayoutTest, LegendForPcboardWithTheSwitchesOn) {
  DoorSession s = Caller();
  s.dropFileType = kPcboardSys;
  // -1 turns the print and alarm switches on, so they show Y while the page switch stays N.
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

TEST(TimeFieldsTest, LeftUsedAndSinceStart) {
  // 60 allowed, door started 12:00, logged on 11:50, now 12:10, 5 given.
  TimeFields t = ComputeTimeFields(730, 720, 710, 60, -5);
  EXPECT_EQ(10, t.minutesSinceStart);
  EXPECT_EQ(20, t.minutesUsed);
  // The time left counts from the door's start, not the log-on: 60 - (-5) - 10 = 55.
  EXPECT_EQ(55, t.minutesLeft);
}

TEST(TimeFieldsTest, AcrossMidnight) {
  // Started 23:50, logged on 23:40, now 00:15.
  TimeFields t = ComputeTimeFields(15, 1430, 1420, 60, 0);
  // Now 15 is below the start minute, so it becomes 1455: 1455 - 1430 = 25 since the start, 1455 -
  // 1420 = 35 used, 60 - 0 - 25 = 35 left.
  EXPECT_EQ(25, t.minutesSinceStart);
  EXPECT_EQ(35, t.minutesUsed);
  EXPECT_EQ(35, t.minutesLeft);
  EXPECT_EQ(0, ComputeTimeFields(15, 1430, 1420, 20, 0).minutesLeft);  // never below 0
}

class StatusLineTest : public SessionTest {
 protected:
  // These fields turn the fixture's shared session into a local sysop call on node 2, whose status
  // rows the tests read back from the console's screen.
  StatusLineTest() {
    DoorSession& s = door_session;
    s.nodeNumber = 2;
    s.baudText = "LOCAL";
    s.localMode = 1;
    s.userName = "SysOp";
    s.loginTimeText = "12:00";
    s.dropFileType = kDoorSys;
  }
};

TEST_F(StatusLineTest, DrawsRows24And25AndPutsTheCursorBack) {
  door_session.row = 7;
  door_session.column = 9;
  // Twelve minutes on the fixture clock give 12 since the start and 48 left, so the fixture's
  // allowed time less its adjustment comes to 60.
  clock.AdvanceSeconds(12 * 60);
  DoorStatusLine();
  EXPECT_EQ(12, door_session.minutesSinceStart);
  EXPECT_EQ(48, door_session.minutesLeft);
  EXPECT_EQ(Text(LayoutStatusBar(door_session, clock.Now()).top), console.screen().RowText(24));
  EXPECT_EQ(Text(LayoutStatusBar(door_session, clock.Now()).bottom), console.screen().RowText(25));
  EXPECT_EQ(" 48", console.screen().RowText(25).substr(70, 3));
  EXPECT_EQ(MakeAttribute(14, 4), LocalAttr(24, 1));
  EXPECT_EQ(MakeAttribute(0, 7), LocalAttr(25, 80));
  // The kit's row 7, column 9 comes back as the local cursor, shown, with the window held at rows
  // 1-23 so the caller's output cannot write over the bar.
  EXPECT_EQ(7, console.screen().row());
  EXPECT_EQ(9, console.screen().column());
  EXPECT_TRUE(console.screen().cursorVisible());
  EXPECT_EQ(23, console.screen().windowBottom());
}

TEST_F(StatusLineTest, MirrorOffDrawsNothingButKeepsTime) {
  // With localDisplay 0 the times are still stored, 60 - 5 = 55 left, but nothing is drawn, so
  // rows 24-25 stay blank.
  door_session.localDisplay = 0;
  clock.AdvanceSeconds(5 * 60);
  DoorStatusLine();
  EXPECT_EQ(55, door_session.minutesLeft);
  EXPECT_EQ("", LocalRow(24));
  EXPECT_EQ("", LocalRow(25));
}

TEST_F(StatusLineTest, ClearScreenClearsEverythingAndRedrawsTheBar) {
  DoorPrint("some text", 15, 0, 0, 0, 5, 1, 0, 0, 0, 0);
  int black = 0;
  DoorClearScreen(black);
  // Row 5 is blank again, while rows 24-25 come back with the bar for the local call.
  EXPECT_EQ("", LocalRow(5));
  EXPECT_EQ("2 (LOCAL) SysOp", LocalRow(24).substr(0, 15));
  EXPECT_EQ("G", LocalRow(25).substr(0, 1));
}

TEST_F(StatusLineTest, HelpTogglesWithTheBar) {
  DoorStatusLine();
  // The bar's row 25 is kept to check that the second toggle restores it exactly.
  std::string bar = LocalRow(25);
  DoorStatusHelp();
  EXPECT_EQ(1, door_session.statusHelpShown);
  EXPECT_EQ("  F3=Print[N]", LocalRow(25).substr(0, 13));
  // The legend's row 24 keeps the node digit in column 1, then a blank column and the legend's own
  // leading blank.
  EXPECT_EQ("2  \x18 = Add Time", LocalRow(24).substr(0, 15));
  DoorStatusHelp();
  EXPECT_EQ(0, door_session.statusHelpShown);
  EXPECT_EQ(bar, LocalRow(25));
}

TEST_F(StatusLineTest, TheRedrawEndsTheLegend) {
  DoorStatusHelp();
  // DoorStatusLine clears statusHelpShown before it draws, so a redraw while the legend shows puts
  // the bar back in its place.
  DoorStatusLine();
  EXPECT_EQ(0, door_session.statusHelpShown);
  EXPECT_EQ("G ", LocalRow(25).substr(0, 2));
}

}  // namespace
}  // namespace door
