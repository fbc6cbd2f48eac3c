#include "door/linux_platform.h"

#include "door/platform/signals.h"
#include "door/session.h"

namespace door {

namespace {
bool installed = false;
}  // namespace

bool PlatformInstalled() { return installed; }

Platform& InstallPlatform() {
  installed = true;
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

void AttachSysopTerminal(bool local, const std::vector<int>& caller_fds) {
  Platform& platform = InstallPlatform();
  if (platform.console.attached()) return;
  int in_fd = -1, out_fd = -1;
  if (FindSysopTerminal(local, caller_fds, &in_fd, &out_fd)) platform.console.AttachTerminal(in_fd, out_fd);
}

std::vector<int> CallerLineDescriptors() {
  Platform& platform = InstallPlatform();
  return platform.line != nullptr ? platform.line->Descriptors() : std::vector<int>{};
}

bool OpenCallerLine(const LineOptions& options, int com_port, int socket_fd) {
  Platform& platform = InstallPlatform();
  platform.line = MakeCallerLine(options, com_port, socket_fd);
  if (platform.line != nullptr && !platform.line->Open()) platform.line.reset();
  door_session.line = platform.line.get();
  return platform.line != nullptr;
}

std::vector<std::string> ArgumentWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace door
