// This process's id, asked of the system once: the door and the game stamp
// hand-offs and holds with it many times a session.
#ifndef NOVADRIFT_DOOR_PLATFORM_PROCESS_ID_H_
#define NOVADRIFT_DOOR_PLATFORM_PROCESS_ID_H_

#include <sys/types.h>

namespace door {

// getpid(), remembered. A child made by fork() asks afresh (an atfork
// handler forgets the parent's id in the child); exec starts with nothing
// remembered, and keeps the id anyway.
pid_t ProcessId();

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_PROCESS_ID_H_
