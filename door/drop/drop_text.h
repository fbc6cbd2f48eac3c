// The text conventions of the configuration file and the text drop files:
// how lines end, what trimming removes, how numbers and times are read and
// written.
#ifndef NOVADRIFT_DOOR_DROP_DROP_TEXT_H_
#define NOVADRIFT_DOOR_DROP_DROP_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/platform/clock.h"

namespace door {

// The lines of `text`, at most `max_lines` of them. A line ends at CR LF, at
// a lone CR or at a lone LF (BBSes on Linux write LF only); a Ctrl-Z ends
// the text, as DOS editors leave one at the end. A last line without a line
// end still counts; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text, size_t max_lines);

// The line end of the text's first line: CR LF, a lone LF or a lone CR;
// CR LF when the text has no line end before its end (or a Ctrl-Z).
std::string LineEndOf(std::string_view text);

// The lines joined, each followed by `end`.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view end);
// The lines joined, each followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

// `text` without blanks on the left, the right or both sides. Only the
// blank (32) counts; tabs and other control characters are kept.
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// ASCII upper case; other bytes unchanged.
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWith(std::string_view text, std::string_view tail);

// Up to `count` characters of `text` from `pos` (0-based); empty when `pos`
// is past the end. Never throws.
std::string Mid(std::string_view text, size_t pos, size_t count = std::string_view::npos);
// The last `count` characters (all of them when shorter).
std::string Right(std::string_view text, size_t count);

// The usual decimal reading: leading blanks and tabs are skipped, then an
// optional sign, digits and an optional fraction; reading stops at the
// first character that does not belong to a number, and no digits read as
// 0. A fraction rounds to the nearest integer, halves to the even one.
// Values beyond the 32-bit range are held at its ends.
int32_t ReadNumber(std::string_view text);

// A number as decimal text: without a leading blank ("5", "-5"), and with
// one for zero and positive values (" 5", "-5").
std::string DecimalText(int64_t value);
std::string SignedDecimalText(int64_t value);

// `value` held within the 16-bit range. Minutes (time allowed, log-on
// minute) are kept there: they enter the time arithmetic of the status bar.
int ClampTo16(int64_t value);

// Minutes after midnight of an "hh:mm" text: the hours are the number at
// its start, the minutes the number after its first colon; within 16 bits.
int MinuteOfTimeText(std::string_view hh_mm);

// "hh:mm" of `now`, two digits each.
std::string TimeText(const ClockTime& now);
// "mm-dd-yy" of `now`, two digits each.
std::string DateText(const ClockTime& now);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_DROP_TEXT_H_
