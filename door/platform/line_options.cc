/*
 * Line switches are parsed without regard to case into LineOptions. MakeCallerLine then picks a
 * socket first, then a serial port, then stdio. IsLineOption uses the same matching, so the door's
 * own argument parsing can skip these words.
 */
#include "door/platform/line_options.h"

#include <cctype>
#include <cstdlib>

#include "door/platform/fd_line.h"

namespace door {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The number in `text`, or -1 when it is not all digits.
int Number(const std::string& text) {
  // Over six digits is rejected, so atoi cannot overflow an int. Examples: "007" gives 7, "12a"
  // gives -1.
  if (text.empty() || text.size() > 6) return -1;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  }
  return std::atoi(text.c_str());
}

// rfind from position 0 only ever matches at the start.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// For "--comN=DEVICE": N, or -1.
int ComPortOf(const std::string& lower) {
  if (!StartsWith(lower, "--com")) return -1;
  size_t equals = lower.find('=');
  if (equals == std::string::npos) return -1;
  // "--com2=/dev/x" gives substr(5, 1) = "2", so 2. "--com=/x" gives an empty string, so -1.
  return Number(lower.substr(5, equals - 5));
}

}  // namespace

bool IsLineOption(const std::string& arg) {
  std::string lower = Lower(arg);
  // Only a port above 0 counts, so "--com0=..." is left for the door's own command line.
  return StartsWith(lower, "--socket=") || lower == "--serial" || lower == "--telnet" || lower == "--no-telnet" ||
         lower == "--utf8" || ComPortOf(lower) > 0;
}

LineOptions ParseLineOptions(const std::vector<std::string>& args) {
  LineOptions options;
  for (const std::string& arg : args) {
    std::string lower = Lower(arg);
    if (StartsWith(lower, "--socket=")) {
      // A non-numeric value gives -1, which MakeCallerLine treats as no socket.
      options.socketFd = Number(lower.substr(9));
    } else if (lower == "--serial") {
      options.serial = true;
    } else if (lower == "--telnet") {
      options.telnet = true;
    } else if (lower == "--no-telnet") {
      options.telnet = false;
    } else if (lower == "--utf8") {
      options.utf8 = true;
    } else if (int port = ComPortOf(lower); port > 0) {
      // The position of '=' is looked up in the original arg; Lower keeps the length, so the
      // device keeps its case. A repeated port keeps the last device.
      options.comDevices[port] = arg.substr(arg.find('=') + 1);  // a path keeps its case
    }
  }
  return options;
}

std::string ComDevice(const LineOptions& options, int port) {
  auto it = options.comDevices.find(port);
  if (it != options.comDevices.end()) return it->second;
  // Example: COM1 with no switch gives /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::unique_ptr<Line> MakeCallerLine(const LineOptions& options, int com_port, int socket_fd) {
  // A socket passed in by the caller wins over the command line's.
  if (socket_fd < 0) socket_fd = options.socketFd;
  if (socket_fd >= 0) {
    LineSettings settings{options.telnet.value_or(true), options.utf8};
    settings.greeted = options.greeted;
    settings.clock = options.clock;
    // The last argument says this descriptor was already found to be a socket. A null result falls
    // through to serial or stdio, with telnet defaulting to off there.
    if (auto line = FdLine::Socket(socket_fd, settings, socket_fd == options.checkedSocket)) return line;
  }
  LineSettings settings{options.telnet.value_or(false), options.utf8};
  settings.greeted = options.greeted;
  settings.clock = options.clock;
  if (options.serial) {
    // Serial without a COM port gives no line.
    if (com_port < 1) return nullptr;
    return FdLine::Serial(ComDevice(options, com_port), settings, options.handedSerialFd);
  }
  return FdLine::Stdio(settings);
}

}  // namespace door
