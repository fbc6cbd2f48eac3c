#include "door/platform/cp437.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace door {
namespace {

std::string Utf8Of(uint8_t ch) {
  std::string s;
  AppendCp437AsUtf8(ch, s);
  return s;
}

// Runs Debian's Python (the one with the cp437 codec and pyte) and returns
// what it printed.
std::string RunPython(const std::string& script) {
  std::string command = "/usr/bin/python3 -c '" + script + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// Python's own cp437 codec is an independent copy of the code page for
// the printable bytes (it maps 0-31 and 127 to controls, not glyphs).
TEST(Cp437Table, PrintableBytesMatchPythonsCodec) {
  const std::string python = RunPython(
      "import sys\n"
      "for b in list(range(0x20, 0x7f)) + list(range(0x80, 0x100)):\n"
      "    glyph = bytes([b]).decode(\"cp437\").encode()\n"
      "    sys.stdout.buffer.write(b\"%02X \" % b + glyph + b\"\\n\")\n");
  ASSERT_FALSE(python.empty()) << "/usr/bin/python3 did not run";
  std::string ours;
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    char hex[8];
    snprintf(hex, sizeof hex, "%02X ", b);
    ours += hex + Utf8Of(static_cast<uint8_t>(b)) + "\n";
  }
  // Line by line, so a wrong entry names its byte.
  size_t p = 0, q = 0;
  while (p < python.size() && q < ours.size()) {
    const size_t pe = python.find('\n', p), qe = ours.find('\n', q);
    EXPECT_EQ(ours.substr(q, qe - q), python.substr(p, pe - p));
    p = pe + 1;
    q = qe + 1;
  }
  EXPECT_EQ(ours.size(), python.size());
}

TEST(Cp437Table, LowGlyphs) {
  struct {
    uint8_t ch;
    char32_t cp;
  } const cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x04, U'♦'}, {0x05, U'♣'},
      {0x06, U'♠'}, {0x07, U'•'}, {0x08, U'◘'}, {0x09, U'○'}, {0x0A, U'◙'}, {0x0B, U'♂'},
      {0x0C, U'♀'}, {0x0D, U'♪'}, {0x0E, U'♫'}, {0x0F, U'☼'}, {0x10, U'►'}, {0x11, U'◄'},
      {0x12, U'↕'}, {0x13, U'‼'}, {0x14, U'¶'}, {0x15, U'§'}, {0x16, U'▬'}, {0x17, U'↨'},
      {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1C, U'∟'}, {0x1D, U'↔'},
      {0x1E, U'▲'}, {0x1F, U'▼'}, {0x7F, U'⌂'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(c.ch)), static_cast<uint32_t>(c.cp))
        << "byte " << int{c.ch};
  }
}

// Every byte shows something printable, and no two bytes look alike except
// the two blanks (0 and space).
TEST(Cp437Table, EveryByteAPrintableDistinctGlyph) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "byte " << b << " is a control";
    if (b != 0) {
      EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
    }
  }
}

TEST(Cp437Utf8, EncodingLengths) {
  EXPECT_EQ(Utf8Of('A'), "A");
  EXPECT_EQ(Utf8Of(0x82), "\xC3\xA9");      // é
  EXPECT_EQ(Utf8Of(0xFF), "\xC2\xA0");      // no-break space
  EXPECT_EQ(Utf8Of(0xCD), "\xE2\x95\x90");  // ═
  EXPECT_EQ(Utf8Of(0x01), "\xE2\x98\xBA");  // ☺
  std::string appended = "x";
  AppendCp437AsUtf8(0xB0, appended);
  EXPECT_EQ(appended, "x\xE2\x96\x91");  // appends, keeps what was there
}

TEST(Cp437Stream, Translation) {
  struct {
    std::string in;
    std::string out;
  } const cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\x1b[1;33mHi\x1b[0m\r\n", "\x1b[1;33mHi\x1b[0m\r\n"},
      {"\a\b\t\f", "\a\b\t\f"},
      {"\xc9\xcd\xbb", "╔═╗"},
      {"\xb0\xb1\xb2\xdb", "░▒▓█"},
      {"\x01\x0e\x1a\x7f", "☺♫→⌂"},
      {"caf\x82", "café"},
      // A zero byte takes no cell on any terminal: it must not become a blank.
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437StreamToUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace door
