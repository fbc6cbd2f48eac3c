// The first and last steps of a door session.
#ifndef NOVADRIFT_DOOR_LIFECYCLE_H_
#define NOVADRIFT_DOOR_LIFECYCLE_H_

#include <string>

#include "door/session.h"

// Opens the door session: reads the command line, the configuration file
// and the drop file (or sets up a LOCAL session), takes over what the other
// program of the game handed on, opens the caller's line and draws the
// status bar. Returns only when the session is usable; every failure ends
// the program with its message.
void DoorStart();

namespace door {

// Runs the session's sessionEndHook once, if set (DoorExit and DoorErrorTrap
// call it first).
void RunSessionEndHook(SessionEnd why);

}  // namespace door

// Ends the session and the program. `mode` (compared in upper case): "Y"
// says goodbye to the caller, "G" hangs up, anything else ends silently.
[[noreturn]] void DoorExit(const std::string& mode);

// The caller is gone. Once the session is open this ends the program
// silently; before that it only closes the line and makes the session local.
void DoorCarrierLost();

#endif  // NOVADRIFT_DOOR_LIFECYCLE_H_
