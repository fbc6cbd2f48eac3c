// How the caller reaches this door on Linux, from the command line:
//   --socket=N     the caller is on inherited TCP socket N (checked; when N
//                  is not an open socket the door falls back to stdio)
//   --serial       the caller is on the serial port the drop file names,
//                  through a modem
//   --comN=DEVICE  the device of COM port N (default /dev/ttyS<N-1>)
//   --telnet / --no-telnet
//                  the caller's bytes carry telnet commands or not (default:
//                  on for a socket, off otherwise)
//   --utf8         the caller's terminal takes UTF-8 instead of CP437
// Without --socket or --serial the caller is on standard input and output.
// Switches are matched without regard to case; other words are left for
// the door's own command line.
#ifndef NOVADRIFT_DOOR_PLATFORM_LINE_OPTIONS_H_
#define NOVADRIFT_DOOR_PLATFORM_LINE_OPTIONS_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/platform/clock.h"
#include "door/platform/line.h"

namespace door {

struct LineOptions {
  int socketFd = -1;
  bool serial = false;
  std::optional<bool> telnet;
  bool utf8 = false;
  std::map<int, std::string> comDevices;
  // Not from the command line: what the program start knows already.
  int checkedSocket = -1;  // this descriptor was found to be an open socket
  bool greeted = false;    // the telnet client was greeted (see LineSettings)
  int handedSerialFd = -1; // a descriptor the program before this one had open on the modem
  Clock* clock = nullptr;  // what the line waits on when it closes (see LineSettings)
};

// Reads the switches above out of `args` (the program's arguments without
// its name).
LineOptions ParseLineOptions(const std::vector<std::string>& args);

// True when `arg` is one of the switches above.
bool IsLineOption(const std::string& arg);

// The device of COM port `port`.
std::string ComDevice(const LineOptions& options, int port);

// The caller's line the options ask for. `socket_fd` >= 0 overrides the
// command line's socket (a drop file may name one). A socket that is not
// one falls back to stdio. Null when the serial device cannot be opened.
std::unique_ptr<Line> MakeCallerLine(const LineOptions& options, int com_port, int socket_fd = -1);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_LINE_OPTIONS_H_
