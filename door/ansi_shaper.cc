#include "door/ansi_shaper.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace door {
namespace {

constexpr char kEsc = '\x1b';
// An escape sequence longer than this is no sequence the door sends.
constexpr size_t kLongestSequence = 32;

// The numbers of a CSI parameter text ("12;40"); an empty one is 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  size_t start = 0;
  for (;;) {
    size_t end = params.find(';', start);
    std::string_view piece = params.substr(start, end == std::string_view::npos ? end : end - start);
    int value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    numbers.push_back(value);
    if (end == std::string_view::npos) return numbers;
    start = end + 1;
  }
}

std::string Move(int n, char final) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

}  // namespace

void AnsiShaper::Forget() {
  *this = AnsiShaper();
}

void AnsiShaper::ForgetCells() {
  for (Cell& cell : cells_) cell.known = false;
}

void AnsiShaper::Shape(std::string_view in, std::string& out) {
  Hold(out);
  for (char c : in) Byte(c, out);
}

void AnsiShaper::Settle(std::string& out) {
  Hold(out);
  if (want_known_) SyncPosition(out);
  SyncAttr(out);
}

void AnsiShaper::Sent() {
  before_ = Before{have_, have_known_, have_attr_, have_attr_known_};
  held_from_ = std::string::npos;
}

void AnsiShaper::Keep(const std::string& out) {
  Sent();
  held_from_ = out.size();
}

void AnsiShaper::Hold(const std::string& out) {
  if (held_from_ == std::string::npos) held_from_ = out.size();
}

void AnsiShaper::Byte(char c, std::string& out) {
  if (!sequence_.empty()) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || sequence_.size() >= kLongestSequence) {
      // Not a sequence after all: sent as it came, then the byte alone.
      std::string bytes;
      bytes.swap(sequence_);
      Opaque(bytes, out);
      Byte(c, out);
      return;
    }
    sequence_ += c;
    bool csi = sequence_.size() >= 2 && sequence_[1] == '[';
    if (sequence_.size() == 2 && csi) return;
    if (csi ? (u >= 0x40 && u <= 0x7e) : (u >= 0x30 && u <= 0x7e)) Sequence(out);
    return;
  }
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u != 0x7f) {
    Printable(c, out);
    return;
  }
  switch (c) {
    case kEsc:
      sequence_ = c;
      return;
    case '\r':
      if (want_known_) {
        want_.column = 1;
        return;
      }
      break;
    case '\n':
      if (want_known_ && want_.row < kRows) {
        ++want_.row;
        return;
      }
      break;
    case '\b':
      if (want_known_) {
        want_.column = std::max(1, want_.column - 1);
        return;
      }
      break;
    case '\a':
    case '\0':
      out += c;  // moves nothing
      Keep(out);
      return;
    default:
      Opaque(std::string_view(&c, 1), out);
      return;
  }
  // A line end or backspace from where the stream's cursor is not known,
  // or a line end off the bottom row that may scroll: sent as it is.
  if (want_known_) SyncPosition(out);
  out += c;
  if (c == '\n') {
    ForgetCells();
    want_known_ = have_known_ = false;
    Keep(out);  // what scrolled away may still be seen
  }
}

void AnsiShaper::Printable(char c, std::string& out) {
  if (!want_known_) {
    SyncAttr(out);
    out += c;
    ForgetCells();  // somewhere on the screen, perhaps scrolling it
    Keep(out);
    return;
  }
  Cell& cell = At(want_);
  // Only a blank on a blank cell is left out: a text drawn again over
  // itself still arrives whole, as a caller's script may look for it. The
  // last column is always drawn: there the terminal's cursor waits to wrap,
  // which a move cannot reproduce.
  if (c == ' ' && attr_known_ && cell.known && cell.ch == c && cell.attr == attr_ && want_.column < kColumns) {
    ++want_.column;
    return;
  }
  SyncPosition(out);
  SyncAttr(out);
  out += c;
  cell = Cell{attr_known_, c, attr_};
  if (want_.column < kColumns) {
    ++want_.column;
    have_ = want_;
  } else {
    want_known_ = have_known_ = false;
  }
}

void AnsiShaper::Sequence(std::string& out) {
  std::string sequence;
  sequence.swap(sequence_);
  if (sequence[1] == '[') {
    Csi(sequence, out);
  } else {
    Opaque(sequence, out);
  }
}

void AnsiShaper::Csi(const std::string& sequence, std::string& out) {
  char final = sequence.back();
  std::string_view params = std::string_view(sequence).substr(2, sequence.size() - 3);
  bool plain = params.find_first_not_of("0123456789;") == std::string_view::npos;
  if (!plain) {
    Opaque(sequence, out);
    return;
  }
  std::vector<int> n = Numbers(params);
  int first = n[0];
  int count = std::max(first, 1);
  switch (final) {
    case 'H':
    case 'f': {
      int row = std::max(first, 1);
      int column = n.size() > 1 ? std::max(n[1], 1) : 1;
      if (n.size() > 2 || row > kRows || column > kColumns) break;
      if (!want_known_) have_known_ = false;
      want_ = Pos{row, column};
      want_known_ = true;
      return;
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      if (!want_known_ || n.size() > 1) break;
      Pos to = want_;
      if (final == 'A') to.row = std::max(1, to.row - count);
      if (final == 'B') to.row += count;
      if (final == 'C') to.column += count;
      if (final == 'D') to.column = std::max(1, to.column - count);
      if (to.row > kRows || to.column > kColumns) break;
      want_ = to;
      return;
    }
    case 'm': {
      Attr attr = attr_;
      bool resets = first == 0;
      if (!ApplySgr(params, attr)) break;
      if (attr_known_ || resets) {
        attr_ = attr;
        attr_known_ = true;
      } else {
        out += sequence;  // on colours not known, it adds to them
        Keep(out);
      }
      return;
    }
    case 'J': {
      if (first != 2 || n.size() > 1) break;
      if (held_from_ <= out.size()) {
        // Everything not yet written only drew what this clear wipes: it
        // goes, and the clear starts from the terminal as it was before.
        out.resize(held_from_);
        have_ = before_.have;
        have_known_ = before_.have_known;
        have_attr_ = before_.have_attr;
        have_attr_known_ = before_.have_attr_known;
      }
      // The clear fills the screen with the background in force.
      SyncAttr(out);
      out += "\x1b[2J";
      for (Cell& cell : cells_) cell = Cell{attr_known_, ' ', attr_};
      // Some terminals home the cursor on a clear, some do not.
      have_known_ = false;
      return;
    }
    case 'K': {
      if (first != 0 || n.size() > 1) break;
      if (want_known_ && attr_known_) {
        bool blank = true;
        for (int column = want_.column; column <= kColumns; ++column) {
          const Cell& cell = At(Pos{want_.row, column});
          blank = blank && cell.known && cell.ch == ' ' && cell.attr == attr_;
        }
        if (blank) return;
      }
      if (want_known_) SyncPosition(out);
      SyncAttr(out);
      out += "\x1b[K";
      if (!want_known_) {
        ForgetCells();
        return;
      }
      for (int column = want_.column; column <= kColumns; ++column) {
        At(Pos{want_.row, column}) = Cell{attr_known_, ' ', attr_};
      }
      return;
    }
    case 'n':
    case 'c':
      out += sequence;  // a question to the terminal: nothing moves
      Keep(out);
      return;
    default:
      break;
  }
  Opaque(sequence, out);
}

bool AnsiShaper::ApplySgr(std::string_view params, Attr& attr) {
  for (int code : Numbers(params)) {
    if (code == 0) {
      attr = Attr{};
    } else if (code == 1 || code == 22) {
      attr.bold = code == 1;
    } else if (code == 4 || code == 24) {
      attr.underline = code == 4;
    } else if (code == 5 || code == 25) {
      attr.blink = code == 5;
    } else if (code == 7 || code == 27) {
      attr.reverse = code == 7;
    } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97) || code == 39) {
      attr.fg = code == 39 ? 0 : code;
    } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107) || code == 49) {
      attr.bg = code == 49 ? 0 : code;
    } else {
      return false;
    }
  }
  return true;
}

void AnsiShaper::Opaque(std::string_view bytes, std::string& out) {
  if (want_known_) SyncPosition(out);
  SyncAttr(out);
  out += bytes;
  want_known_ = have_known_ = false;
  attr_known_ = have_attr_known_ = false;
  ForgetCells();
  Keep(out);
}

void AnsiShaper::SyncAttr(std::string& out) {
  if (!attr_known_ || (have_attr_known_ && have_attr_ == attr_)) return;
  const Attr& want = attr_;
  const Attr& have = have_attr_;
  // Only a reset turns a switch off: the oldest terminals know no other way.
  bool reset = !have_attr_known_ || (have.bold && !want.bold) || (have.underline && !want.underline) ||
               (have.blink && !want.blink) || (have.reverse && !want.reverse) || (have.fg != 0 && want.fg == 0) ||
               (have.bg != 0 && want.bg == 0);
  Attr from = reset ? Attr{} : have;
  std::string codes = reset ? "0" : "";
  auto add = [&codes](int code) {
    if (!codes.empty()) codes += ';';
    codes += std::to_string(code);
  };
  if (want.bold && !from.bold) add(1);
  if (want.underline && !from.underline) add(4);
  if (want.blink && !from.blink) add(5);
  if (want.reverse && !from.reverse) add(7);
  if (want.fg != from.fg) add(want.fg);
  if (want.bg != from.bg) add(want.bg);
  out += "\x1b[" + codes + "m";
  have_attr_ = attr_;
  have_attr_known_ = true;
}

std::string AnsiShaper::Horizontal(int row, int from, int to) const {
  if (from == to) return "";
  if (to == 1) return "\r";
  if (to < from) {
    int back = from - to;
    return back <= 3 ? std::string(static_cast<size_t>(back), '\b') : Move(back, 'D');
  }
  std::string forward = Move(to - from, 'C');
  // Drawing again what the cells already hold may be shorter than a move.
  if (to - from > static_cast<int>(forward.size()) || !have_attr_known_) return forward;
  std::string again;
  for (int column = from; column < to; ++column) {
    const Cell& cell = At(Pos{row, column});
    if (!cell.known || !(cell.attr == have_attr_)) return forward;
    again += cell.ch;
  }
  return again;
}

void AnsiShaper::SyncPosition(std::string& out) {
  if (have_known_ && have_ == want_) return;
  std::string best = "\x1b[" + (want_.row == 1 && want_.column == 1 ? std::string()
                                : want_.column == 1                 ? std::to_string(want_.row)
                                : std::to_string(want_.row) + ";" + std::to_string(want_.column)) +
                     "H";
  if (have_known_) {
    std::string vertical;
    int rows = want_.row - have_.row;
    // Down by line feeds: rows below the bottom never come into it.
    if (rows > 0) vertical = rows <= 3 ? std::string(static_cast<size_t>(rows), '\n') : Move(rows, 'B');
    if (rows < 0) vertical = Move(-rows, 'A');
    std::string relative = vertical + Horizontal(want_.row, have_.column, want_.column);
    if (relative.size() < best.size()) best = relative;
  }
  out += best;
  have_ = want_;
  have_known_ = true;
}

}  // namespace door
