/*
 * Packs the local screen into 16-bit cells and redraws them. DoorSaveScreen reads the console's
 * caller screen row by row into a SavedScreen. DoorRestoreScreen clears the screen and reprints
 * rows 1-23 through door::Print, in runs of equal colours with control bytes blanked.
 * HeldInput::Take saves that screen together with the session's cursor, typed answer and
 * skipNewLine, and PutBack restores them screen first, then cursor, answer and skipNewLine.
 */
#include "door/screen_save.h"

#include "door/console/console.h"
#include "door/display.h"
#include "door/session.h"

namespace door {
namespace {

// The colours of a cell in DoorPrint's terms.
struct Colours {
  int foreground;  // 0-15
  int background;  // 0-7
  int blink;       // 0/1
  bool operator==(const Colours&) const = default;
};

Colours ColoursOf(uint16_t cell) {
  int attr = cell >> 8;
  // Bits 0-3 of the attribute are the foreground, bits 4-6 the background and bit 7 blink:
  // attribute 0xCE gives foreground 14, background 4, blink 1.
  return {attr & 15, (attr >> 4) & 7, (attr & 0x80) != 0 ? 1 : 0};
}

// Bytes that a terminal takes as commands, not glyphs, go out as blanks.
char ShownCharacter(uint16_t cell) {
  // Only the low byte is the character; the colour byte plays no part here.
  auto ch = static_cast<uint8_t>(cell & 0xFF);
  switch (ch) {
    case 0:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 27:
      return ' ';
    default:
      return static_cast<char>(ch);
  }
}

void PrintRun(std::string& run, const Colours& colours) {
  // Clearing the run lets the caller reuse the same string for the next run.
  door::Print(run, {.foreground = colours.foreground, .background = colours.background, .blink = colours.blink != 0});
  run.clear();
}

}  // namespace

HeldInput HeldInput::Take() {
  DoorSession& s = door_session;
  HeldInput held;
  DoorSaveScreen(held.cells_);
  held.row_ = s.row;
  held.column_ = s.column;
  held.input_ = s.inputText;
  held.skip_new_line_ = s.skipNewLine;
  s.skipNewLine = 0;
  return held;
}

void HeldInput::PutBack() const {
  DoorSession& s = door_session;
  DoorRestoreScreen(cells_);
  s.row = row_;
  s.column = column_;
  // An empty print at the restored row and column sends the cursor there, the caller's included,
  // as the test's final cursor position shows.
  door::Print("", {});
  s.inputText = input_;
  s.skipNewLine = skip_new_line_;
}

}  // namespace door

using door::Screen;

void DoorSaveScreen(door::SavedScreen& cells) {
  const door::Console* console = door_session.console;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      // Without a console every cell is a default Cell.
      door::Cell cell = console != nullptr ? console->callerScreen().at(row, column) : door::Cell{};
      // Row 2, column 3 lands at index 1*80+2 = 82.
      cells[static_cast<size_t>((row - 1) * Screen::kColumns + column - 1)] =
          static_cast<uint16_t>(cell.ch | (cell.attr << 8));
    }
  }
}

// A run of equal colours goes out in one print; the character where the
// colours change goes out alone and starts the next run.
void DoorRestoreScreen(const door::SavedScreen& cells) {
  int black = 0;
  DoorClearScreen(black);
  // Starting from the first cell's colours lets a leading run in those colours accumulate instead
  // of being printed alone.
  door::Colours current = door::ColoursOf(cells[0]);
  std::string run;
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      uint16_t cell = cells[static_cast<size_t>((row - 1) * Screen::kColumns + column - 1)];
      door::Colours colours = door::ColoursOf(cell);
      if (colours == current) {
        run += door::ShownCharacter(cell);
        continue;
      }
      if (!run.empty()) door::PrintRun(run, current);
      std::string alone(1, door::ShownCharacter(cell));
      // A cell whose colours differ from the run is printed alone at once, and its colours become
      // the run's: "ab" red then "cdef" green goes out as "ab", "c", "def".
      door::PrintRun(alone, colours);
      current = colours;
    }
    // Runs end with their row, so none spans a new line; the current colours carry on into the
    // next row.
    if (!run.empty()) door::PrintRun(run, current);
    // No new line follows row 23, so the draw stops on that row.
    if (row < 23) DoorNewLine(1);
  }
}
