// Terminals the door changed (the caller's pseudo terminal put in raw mode,
// the sysop's terminal drawn on) are noted here so that every way out of the
// process gives them back: a normal end, the error trap, a signal, a crash.
// Restoring only uses async-signal-safe calls, so a signal handler may do it.
#ifndef NOVADRIFT_DOOR_PLATFORM_TTY_RESTORE_H_
#define NOVADRIFT_DOOR_PLATFORM_TTY_RESTORE_H_

#include <string_view>

namespace door {

// Saves the current modes of terminal `fd` and the bytes to write to it on
// the way out (for example "show cursor, reset colours"). Returns false when
// `fd` is not a terminal or the table is full. A second call for the same fd
// keeps the first saved modes.
bool SaveTerminal(int fd, std::string_view farewell = {});

// Puts every saved terminal back and forgets it. Async-signal-safe.
void RestoreTerminals();

// Puts every saved terminal back for a moment, keeping it saved, and
// ResumeTerminals gives each the modes it had before (a program that was to
// replace this one could not start).
void SuspendTerminals();
void ResumeTerminals();

// Puts one terminal back and forgets it.
void RestoreTerminal(int fd);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_TTY_RESTORE_H_
