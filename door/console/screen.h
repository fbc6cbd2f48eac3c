// The local screen: 80 x 25 cells of a PC text screen, each a CP437
// character and a colour attribute. Everything the caller is sent is also
// written here through an interpreter of the ANSI sequences the door and its
// ANSI screen files use, with the meaning the DOS console driver gave them.
// The sysop's view is drawn from this model; it is the one source of truth
// for what the local screen shows (the status bar, screen save and restore).
#ifndef NOVADRIFT_DOOR_CONSOLE_SCREEN_H_
#define NOVADRIFT_DOOR_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// A PC colour attribute: bits 0-3 foreground, 4-6 background, 7 blink.
using Attribute = uint8_t;

constexpr Attribute MakeAttribute(int foreground, int background, bool blink = false) {
  return static_cast<Attribute>((foreground & 15) | ((background & 7) << 4) | (blink ? 128 : 0));
}

struct Cell {
  uint8_t ch = ' ';
  Attribute attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Row = std::array<Cell, kColumns>;

  Screen();

  // Interprets `bytes` as the DOS console driver did:
  // - printable bytes (including CP437 graphics, 0-31 other than the controls
  //   below show their glyphs) are put at the cursor in the current attribute;
  //   the cursor moves on and wraps from column 80 to the next row: a
  //   character written in column 80 leaves the cursor there, and the next
  //   printable character goes to column 1 of the next row (so 80 characters
  //   and CR LF take one row, not two); any cursor movement drops the wrap;
  // - CR to column 1; LF to the next row, same column; BS one column left
  //   (not past 1); BEL rings (counted, see bells()); TAB moves to the next
  //   multiple of 8 plus 1 (at most column 80) without writing;
  // - a new row past the bottom of the window scrolls the window up one row
  //   and blanks its last row in the current attribute; rows outside the
  //   window never move (below it the cursor goes down to row 25 and stays);
  // - ESC [ r ; c H and ESC [ r ; c f: cursor to (r, c), missing numbers 1,
  //   clamped to the screen;
  // - ESC [ n A / B / C / D: cursor up / down / right / left n (default 1),
  //   stopping at the screen's edge;
  // - ESC [ s and ESC [ u: save and restore the cursor position;
  // - ESC [ 2 J: clears the whole screen in the current attribute and homes
  //   the cursor; ESC [ K (or 0 K): clears from the cursor to the end of the
  //   row;
  // - ESC [ ... m (SGR): 0 resets to white (7) on black, 1 bold (bright
  //   foreground), 5 blink, 7 reverse (the two colours swap; bright and blink
  //   stay on their bits), 8 concealed (foreground drawn in the background
  //   colour), 30-37 foreground, 40-47 background; the ANSI colour order
  //   (red = 1) is mapped to the PC one (red = 4); other numbers are ignored;
  // - ESC [ 6 n: queues a cursor position report ESC [ r ; c R (see
  //   TakeReplies);
  // - any other complete sequence is swallowed. A sequence split across two
  //   calls is carried over.
  void Write(std::string_view bytes);

  // Cursor position, 1-based.
  int row() const { return row_; }
  int column() const { return column_; }
  void SetCursor(int row, int column);  // clamped to the screen
  bool cursorVisible() const { return cursor_visible_; }
  void ShowCursor(bool visible);

  // The attribute used for the next characters written.
  Attribute attribute() const { return attr_; }
  void SetAttribute(Attribute attr);

  // Rows `top`..`bottom` (1-based, inclusive) scroll when a new row passes
  // the bottom; the rest of the screen (the status bar) stays. Default 1..25.
  void SetWindow(int top, int bottom);
  int windowTop() const { return window_top_; }
  int windowBottom() const { return window_bottom_; }

  // Direct access, for the status bar, the large-letter banner and screen
  // save and restore; no cursor move, no interpretation.
  const Cell& at(int row, int column) const;
  void Put(int row, int column, Cell cell);
  // Fills rows `from`..`to` with blanks in `attr`.
  void ClearRows(int from, int to, Attribute attr);

  // The characters of one row as CP437 bytes, trailing blanks kept (80 bytes).
  std::string RowText(int row) const;

  // Bytes the screen answers with (cursor position reports), taken once.
  std::string TakeReplies();

  // Number of BEL characters written so far.
  int bells() const { return bells_; }

  // A counter raised by every change of a cell, the cursor or its
  // visibility; a view redraws when it differs from what it last drew.
  uint64_t version() const { return version_; }

 private:
  // The colour state the SGR numbers act on; attr_ is derived from it.
  struct Rendition {
    int foreground = 7;  // PC colour order, 0-7
    int background = 0;
    bool bright = false;
    bool blink = false;
    bool reverse = false;
    bool concealed = false;
  };

  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }

  void WriteByte(uint8_t ch);
  void FeedEscape(uint8_t ch);
  void RunControlSequence();
  void SelectGraphicRendition(const int* params, int count);
  void PutChar(uint8_t ch);
  void NewRow();
  void ScrollWindow();
  void MoveCursor(int row, int column);
  void StoreCell(int row, int column, Cell cell);
  void DeriveAttribute();

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  // Set by a character written in column 80: the cursor stays on that
  // column and the next character goes to column 1 of the next row.
  bool wrap_pending_ = false;
  int saved_row_ = 1;
  int saved_column_ = 1;
  bool cursor_visible_ = true;
  Attribute attr_ = 0x07;
  Rendition rendition_;
  int window_top_ = 1;
  int window_bottom_ = kRows;
  std::string pending_;  // an escape sequence not yet complete
  std::string replies_;
  int bells_ = 0;
  uint64_t version_ = 0;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_SCREEN_H_
