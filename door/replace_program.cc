/*
 * Builds the replacement program's path, arguments and environment from the running session,
 * encodes the session, this process's id and the hand-off state into one environment variable,
 * flushes the caller's output and execs. StartErrorNumber turns a failed start's errno into the
 * door's error number.
 */
#include "door/replace_program.h"

#include <unistd.h>

#include <cerrno>

#include "door/caller_output.h"
#include "door/carry_over.h"
#include "door/linux_platform.h"
#include "door/node_watch.h"
#include "door/platform/host.h"
#include "door/platform/process_id.h"
#include "door/session.h"

void DoorReplaceProgram(const std::string& programName, const std::map<std::string, std::string>& environment) {
  DoorSession& s = door_session;
  std::string self = s.host->ProgramPath();
  // Keeps everything up to and including the last '/': "/opt/nd/door" gives "/opt/nd/"; with no
  // '/' npos+1 wraps to 0 and the directory is empty.
  std::string directory = self.substr(0, self.rfind('/') + 1);
  std::string path = directory + programName;
  std::vector<std::string> args{path};
  args.insert(args.end(), s.commandLine.begin(), s.commandLine.end());
  std::map<std::string, std::string> env = environment;
  door::HandOff handOff;
  if (door::PlatformInstalled()) door::HandOnPlatform(&handOff);
  door::HandOnNodeFiles(&handOff.nodeStatusFd, &handOff.watchSocketFd, &handOff.watchSocketInode);
  env[door::kCarryOverVariable] = door::EncodeCarryOver(s, door::ProcessId(), handOff);
  // Output still buffered in this process would be lost with its memory at exec, so it is sent
  // first.
  door::FlushCaller();
  s.host->Exec(path, args, env);  // returns only when the replacement could not start
}

namespace door {

int StartErrorNumber(int err) {
  switch (err) {
    case ENOENT:
      return 53;
    case EACCES:
    case EPERM:
      return 70;
    default:
      return 75;
  }
}

}  // namespace door
