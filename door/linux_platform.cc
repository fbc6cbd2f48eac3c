/*
 * Builds one Platform for the whole process and keeps the session's clock, host, console and
 * caller line pointed at it. Each function that touches the platform calls InstallPlatform first,
 * so whichever runs first creates it. What an earlier program in the session learned arrives
 * through TakeHandedLine and is passed on again through HandOnPlatform. This spares the next
 * program repeated checks for a socket, a sysop terminal or a greeted client.
 */
#include "door/linux_platform.h"

#include <malloc.h>

#include <algorithm>

#include "door/platform/fd_line.h"
#include "door/platform/process_id.h"
#include "door/platform/signals.h"
#include "door/session.h"

namespace door {

namespace {
bool installed = false;
}  // namespace

bool PlatformInstalled() { return installed; }

Platform& InstallPlatform() {
  // The flag is set on every call, but the Platform itself is built only on the first, through the
  // function-local static initialiser.
  installed = true;
  static Platform* platform = [] {
    // The heap grows in steps of a megabyte and is not handed back while
    // the program runs: a door's heap is small, and every step is a call
    // to the system.
    mallopt(M_TOP_PAD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    auto* made = new Platform;  // lives until the process ends or is replaced
    HandOff handed;
    // A HandOff from an earlier program exists only when the carry-over variable is set; otherwise
    // a default HandOff starts the signal handlers and the clock's zone fresh.
    if (std::optional<std::string> carried = made->host.GetEnv(kCarryOverVariable)) {
      handed = CarriedHandOff(*carried, ProcessId());
    }
    InstallSignalHandlers(handed.handedOn, handed.signalFd);
    made->clock.TakeZone(handed.zone);
    return made;
  }();
  // The session's pointers are set again on every call, so a session reset between calls is wired
  // back to the real platform.
  DoorSession& s = door_session;
  s.clock = &platform->clock;
  s.host = &platform->host;
  s.console = &platform->console;
  s.console->screen().SetWindow(1, 23);
  return *platform;
}

namespace {

// Sorting and dropping duplicates makes a key that ignores order: {1, 0, 0} and {0, 1} both become
// {0, 1}.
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
  // A remote session skips the search when the earlier program found no terminal, or when this
  // process already failed with the same descriptors. A local session always searches, and only a
  // remote failure is remembered.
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
  // Only one descriptor is remembered: checking a different socket replaces the cached one.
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
  platform.handedSerialFd = handOff.serialFd;
}

void HandOnPlatform(HandOff* handOff) {
  Platform& platform = InstallPlatform();
  handOff->zone = platform.clock.ZoneToHandOn();
  handOff->callerSocket = platform.lineSocket;
  handOff->signalFd = SignalWaitFd();
  // Without a line, only the zone, socket and signal descriptor are filled in; the other fields
  // keep what the caller put in handOff.
  if (platform.line == nullptr) return;
  handOff->noSysopTerminal = platform.noSysopTerminal ||
                             platform.noSysopTerminalWith == SortedDescriptors(platform.line->Descriptors());
  handOff->greeted = platform.line->Greeted();
  // For a modem, its first descriptor is handed on as the serial device.
  if (platform.line->IsModem()) handOff->serialFd = platform.line->Descriptors().front();
}

std::vector<int> CallerLineDescriptors() {
  Platform& platform = InstallPlatform();
  return platform.line != nullptr ? platform.line->Descriptors() : std::vector<int>{};
}

bool OpenCallerLine(const LineOptions& options, int com_port, int socket_fd) {
  Platform& platform = InstallPlatform();
  // A socket named (the drop file's before the command line's) is the line;
  // one that is none leaves the caller on standard input and output.
  const int named = socket_fd >= 0 ? socket_fd : options.socketFd;
  LineOptions known = options;
  // The socket is checked here, so MakeCallerLine receives -1 rather than a descriptor that is not
  // a socket.
  known.checkedSocket = named >= 0 && IsCheckedSocket(named) ? named : -1;
  known.greeted = platform.greeted;
  known.handedSerialFd = platform.handedSerialFd;
  known.clock = door_session.clock;
  platform.line = MakeCallerLine(known, com_port, socket_fd);
  // A line that is made but fails to open is dropped, so the session pointer, lineSocket and the
  // return value all report that there is no line.
  if (platform.line != nullptr && !platform.line->Open()) platform.line.reset();
  platform.lineSocket = platform.line != nullptr ? known.checkedSocket : -1;
  door_session.line = platform.line.get();
  return platform.line != nullptr;
}

std::vector<std::string> ArgumentWords(int argc, char** argv) {
  std::vector<std::string> words;
  // argv[0], the program's own name, is left out.
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace door
