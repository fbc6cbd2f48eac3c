// The sysop's shell (F5): the sysop leaves the door for a command
// interpreter on the sysop's own terminal while the caller waits, told so.
#ifndef NOVADRIFT_DOOR_SYSOP_SHELL_H_
#define NOVADRIFT_DOOR_SYSOP_SHELL_H_

namespace door {

// Runs the sysop's $SHELL (else /bin/sh) on the sysop's terminal, given
// back to its own modes for the time, and returns to the DoorInput that
// took the key with the caller's screen, the cursor and the answer typed so
// far as they were. Does nothing when the sysop has no terminal.
void SysopShell();

}  // namespace door

#endif  // NOVADRIFT_DOOR_SYSOP_SHELL_H_
