// The first and last steps of a door session.
#ifndef NOVADRIFT_DOOR_LIFECYCLE_H_
#define NOVADRIFT_DOOR_LIFECYCLE_H_

#include <string>

// Waits `units` x 18 ticks of the PC's 18.2 Hz clock (just under a second
// each).
void DoorDelay(int units);

// Ends the session and the program. `mode` (compared in upper case): "Y"
// says goodbye to the caller, "G" hangs up, anything else ends silently.
[[noreturn]] void DoorExit(const std::string& mode);

// The caller is gone. Once the session is open this ends the program
// silently; before that it only closes the line and makes the session local.
void DoorCarrierLost();

#endif  // NOVADRIFT_DOOR_LIFECYCLE_H_
