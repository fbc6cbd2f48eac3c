// Signals the door listens to. A hang-up (SIGHUP) or a request to end
// (SIGTERM, SIGINT) is turned into a carrier-drop notification that the
// session takes at its next safe point; the wait for input wakes at once
// through a pipe. SIGPIPE is ignored: a write to a caller who is gone fails
// with EPIPE instead. Fatal signals give the terminals back before the
// process dies.
#ifndef NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_
#define NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_

namespace door {

// Installs the handlers. Safe to call more than once. `pipe_ignored`: this
// process was handed on by a program of the door that ignored SIGPIPE
// already (an ignored signal stays ignored across exec).
void InstallSignalHandlers(bool pipe_ignored = false);

// True once a hang-up or end request arrived.
bool HangupSignalled();

// For tests: forget a signalled hang-up.
void ClearHangup();

// Read end of the notification pipe (-1 before InstallSignalHandlers).
int SignalWaitFd();

// Empties the notification pipe.
void DrainSignalPipe();

// Called for a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) after
// the terminals were restored, before the process dies. Must be
// async-signal-safe. Null by default.
using FatalSignalHook = void (*)(int signal_number);
void SetFatalSignalHook(FatalSignalHook hook);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_
