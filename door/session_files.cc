#include "door/session_files.h"

#include "door/drop/config_file.h"
#include "door/drop/drop_file.h"
#include "door/drop/drop_write.h"
#include "door/session.h"

namespace door {
namespace {

// What was read at the start, kept for the write-back at the end.
ConfigFile config;
DropFileState drop_state;
std::vector<std::string> program_lines;

}  // namespace

DropResult ReadSessionFiles(const CommandLine& command_line, const ClockTime& now, DropLine* line) {
  DoorSession& s = door_session;
  EnvLookup env = EnvOf(*s.host);
  DropResult result = ReadConfigFile(command_line.configPath, env, &config);
  if (!result.ok()) return result;
  result = ReadDropFile(config, env, now, s, &drop_state, s.clock->EpochSeconds());
  if (s.dropFileType == kBbsdevDrp) {
    line->socketFd = drop_state.bbsdev.socketFd;
    line->utf8 = drop_state.bbsdev.utf8;
    line->localCall = drop_state.bbsdev.comm == BbsdevState::Comm::kLocal;
    line->screenRows = drop_state.bbsdev.screenHeight;
  }
  if (!result.ok()) return result;
  program_lines.assign(config.lines.begin() + static_cast<long>(std::min(config.nextLine, config.lines.size())),
                       config.lines.end());
  // DOOR32.SYS line 2 is the caller's socket on a telnet node (comm type
  // 2); some boards write comm type 0 with a real socket there. The line
  // checks that it is one and otherwise takes standard input and output.
  bool socket_type = drop_state.commType == 2 || drop_state.commType == 0;
  if (s.dropFileType == kDoor32Sys && socket_type && drop_state.commHandle >= 0) {
    line->socketFd = drop_state.commHandle;
  }
  return result;
}

WriteResult WriteSessionFilesBack() {
  return WriteDropFile(door_session, drop_state, door_session.clock->Now());
}

const std::vector<std::string>& ProgramConfigLines() { return program_lines; }

int HangUpExitCode() {
  int type = door_session.dropFileType;
  return type == kCallinfoBbs || type == kUserinfoDat ? 1 : 62;
}

}  // namespace door
