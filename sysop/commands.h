// ndsysop's command line: a table of commands, each a name, its arguments
// for the usage text, and the function that runs it. A new command is one
// more row.
//
//   ndsysop [--dir DIR] COMMAND [ARGUMENTS]
//
// The game folder is DIR, else the current directory. --dir (and --help)
// may also follow the command, among its arguments; after "--" every word
// is the command's. Exit codes: 0 done,
// 1 a usage error (the usage goes to standard error), 2 refused or failed
// (one line on standard error says why).
#ifndef NOVADRIFT_SYSOP_COMMANDS_H_
#define NOVADRIFT_SYSOP_COMMANDS_H_

#include <ostream>
#include <string>
#include <vector>

#include "door/platform/clock.h"

namespace sysop {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitRefused = 2;

// What a command works with: the game folder, the clock for today, and
// where its words go.
struct CommandContext {
  std::string dir = ".";
  door::Clock* clock = nullptr;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
};

struct Command {
  const char* name;
  const char* arguments;  // for the usage text
  const char* summary;
  // Runs with the words after the command's name; returns the exit code.
  int (*run)(const std::vector<std::string>& args, CommandContext& context);
};

const std::vector<Command>& Commands();

// The usage text: every command of the table.
std::string UsageText();

// Runs the command line `args` (without the program's name).
int RunCommandLine(const std::vector<std::string>& args, door::Clock& clock, std::ostream& out, std::ostream& err);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_COMMANDS_H_
