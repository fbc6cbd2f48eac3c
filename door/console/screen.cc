#include "door/console/screen.h"

#include <algorithm>

namespace door {

namespace {

constexpr uint8_t kEsc = 0x1B;

// A sequence longer than this is nonsense; it is still consumed up to its
// final byte, but no longer stored.
constexpr size_t kMaxSequence = 64;
constexpr int kMaxParams = 16;
constexpr int kMaxParamValue = 9999;

// ANSI colour number (red = 1) to PC colour number (red = 4). The mapping
// reverses the three bits, so it is its own inverse.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsIntermediate(uint8_t ch) { return ch >= 0x20 && ch <= 0x2F; }
bool IsParameter(uint8_t ch) { return ch >= 0x30 && ch <= 0x3F; }
bool IsFinal(uint8_t ch) { return ch >= 0x40 && ch <= 0x7E; }

}  // namespace

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::Write(std::string_view bytes) {
  for (char c : bytes) WriteByte(static_cast<uint8_t>(c));
}

void Screen::WriteByte(uint8_t ch) {
  if (!pending_.empty()) {
    FeedEscape(ch);
    return;
  }
  switch (ch) {
    case kEsc:
      pending_.assign(1, static_cast<char>(kEsc));
      break;
    case '\r':
      MoveCursor(row_, 1);
      break;
    case '\n':
      wrap_pending_ = false;
      NewRow();
      break;
    case '\b':
      MoveCursor(row_, column_ - 1);
      break;
    case '\a':
      ++bells_;
      break;
    case '\t':
      MoveCursor(row_, ((column_ - 1) / 8 + 1) * 8 + 1);
      break;
    default:
      PutChar(ch);
      break;
  }
}

// Collects an escape sequence in pending_. ESC [ starts a control sequence
// (parameters, intermediates, a final byte); ESC followed by intermediates
// and a final byte (a character set choice, say) is swallowed. A control
// byte inside a sequence abandons it and then acts as itself, as a terminal
// does; ESC restarts.
void Screen::FeedEscape(uint8_t ch) {
  if (ch == kEsc) {
    pending_.assign(1, static_cast<char>(kEsc));
    return;
  }
  const bool control = pending_.size() >= 2 && pending_[1] == '[';
  bool more = false;
  bool complete = false;
  if (control) {
    more = IsParameter(ch) || IsIntermediate(ch);
    complete = IsFinal(ch);
  } else if (pending_.size() == 1 && ch == '[') {
    more = true;
  } else {
    more = IsIntermediate(ch);
    complete = IsParameter(ch) || IsFinal(ch);
  }

  if (more) {
    if (pending_.size() >= kMaxSequence) {
      // Keep consuming, but make sure it can never be recognised.
      pending_.resize(2);
      pending_ += ' ';
    }
    pending_ += static_cast<char>(ch);
    return;
  }
  if (complete) {
    pending_ += static_cast<char>(ch);
    if (control) RunControlSequence();
    pending_.clear();
    return;
  }
  pending_.clear();
  WriteByte(ch);
}

void Screen::RunControlSequence() {
  const char final_byte = pending_.back();
  const std::string_view body = std::string_view(pending_).substr(2, pending_.size() - 3);
  // Only plain numbers separated by ';' are understood; private forms
  // (ESC [ ? 25 l) and intermediates are someone else's dialect.
  int params[kMaxParams] = {};
  int count = 1;
  for (char c : body) {
    if (c == ';') {
      if (count == kMaxParams) return;
      ++count;
    } else if (c >= '0' && c <= '9') {
      int& p = params[count - 1];
      p = std::min(p * 10 + (c - '0'), kMaxParamValue);
    } else {
      return;
    }
  }
  const int n = std::max(params[0], 1);  // a count; missing or 0 means 1
  const bool lone = count == 1;

  switch (final_byte) {
    case 'H':
    case 'f':
      MoveCursor(std::max(params[0], 1), std::max(params[1], 1));
      break;
    case 'A':
      MoveCursor(row_ - n, column_);
      break;
    case 'B':
      MoveCursor(row_ + n, column_);
      break;
    case 'C':
      MoveCursor(row_, column_ + n);
      break;
    case 'D':
      MoveCursor(row_, column_ - n);
      break;
    case 's':
      saved_row_ = row_;
      saved_column_ = column_;
      break;
    case 'u':
      MoveCursor(saved_row_, saved_column_);
      break;
    case 'J':
      if (lone && params[0] == 2) {
        ClearRows(1, kRows, attr_);
        MoveCursor(1, 1);
      }
      break;
    case 'K':
      if (lone && params[0] == 0) {
        for (int c = column_; c <= kColumns; ++c) StoreCell(row_, c, Cell{' ', attr_});
      }
      break;
    case 'm':
      SelectGraphicRendition(params, count);
      break;
    case 'n':
      if (lone && params[0] == 6) {
        replies_ += "\x1b[" + std::to_string(row_) + ";" + std::to_string(column_) + "R";
      }
      break;
    default:
      break;
  }
}

void Screen::SelectGraphicRendition(const int* params, int count) {
  for (int i = 0; i < count; ++i) {
    const int p = params[i];
    if (p == 0) {
      rendition_ = Rendition{};
    } else if (p == 1) {
      rendition_.bright = true;
    } else if (p == 5) {
      rendition_.blink = true;
    } else if (p == 7) {
      rendition_.reverse = true;
    } else if (p == 8) {
      rendition_.concealed = true;
    } else if (p >= 30 && p <= 37) {
      rendition_.foreground = kAnsiToPc[p - 30];
    } else if (p >= 40 && p <= 47) {
      rendition_.background = kAnsiToPc[p - 40];
    } else if (p == 38 || p == 48) {
      // An extended colour (38;5;n or 38;2;r;g;b) has no PC attribute; its
      // numbers must not be read as "5 blink" and the like.
      if (i + 1 < count && params[i + 1] == 5) {
        i += 2;
      } else if (i + 1 < count && params[i + 1] == 2) {
        i += 4;
      } else {
        break;
      }
    }
  }
  DeriveAttribute();
}

void Screen::DeriveAttribute() {
  const Rendition& r = rendition_;
  int foreground = r.reverse ? r.background : r.foreground;
  const int background = r.reverse ? r.foreground : r.background;
  bool bright = r.bright;
  if (r.concealed) {
    foreground = background;
    bright = false;
  }
  attr_ = MakeAttribute(foreground | (bright ? 8 : 0), background, r.blink);
}

void Screen::SetAttribute(Attribute attr) {
  rendition_ = Rendition{};
  rendition_.foreground = attr & 7;
  rendition_.bright = (attr & 8) != 0;
  rendition_.background = (attr >> 4) & 7;
  rendition_.blink = (attr & 0x80) != 0;
  attr_ = attr;
}

void Screen::PutChar(uint8_t ch) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    column_ = 1;
    NewRow();
    ++version_;
  }
  StoreCell(row_, column_, Cell{ch, attr_});
  if (column_ < kColumns) {
    ++column_;
    ++version_;
  } else {
    wrap_pending_ = true;
  }
}

void Screen::NewRow() {
  if (row_ == window_bottom_) {
    ScrollWindow();
  } else if (row_ < kRows) {
    ++row_;
    ++version_;
  }
}

void Screen::ScrollWindow() {
  auto first = cells_.begin() + Index(window_top_, 1);
  auto last = cells_.begin() + Index(window_bottom_, 1) + kColumns;
  std::copy(first + kColumns, last, first);
  std::fill(last - kColumns, last, Cell{' ', attr_});
  ++version_;
}

void Screen::MoveCursor(int row, int column) {
  row = std::clamp(row, 1, kRows);
  column = std::clamp(column, 1, kColumns);
  wrap_pending_ = false;
  if (row == row_ && column == column_) return;
  row_ = row;
  column_ = column;
  ++version_;
}

void Screen::StoreCell(int row, int column, Cell cell) {
  Cell& slot = cells_[Index(row, column)];
  if (slot == cell) return;
  slot = cell;
  ++version_;
}

void Screen::SetCursor(int row, int column) { MoveCursor(row, column); }

void Screen::ShowCursor(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  ++version_;
}

// A window that is empty or upside down is refused; the old one stays.
void Screen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (top > bottom) return;
  window_top_ = top;
  window_bottom_ = bottom;
}

const Cell& Screen::at(int row, int column) const {
  return cells_[Index(std::clamp(row, 1, kRows), std::clamp(column, 1, kColumns))];
}

void Screen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  StoreCell(row, column, cell);
}

void Screen::ClearRows(int from, int to, Attribute attr) {
  from = std::max(from, 1);
  to = std::min(to, kRows);
  for (int r = from; r <= to; ++r) {
    for (int c = 1; c <= kColumns; ++c) StoreCell(r, c, Cell{' ', attr});
  }
}

std::string Screen::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c) text[c - 1] = static_cast<char>(at(row, c).ch);
  return text;
}

std::string Screen::TakeReplies() {
  std::string out;
  out.swap(replies_);
  return out;
}

}  // namespace door
