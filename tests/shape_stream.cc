// The caller's output stage alone, for the screen tests and benchmarks:
// reads pieces of a caller's unshaped stream on standard input, each one as
// its length in 8 decimal digits and its bytes, and writes each piece
// shaped in the same framing, the stream settled and written out at its end
// as the door does when it waits for a key.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "door/ansi_shaper.h"

int main() {
  std::string in((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  door::AnsiShaper shaper;
  size_t at = 0;
  while (at + 8 <= in.size()) {
    size_t length = std::stoul(in.substr(at, 8));
    std::string shaped;
    shaper.Shape(std::string_view(in).substr(at + 8, length), shaped);
    shaper.Settle(shaped);
    shaper.Sent();
    at += 8 + length;
    std::printf("%08zu", shaped.size());
    std::fwrite(shaped.data(), 1, shaped.size(), stdout);
  }
  return 0;
}
