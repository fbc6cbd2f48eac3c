// The files a session reads at its start and writes back at its end: the
// door's configuration file and the BBS's drop file (with PCBoard's files).
// What was read is kept here for the write-back.
#ifndef NOVADRIFT_DOOR_SESSION_FILES_H_
#define NOVADRIFT_DOOR_SESSION_FILES_H_

#include <string>
#include <vector>

#include "door/drop/command_line.h"
#include "door/drop/drop_format.h"
#include "door/platform/clock.h"

namespace door {

// Where the drop file says the caller is and what the caller's terminal
// takes: a socket (DOOR32.SYS, BBSDEV.DRP), UTF-8 (BBSDEV.DRP). A BBSDEV.DRP
// call of type local has the caller at the board's own console, the
// screen of `screenRows` rows.
struct DropLine {
  int socketFd = -1;
  bool utf8 = false;
  bool localCall = false;
  int screenRows = 0;
};

// Reads the configuration file the command line names and the drop file it
// names (or the environment's BBSDEV.DRP) into the session. `*line` gets
// what the drop file says of the caller's line, as far as it was read,
// also when the file is damaged.
DropResult ReadSessionFiles(const CommandLine& command_line, const ClockTime& now, DropLine* line);

// Writes the drop file read at the start back with the session's values.
WriteResult WriteSessionFilesBack();

// The lines of the configuration file after the door's own, for the game
// programs (the lobby's games-per-caller line is the first of them). Empty
// in local mode.
const std::vector<std::string>& ProgramConfigLines();

// The exit code of a hang-up: 1 for CALLINFO.BBS and USERINFO.DAT, 62 for
// every other drop file.
int HangUpExitCode();

}  // namespace door

#endif  // NOVADRIFT_DOOR_SESSION_FILES_H_
