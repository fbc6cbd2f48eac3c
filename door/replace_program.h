// One program of the game replacing itself with the other, in the same
// process: the caller's line stays open and the session carries over.
#ifndef NOVADRIFT_DOOR_REPLACE_PROGRAM_H_
#define NOVADRIFT_DOOR_REPLACE_PROGRAM_H_

#include <string>

// Starts `programName` (a file in the running program's own directory, not
// looked up through PATH or the current directory) in place of this
// program, with the same command line and the session handed on. Returns
// only when it could not be started, with errno telling why; the terminals
// are then in their original modes and the caller should end through the
// error trap.
void DoorReplaceProgram(const std::string& programName);

namespace door {

// The door's error number for a program that could not be started, from
// errno: 53 not found, 70 permission denied, else 75.
int StartErrorNumber(int err);

}  // namespace door

#endif  // NOVADRIFT_DOOR_REPLACE_PROGRAM_H_
