// The Linux world a real session runs in: the system clock and process,
// the caller's line the command line asks for, and the sysop's terminal.
#ifndef NOVADRIFT_DOOR_LINUX_PLATFORM_H_
#define NOVADRIFT_DOOR_LINUX_PLATFORM_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/carry_over.h"
#include "door/console/console.h"
#include "door/platform/clock.h"
#include "door/platform/host.h"
#include "door/platform/line.h"
#include "door/platform/line_options.h"

namespace door {

// Owns the real implementations behind the session's seams.
struct Platform {
  SystemClock clock;
  SystemHost host;
  Console console{&clock};
  std::unique_ptr<Line> line;
  // What the program start found out, once (see TakeHandedLine): the
  // descriptor found to be an open socket; the caller's descriptors (sorted)
  // of the last look for the sysop's terminal that found none; no look at all
  // (the program before this one found none); the line's own socket.
  int checkedSocket = -1;
  std::optional<std::vector<int>> noSysopTerminalWith;
  bool noSysopTerminal = false;
  bool greeted = false;
  int handedSerialFd = -1;  // the modem's device as the program before this one had it open
  int lineSocket = -1;
};

// Creates the process's platform once and points the session at its clock,
// host and console; installs the signal handlers. The clock takes the time
// zone the program before this one in the session handed on. The line comes later
// (OpenCallerLine), once the drop file has said where the caller is.
Platform& InstallPlatform();

// True once InstallPlatform ran: the session talks to the real world (tests
// wire fakes instead).
bool PlatformInstalled();

// Attaches the sysop's terminal to the console, unless one is attached
// already: in local mode standard input and output, else the controlling
// terminal when it is none of `caller_fds`, the descriptors the caller's
// line uses (or, before the line is known, may use). A look that found
// none is not made again for the same descriptors: the process's terminal
// does not change.
void AttachSysopTerminal(bool local, const std::vector<int>& caller_fds);

// True when `fd` is an open socket; asked of the system once.
bool IsCheckedSocket(int fd);

// Takes what the program before this one in the session found out about the
// line (see HandOff), before anything looks at the line.
void TakeHandedLine(const HandOff& handOff);

// Fills in the platform's part of `handOff` for the program that replaces
// this one: the socket checked, the sysop's terminal looked for in vain, the
// telnet client greeted, the modem's device, the local time zone, the
// signal descriptor.
void HandOnPlatform(HandOff* handOff);

// The descriptors of the caller's line; empty when there is none.
std::vector<int> CallerLineDescriptors();

// Opens the caller's line (see MakeCallerLine) and points the session at
// it, with what the program start knows already (a checked socket, a greeted
// client). Returns false when the line cannot be used; the session is then
// local.
bool OpenCallerLine(const LineOptions& options, int com_port, int socket_fd = -1);

// The program's arguments as words.
std::vector<std::string> ArgumentWords(int argc, char** argv);

}  // namespace door

#endif  // NOVADRIFT_DOOR_LINUX_PLATFORM_H_
