#include "door/caller_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace door {
namespace {

const std::string E = "\x1b";
constexpr int kWait = CallerKeys::kEscapeWaitMs;

std::vector<int> Drain(CallerKeys& keys) {
  std::vector<int> out;
  for (int k = keys.Next(); k >= 0; k = keys.Next()) out.push_back(k);
  return out;
}

// `bytes` as they come in one read, then the Esc wait runs out.
std::vector<int> Decode(const std::string& bytes) {
  CallerKeys keys;
  for (char c : bytes) keys.Feed(static_cast<uint8_t>(c), 0);
  keys.Tick(kWait);
  EXPECT_EQ(-1, keys.WaitLeftMs(kWait)) << "still holding";
  return Drain(keys);
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) shown += c == '\x1b' ? std::string("<ESC>") : std::string(1, c);
  return shown;
}

TEST(CallerKeysTest, SequencesAreSwallowedWholeAndPlainKeysPass) {
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      // Cursor keys, ANSI and application forms.
      {E + "[A" + E + "[B" + E + "[C" + E + "[D", {}},
      {E + "OA" + E + "OB" + E + "OC" + E + "OD", {}},
      // Down amid the bank screen's letters, Home amid a name.
      {"R" + E + "[BT", {'R', 'T'}},
      {"Ab" + E + "[B" + E + "[Dcd", {'A', 'b', 'c', 'd'}},
      // Home, End, PgUp, PgDn, Insert, Delete in their vt220 and xterm forms.
      {E + "[1~" + E + "[2~" + E + "[3~" + E + "[4~" + E + "[5~" + E + "[6~" + E + "[7~" + E + "[8~", {}},
      {E + "[H" + E + "[F" + E + "OH" + E + "OF", {}},
      // F1-F12: SS3, vt220, the linux console's own.
      {E + "OP" + E + "OQ" + E + "OR" + E + "OS", {}},
      {E + "[11~" + E + "[12~" + E + "[13~" + E + "[14~" + E + "[15~", {}},
      {E + "[17~" + E + "[18~" + E + "[19~" + E + "[20~" + E + "[21~" + E + "[23~" + E + "[24~", {}},
      {E + "[[A" + E + "[[E", {}},
      // With modifiers: Ctrl-Up, Shift-F5.
      {E + "[1;5A" + E + "[15;2~x", {'x'}},
      // Alt and a letter is one key too, and so is Alt with any other
      // character: a digit, a blank, punctuation, a letter of the upper half.
      {E + "q" + E + "X", {}},
      {E + "1" + E + "0" + E + "9", {}},
      {E + " " + E + "?" + E + "-" + E + "=" + E + "." + E + "~" + E + "!", {}},
      {"1" + E + "2" + "3", {'1', '3'}},
      {E + "\xc3\xa9" + "x", {'x'}},
      // Esc before a control key is a lone Esc, and the key counts.
      {E + "\r", {27, 13}},
      {E + "\b", {27, 8}},
      {E + E + "[A", {27}},
      {E + E + "1", {27}},
      {E + "[\r", {13}},
      // Plain keys as the line gives them.
      {"a Z~\r\b\t\x01", {'a', ' ', 'Z', '~', 13, 8, 9, 1}},
      {"\x7f", {8}},
      {std::string(1, '\0') + "b", {'b'}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes)) << Shown(c.bytes);
}

TEST(CallerKeysTest, ALoneEscIsAKeyOnceTheWaitIsOver) {
  CallerKeys keys;
  keys.Feed(0x1b, 1000);
  EXPECT_FALSE(keys.Ready());
  EXPECT_EQ(kWait - 100, keys.WaitLeftMs(1100));
  keys.Tick(1000 + kWait - 1);
  EXPECT_EQ(-1, keys.Next());
  keys.Tick(1000 + kWait);
  EXPECT_EQ(-1, keys.WaitLeftMs(1000 + kWait));
  EXPECT_EQ((std::vector<int>{27}), Drain(keys));
}

TEST(CallerKeysTest, ASequenceInTwoPiecesWithinTheWaitIsStillOneKey) {
  struct Case {
    int64_t second_piece_ms;  // after the Esc
    std::vector<int> keys;
  } cases[] = {
      {kWait - 1, {'x'}},
      {kWait, {27, '[', 'B', 'x'}},  // too late: Esc, then typed keys
  };
  for (const Case& c : cases) {
    CallerKeys keys;
    keys.Feed(0x1b, 0);
    keys.Tick(c.second_piece_ms - 1);
    for (char ch : std::string("[Bx")) keys.Feed(static_cast<uint8_t>(ch), c.second_piece_ms);
    keys.Tick(c.second_piece_ms + kWait);
    EXPECT_EQ(c.keys, Drain(keys)) << c.second_piece_ms;
  }
}

TEST(CallerKeysTest, EscThenAKeyTypedLaterAreTwoKeys) {
  for (uint8_t key : {uint8_t{'q'}, uint8_t{'1'}, uint8_t{'?'}}) {
    CallerKeys keys;
    keys.Feed(0x1b, 0);
    keys.Feed(key, 2 * kWait);
    EXPECT_EQ((std::vector<int>{27, key}), Drain(keys)) << key;
  }
}

}  // namespace
}  // namespace door
