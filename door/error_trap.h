// The door's error trap: any run-time error (a file or device that failed,
// an exception, a fatal signal) ends here with a message for the sysop, a
// line in HATCH.ERR and an orderly end, the caller's terminal given back.
#ifndef NOVADRIFT_DOOR_ERROR_TRAP_H_
#define NOVADRIFT_DOOR_ERROR_TRAP_H_

#include <functional>

// Reports run-time error `errorNumber` (the door's table: 53 "File not
// found", 57 "Device I/O Error", ...) at place `lineNumber` and ends the
// program. Places 10, 20, ..., 70 (the drop-file readers) make the session
// local first: nothing more goes to the line.
[[noreturn]] void DoorErrorTrap(int lineNumber, int errorNumber);

namespace door {

// Places of errors the kit catches itself.
constexpr int kPlaceOpenLine = 60;      // the caller's line could not be opened
constexpr int kPlaceException = 990;    // a C++ exception nobody caught
constexpr int kPlaceSignalBase = 900;   // a fatal signal: 900 + its number

// Runs `program` under the trap: an exception that escapes it ends in
// DoorErrorTrap (std::bad_alloc as error 7, anything else as error 5), and
// a fatal signal leaves its line in HATCH.ERR before the process dies.
// Returns 0 when `program` returns. REQUIRES: the session has its clock
// (InstallPlatform), which dates a signal's line.
int RunUnderTrap(const std::function<void()>& program);

// Ends the program through the error trap at `place` when `status` (a
// result with ok() and number(), such as the game library's Status) failed.
template <typename Status>
void Check(const Status& status, int place) {
  if (!status.ok()) DoorErrorTrap(place, status.number());
}

}  // namespace door

#endif  // NOVADRIFT_DOOR_ERROR_TRAP_H_
