#include "door/console/terminal_view.h"

#include <string>
#include <utility>

#include "door/platform/cp437.h"

namespace door {

namespace {

// PC colour number (red = 4) to ANSI colour number (red = 1).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundCode(Attribute attr) { return ((attr & 8) ? 90 : 30) + kPcToAnsi[attr & 7]; }
int BackgroundCode(Attribute attr) { return 40 + kPcToAnsi[(attr >> 4) & 7]; }

void AddParam(int value, std::string& params) {
  if (!params.empty()) params += ';';
  params += std::to_string(value);
}

// ESC [ n X, with n left out when it is 1.
std::string Relative(int n, char final_byte) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final_byte;
  return s;
}

std::string Absolute(int row, int column) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) s += std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  s += 'H';
  return s;
}

}  // namespace

std::string TerminalView::Begin() { return "\x1b[?1049h\x1b[0m\x1b[2J\x1b[H"; }

std::string TerminalView::End() { return "\x1b[0m\x1b[?25h\x1b[?1049l"; }

void TerminalView::Invalidate() { valid_ = false; }

void TerminalView::SetTerminalRows(int rows) {
  int fitted = rows > 0 && rows < Screen::kRows ? Screen::kRows - 1 : Screen::kRows;
  if (fitted != terminal_rows_) valid_ = false;
  terminal_rows_ = fitted;
}

void TerminalView::SetFoldedRow(const Screen::Row& folded) { folded_ = folded; }

std::string TerminalView::Render(const Screen& screen) {
  std::string out;
  const bool full = !valid_;
  if (full) {
    // Whatever was on the terminal (the shell, a resize) goes, also outside
    // the 80 x 25 that the cells cover.
    out += "\x1b[0m\x1b[2J";
    pen_known_ = false;
    cursor_row_ = 0;
    cursor_column_ = 0;
  }
  const int last_row = Folding() ? Screen::kRows - 1 : Screen::kRows;
  for (int r = 1; r <= last_row; ++r) {
    const bool folded_row = Folding() && r == last_row;
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell& cell = folded_row ? folded_[c - 1] : screen.at(r, c);
      const Cell& drawn = folded_row ? drawn_folded_[c - 1] : drawn_.at(r, c);
      if (!full && cell == drawn) continue;
      MoveTo(r, c, out);
      UseAttribute(cell.attr, out);
      AppendCp437AsUtf8(cell.ch, out);
      if (c < Screen::kColumns) {
        cursor_column_ = c + 1;
      } else {
        // Terminals differ on where the cursor is after the last column
        // (and the terminal may be wider): place it afresh next time.
        cursor_row_ = 0;
        cursor_column_ = 0;
      }
    }
  }
  if (full || screen.cursorVisible() != drawn_.cursorVisible()) {
    out += screen.cursorVisible() ? "\x1b[?25h" : "\x1b[?25l";
  }
  MoveTo(screen.row(), screen.column(), out);
  drawn_ = screen;
  drawn_folded_ = folded_;
  valid_ = true;
  return out;
}

// Takes the shortest of the moves that fit: CR, a relative move along the
// row or the column, or an absolute one.
void TerminalView::MoveTo(int row, int column, std::string& out) {
  const bool known = cursor_row_ != 0;
  if (known && row == cursor_row_ && column == cursor_column_) return;
  std::string best = Absolute(row, column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (known && row == cursor_row_) {
    if (column == 1) consider("\r");
    if (column > cursor_column_) consider(Relative(column - cursor_column_, 'C'));
    if (column < cursor_column_) consider(Relative(cursor_column_ - column, 'D'));
  } else if (known && column == cursor_column_) {
    if (row > cursor_row_) consider(Relative(row - cursor_row_, 'B'));
    if (row < cursor_row_) consider(Relative(cursor_row_ - row, 'A'));
  }
  out += best;
  cursor_row_ = row;
  cursor_column_ = column;
}

// Sends only the parts of the attribute that changed. Going from a bright
// foreground to a normal one also sends 22 (normal intensity): terminals
// such as the Linux console show 90-97 by turning bold on, and 30-37 alone
// would leave it on.
void TerminalView::UseAttribute(Attribute attr, std::string& out) {
  if (pen_known_ && attr == pen_) return;
  std::string params;
  if (!pen_known_) {
    AddParam(0, params);
    if (attr & 0x80) AddParam(5, params);
    AddParam(ForegroundCode(attr), params);
    AddParam(BackgroundCode(attr), params);
  } else {
    const bool dimmed = (pen_ & 8) && !(attr & 8);
    if (dimmed) AddParam(22, params);
    if (dimmed || (attr & 15) != (pen_ & 15)) AddParam(ForegroundCode(attr), params);
    if ((attr & 0x70) != (pen_ & 0x70)) AddParam(BackgroundCode(attr), params);
    if ((attr & 0x80) != (pen_ & 0x80)) AddParam((attr & 0x80) ? 5 : 25, params);
  }
  out += "\x1b[" + params + "m";
  pen_ = attr;
  pen_known_ = true;
}

}  // namespace door
