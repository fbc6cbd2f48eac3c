#include "game/text_number.h"

#include <algorithm>
#include <charconv>

namespace game {
namespace {

// 10^n for n in 0..9.
int Pow10(int n) {
  static constexpr int kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  return kPowers[n];
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Writes the number text of `value` into `buf`; returns its length.
int FormatNumberText(int value, char* buf) {
  buf[0] = value < 0 ? '-' : ' ';
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  auto r = std::to_chars(buf + 1, buf + 24, magnitude);
  return static_cast<int>(r.ptr - buf);
}

}  // namespace

std::string NumberText(int value) {
  char buf[24];
  return std::string(buf, FormatNumberText(value, buf));
}

int RightFieldMax(int width) { return Pow10(width) - 1; }
int RightFieldMin(int width) { return -(Pow10(width - 1) - 1); }
int LeftFieldMax(int width) { return Pow10(width - 1) - 1; }
int LeftFieldMin(int width) { return -(Pow10(width - 1) - 1); }

int Clamp(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }
int Clamp16(int value) { return Clamp(value, kInt16Min, kInt16Max); }

namespace {

// Writes the digits of `magnitude` backwards, ending just before `end`;
// returns where they start.
char* DigitsBefore(char* end, unsigned magnitude) {
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

}  // namespace

void WriteRightField(char* field, int value, int width) {
  // After clamping, a negative value's sign and digits fit the field; a
  // positive value's blank sign is the padding's last blank, or dropped when
  // the digits fill the field.
  value = Clamp(value, RightFieldMin(width), RightFieldMax(width));
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* first = DigitsBefore(field + width, magnitude);
  if (value < 0) *--first = '-';
  std::fill(field, first, ' ');
}

void AppendRightField(std::string* out, int value, int width) {
  size_t at = out->size();
  out->resize(at + static_cast<size_t>(width));
  WriteRightField(out->data() + at, value, width);
}

std::string RightField(int value, int width) {
  std::string s;
  AppendRightField(&s, value, width);
  return s;
}

void WriteLeftField(char* field, int value, int width) {
  char buf[24];
  int n = FormatNumberText(Clamp(value, LeftFieldMin(width), LeftFieldMax(width)), buf);
  // Width 1 holds only 0, whose text " 0" it cuts to its blank.
  std::fill(std::copy_n(buf, std::min(n, width), field), field + width, ' ');
}

void AppendLeftField(std::string* out, int value, int width) {
  size_t at = out->size();
  out->resize(at + static_cast<size_t>(width));
  WriteLeftField(out->data() + at, value, width);
}

std::string LeftField(int value, int width) {
  std::string s;
  AppendLeftField(&s, value, width);
  return s;
}

void WriteTextField(char* field, std::string_view text, int width) {
  size_t w = static_cast<size_t>(width);
  size_t n = std::min(text.size(), w);
  std::fill(std::copy_n(text.data(), n, field), field + w, ' ');
}

void AppendTextField(std::string* out, std::string_view text, int width) {
  size_t at = out->size();
  out->resize(at + static_cast<size_t>(width));
  WriteTextField(out->data() + at, text, width);
}

std::string TextField(std::string_view text, int width) {
  std::string s;
  AppendTextField(&s, text, width);
  return s;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a scan of a number text found: the value as ParseNumber reads it,
// where the number ends (past its last digit, or past the blanks and sign
// when it has none), and whether it has a digit at all.
struct NumberScan {
  int value;
  size_t end;
  bool hasDigit;
};

NumberScan ScanNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Magnitudes beyond the 16-bit range are held just past it; the exact
  // value no longer matters once it saturates.
  constexpr long long kCap = 100000;
  const size_t digits_start = i;
  long long whole = 0;
  while (i < text.size() && IsDigit(text[i])) {
    whole = std::min(kCap, whole * 10 + (text[i] - '0'));
    ++i;
  }
  bool has_digit = i > digits_start;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int first = -1;
    bool rest_nonzero = false;
    while (i < text.size() && IsDigit(text[i])) {
      if (first < 0) {
        first = text[i] - '0';
      } else if (text[i] != '0') {
        rest_nonzero = true;
      }
      ++i;
    }
    has_digit = has_digit || first >= 0;
    if (first > 5 || (first == 5 && (rest_nonzero || whole % 2 == 1))) {
      whole = std::min(kCap, whole + 1);
    }
  }
  long long value = negative ? -whole : whole;
  return {static_cast<int>(std::clamp<long long>(value, kInt16Min, kInt16Max)), i, has_digit};
}

}  // namespace

int ParseNumber(std::string_view text) { return ScanNumber(text).value; }

namespace text_number_internal {

bool ParseAnyCheckedNumber(std::string_view text, bool blankIsZero, int* value) {
  NumberScan scan = ScanNumber(text);
  *value = scan.value;
  if (!scan.hasDigit) return blankIsZero && TrimLeft(text).empty();
  // Only blanks may follow the number.
  return TrimLeft(text.substr(scan.end)).empty();
}

}  // namespace text_number_internal

bool IsNumberText(std::string_view text, bool blankIsZero) {
  int ignored;
  return ParseCheckedNumber(text, blankIsZero, &ignored);
}

void AppendNumberLine(std::string* out, int value) {
  char buf[24];
  int n = FormatNumberText(Clamp16(value), buf);
  out->append(buf, n);
  out->append(" \r\n");
}

std::string NumberLine(int value) {
  std::string s;
  AppendNumberLine(&s, value);
  return s;
}

void AppendTextLine(std::string* out, std::string_view text) {
  out->append(text);
  out->append("\r\n");
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

}  // namespace game
