/*
 * Reads and writes the plain text of drop and configuration files. SplitLines cuts a file into
 * lines, and LineEndOf records the line end the file used so JoinLines can write the same one
 * back. ReadNumber and the trim helpers read single values, and the decimal, time and date writers
 * format values going back out. The functions keep no state.
 */
#include "door/drop/drop_text.h"

#include <cstdio>
#include <limits>

namespace door {

// Scans byte by byte, with start marking where the current line began. Reaching max_lines stops
// the scan and ignores the rest, so a max_lines of zero yields no lines.
std::vector<std::string> SplitLines(std::string_view text, size_t max_lines) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (lines.size() < max_lines) {
    // Only a non-empty remainder becomes a line, so a text ending in a line end gets no empty last
    // line.
    if (i == text.size() || text[i] == '\x1a') {
      if (i > start) lines.emplace_back(text.substr(start, i - start));
      break;
    }
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // A CR directly followed by LF is one line end; skipping the LF here keeps it from closing a
      // second, empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  return lines;
}

std::string LineEndOf(std::string_view text) {
  // Ctrl-Z is searched too: in "a", Ctrl-Z, LF the Ctrl-Z comes first, so the answer falls back to
  // CR LF.
  size_t end = text.find_first_of("\r\n\x1a");
  if (end == std::string_view::npos || text[end] == '\x1a') return "\r\n";
  if (text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view end) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += end;
  }
  return out;
}

std::string JoinCrLf(const std::vector<std::string>& lines) { return JoinLines(lines, "\r\n"); }

std::string TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return ToUpper(a) == ToUpper(b); }

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string Mid(std::string_view text, size_t pos, size_t count) {
  // Guards substr, which throws when pos is past the size; pos equal to the size also yields empty
  // here.
  if (pos >= text.size()) return std::string();
  return std::string(text.substr(pos, count));
}

std::string Right(std::string_view text, size_t count) {
  return count >= text.size() ? std::string(text) : std::string(text.substr(text.size() - count));
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t ReadNumber(std::string_view text) {
  // Digits stop accumulating once the value reaches this limit. The int64 therefore never
  // overflows, and the final clamp still sees an out-of-range value.
  constexpr int64_t kLimit = int64_t{1} << 40;  // well past the 32-bit range
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t whole = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (whole < kLimit) whole = whole * 10 + (text[i] - '0');
  }
  if (i < text.size() && text[i] == '.' && whole < kLimit) {
    ++i;
    // Halves go to the even neighbour; anything past a 5 rounds up.
    int first = i < text.size() && IsDigit(text[i]) ? text[i++] - '0' : 0;
    bool rest = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) rest = rest || text[i] != '0';
    // Rounding works on the magnitude before the sign is applied: 12.5 stays 12, 13.5 becomes 14,
    // 12.51 becomes 13, and -3.5 gives -4.
    if (first > 5 || (first == 5 && (rest || whole % 2 == 1))) ++whole;
  }
  int64_t value = negative ? -whole : whole;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string DecimalText(int64_t value) { return std::to_string(value); }

std::string SignedDecimalText(int64_t value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

int ClampTo16(int64_t value) {
  if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int>(value);
}

int MinuteOfTimeText(std::string_view hh_mm) {
  size_t colon = hh_mm.find(':');
  int64_t minutes = colon == std::string_view::npos ? 0 : ReadNumber(hh_mm.substr(colon + 1));
  // Hours times 60 is computed in int64 so a huge hour cannot overflow before the clamp: 99999:00
  // gives 5999940, held at 32767.
  return ClampTo16(int64_t{ReadNumber(hh_mm)} * 60 + minutes);
}

namespace {

std::string TwoDigits(int value) {
  char buffer[16];
  // Only the last two digits are kept, as a magnitude: 2026 prints 26, 5 prints 05, -5 prints 05.
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100 < 0 ? -(value % 100) : value % 100);
  return buffer;
}

}  // namespace

std::string TimeText(const ClockTime& now) { return TwoDigits(now.hour) + ":" + TwoDigits(now.minute); }

std::string DateText(const ClockTime& now) {
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
}

}  // namespace door
