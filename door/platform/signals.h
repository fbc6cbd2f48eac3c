// Signals the door listens to. A hang-up (SIGHUP) or a request to end
// (SIGTERM, SIGINT) is turned into a carrier-drop notification that the
// session takes at its next safe point. The three are blocked and read from
// a signal descriptor that the waits for input poll, so a request wakes the
// wait at once; mask and descriptor both outlive the replacement of the
// program, which takes them over without a call to the system (see
// HandOff). SIGPIPE is ignored: a write to a caller who is gone fails with
// EPIPE instead. Fatal signals give the terminals back before the process
// dies. A program the door starts gets every signal unblocked and at its
// default action (see SystemHost::RunCommandInterpreter).
#ifndef NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_
#define NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_

namespace door {

// Installs the handlers. Safe to call more than once. `handed_on`: this
// process was handed on by a program of the door, which ignored SIGPIPE
// already (an ignored signal stays ignored across exec). `signal_fd`: the
// signal descriptor that program handed on, taken over as it is; -1 (or a
// standard stream's number) when there is none, and the three signals are
// then set to their default action (a BBS may start the door with SIGHUP
// ignored, and an ignored signal is lost even while blocked), blocked and
// given a descriptor of their own, open on exec.
void InstallSignalHandlers(bool handed_on = false, int signal_fd = -1);

// True once a hang-up or end request was taken (TakeSignals).
bool HangupSignalled();

// For tests: forget a signalled hang-up.
void ClearHangup();

// The signal descriptor to poll (-1 before InstallSignalHandlers).
int SignalWaitFd();

// Reads what arrived on the signal descriptor: a hang-up or end request
// sets HangupSignalled. Called by a wait that found the descriptor ready,
// and by a loop that shows something without waiting. A descriptor that is
// not there any more (handed on by mistake) is replaced by a new one.
void TakeSignals();

// Called for a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) after
// the terminals were restored, before the process dies. Must be
// async-signal-safe. Null by default.
using FatalSignalHook = void (*)(int signal_number);
void SetFatalSignalHook(FatalSignalHook hook);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_SIGNALS_H_
