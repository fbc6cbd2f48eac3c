// One program of the game replacing itself with the other, in the same
// process: the caller's line stays open and the session carries over.
#ifndef NOVADRIFT_DOOR_REPLACE_PROGRAM_H_
#define NOVADRIFT_DOOR_REPLACE_PROGRAM_H_

#include <map>
#include <string>

// Starts `programName` (a file in the running program's own directory, not
// looked up through PATH or the current directory) in place of this
// program, with the same command line and the session handed on, and
// `environment` added to the environment (what the game hands on besides the
// session). Open descriptors without close-on-exec stay open. Returns only
// when it could not be started, with errno telling why; the session then goes
// on as it was.
void DoorReplaceProgram(const std::string& programName, const std::map<std::string, std::string>& environment = {});

namespace door {

// The door's error number for a program that could not be started, from
// errno: 53 not found, 70 permission denied, else 75.
int StartErrorNumber(int err);

}  // namespace door

#endif  // NOVADRIFT_DOOR_REPLACE_PROGRAM_H_
