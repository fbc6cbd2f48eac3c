/*
 * Builds the process's single Platform and wires door_session to it; InstallPlatform may run
 * again, each call re-pointing the session's clock, host and console, and OpenCallerLine adds the
 * caller's line and the sysop's terminal.
 */
#include "door/platform.h"

#include "door/fd_line.h"
#include "door/session.h"
#include "door/signals.h"

namespace door {

Platform& InstallPlatform() {
  static Platform* platform = [] {
    InstallSignalHandlers();
    return new Platform;  // lives until the process ends or is replaced
  }();
  DoorSession& s = door_session;
  s.clock = &platform->clock;
  s.host = &platform->host;
  s.console = &platform->console;
  s.console->screen().SetWindow(1, 23);
  return *platform;
}

bool OpenCallerLine(const LineOptions& options, bool local, int com_port, int socket_fd) {
  Platform& platform = InstallPlatform();
  DoorSession& s = door_session;
  bool ok = true;
  bool stdio_line = false;
  if (!local) {
    platform.line = MakeCallerLine(options, com_port, socket_fd);
    if (platform.line != nullptr && platform.line->Open()) {
      auto* fd_line = dynamic_cast<FdLine*>(platform.line.get());
      stdio_line = fd_line != nullptr && fd_line->kind() == FdLine::Kind::kStdio;
    } else {
      // A line that cannot be made or opened is dropped, so the session's line is null as for a
      // local caller and false is returned; the sysop terminal is still looked for.
      platform.line.reset();
      ok = false;
    }
  }
  s.line = platform.line.get();
  int in_fd = -1, out_fd = -1;
  if (FindSysopTerminal(local, stdio_line, &in_fd, &out_fd)) {
    platform.console.AttachTerminal(in_fd, out_fd);
  }
  return ok;
}

std::vector<std::string> ArgumentWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace door
