// Waiting without burning the processor: the session sleeps in poll() on
// the caller's line, the sysop's keyboard and the signals until one of
// them has something or the time is up.
#ifndef NOVADRIFT_DOOR_WAIT_H_
#define NOVADRIFT_DOOR_WAIT_H_

namespace door {

// Waits at most `max_ms` milliseconds for a key from either side or a
// signal. Returns at once when a key is already buffered, and no later than
// when a held Esc from either side becomes a key. When nothing can be waited
// on (test fakes), the session clock is asked to sleep instead.
void WaitForInput(int max_ms);

// Waits at most `max_ms` milliseconds for bytes on the caller's line (or a
// signal); the sysop's keyboard is not looked at. Returns at once when the
// line holds bytes already. Sleeps on the session clock when the line cannot
// be waited on.
void WaitForCaller(int max_ms);

// True when the caller is gone: the line has hung up (end of stream, an
// error, no carrier) or the session was told to hang up (SIGHUP, SIGTERM).
bool CallerGone();

// Gives the sysop up to `max_ms` milliseconds to read a message on the local
// screen; any sysop key cuts it short (and is used up). The caller's line is
// not looked at: keys typed ahead, or a line that has hung up, neither end
// the wait nor keep it from sleeping.
void PauseForSysop(int max_ms);

}  // namespace door

// Waits `units` x 18 ticks of the PC's 18.2 Hz clock (just under a second
// each).
void DoorDelay(int units);

namespace door {

// Milliseconds in `units` delay units of DoorDelay (989 ms each).
int DelayMs(int units);

}  // namespace door

#endif  // NOVADRIFT_DOOR_WAIT_H_
