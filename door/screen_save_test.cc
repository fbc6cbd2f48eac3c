/*
 * Tests, on a session fixture, that saving packs each local cell with its character low and its
 * attribute high; that restoring redraws rows 1-23 locally and to the caller with colours and
 * blinking, in runs, with control bytes blanked; and that HeldInput gives back the cursor, the
 * answer and skipNewLine.
 */
#include "door/screen_save.h"

#include <gtest/gtest.h>

#include "door/display.h"
#include "door/status_line.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// Adds a screen drawn in several colours and a reader for the local screen's cells.
class ScreenSaveTest : public SessionTest {
 protected:
  // A screen with colours, a blinking word and a blinking background.
  void DrawGameScreen() {
    DoorPrint("{Credits{ 120 ^low^", 15, 0, 0, 0, 2, 3, 0, 0, 0, 1);
    DoorPrint(" Press (%}ENTER}) to Continue ", 12, 0, 0, 0, 10, 1, 0, 0, 0, 1);
    DoorPrint("ALERT", 14, 4, 1, 0, 23, 76, 0, 0, 0, 0);
  }
  Cell At(int row, int column) const { return console.screen().at(row, column); }
};

TEST_F(ScreenSaveTest, SaveKeepsCharacterLowAndAttributeHigh) {
  DrawGameScreen();
  DoorStatusLine();
  SavedScreen cells{};
  DoorSaveScreen(cells);
  // Index 1*80+2 is row 2, column 3.
  EXPECT_EQ('C' | (MakeAttribute(14, 0) << 8), cells[1 * 80 + 2]);
  // Index 22*80+75 is row 23, column 76, the 'A' of the blinking ALERT.
  EXPECT_EQ('A' | (MakeAttribute(14, 4, true) << 8), cells[22 * 80 + 75]);
  // Index 24*80+79 is row 25, column 80, which is saved even though restoring skips it.
  EXPECT_EQ(' ' | (MakeAttribute(0, 7) << 8), cells[24 * 80 + 79]);  // the status bar's last cell
}

TEST_F(ScreenSaveTest, RestoreBringsCharactersColoursAndBlinkingBack) {
  DrawGameScreen();
  SavedScreen cells{};
  DoorSaveScreen(cells);
  int black = 0;
  // Another screen is drawn over the saved one and the sent bytes are dropped, so everything
  // checked afterwards comes only from the restore.
  DoorClearScreen(black);
  DoorPrint("something else", 10, 1, 0, 0, 2, 1, 0, 0, 0, 0);
  line.ClearSent();

  DoorRestoreScreen(cells);
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      uint16_t saved = cells[static_cast<size_t>((row - 1) * 80 + column - 1)];
      // Each cell of rows 1-23 must match the saved character and attribute.
      EXPECT_EQ((Cell{static_cast<uint8_t>(saved & 0xFF), static_cast<Attribute>(saved >> 8)}), At(row, column))
          << row << "," << column;
    }
  }
  EXPECT_EQ("  Credits 120 low", LocalRow(2));
  EXPECT_EQ(MakeAttribute(15, 0, true), LocalAttr(10, 9));  // ENTER blinks again
  EXPECT_EQ(MakeAttribute(14, 4, true), LocalAttr(23, 80));

  // The caller is sent the same, blinking included: bright white blinking
  // is the doubled prefix with a 5.
  const std::string& sent = line.sent();
  // The restore's output begins with the clear.
  EXPECT_EQ(0u, sent.find("\x1b[1;37;40m\x1b[2J"));
  EXPECT_NE(std::string::npos, sent.find("\x1b[1;37;40m\x1b[5;37;40mN"));
  EXPECT_NE(std::string::npos, sent.find("\x1b[1;33;41m\x1b[5;33;41mLERT"));  // yellow on red, blinking
  // The caller is sent a cursor position for row 10, column 9, the blinking cell checked above.
  EXPECT_NE(std::string::npos, sent.find("\x1b[10;9f"));
}

TEST_F(ScreenSaveTest, RestoreSendsRunsOfEqualColours) {
  DoorPrint("ab", 12, 0, 0, 0, 1, 1, 0, 0, 0, 0);
  DoorPrint("cdef", 10, 0, 0, 0, 1, 3, 0, 0, 0, 0);
  SavedScreen cells{};
  DoorSaveScreen(cells);
  line.ClearSent();
  DoorRestoreScreen(cells);
  const std::string& sent = line.sent();
  // The colour changes at "c": "ab" goes out as a run, "c" alone, "def" as
  // the next run, up to the blanks in another colour.
  EXPECT_NE(std::string::npos, sent.find("\x1b[1;1f\x1b[1;31;40mab\x1b[0m"));
  EXPECT_NE(std::string::npos, sent.find("\x1b[1;3f\x1b[1;32;40mc\x1b[0m"));
  EXPECT_NE(std::string::npos, sent.find("\x1b[1;4f\x1b[1;32;40mdef\x1b[0m"));
}

TEST_F(ScreenSaveTest, ControlCharactersGoOutAsBlanks) {
  // Byte 27 is put straight into the screen, next to an ordinary 'x'.
  console.screen().Put(4, 1, Cell{27, MakeAttribute(7, 0)});
  console.screen().Put(4, 2, Cell{'x', MakeAttribute(7, 0)});
  SavedScreen cells{};
  DoorSaveScreen(cells);
  line.ClearSent();
  DoorRestoreScreen(cells);
  EXPECT_EQ(" x", LocalRow(4));
  // The raw byte must not reach the caller ahead of the 'x'.
  EXPECT_EQ(std::string::npos, line.sent().find("\x1bx"));
}

TEST_F(ScreenSaveTest, HeldInputPutsTheCursorAndTheAnswerBack) {
  DoorPrint("Name? ab", 15, 0, 0, 0, 6, 1, 0, 0, 0, 0);
  // A half-typed answer and a pending wish to skip the new line, as an interrupted input would
  // hold them.
  door_session.inputText = "ab";
  door_session.skipNewLine = 1;
  HeldInput held = HeldInput::Take();
  EXPECT_EQ(0, door_session.skipNewLine);
  int black = 0;
  DoorClearScreen(black);
  // The interruption clears the screen and changes the answer; PutBack must undo both.
  door_session.inputText = "other";
  held.PutBack();
  EXPECT_EQ("Name? ab", LocalRow(6));
  EXPECT_EQ(6, door_session.row);
  // Eight characters printed from column 1 leave the cursor at column 9.
  EXPECT_EQ(9, door_session.column);
  EXPECT_EQ("ab", door_session.inputText);
  EXPECT_EQ(1, door_session.skipNewLine);
  // The last cursor position sent is row 6, column 9, so the caller's cursor is back as well.
  EXPECT_EQ(std::string("\x1b[6;9f"), line.sent().substr(line.sent().rfind("\x1b[6;9f"), 6));
}

}  // namespace
}  // namespace door
