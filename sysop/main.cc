// ndsysop: the sysop's tools for a Nova Drift game folder (commands.h).
#include <iostream>
#include <string>
#include <vector>

#include "door/platform/clock.h"
#include "sysop/commands.h"

int main(int argc, char** argv) {
  door::SystemClock clock;
  std::vector<std::string> args(argv + 1, argv + argc);
  return sysop::RunCommandLine(args, clock, std::cout, std::cerr);
}
