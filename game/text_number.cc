#include "game/text_number.h"

#include <algorithm>
#include <charconv>

namespace game {
namespace {

int Pow10(int n) {
  int p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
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

void AppendRightField(std::string* out, int value, int width) {
  // After clamping, a negative value's sign and digits fit the field; a
  // positive value's blank sign is the padding's last blank, or dropped when
  // the digits fill the field.
  value = Clamp(value, RightFieldMin(width), RightFieldMax(width));
  size_t at = out->size();
  out->resize(at + static_cast<size_t>(width), ' ');
  char* end = out->data() + at + width;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* first = DigitsBefore(end, magnitude);
  if (value < 0) first[-1] = '-';
}

std::string RightField(int value, int width) {
  std::string s;
  AppendRightField(&s, value, width);
  return s;
}

void AppendLeftField(std::string* out, int value, int width) {
  char buf[24];
  int n = FormatNumberText(Clamp(value, LeftFieldMin(width), LeftFieldMax(width)), buf);
  size_t at = out->size();
  out->resize(at + static_cast<size_t>(width), ' ');
  std::copy_n(buf, n, out->data() + at);
}

std::string LeftField(int value, int width) {
  std::string s;
  AppendLeftField(&s, value, width);
  return s;
}

void AppendTextField(std::string* out, std::string_view text, int width) {
  size_t w = static_cast<size_t>(width);
  if (text.size() >= w) {
    out->append(text.substr(0, w));
  } else {
    out->append(text);
    out->append(w - text.size(), ' ');
  }
}

std::string TextField(std::string_view text, int width) {
  std::string s;
  AppendTextField(&s, text, width);
  return s;
}

bool IsNumberText(std::string_view text, bool blankIsZero) {
  std::string_view rest = TrimRight(TrimLeft(text));
  if (rest.empty()) return blankIsZero;
  if (rest.front() == '-' || rest.front() == '+') rest.remove_prefix(1);
  size_t digits = 0;
  size_t i = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) ++digits;
  if (i < rest.size() && rest[i] == '.') {
    for (++i; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) ++digits;
  }
  return digits > 0 && i == rest.size();
}

int ParseNumber(std::string_view text) {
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
  long long whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    whole = std::min(kCap, whole * 10 + (text[i] - '0'));
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    int first = -1;
    bool rest_nonzero = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (first < 0) {
        first = text[i] - '0';
      } else if (text[i] != '0') {
        rest_nonzero = true;
      }
      ++i;
    }
    if (first > 5 || (first == 5 && (rest_nonzero || whole % 2 == 1))) {
      whole = std::min(kCap, whole + 1);
    }
  }
  long long value = negative ? -whole : whole;
  return static_cast<int>(std::clamp<long long>(value, kInt16Min, kInt16Max));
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
