/*
 * Each test builds byte sequences with Bytes, feeds them through a filter and compares the keys,
 * telnet replies or output bytes with the expected strings. The cases cover telnet commands
 * removed, Enter and Backspace made one, state kept across one-byte reads, the non-telnet path,
 * negotiation answered once, and output doubling and translation.
 */
#include "door/platform/line_filter.h"

#include <gtest/gtest.h>

namespace door {
namespace {

// Bytes are given as ints so 0 and 255 can be written plainly; an embedded NUL would cut a C
// string literal short.
std::string Bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out.push_back(static_cast<char>(c));
  return out;
}

TEST(InputFilterTest, TelnetCommandsNeverReachTheGame) {
  struct Case {
    std::string name;
    std::string in;
    std::string keys;
  } cases[] = {
      {"options", Bytes({255, 251, 24, 'a', 255, 253, 1, 'b'}), "ab"},
      {"subnegotiation", Bytes({'x', 255, 250, 24, 0, 'V', 'T', 255, 255, 255, 240, 'y'}), "xy"},
      {"two-byte command", Bytes({255, 241, 'k'}), "k"},
      {"doubled 255", Bytes({'a', 255, 255, 'b'}), Bytes({'a', 255, 'b'})},
      {"CR LF", "a\r\nb", "a\rb"},
      {"CR NUL", Bytes({'a', 13, 0, 'b'}), "a\rb"},
      {"lone CR", "a\rb", "a\rb"},
      {"lone LF", "a\nb", "a\rb"},
      {"two Enters", "\r\n\r\n", "\r\r"},
      {"DEL", Bytes({'a', 127}), "a\b"},
  };
  // Each case gets a new filter, so no parser or CR state carries over from the case before.
  for (const Case& c : cases) {
    InputFilter filter(true);
    std::string keys, replies;
    filter.Take(c.in, keys, replies);
    EXPECT_EQ(c.keys, keys) << c.name;
  }
}

TEST(InputFilterTest, CommandsSplitAcrossReads) {
  InputFilter filter(true);
  std::string keys, replies;
  std::string in = Bytes({'a', 255, 250, 31, 0, 80, 0, 24, 255, 240, 'b', 13, 10, 255, 255});
  // One byte per Take forces every step of the subnegotiation and of the CR LF pair to resume from
  // saved state. The trailing 255 255 still yields a single 255.
  for (char c : in) filter.Take(std::string(1, c), keys, replies);
  EXPECT_EQ(Bytes({'a', 'b', 13, 255}), keys);
}

TEST(InputFilterTest, WithoutTelnet255IsAKey) {
  InputFilter filter(false);
  std::string keys, replies;
  filter.Take(Bytes({255, 251, 1, 13, 10}), keys, replies);
  // Even without telnet, CR LF is still one Enter.
  EXPECT_EQ(Bytes({255, 251, 1, 13}), keys);
  EXPECT_EQ("", replies);
}

TEST(InputFilterTest, NegotiationIsAnsweredOnce) {
  InputFilter filter(true);
  std::string keys, replies;
  std::string greeting = filter.Greeting();
  EXPECT_EQ(Bytes({255, 251, 1, 255, 251, 3, 255, 253, 3}), greeting);
  // The client agrees: no answer to agreement. It offers NAWS: refused.
  filter.Take(Bytes({255, 253, 1, 255, 253, 3, 255, 251, 3, 255, 251, 31}), keys, replies);
  // Only NAWS (31) is answered, with DONT. The other three requests match what the greeting
  // recorded.
  EXPECT_EQ(Bytes({255, 254, 31}), replies);
  replies.clear();
  // It asks us to do terminal type: we won't. It says it won't echo: fine.
  filter.Take(Bytes({255, 253, 24, 255, 252, 1}), keys, replies);
  // DO 24 is refused with WONT. The client's WONT ECHO draws nothing because they_will_[1] was
  // never set.
  EXPECT_EQ(Bytes({255, 252, 24}), replies);
  EXPECT_EQ("", keys);
}

TEST(OutputFilterTest, TelnetDoubles255) {
  // Without telnet the 255 goes out once.
  EXPECT_EQ(Bytes({'a', 255, 255, 'b'}), OutputFilter(true, false).Apply(Bytes({'a', 255, 'b'})));
  EXPECT_EQ(Bytes({'a', 255, 'b'}), OutputFilter(false, false).Apply(Bytes({'a', 255, 'b'})));
}

TEST(OutputFilterTest, Utf8CallersGetBoxCharactersTheyCanRead) {
  // Each CP437 byte becomes a three-byte UTF-8 sequence, while the escape sequence passes
  // unchanged.
  EXPECT_EQ("\xe2\x95\x94\xe2\x95\x90\x1b[0m", OutputFilter(false, true).Apply("\xc9\xcd\x1b[0m"));
}

}  // namespace
}  // namespace door
