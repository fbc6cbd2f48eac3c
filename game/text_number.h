// Text numbers: how every number of the game's files is written and read.
//
// No file of the game holds binary numbers. The rules, shared by the game
// files and the registries:
//
// - Number text: the decimal form with a sign position, a blank before zero
//   and positive values and "-" before negative ones (" 7", "-3").
// - Right-aligned field of width w: the number text prefixed with blanks, the
//   last w characters kept. A value that would lose characters is first held
//   at the field's limit (width 4 holds -999..9999, width 3 -99..999, width 2
//   -9..99): a bank of 12345 is stored as "9999", never cut to "2345".
// - Left-aligned field (the planet owner and the knowledge record, width 2):
//   the number text padded with blanks on the right; it holds -9..9.
// - Line file: a number line is the number text, one blank and CR LF
//   (" 7 \r\n", "-3 \r\n"); a text line is the text and CR LF.
// - Reading a number: leading blanks are skipped, then an optional sign, the
//   digits and an optional fraction are taken; reading stops at the first
//   character that belongs to no number. Nothing, or only blanks, reads as 0.
//   A fraction is rounded to the nearest integer, halves to the even one.
//   Values are 16-bit: a number outside -32768..32767 reads as the nearer end.
#ifndef NOVADRIFT_GAME_TEXT_NUMBER_H_
#define NOVADRIFT_GAME_TEXT_NUMBER_H_

#include <string>
#include <string_view>

namespace game {

inline constexpr int kInt16Min = -32768;
inline constexpr int kInt16Max = 32767;

// " 7", "-3", " 0".
std::string NumberText(int value);

// Limits of a right-aligned field of `width` (1..9): 10^w - 1 and
// -(10^(w-1) - 1).
int RightFieldMax(int width);
int RightFieldMin(int width);
// Limits of a left-aligned field: -(10^(w-1) - 1) .. 10^(w-1) - 1.
int LeftFieldMax(int width);
int LeftFieldMin(int width);

// `value` held inside [lo, hi].
int Clamp(int value, int lo, int hi);
// `value` held inside the 16-bit range.
int Clamp16(int value);

// Each field is made three ways: returned, appended to *out, or written
// over the `width` bytes at `field` (a record's place in a file made whole
// beforehand). REQUIRES for the Write forms: field[0..width) is writable.

// Right-aligned field, value held at the field's limits. Exactly `width` bytes.
std::string RightField(int value, int width);
void AppendRightField(std::string* out, int value, int width);
void WriteRightField(char* field, int value, int width);

// Left-aligned field, value held at the field's limits. Exactly `width` bytes.
std::string LeftField(int value, int width);
void AppendLeftField(std::string* out, int value, int width);
void WriteLeftField(char* field, int value, int width);

// Text padded with blanks or cut on the right to exactly `width` bytes.
std::string TextField(std::string_view text, int width);
void AppendTextField(std::string* out, std::string_view text, int width);
void WriteTextField(char* field, std::string_view text, int width);

// Reads a number as described above.
int ParseNumber(std::string_view text);

// Whether `text` holds a number as the files write one: blanks, an optional
// sign, digits with an optional decimal part, blanks. A text of blanks only
// (an empty field, which reads as 0) counts when `blankIsZero`.
bool IsNumberText(std::string_view text, bool blankIsZero);

// Both at once, in one pass over `text`: sets *value to ParseNumber(text)
// and returns IsNumberText(text, blankIsZero). *value is set either way.
inline bool ParseCheckedNumber(std::string_view text, bool blankIsZero, int* value);

// " 7 \r\n" (value held in the 16-bit range).
std::string NumberLine(int value);
void AppendNumberLine(std::string* out, int value);
// "text\r\n".
void AppendTextLine(std::string* out, std::string_view text);

// The text without blanks at its end.
std::string_view TrimRight(std::string_view text);
// The text without blanks at its start.
std::string_view TrimLeft(std::string_view text);

namespace text_number_internal {

// Reads the form every field and line of the files is written in: blanks,
// an optional '-', then one to four digits ending the text (nothing to
// round or to hold at the 16-bit limits). False, *value untouched, for a
// text of any other form. Inline, so that a record's fields of known width
// are read without a call.
inline bool ReadPlainNumber(std::string_view text, int* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  if (i == text.size() || text.size() - i > 4) return false;
  int magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

// ParseCheckedNumber for a text of any form.
bool ParseAnyCheckedNumber(std::string_view text, bool blankIsZero, int* value);

}  // namespace text_number_internal

inline bool ParseCheckedNumber(std::string_view text, bool blankIsZero, int* value) {
  return text_number_internal::ReadPlainNumber(text, value) ||
         text_number_internal::ParseAnyCheckedNumber(text, blankIsZero, value);
}

}  // namespace game

#endif  // NOVADRIFT_GAME_TEXT_NUMBER_H_
