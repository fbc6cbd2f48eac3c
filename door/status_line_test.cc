/*
 * Checks the status bar that DoorStatusLine, DoorStatusHelp and DoorClearScreen draw on the local
 * screen, using the fake console and clock from SessionTest. Each test reads rows 24 and 25 back,
 * either compared whole with LayoutStatusBar's own layout or at fixed offsets, and also checks the
 * time fields that DoorStatusLine recomputes.
 */
#include "door/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "door/console/status_bar.h"
#include "door/display.h"
#include "door/drop/drop_format.h"
#include "door/session.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// Joins each cell's character so a laid-out row can be compared directly with the console's row
// text.
std::string Text(const StatusRow& row) {
  std::string text;
  for (const Cell& cell : row) text += static_cast<char>(cell.ch);
  return text;
}

class StatusLineTest : public SessionTest {
 protected:
  // A local session on node 2; with these values the bar's top row begins "2 (LOCAL) SysOp".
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
  // The fixture allows 60 minutes, so 12 elapsed leave 60 - 12 = 48, shown right-aligned at
  // offsets 70-72 of row 25's text.
  clock.AdvanceSeconds(12 * 60);
  DoorStatusLine();
  EXPECT_EQ(12, door_session.minutesSinceStart);
  EXPECT_EQ(48, door_session.minutesLeft);
  EXPECT_EQ(Text(LayoutStatusBar(door_session, clock.Now()).top), console.screen().RowText(24));
  EXPECT_EQ(Text(LayoutStatusBar(door_session, clock.Now()).bottom), console.screen().RowText(25));
  EXPECT_EQ(" 48", console.screen().RowText(25).substr(70, 3));
  EXPECT_EQ(MakeAttribute(14, 4), LocalAttr(24, 1));
  EXPECT_EQ(MakeAttribute(0, 7), LocalAttr(25, 80));
  EXPECT_EQ(7, console.screen().row());
  EXPECT_EQ(9, console.screen().column());
  EXPECT_TRUE(console.screen().cursorVisible());
  // The scrolling window stops at row 23, so the caller's text never runs over the bar.
  EXPECT_EQ(23, console.screen().windowBottom());
}

TEST_F(StatusLineTest, MirrorOffDrawsNothingButKeepsTime) {
  // With the mirror off, 60 - 5 = 55 is still computed, but neither bar row is drawn.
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
  EXPECT_EQ("", LocalRow(5));
  EXPECT_EQ("2 (LOCAL) SysOp", LocalRow(24).substr(0, 15));
  EXPECT_EQ("G", LocalRow(25).substr(0, 1));
}

TEST_F(StatusLineTest, HelpTogglesWithTheBar) {
  DoorStatusLine();
  std::string bar = LocalRow(25);
  DoorStatusHelp();
  EXPECT_EQ(1, door_session.statusHelpShown);
  EXPECT_EQ("  F3=Print[N]", LocalRow(25).substr(0, 13));
  EXPECT_EQ("2  \x18 = Add Time", LocalRow(24).substr(0, 15));
  DoorStatusHelp();
  EXPECT_EQ(0, door_session.statusHelpShown);
  // The second toggle puts the bar back exactly as it was before the legend.
  EXPECT_EQ(bar, LocalRow(25));
}

TEST_F(StatusLineTest, TheRedrawEndsTheLegend) {
  DoorStatusHelp();
  DoorStatusLine();
  EXPECT_EQ(0, door_session.statusHelpShown);
  EXPECT_EQ("G ", LocalRow(25).substr(0, 2));
}

}  // namespace
}  // namespace door
