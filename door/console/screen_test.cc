/*
 * Drives Screen through its byte interface and checks the resulting cells, cursor, replies, bell
 * count and change counter. Most write behaviour lives in one shared table of named cases; each
 * case is a byte string, the cells it must leave and the cursor position afterwards. Two tests run
 * the table: one writes each case whole, and one splits it at every possible point. Separate tests
 * cover the pending wrap at column 80, cursor reports, the scrolling window kept above a status
 * bar, the direct Put and ClearRows calls, and which changes raise version().
 */
#include "door/console/screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace door {
namespace {

// One expected cell, addressed 1-based as the Screen accessors are; cells not listed in a case are
// not checked at all.
struct CellAt {
  int row;
  int column;
  char ch;
  Attribute attr;
};

// Named input and its expected outcome. An empty cells list checks only the cursor.
struct WriteCase {
  const char* name;
  std::string bytes;
  std::vector<CellAt> cells;  // cells that must hold exactly this
  int row;                    // cursor afterwards
  int column;
};

// Formats a cell for failure messages; ch is printed raw with %c, so control bytes and NUL reach
// the log as they are.
std::string Describe(const Screen& s, int row, int column) {
  const Cell& c = s.at(row, column);
  char buf[64];
  snprintf(buf, sizeof buf, "(%d,%d) = '%c' 0x%02X", row, column, c.ch, c.attr);
  return buf;
}

void ExpectCase(const WriteCase& wc, const Screen& s) {
  for (const CellAt& want : wc.cells) {
    const Cell& got = s.at(want.row, want.column);
    // The cast is needed because brace-initialising a uint8_t from a char is a narrowing error,
    // and bytes such as '\xc9' are negative chars on most platforms.
    EXPECT_EQ(got, (Cell{static_cast<uint8_t>(want.ch), want.attr}))
        << wc.name << ": got " << Describe(s, want.row, want.column) << ", want '" << want.ch
        << "' 0x" << std::hex << int{want.attr};
  }
  EXPECT_EQ(s.row(), wc.row) << wc.name;
  EXPECT_EQ(s.column(), wc.column) << wc.name;
}

// Built once as a function-local static and shared by both table tests, so adding a row here also
// adds it to the split-write test. The cursor stays on column 80 after a write there ("CUP
// clamped"): the wrap waits for the next character. Tab stops fall every 8 columns (1→9, 9→17) and
// stop at 80. The SGR rows trace the bit layout: "32;41;7" first gives 0x42, and reverse swaps the
// colours to 0x24. In "extended colour ignored whole", 38 and 48 take their arguments with them,
// so the 5 is not read as blink and the 7 is not read as reverse.
const std::vector<WriteCase>& Cases() {
  static const std::vector<WriteCase> cases = {
      {"plain text", "AB", {{1, 1, 'A', 0x07}, {1, 2, 'B', 0x07}, {1, 3, ' ', 0x07}}, 1, 3},
      {"CUP H", "\x1b[5;10HX", {{5, 10, 'X', 0x07}}, 5, 11},
      {"CUP f", "\x1b[12;40fX", {{12, 40, 'X', 0x07}}, 12, 41},
      {"CUP bare homes", "\x1b[9;9H\x1b[HX", {{1, 1, 'X', 0x07}}, 1, 2},
      {"CUP row only", "\x1b[3HX", {{3, 1, 'X', 0x07}}, 3, 2},
      {"CUP column only", "\x1b[;7fX", {{1, 7, 'X', 0x07}}, 1, 8},
      {"CUP zeros are ones", "\x1b[0;0HX", {{1, 1, 'X', 0x07}}, 1, 2},
      {"CUP clamped", "\x1b[99;200HX", {{25, 80, 'X', 0x07}}, 25, 80},
      {"CUU stops at top", "\x1b[3;3H\x1b[10AX", {{1, 3, 'X', 0x07}}, 1, 4},
      {"CUU default 1", "\x1b[3;3H\x1b[AX", {{2, 3, 'X', 0x07}}, 2, 4},
      {"CUD stops at bottom", "\x1b[20;3H\x1b[10BX", {{25, 3, 'X', 0x07}}, 25, 4},
      {"CUF stops at edge", "\x1b[2;70H\x1b[20C", {}, 2, 80},
      {"CUF then text", "\x1b[2;10H\x1b[5CX", {{2, 15, 'X', 0x07}}, 2, 16},
      {"CUB stops at edge", "\x1b[2;5H\x1b[9DX", {{2, 1, 'X', 0x07}}, 2, 2},
      {"CUB 0 moves one", "\x1b[2;5H\x1b[0DX", {{2, 4, 'X', 0x07}}, 2, 5},
      {"save restore", "\x1b[5;5H\x1b[s\x1b[10;10HY\x1b[uX",
       {{5, 5, 'X', 0x07}, {10, 10, 'Y', 0x07}}, 5, 6},
      {"CR", "ABC\rX", {{1, 1, 'X', 0x07}, {1, 2, 'B', 0x07}}, 1, 2},
      {"LF keeps column", "AB\nX", {{2, 3, 'X', 0x07}}, 2, 4},
      {"CR LF", "AB\r\nX", {{2, 1, 'X', 0x07}}, 2, 2},
      {"BS is not destructive", "AB\bX", {{1, 1, 'A', 0x07}, {1, 2, 'X', 0x07}}, 1, 3},
      {"BS stops at column 1", "\b\bX", {{1, 1, 'X', 0x07}}, 1, 2},
      {"TAB from 1", "\tX", {{1, 9, 'X', 0x07}, {1, 1, ' ', 0x07}}, 1, 10},
      {"TAB from 8", "\x1b[1;8H\tX", {{1, 9, 'X', 0x07}}, 1, 10},
      {"TAB from 9", "\x1b[1;9H\tX", {{1, 17, 'X', 0x07}}, 1, 18},
      {"TAB stops at 80", "\x1b[1;75H\t", {}, 1, 80},
      {"BEL not shown", "A\aB", {{1, 1, 'A', 0x07}, {1, 2, 'B', 0x07}}, 1, 3},
      {"low glyphs shown", "\x01\x0c\x1a\x7f",
       {{1, 1, '\x01', 0x07}, {1, 2, '\x0c', 0x07}, {1, 3, '\x1a', 0x07}, {1, 4, '\x7f', 0x07}},
       1, 5},
      {"NUL is a cell", std::string("A\0B", 3), {{1, 2, '\0', 0x07}, {1, 3, 'B', 0x07}}, 1, 4},
      {"high CP437", "\xc9\xcd\xbb", {{1, 1, '\xc9', 0x07}, {1, 3, '\xbb', 0x07}}, 1, 4},
      // Colours.
      {"SGR bright yellow on black", "\x1b[1;33;40mY", {{1, 1, 'Y', 0x0E}}, 1, 2},
      {"SGR reset then blink red", "\x1b[1;44m\x1b[0;5;31mZ", {{1, 1, 'Z', 0x84}}, 1, 2},
      {"SGR white on blue", "\x1b[37;44mA", {{1, 1, 'A', 0x17}}, 1, 2},
      {"SGR every ANSI foreground",
       "\x1b[30mk\x1b[31mr\x1b[32mg\x1b[33my\x1b[34mb\x1b[35mm\x1b[36mc\x1b[37mw",
       {{1, 1, 'k', 0x00}, {1, 2, 'r', 0x04}, {1, 3, 'g', 0x02}, {1, 4, 'y', 0x06},
        {1, 5, 'b', 0x01}, {1, 6, 'm', 0x05}, {1, 7, 'c', 0x03}, {1, 8, 'w', 0x07}},
       1, 9},
      {"SGR every ANSI background", "\x1b[41mr\x1b[43my\x1b[44mb\x1b[46mc\x1b[47mw",
       {{1, 1, 'r', 0x47}, {1, 2, 'y', 0x67}, {1, 3, 'b', 0x17}, {1, 4, 'c', 0x37},
        {1, 5, 'w', 0x77}},
       1, 6},
      {"SGR bright survives colour change", "\x1b[1m\x1b[32mG", {{1, 1, 'G', 0x0A}}, 1, 2},
      {"SGR empty resets", "\x1b[1;31m\x1b[mA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"SGR reverse", "\x1b[7mA", {{1, 1, 'A', 0x70}}, 1, 2},
      {"SGR reverse of colours", "\x1b[32;41;7mA", {{1, 1, 'A', 0x24}}, 1, 2},
      {"SGR reverse keeps bright and blink", "\x1b[1;5;7;33;44mA", {{1, 1, 'A', 0xE9}}, 1, 2},
      {"SGR colour after reverse", "\x1b[7m\x1b[31mA", {{1, 1, 'A', 0x40}}, 1, 2},
      {"SGR concealed", "\x1b[1;33;44;8mA", {{1, 1, 'A', 0x11}}, 1, 2},
      {"SGR extended colour ignored whole", "\x1b[38;5;5;48;2;1;5;7mA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"SGR unknown numbers ignored", "\x1b[4;22;31mA", {{1, 1, 'A', 0x04}}, 1, 2},
      // Clearing.
      {"2J clears and homes", "ABC\x1b[5;5HD\x1b[2JX",
       {{1, 1, 'X', 0x07}, {1, 2, ' ', 0x07}, {1, 3, ' ', 0x07}, {5, 5, ' ', 0x07}}, 1, 2},
      {"2J in current colour", "\x1b[25;80HQ\x1b[44m\x1b[2J",
       {{1, 1, ' ', 0x17}, {25, 80, ' ', 0x17}, {13, 40, ' ', 0x17}}, 1, 1},
      {"K clears to end of row", "ABCDE\x1b[1;3H\x1b[41m\x1b[K",
       {{1, 2, 'B', 0x07}, {1, 3, ' ', 0x47}, {1, 5, ' ', 0x47}, {1, 80, ' ', 0x47}}, 1, 3},
      {"0K same as K", "ABCDE\x1b[1;3H\x1b[0K", {{1, 2, 'B', 0x07}, {1, 3, ' ', 0x07}}, 1, 3},
      {"K leaves next row", "\x1b[2;1HNEXT\x1b[1;1H\x1b[K", {{2, 1, 'N', 0x07}}, 1, 1},
      // What the driver does not know is swallowed whole.
      {"private mode swallowed", "\x1b[?25lA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"1J swallowed", "AB\x1b[1JC", {{1, 1, 'A', 0x07}, {1, 3, 'C', 0x07}}, 1, 4},
      {"2K swallowed", "AB\x1b[1;1H\x1b[2K", {{1, 1, 'A', 0x07}, {1, 2, 'B', 0x07}}, 1, 1},
      {"unknown final swallowed", "\x1b[5;5rA\x1b[3gB",
       {{1, 1, 'A', 0x07}, {1, 2, 'B', 0x07}}, 1, 3},
      {"charset choice swallowed", "\x1b(BA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"two-byte escape swallowed", "\x1b" "7A\x1b" "cB",
       {{1, 1, 'A', 0x07}, {1, 2, 'B', 0x07}}, 1, 3},
      {"ESC ESC restarts", "\x1b\x1b[31mA", {{1, 1, 'A', 0x04}}, 1, 2},
      {"control cuts a sequence short", "\x1b[12\rA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"very long sequence swallowed",
       "\x1b[" + std::string(300, '1') + "mA", {{1, 1, 'A', 0x07}}, 1, 2},
      {"too many parameters swallowed", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;31mA",
       {{1, 1, 'A', 0x07}}, 1, 2},
  };
  // Clearing and erasing use the current colour, and 2J also homes the cursor. Sequences the
  // screen does not handle are consumed up to their final byte. A sequence that is too long, or
  // has too many parameters, is dropped with its 31, so the cell stays 0x07.
  return cases;
}

// Each case gets a fresh Screen, so no state carries over between rows.
TEST(ScreenWrite, Cases) {
  for (const WriteCase& wc : Cases()) {
    Screen s;
    s.Write(wc.bytes);
    ExpectCase(wc, s);
  }
}

// The door writes in pieces of any size; a sequence cut anywhere must come
// out the same as when written whole.
TEST(ScreenWrite, CasesSplitAtEveryByte) {
  // Checks that parser state survives between Write calls. cut runs from 1 to size-1, so both
  // pieces are non-empty.
  for (const WriteCase& wc : Cases()) {
    for (size_t cut = 1; cut < wc.bytes.size(); ++cut) {
      Screen s;
      s.Write(wc.bytes.substr(0, cut));
      s.Write(wc.bytes.substr(cut));
      SCOPED_TRACE("cut at " + std::to_string(cut));
      ExpectCase(wc, s);
    }
    // One byte per call is the hardest split: every escape state must carry over between calls.
    Screen s;
    for (char c : wc.bytes) s.Write(std::string_view(&c, 1));
    SCOPED_TRACE("byte by byte");
    ExpectCase(wc, s);
  }
}

// The 80th character stays on row 1 with the cursor parked on it; row 2 is untouched until "N"
// arrives and triggers the wrap.
TEST(ScreenWrite, EightyCharactersFillTheRowAndWrapOnTheNext) {
  Screen s;
  s.Write(std::string(79, '.') + "E");
  EXPECT_EQ(s.at(1, 80).ch, 'E');
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 80);
  EXPECT_EQ(s.at(2, 1).ch, ' ');

  s.Write("N");
  EXPECT_EQ(s.at(1, 80).ch, 'E');
  EXPECT_EQ(s.at(2, 1).ch, 'N');
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.column(), 2);
}

// The pending wrap is dropped by CR, so the 80 '=' plus CR LF end on row 2, not row 3.
TEST(ScreenWrite, FullRowThenCrLfTakesOneRow) {
  Screen s;
  s.Write(std::string(80, '=') + "\r\nnext");
  EXPECT_EQ(s.RowText(1), std::string(80, '='));
  EXPECT_EQ(s.RowText(2).substr(0, 5), "next ");
  EXPECT_EQ(s.row(), 2);
}

// The cursor move clears the pending wrap, so X overwrites column 80 instead of wrapping. BS then
// steps from 80 to 79 rather than from a wrapped position.
TEST(ScreenWrite, CursorMoveCancelsThePendingWrap) {
  Screen s;
  s.Write(std::string(80, '=') + "\x1b[1;80HX");
  EXPECT_EQ(s.at(1, 80).ch, 'X');
  EXPECT_EQ(s.at(2, 1).ch, ' ');
  s.Write("\bY");
  EXPECT_EQ(s.at(1, 79).ch, 'Y');
}

// After "ab" fills columns 79 and 80, the report gives column 80, not a wrapped 81 or the next
// row.
TEST(ScreenWrite, CursorReportAtColumnEighty) {
  Screen s;
  s.Write("\x1b[3;79Hab\x1b[6n");
  EXPECT_EQ(s.TakeReplies(), "\x1b[3;80R");
}

// The second request is split across writes and is answered only once its final 'n' arrives.
// TakeReplies drains the queue, so a second call returns empty.
TEST(ScreenWrite, CursorPositionReports) {
  Screen s;
  s.Write("\x1b[5;10H\x1b[6n\x1b[25;1H\x1b[6");
  EXPECT_EQ(s.TakeReplies(), "\x1b[5;10R");
  s.Write("n");
  EXPECT_EQ(s.TakeReplies(), "\x1b[25;1R");
  EXPECT_EQ(s.TakeReplies(), "");
  s.Write("\x1b[5n");  // a status request the driver never answered
  EXPECT_EQ(s.TakeReplies(), "");
}

// BEL puts nothing in a cell, so 'A' still lands in column 1.
TEST(ScreenWrite, BellsAreCounted) {
  Screen s;
  s.Write("\a\aA\a");
  EXPECT_EQ(s.bells(), 3);
  EXPECT_EQ(s.RowText(1)[0], 'A');
}

// A screen with a status bar on rows 24-25 and the window on 1-23.
class ScreenWindowTest : public ::testing::Test {
 protected:
  // Rows 1-23 get text through Write; rows 24-25 are filled with Put, so they bypass the cursor
  // and colour state.
  void SetUp() override {
    s_.SetWindow(1, 23);
    for (int r = 1; r <= 23; ++r) {
      s_.Write("\x1b[" + std::to_string(r) + ";1Hrow" + std::to_string(r));
    }
    for (int c = 1; c <= 80; ++c) {
      s_.Put(24, c, Cell{'=', 0x70});
      s_.Put(25, c, Cell{'-', 0x1F});
    }
  }
  // Both the characters and the attributes are checked, so a scroll that moved blanks of the wrong
  // colour into the bar would also fail.
  void ExpectStatusBarUntouched() {
    EXPECT_EQ(s_.RowText(24), std::string(80, '='));
    EXPECT_EQ(s_.RowText(25), std::string(80, '-'));
    EXPECT_EQ(s_.at(24, 1).attr, 0x70);
    EXPECT_EQ(s_.at(25, 80).attr, 0x1F);
  }
  // Drops trailing blanks. On an all-blank row find_last_not_of returns npos, npos + 1 wraps to 0,
  // and the result is "".
  static std::string Text(const std::string& row) {
    return row.substr(0, row.find_last_not_of(' ') + 1);
  }

  Screen s_;
};

// LF on the window's last row scrolls rows 1-23 up by one. The freed row 23 takes the current
// attribute: 44 makes 0x17 from 0x07.
TEST_F(ScreenWindowTest, LineFeedAtWindowBottomScrollsOnlyTheWindow) {
  s_.Write("\x1b[23;1H\x1b[44m\n");
  EXPECT_EQ(s_.row(), 23);
  EXPECT_EQ(Text(s_.RowText(1)), "row2");
  EXPECT_EQ(Text(s_.RowText(22)), "row23");
  EXPECT_EQ(Text(s_.RowText(23)), "");
  EXPECT_EQ(s_.at(23, 40).attr, 0x17) << "the new row is blank in the current colour";
  ExpectStatusBarUntouched();
}

// A goes into 23,80 and B's wrap scrolls the window, so A ends on row 22.
TEST_F(ScreenWindowTest, WrapAtWindowBottomScrolls) {
  s_.Write("\x1b[23;80HAB");
  EXPECT_EQ(s_.at(22, 80).ch, 'A');
  EXPECT_EQ(s_.at(23, 1).ch, 'B');
  EXPECT_EQ(Text(s_.RowText(1)), "row2");
  EXPECT_EQ(s_.row(), 23);
  EXPECT_EQ(s_.column(), 2);
  ExpectStatusBarUntouched();
}

TEST_F(ScreenWindowTest, ManyLinesKeepTheStatusBar) {
  for (int i = 0; i < 100; ++i) s_.Write("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(Text(s_.RowText(22)), "line 99");
  EXPECT_EQ(Text(s_.RowText(1)), "line 78");
  ExpectStatusBarUntouched();
}

// LF below the window moves down until row 25 and then does nothing; rows inside the window do not
// shift.
TEST_F(ScreenWindowTest, BelowTheWindowNothingScrolls) {
  s_.Write("\x1b[24;1H\n\n\n");
  EXPECT_EQ(s_.row(), 25);
  EXPECT_EQ(Text(s_.RowText(1)), "row1");
  ExpectStatusBarUntouched();
}

// CUD from 20 by 10 clamps to the screen's row 25, not to the window's row 23.
TEST_F(ScreenWindowTest, CursorMovesAreNotLimitedToTheWindow) {
  s_.Write("\x1b[20;1H\x1b[10B");
  EXPECT_EQ(s_.row(), 25);
}

// Without SetWindow the window is rows 1-25, so LF on row 25 pushes "top" off the screen.
TEST(ScreenWindow, DefaultWindowScrollsWholeScreen) {
  Screen s;
  s.Write("top\x1b[25;1Hbottom\n");
  EXPECT_EQ(s.RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(s.RowText(1).substr(0, 3), "   ");
}

// A window with top below bottom is ignored and the previous one stays. Out-of-range limits are
// clamped to 1 and 25.
TEST(ScreenWindow, UpsideDownWindowRefused) {
  Screen s;
  s.SetWindow(3, 10);
  s.SetWindow(12, 4);
  EXPECT_EQ(s.windowTop(), 3);
  EXPECT_EQ(s.windowBottom(), 10);
  s.SetWindow(0, 99);
  EXPECT_EQ(s.windowTop(), 1);
  EXPECT_EQ(s.windowBottom(), 25);
}

// ClearRows covers both end rows, inclusive, in the given attribute; row 22 keeps the default
// 0x07.
TEST(ScreenDirect, PutAndClearRowsDoNotMoveTheCursor) {
  Screen s;
  s.Write("\x1b[4;4H");
  s.Put(10, 10, Cell{'*', 0x4E});
  s.ClearRows(20, 21, 0x30);
  EXPECT_EQ(s.at(10, 10), (Cell{'*', 0x4E}));
  EXPECT_EQ(s.at(20, 1), (Cell{' ', 0x30}));
  EXPECT_EQ(s.at(21, 80), (Cell{' ', 0x30}));
  EXPECT_EQ(s.at(22, 1), (Cell{' ', 0x07}));
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.column(), 4);
}

// Put outside 1-25 by 1-80 changes nothing, while SetCursor clamps each coordinate into range.
TEST(ScreenDirect, OutOfRangeIsHarmless) {
  Screen s;
  s.Put(0, 5, Cell{'x', 0x07});
  s.Put(26, 5, Cell{'x', 0x07});
  s.Put(5, 81, Cell{'x', 0x07});
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.RowText(r), std::string(80, ' '));
  s.SetCursor(-3, 500);
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 80);
}

// SGR 31 replaces only the foreground colour bits: 0x1E becomes 0x1C, keeping the blue background
// and bright bit.
TEST(ScreenAttribute, SetAttributeIsTheBaseForSgr) {
  Screen s;
  s.SetAttribute(0x1E);
  s.Write("A\x1b[31mB");
  EXPECT_EQ(s.at(1, 1).attr, 0x1E);
  EXPECT_EQ(s.at(1, 2).attr, 0x1C) << "red replaces yellow; blue background and bright stay";
  EXPECT_EQ(s.attribute(), 0x1C);
}

// version() must rise on changes a renderer would have to redraw and stay put otherwise.
TEST(ScreenVersion, RaisedByVisibleChangesOnly) {
  Screen s;
  uint64_t v = s.version();
  auto changed = [&s, &v] {
    const bool moved = s.version() != v;
    v = s.version();
    return moved;
  };
  s.Write("A");
  EXPECT_TRUE(changed()) << "character";
  s.Write("\x1b[10;10H");
  EXPECT_TRUE(changed()) << "cursor";
  s.ShowCursor(false);
  EXPECT_TRUE(changed()) << "cursor hidden";
  s.Put(3, 3, Cell{'#', 0x0C});
  EXPECT_TRUE(changed()) << "Put";
  s.ClearRows(3, 3, 0x07);
  EXPECT_TRUE(changed()) << "ClearRows";
  // None of these changes anything shown: a move to the current position, colour alone, a bell,
  // hiding an already hidden cursor, Put of an identical cell, a new window and an empty write.
  s.Write("\x1b[10;10H");
  s.Write("\x1b[1;31m");
  s.Write("\a");
  s.ShowCursor(false);
  s.Put(3, 3, Cell{' ', 0x07});
  s.SetWindow(1, 20);
  s.Write("");
  EXPECT_FALSE(changed()) << "nothing visible happened";
  // Counts as a change because the cursor moves from 10,10 to 10,80; the repeated move adds
  // nothing further.
  s.Write("\x1b[10;80H\x1b[10;80H");
  EXPECT_TRUE(changed());
}

}  // namespace
}  // namespace door
