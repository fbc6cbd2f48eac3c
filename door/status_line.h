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

// True when the session has a local screen: it follows the caller's screen
// in rows 1-23 whether or not the sysop's terminal shows it (it shows it
// while `localDisplay` is -1; the console is put in step with that here).
bool Mirrored();

// The local mirror on (the caller's screen shown in rows 1-23, the status
// bar below) or off (the sysop's terminal blank, no status bar drawn; the
// local screen still follows the caller's, so a chat or the shell can put
// the caller's screen back, and switching on shows it at once).
void SetLocalMirror(bool on);

// A sysop's chat that began at `start_minute` (minutes after midnight; -1:
// none runs; counted only while `inChat` is 1). Its minutes are the sysop's, given back when it ends; while it
// runs they are already left out of `minutesLeft`, so the caller's time
// cannot run out in the middle of it.
void SetChatStart(int start_minute);

// Minutes from `start_minute` to `end_minute` (minutes after midnight), a
// span across midnight included.
int ChatMinutes(int start_minute, int end_minute);

}  // namespace door

#endif  // NOVADRIFT_DOOR_STATUS_LINE_H_
