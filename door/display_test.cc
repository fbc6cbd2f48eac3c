/*
 * Checks DoorPrint, DoorNewLine, DoorClearScreen, DoorClearToEol and DoorDetectGraphics against
 * the SessionTest fixture. The fixture supplies a fake `line` that records sent bytes and replays
 * typed bytes at chosen times, a `clock`, and the local screen read through LocalRow and
 * LocalAttr. Each test sets session fields, makes one call, then compares the exact bytes sent,
 * the local cells and the kit's cursor.
 */
#include "door/display.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "door/input.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

const std::string E = "\x1b";
// The SGR for bright white on black. DoorPrint wraps each coloured piece in it and ends the piece
// with kReset, so the expected strings are built from these two.
const std::string kWhite = E + "[1;37;40m";
const std::string kReset = E + "[0m";

class DisplayTest : public SessionTest {};

TEST_F(DisplayTest, MarkupGoesOutPositionedAndShowsInColourLocally) {
  // Markup is on, at row 5, column 10. "{1{" shows the "1" in yellow (attribute 14), and the rest
  // stays white. The column moves from 10 by the 8 plain characters to 18.
  DoorPrint("{1{ Credit", 15, 0, 0, 0, 5, 10, 0, 0, 0, 1);
  EXPECT_EQ(E + "[5;10f" + kWhite + kReset + E + "[1;33;40m1" + kReset + kWhite + " Credit" + kReset, line.sent());
  EXPECT_EQ(18, door_session.column);  // moved on by "1 Credit"
  EXPECT_EQ("         1 Credit", LocalRow(5));
  EXPECT_EQ(MakeAttribute(14, 0), LocalAttr(5, 10));
  EXPECT_EQ(MakeAttribute(15, 0), LocalAttr(5, 12));
}

TEST_F(DisplayTest, BlinkingSpanShowsBlinkingOnTheLocalScreen) {
  DoorPrint(" Press (%}ENTER}) to Continue ", 12, 0, 0, 0, 23, 1, 0, 1, 0, 1);
  // 27 characters centred: column 26.
  EXPECT_EQ(std::string(25, ' ') + " Press (ENTER) to Continue", LocalRow(23));
  // Column 27 is the 'P', column 34 the 'E' of the blinking "ENTER" in blinking white, and column
  // 39 the ')' back in 12.
  EXPECT_EQ(MakeAttribute(12, 0), LocalAttr(23, 27));
  EXPECT_EQ(MakeAttribute(15, 0, true), LocalAttr(23, 34));
  EXPECT_EQ(MakeAttribute(12, 0), LocalAttr(23, 39));
}

TEST_F(DisplayTest, CentringAndClamping) {
  // A centred text starts at (80 - length) / 2, or at column 1 when fewer than 2 columns are left.
  // So 20 gives 30, 0 gives 40, 78 gives 1 and 79 gives 1. 81 is too long to centre and keeps
  // column 5. A row of 30 and a column of 90 clamp to 23 and 80. A row and column of -2 are
  // non-zero, so they are taken and then clamped to 1.
  struct Case {
    size_t length;
    int printRow, printColumn, centre;
    int startRow, startColumn;  // cursor before the call
    int row, column;            // where the text starts
  } cases[] = {
      {79, 3, 5, 1, 1, 1, 3, 1},   {78, 3, 5, 1, 1, 1, 3, 1},  {20, 3, 5, 1, 1, 1, 3, 30},
      {81, 3, 5, 1, 1, 1, 3, 5},   {0, 3, 5, 1, 1, 1, 3, 40},  {4, 30, 90, 0, 1, 1, 23, 80},
      {4, 0, 0, 0, 7, 12, 7, 12},  {4, 9, 0, 0, 7, 12, 9, 12}, {4, -2, -2, 0, 7, 12, 1, 1},
  };
  for (const Case& c : cases) {
    door_session.row = c.startRow;
    door_session.column = c.startColumn;
    line.ClearSent();
    DoorPrint(std::string(c.length, 'x'), 15, 0, 0, 0, c.printRow, c.printColumn, 0, c.centre, 0, 0);
    std::string position = E + "[" + std::to_string(c.row) + ";" + std::to_string(c.column) + "f";
    EXPECT_EQ(0u, line.sent().find(position)) << c.length << " " << c.printRow << " " << line.sent().substr(0, 10);
    // The column moves on by the length, capped at 80: 80 + 4 stays 80.
    EXPECT_EQ(std::min(80, c.column + static_cast<int>(c.length)), door_session.column) << c.length;
  }
}

TEST_F(DisplayTest, ColourOffSendsThePlainCopyStillPositioned) {
  door_session.colour = 0;
  // With colour off the plain copy is still positioned and reset, and beep 1 adds the BEL after
  // the reset.
  DoorPrint("{1{ Credit", 15, 0, 0, 1, 2, 3, 0, 0, 0, 1);
  EXPECT_EQ(E + "[2;3f1 Credit" + kReset + "\a", line.sent());
}

TEST_F(DisplayTest, PlainTerminalGetsTextOnly) {
  door_session.ansi = 0;
  std::string text = "Hello ^World^";
  // On a plain terminal the markup markers are dropped from what is sent. The upper-casing happens
  // before markup is read, so the caller's variable keeps its markers. The new line moves row 4 to
  // 5.
  DoorPrint(text, 12, 0, 0, 0, 4, 4, 1, 0, 1, 1);
  EXPECT_EQ("HELLO WORLD\r\n", line.sent());
  EXPECT_EQ("HELLO ^WORLD^", text);  // the case change is made in place
  EXPECT_EQ(5, door_session.row);
  EXPECT_EQ(1, door_session.column);
}

TEST_F(DisplayTest, NewLinesStopAtRow23AndScrollTheCaller) {
  door_session.row = 22;
  // Row 22 reaches 23 on the first line. Each of the next two passes beyond 23 sends an extra line
  // end, so five are sent in all.
  DoorNewLine(3);
  EXPECT_EQ(23, door_session.row);
  EXPECT_EQ(1, door_session.column);
  // Three line ends and one more for each pass beyond row 23.
  EXPECT_EQ("\r\n\r\n\r\n\r\n\r\n", line.sent());

  line.ClearSent();
  door_session.inputText = "\r";
  DoorNewLine(1);
  EXPECT_EQ("\r\n", line.sent());
}

TEST_F(DisplayTest, LocalModeSendsNothingToTheLine) {
  door_session.localMode = 1;
  DoorPrint("local only", 15, 0, 0, 1, 1, 1, 1, 0, 0, 0);
  EXPECT_EQ("", line.sent());
  EXPECT_EQ("local only", LocalRow(1));
}

TEST_F(DisplayTest, MirrorOffLeavesTheLocalScreenAlone) {
  door_session.localDisplay = 0;
  DoorPrint("remote only", 15, 0, 0, 0, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ("", LocalRow(1));
  EXPECT_NE(std::string::npos, line.sent().find("remote only"));
}

TEST_F(DisplayTest, ClearScreenFoldsTheBackground) {
  struct Case {
    int background, folded;
  } cases[] = {{12, 4}, {40, 0}, {3, 3}, {17, 1}, {31, 7}, {-5, 0}};
  for (const Case& c : cases) {
    // Text at row 10 first, so that the clear can be seen on the local screen.
    DoorPrint("junk", 15, 0, 0, 0, 10, 10, 0, 0, 0, 0);
    line.ClearSent();
    int background = c.background;
    DoorClearScreen(background);
    EXPECT_EQ(c.folded, background) << c.background;
    EXPECT_EQ(ColourPrefix(15, c.folded, true) + E + "[2J" + E + "[H", line.sent()) << c.background;
    EXPECT_EQ("", LocalRow(10));
    EXPECT_EQ(MakeAttribute(15, c.folded), LocalAttr(5, 5)) << c.background;
    EXPECT_EQ(1, door_session.row);
    EXPECT_EQ(1, door_session.column);
  }
}

TEST_F(DisplayTest, ClearScreenOnAPlainTerminalIsAFormFeed) {
  door_session.ansi = 0;
  int background = 0;
  DoorPrint("junk", 15, 0, 0, 0, 4, 1, 0, 0, 0, 0);
  line.ClearSent();
  DoorClearScreen(background);
  EXPECT_EQ("\f", line.sent());
  EXPECT_EQ("", LocalRow(4));
}

TEST_F(DisplayTest, ClearToEndOfLineKeepsTheCursor) {
  DoorPrint("0123456789", 15, 0, 0, 0, 6, 1, 0, 0, 0, 0);
  door_session.row = 2;
  door_session.column = 7;
  line.ClearSent();
  DoorClearToEol(6, 4, 0);
  EXPECT_EQ("012", LocalRow(6));
  EXPECT_EQ(2, door_session.row);
  EXPECT_EQ(7, door_session.column);
  // The empty Print at 6;4 sends its white and reset, then the clear, then the empty Print back at
  // the saved 2;7.
  EXPECT_EQ(E + "[6;4f" + kWhite + kReset + kWhite + E + "[0K" + E + "[2;7f" + kWhite + kReset, line.sent());

  line.ClearSent();
  // Both calls are out of range, so nothing is sent.
  DoorClearToEol(24, 1, 0);
  DoorClearToEol(1, 81, 0);
  EXPECT_EQ("", line.sent());
}

TEST_F(DisplayTest, DetectGraphicsEndsWhenTheAnswerComes) {
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, std::string>> answer;  // (ms after the question, bytes)
  } cases[] = {
      {"whole", {{300, "\x1b[12;40R"}}},
      {"in two pieces", {{300, "\x1b["}, {350, "12;40R"}}},
      {"to the second question", {{2500, "\x1b[12;40R"}}},
  };
  for (const auto& c : cases) {
    door_session.ansi = 0;
    line.ClearSent();
    // What came before the question is thrown away.
    line.Type("junk");
    int64_t start = clock.MonotonicMs();
    // The last case answers only after the first wait is over, so the answer meets the second
    // question.
    for (const auto& [at, bytes] : c.answer) line.TypeAt(bytes, start + at);
    DoorDetectGraphics();
    EXPECT_EQ(-1, door_session.ansi) << c.what;
    // Far less than the two delay units of each question went by.
    int64_t last = c.answer.back().first;
    EXPECT_LT(clock.MonotonicMs() - start, last + 200) << c.what;
    // Nothing of the answer is left to be typed into a prompt.
    line.Type("y\r");
    // A report tail left on the line would come before the "y" in `inputText`.
    DoorInput(0, 0, 15, 0, 0, "", 15, 0, 0, 0, 0);
    EXPECT_EQ("y", door_session.inputText) << c.what;
  }
}

TEST_F(DisplayTest, DetectGraphicsAsksTwiceThenKeepsTheDropFileValue) {
  for (int dropFileAnsi : {0, -1}) {
    door_session.ansi = dropFileAnsi;
    line.ClearSent();
    // A typed "x" is no report, so neither question is answered and the drop file's value stays.
    line.Type("x");
    int64_t start = clock.MonotonicMs();
    DoorDetectGraphics();
    EXPECT_EQ(dropFileAnsi, door_session.ansi);
    EXPECT_EQ(E + "[6n" + E + "[6n", line.sent());
    EXPECT_LE(3900, clock.MonotonicMs() - start);  // two waits of two delay units
  }
}

TEST_F(DisplayTest, DetectGraphicsDoesNotWaitOnACallerWhoIsGone) {
  door_session.ansi = 0;
  line.DropCarrier();
  int64_t start = clock.MonotonicMs();
  // With the carrier gone, each wait returns at once and the fake clock never advances.
  DoorDetectGraphics();
  EXPECT_EQ(0, door_session.ansi);
  EXPECT_EQ(start, clock.MonotonicMs());
}

TEST_F(DisplayTest, DetectGraphicsLocalAssumesAnsi) {
  door_session.ansi = 0;
  door_session.localMode = 1;
  DoorDetectGraphics();
  // Local mode sets ANSI before any question is sent.
  EXPECT_EQ(-1, door_session.ansi);
  EXPECT_EQ("", line.sent());
}

}  // namespace
}  // namespace door
