// The door's command line: the configuration file's path first, then the
// switches. Every word is looked at on its own; a switch is matched without
// regard to case.
//   LOCAL          the sysop plays at the console: no configuration file,
//                  no drop file, no caller's line
//   /FD            kept from FOSSIL days: a received "*" is ignored
//   /nn            the UART's interrupt line, kept as a value only
//   %IRQ%          (with a "/" or "*" word present) the interrupt line from
//                  the environment variable IRQ
// and the Linux line switches of line_options.h.
#ifndef NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_
#define NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "door/drop/drop_format.h"
#include "door/platform/line_options.h"

namespace door {

struct CommandLine {
  std::vector<std::string> words;  // as given, for the hand-off to the other program
  std::string configPath;          // the first word that is not a line switch
  bool local = false;
  bool fossil = false;
  int irq = 0;
  LineOptions line;
};

CommandLine ParseCommandLine(const std::vector<std::string>& words, const EnvLookup& env);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_
