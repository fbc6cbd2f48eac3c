// The sysop's chat with the caller: both keyboards type into one shared
// line, line after line, until the sysop presses Esc (or, for a chat opened
// over `ndsysop watch`, until that watcher detaches or the connection goes,
// which ends it the same way). The minutes it takes are the sysop's, not
// the caller's (see SetChatStart, status_line.h).
#ifndef NOVADRIFT_DOOR_CHAT_H_
#define NOVADRIFT_DOOR_CHAT_H_

namespace door {

// Runs the chat inside the DoorInput that took the sysop's F10, and
// returns to it with the caller's screen, the cursor and the answer typed
// so far as they were. The local mirror is on during the chat and as it was
// afterwards.
void SysopChat();

}  // namespace door

#endif  // NOVADRIFT_DOOR_CHAT_H_
