// The sysop's chat with the caller: both keyboards type into one shared
// line, line after line, until the sysop presses Esc. The minutes it took
// are given back to the caller.
#ifndef NOVADRIFT_DOOR_CHAT_H_
#define NOVADRIFT_DOOR_CHAT_H_

namespace door {

// Runs the chat inside the DoorInput that took the sysop's F10, and
// returns to it with the caller's screen, the cursor and the answer typed
// so far as they were. The local mirror is on during the chat and as it was
// afterwards.
void SysopChat();

// Minutes from `start_minute` to `end_minute` (minutes after midnight), a
// chat across midnight included.
int ChatMinutes(int start_minute, int end_minute);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CHAT_H_
