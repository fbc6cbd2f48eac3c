// The sysop's status bar kept up to date on the local screen, the time
// fields of the session with it, and the local mirror of the caller's
// screen.
#ifndef NOVADRIFT_DOOR_STATUS_LINE_H_
#define NOVADRIFT_DOOR_STATUS_LINE_H_

// Recomputes `minutesSinceStart`, `minutesUsed` and `minutesLeft` from the
// clock and, when the local mirror is on, redraws the status bar (the key
// legend goes). The local cursor goes back to the kit's `row`, `column`.
void DoorStatusLine();

// Toggles rows 24-25 between the status bar and the legend of the sysop's
// keys (drawn only while the local mirror is on).
void DoorStatusHelp();

namespace door {

// True while the caller's screen is mirrored on a local console.
bool Mirrored();

// The local mirror on (the caller's screen mirrored in rows 1-23, the
// status bar below) or off (a blank local screen, nothing drawn).
void SetLocalMirror(bool on);

}  // namespace door

#endif  // NOVADRIFT_DOOR_STATUS_LINE_H_
