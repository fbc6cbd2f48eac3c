// HATCH.ERR, the door's error log in the current directory: one line per
// trapped error, appended, never truncated.
#ifndef NOVADRIFT_DOOR_DROP_ERROR_LOG_H_
#define NOVADRIFT_DOOR_DROP_ERROR_LOG_H_

#include <cstdint>
#include <string>

#include "door/platform/clock.h"

namespace door {

constexpr char kErrorLogName[] = "HATCH.ERR";

// A number as the door writes it into a text: a blank for the sign of a
// value that is not negative, the digits, and one blank after.
std::string NumberText(long value);

// The line the error trap logs: "Hatchway: ERROR #  53  in Line 30  ON
// 12-14-2026 AT 17:45:00".
std::string TrapLogLine(int error_number, int line_number, const ClockTime& now);

// The line an exit with an error still pending logs: "... AT LINE 30  ON ...".
std::string ExitLogLine(int error_number, int line_number, const ClockTime& now);

// Appends `line` and CR LF to HATCH.ERR in the current directory, creating
// it when missing. Returns false when the log cannot be written.
bool AppendErrorLog(const std::string& line);

// AppendErrorLog, and when the log cannot be written (a full disk, a
// read-only folder) the line goes to standard error instead, where the BBS
// may keep it: the reason is never lost without a trace.
void LogErrorLine(const std::string& line);

// For a fatal signal: appends the trap line for `error_number` and
// `line_number` at `epoch_seconds` (seconds since 1970 UTC, in the local
// time of day), using only async-signal-safe calls. PrepareSignalSafeLog
// must have run first: `now` (local) and `epoch_seconds`, one moment read
// from the clock, tell it the local zone's offset, which holds from then on.
void PrepareSignalSafeLog(const ClockTime& now, int64_t epoch_seconds);
void AppendErrorLogFromSignal(int error_number, int line_number, int64_t epoch_seconds);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_ERROR_LOG_H_
