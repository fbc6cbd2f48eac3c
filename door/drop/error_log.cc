/*
 * Builds the door's error-log lines and appends them to the log file in the current directory. On
 * the ordinary path, TrapLogLine or ExitLogLine formats a line from a ClockTime and LogErrorLine
 * writes it, falling back to standard error when the file cannot be written. The signal path uses
 * no std::string and no snprintf. PrepareSignalSafeLog must run first to store the local zone
 * offset in zone_offset_seconds. AppendErrorLogFromSignal then adds that offset to raw epoch
 * seconds and works out the calendar date by hand.
 */
#include "door/drop/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace door {
namespace {

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string DateAndTime(const ClockTime& now) {
  return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + std::to_string(now.year) + " AT " +
         TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

// Local time minus UTC in seconds, always a whole number of quarter hours; it stays 0 until
// PrepareSignalSafeLog sets it, so the signal path writes UTC before then.
long zone_offset_seconds = 0;

// Appends the decimal digits of `value` (not negative) to `out` at `*at`.
void PutNumber(char* out, size_t* at, long value) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (n > 0) out[(*at)++] = digits[--n];
}

// Copies `text` up to its terminating NUL, without the NUL; the caller's buffer must have room.
void PutText(char* out, size_t* at, const char* text) {
  while (*text != '\0') out[(*at)++] = *text++;
}

// Writes exactly the last two decimal digits, zero-padded: 7 gives "07", 123 gives "23".
void PutTwo(char* out, size_t* at, long value) {
  out[(*at)++] = static_cast<char>('0' + value / 10 % 10);
  out[(*at)++] = static_cast<char>('0' + value % 10);
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long days, long* year, long* month, long* day) {
  // Worked: days 0 becomes 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, so day 1, month
  // 1 and year 369 + 1600 + 1 = 1970. The year being counted starts in March (mp 0), which puts a
  // leap day at its end.
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long doe = days - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = yoe + era * 400 + (*month <= 2 ? 1 : 0);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian): the inverse
// of CivilFromDays.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // January and February count as months 10 and 11 of the previous year, mirroring mp in
  // CivilFromDays.
  year -= month <= 2 ? 1 : 0;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yoe = year - era * 400;
  int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

// Only the sign position differs: 53 gives " 53 " and -1 gives "-1 ".
std::string NumberText(long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

std::string TrapLogLine(int error_number, int line_number, const ClockTime& now) {
  return "Hatchway: ERROR # " + NumberText(error_number) + " in Line" + NumberText(line_number) + " ON " +
         DateAndTime(now);
}

std::string ExitLogLine(int error_number, int line_number, const ClockTime& now) {
  return "Hatchway: ERROR # " + NumberText(error_number) + " AT LINE " + NumberText(line_number) + " ON " +
         DateAndTime(now);
}

bool AppendErrorLog(const std::string& line) {
  int fd = open(kErrorLogName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string text = line + "\r\n";
  // A short write counts as a failure. The file is closed either way, and a failed close also
  // makes the result false.
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

void LogErrorLine(const std::string& line) {
  if (AppendErrorLog(line)) return;
  const std::string text = std::string(kErrorLogName) + " could not be written: " + line + "\n";
  // The result is discarded because there is nowhere further to report a failed write to standard
  // error.
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

void PrepareSignalSafeLog(const ClockTime& now, int64_t epoch_seconds) {
  // Treats the local wall-clock reading as if it were UTC, so its difference from the true epoch
  // seconds is the zone offset: 13:00 local at 12:00 UTC gives 3600.
  int64_t local = DaysFromCivil(now.year, now.month, now.day) * 86400 + SecondsOfDayOf(now);
  // The two readings of the clock may straddle a second; every zone is a
  // whole number of quarter hours off UTC.
  constexpr int64_t kQuarterHour = 900;
  int64_t offset = local - epoch_seconds;
  // Adding half a quarter hour with the offset's sign makes the truncating division round to the
  // nearest quarter hour. An offset of 1 becomes 0, and -18000 gives (-18450)/900 = -20, so
  // -18000.
  int64_t half = offset >= 0 ? kQuarterHour / 2 : -kQuarterHour / 2;
  zone_offset_seconds = static_cast<long>((offset + half) / kQuarterHour * kQuarterHour);
}

void AppendErrorLogFromSignal(int error_number, int line_number, int64_t epoch_seconds) {
  // A fixed stack buffer with no allocation, so the line can be built inside a signal handler.
  char line[128];
  size_t at = 0;
  long seconds = static_cast<long>(epoch_seconds) + zone_offset_seconds;
  long days = seconds / 86400, of_day = seconds % 86400;
  long year, month, day;
  CivilFromDays(days, &year, &month, &day);
  // The fixed blanks reproduce TrapLogLine's text only for non-negative numbers, since
  // NumberText's sign blank is hard-coded here.
  PutText(line, &at, "Hatchway: ERROR #  ");
  PutNumber(line, &at, error_number);
  PutText(line, &at, "  in Line ");
  PutNumber(line, &at, line_number);
  PutText(line, &at, "  ON ");
  PutTwo(line, &at, month);
  line[at++] = '-';
  PutTwo(line, &at, day);
  line[at++] = '-';
  PutNumber(line, &at, year);
  PutText(line, &at, " AT ");
  PutTwo(line, &at, of_day / 3600);
  line[at++] = ':';
  PutTwo(line, &at, of_day / 60 % 60);
  line[at++] = ':';
  PutTwo(line, &at, of_day % 60);
  PutText(line, &at, "\r\n");
  // Uses the same open flags as AppendErrorLog. Failures are ignored because a signal handler has
  // no way to report them.
  int fd = open(kErrorLogName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, line, at);
  (void)ignored;
  close(fd);
}

}  // namespace door
