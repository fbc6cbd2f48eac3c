/*
 * Turns the text of a BBSDEV.DRP into session facts and a BbsdevState, checking the lines in file
 * order and stopping at the first one it refuses. Small parsers (WholeNumber, Digits, YesNo,
 * CommOf, IsUtf8Name) return nothing for text they refuse, and Bad turns that into a kFileError
 * whose place is kPlaceBbsdev plus the line number. ParseRfc3339 gives seconds since 1970 UTC, and
 * MinutesUntil turns those into the minutes left against `epoch_now`. Facts that earlier lines set
 * stay set when a later line fails.
 */
#include "door/drop/bbsdev.h"

#include <chrono>
#include <charconv>
#include <vector>

#include "door/drop/drop_text.h"

namespace door {

namespace {

// Minutes a call without a forced log-off has: as a LOCAL session.
constexpr int kNoLogOffMinutes = 999;
constexpr int32_t kSysopLevel = 255;

// A whole number of at most `digits` digits, blanks around it allowed.
std::optional<int64_t> WholeNumber(std::string_view text, size_t digits = 9) {
  // The text is trimmed before its length is checked, so "  42 " counts as two digits. The cap of
  // 9 digits keeps a value at or below 999,999,999, which fits the int32 and int the callers cast
  // it to.
  std::string t = Trim(text);
  if (t.empty() || t.size() > digits) return std::nullopt;
  int64_t value = 0;
  auto [at, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // from_chars accepts a leading minus, so "-24" parses and is refused here by value < 0. In "80x"
  // the parse stops before the end, and the `at` check refuses it.
  if (error != std::errc() || at != t.data() + t.size() || value < 0) return std::nullopt;
  return value;
}

// The digits of `text` from `at` on, exactly `count` of them.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  // The run is read only when all of it lies inside the text. Once all six fields of ParseRfc3339
  // succeed, the text therefore holds at least 19 characters.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::optional<bool> YesNo(std::string_view text) {
  std::string t = ToUpper(Trim(text));
  if (t == "Y") return true;
  if (t == "N") return false;
  return std::nullopt;
}

std::optional<BbsdevState::Comm> CommOf(std::string_view text) {
  std::string t = ToUpper(Trim(text));
  if (t == "STDIO") return BbsdevState::Comm::kStdio;
  if (t == "SOCKET") return BbsdevState::Comm::kSocket;
  if (t == "LOCAL") return BbsdevState::Comm::kLocal;
  if (t == "FOSSIL") return BbsdevState::Comm::kFossil;
  return std::nullopt;
}

// IANA's names of UTF-8 (the registry's name and its alias).
bool IsUtf8Name(std::string_view text) {
  std::string t = ToUpper(Trim(text));
  return t == "UTF-8" || t == "CSUTF8";
}

DropResult Bad(int line, int error = kBbsdevBadValue) {
  return DropResult::Fail(DropFailure::kFileError, error, kPlaceBbsdev + line, "");
}

// Minutes from `epoch_now` to `log_off`, never below 0, held within 16 bits.
int MinutesUntil(int64_t log_off, int64_t epoch_now) {
  int64_t seconds = log_off - epoch_now;
  return seconds <= 0 ? 0 : ClampTo16(seconds / 60);
}

}  // namespace

std::optional<int64_t> ParseRfc3339(std::string_view text) {
  // full-date "T" partial-time [fraction] ("Z" / ("+" / "-") hh ":" mm)
  std::string t = Trim(text);
  auto year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
  auto hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The field read at offset 17 proved that positions 4 to 16 exist, so these reads stay inside
  // the text.
  if (t[4] != '-' || t[7] != '-' || t[13] != ':' || t[16] != ':') return std::nullopt;
  if (t[10] != 'T' && t[10] != 't' && t[10] != ' ') return std::nullopt;
  size_t at = 19;
  // The fraction's digits are checked and skipped, not kept: "59.75" counts as second 59.
  if (at < t.size() && t[at] == '.') {
    size_t first = ++at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
    if (at == first) return std::nullopt;
  }
  int64_t offset = 0;
  if (at < t.size() && (t[at] == 'Z' || t[at] == 'z')) {
    ++at;
  } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
    // The read at at+4 proves the offset runs to at+6, so t[at+3] exists. For "-05:00" the offset
    // is -18000, and the subtraction below adds five hours, so 07:20:59-05:00 is 12:20:59 UTC.
    auto oh = Digits(t, at + 1, 2), om = Digits(t, at + 4, 2);
    if (!oh || !om || t[at + 3] != ':' || *oh > 23 || *om > 59) return std::nullopt;
    offset = (t[at] == '-' ? -1 : 1) * (*oh * 3600 + *om * 60);
    at += 6;
  } else {
    // A time with neither Z nor an offset names no single moment and is refused.
    return std::nullopt;
  }
  if (at != t.size()) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*day)}};
  // A leap second (60) is taken as the second before the next minute.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
  // date.ok() above refuses days such as 30 February. sys_days counts days from 1970-01-01, so
  // 13:30:00+01:00 on 2026-12-14 comes out as 12:30 UTC. That is 1800 seconds after noon, which
  // MinutesUntil makes 30.
  const int64_t days_since = sys_days{date}.time_since_epoch().count();
  return days_since * 86400 + *hour * 3600 + *minute * 60 + std::min(*second, 59) - offset;
}

// *state is reset to its defaults before anything is read. The session is not reset, so on failure
// it keeps whatever the lines before the bad one wrote.
DropResult ReadBbsdevText(std::string_view text, const ClockTime& now, int64_t epoch_now, SessionFacts& s,
                          BbsdevState* state) {
  *state = BbsdevState{};
  // A byte-order mark is not written, but costs nothing to pass over.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> L = SplitLines(text, kBbsdevLines);
  // The file ends before line n: n is the line at fault.
  if (L.size() < kBbsdevLines) return Bad(static_cast<int>(L.size()) + 1, kBbsdevLineMissing);
  auto line = [&L](int n) -> const std::string& { return L[static_cast<size_t>(n - 1)]; };

  std::string version = Trim(line(1));
  // "1", "1.0" and "1.7" pass; "2.0" and "10" do not, because rfind at position 0 only tests the
  // prefix.
  if (version != "1" && version.rfind("1.", 0) != 0) return Bad(1);
  std::optional<BbsdevState::Comm> comm = CommOf(line(2));
  if (!comm) return Bad(2);
  state->comm = *comm;
  if (*comm == BbsdevState::Comm::kSocket || *comm == BbsdevState::Comm::kFossil) {
    std::optional<int64_t> value = WholeNumber(line(3), 6);
    if (!value) return Bad(3);
    if (*comm == BbsdevState::Comm::kSocket) state->socketFd = static_cast<int>(*value);
    s.comPort = *comm == BbsdevState::Comm::kFossil ? static_cast<int>(*value) : 1;
  } else {
    s.comPort = *comm == BbsdevState::Comm::kLocal ? 0 : 1;
  }
  s.userName = Trim(line(4));
  if (s.userName.empty()) return Bad(4);
  state->callerKey = Trim(line(5));
  if (state->callerKey.empty()) return Bad(5);
  std::optional<int64_t> width = WholeNumber(line(6), 4), height = WholeNumber(line(7), 4);
  // Zero is refused as well as text that is not a number, so width and height are at least 1.
  if (!width || *width < 1) return Bad(6);
  if (!height || *height < 1) return Bad(7);
  state->screenWidth = static_cast<int>(*width);
  state->screenHeight = static_cast<int>(*height);
  s.pageLength = state->screenHeight;
  std::optional<bool> ansi = YesNo(line(8));
  if (!ansi) return Bad(8);
  s.ansi = s.colour = *ansi ? -1 : 0;
  if (!YesNo(line(9))) return Bad(9);
  if (Trim(line(11)).empty()) {
    s.timeAllowed = kNoLogOffMinutes;
  } else {
    std::optional<int64_t> log_off = ParseRfc3339(line(11));
    if (!log_off) return Bad(11);
    // A log-off time already past gives 0 minutes rather than a negative count.
    s.timeAllowed = MinutesUntil(*log_off, epoch_now);
  }
  // Any other name, an empty line included, leaves CP437 sent as it is.
  state->utf8 = IsUtf8Name(line(12));
  s.bbsName = Trim(line(15));
  s.sysopName = Trim(line(16));
  std::string level = Trim(line(17));
  if (EqualsNoCase(level, "sysop")) {
    s.securityLevel = kSysopLevel;
  } else if (std::optional<int64_t> value = WholeNumber(level, 9)) {
    s.securityLevel = static_cast<int32_t>(*value);
  } else {
    return Bad(17);
  }
  std::optional<int64_t> node = WholeNumber(line(18), 4);
  // Node 0 is refused, as is any text other than digits.
  if (!node || *node < 1) return Bad(18);
  s.nodeNumber = static_cast<int>(*node);
  std::optional<bool> local_display = YesNo(line(19));
  if (!local_display) return Bad(19);
  s.localDisplay = *local_display ? -1 : 0;

  // What the older files give and this one does not.
  s.baudText = *comm == BbsdevState::Comm::kLocal ? "LOCAL" : ToUpper(Trim(line(2)));
  // A line that is not local gives "SOCKET", "STDIO" or "FOSSIL". DoorStart treats only a baudText
  // of "LOCAL" as a local session.
  s.lockedRate = s.baudText;
  // The file has no call history, so the session is counted as a first call, logged on at `now`.
  s.userRecord = 0;
  s.timesOn = 1;
  s.lastCallDate = DateText(now);
  s.loginTimeText = TimeText(now);
  s.loginMinute = MinuteOfTimeText(s.loginTimeText);
  return DropResult{};
}

}  // namespace door
