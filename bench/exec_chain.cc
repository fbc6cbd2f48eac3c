// The do-nothing hand-off: replaces itself with itself `count` times and
// ends. `exec_chain 2` less `exec_chain 0` is what two program replacements
// cost on this machine, the yardstick bench/handoff.py sets the door's
// lobby-turn-lobby round trip against.
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 0;
  if (count <= 0) return 0;
  std::string next = std::to_string(count - 1);
  char* args[] = {argv[0], next.data(), nullptr};
  execv("/proc/self/exe", args);
  return 1;
}
