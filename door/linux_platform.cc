#include "door/linux_platform.h"

#include <algorithm>

#include "door/platform/fd_line.h"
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

namespace {

std::vector<int> SortedDescriptors(std::vector<int> fds) {
  std::sort(fds.begin(), fds.end());
  fds.erase(std::unique(fds.begin(), fds.end()), fds.end());
  return fds;
}

}  // namespace

void AttachSysopTerminal(bool local, const std::vector<int>& caller_fds) {
  Platform& platform = InstallPlatform();
  if (platform.console.attached()) return;
  std::vector<int> key = SortedDescriptors(caller_fds);
  if (!local && (platform.noSysopTerminal || platform.noSysopTerminalWith == key)) return;
  int in_fd = -1, out_fd = -1;
  if (FindSysopTerminal(local, caller_fds, &in_fd, &out_fd)) {
    platform.console.AttachTerminal(in_fd, out_fd);
  } else if (!local) {
    platform.noSysopTerminalWith = key;
  }
}

bool IsCheckedSocket(int fd) {
  Platform& platform = InstallPlatform();
  if (fd >= 0 && fd == platform.checkedSocket) return true;
  if (!IsSocket(fd)) return false;
  platform.checkedSocket = fd;
  return true;
}

void TakeHandedLine(const HandOff& handOff) {
  Platform& platform = InstallPlatform();
  platform.checkedSocket = handOff.callerSocket;
  platform.noSysopTerminal = handOff.noSysopTerminal;
  platform.greeted = handOff.greeted;
}

void HandOnLine(HandOff* handOff) {
  Platform& platform = InstallPlatform();
  handOff->callerSocket = platform.lineSocket;
  std::vector<int> line_fds = platform.line != nullptr ? SortedDescriptors(platform.line->Descriptors()) : std::vector<int>{};
  handOff->noSysopTerminal =
      platform.line != nullptr && (platform.noSysopTerminal || platform.noSysopTerminalWith == line_fds);
  handOff->greeted = platform.line != nullptr && platform.line->Greeted();
}

std::vector<int> CallerLineDescriptors() {
  Platform& platform = InstallPlatform();
  return platform.line != nullptr ? platform.line->Descriptors() : std::vector<int>{};
}

bool OpenCallerLine(const LineOptions& options, int com_port, int socket_fd) {
  Platform& platform = InstallPlatform();
  LineOptions known = options;
  known.checkedSocket = platform.checkedSocket;
  known.greeted = platform.greeted;
  platform.line = MakeCallerLine(known, com_port, socket_fd);
  if (platform.line != nullptr && !platform.line->Open()) platform.line.reset();
  auto* fd_line = dynamic_cast<FdLine*>(platform.line.get());
  platform.lineSocket = fd_line != nullptr && fd_line->kind() == FdLine::Kind::kSocket ? fd_line->WaitFd() : -1;
  door_session.line = platform.line.get();
  return platform.line != nullptr;
}

std::vector<std::string> ArgumentWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace door
