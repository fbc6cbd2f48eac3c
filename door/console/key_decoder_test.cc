/*
 * Tests for KeyDecoder, which feed it terminal bytes at chosen millisecond times, optionally call
 * Tick, and then drain the decoded keys. Table-driven cases go through Decode, which feeds a whole
 * string at time 0 and ticks far past the Esc wait, so only the decoding itself is tested. The
 * timing tests place each byte at a chosen millisecond to probe both sides of the wait boundary.
 * The last test checks that a window-size report yields its row count exactly once and never a
 * key.
 */
#include "door/console/key_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace door {
namespace {

// The brace form keeps the leading NUL byte. A C string literal would end at it. For example,
// Ext(59) is the two bytes 0 and 59, which is F1.
std::string Ext(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }
// Values from 128 to 255 wrap into char, so Plain(0x82) is the single byte 0x82 that a decoded
// CP437 character is compared with.
std::string Plain(int ch) { return std::string(1, static_cast<char>(ch)); }

constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63;
constexpr int kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68;
constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;

// Next returns "" only when no key is queued, because every key has one or two bytes. The first
// empty string therefore ends the loop.
std::vector<std::string> Drain(KeyDecoder& d) {
  std::vector<std::string> keys;
  for (std::string k = d.Next(); !k.empty(); k = d.Next()) keys.push_back(k);
  return keys;
}

// Feeds `bytes` all at time 0 (as one read from the terminal), lets the
// Esc wait run out, and returns every key.
std::vector<std::string> Decode(const std::string& bytes) {
  KeyDecoder d;
  for (char c : bytes) d.Feed(static_cast<uint8_t>(c), 0);
  // Tick(1000) is far past the 50 ms wait after feeds at time 0, so a held Esc becomes a key and
  // any unfinished fragment is dropped. The check below then proves nothing is still held.
  d.Tick(1000);
  EXPECT_FALSE(d.Pending());
  return Drain(d);
}

struct KeyCase {
  std::string bytes;
  std::vector<std::string> keys;
};

void ExpectDecoded(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    std::string shown;
    // Each ESC byte is shown as <ESC> in the failure message, so a failing case stays readable.
    for (char ch : c.bytes) shown += (ch == '\x1b') ? std::string("<ESC>") : std::string(1, ch);
    EXPECT_EQ(Decode(c.bytes), c.keys) << shown;
  }
}

// Every common terminal form of F1-F10 maps to the same scan code. Modifier parameters such as ;2
// or ;5 are ignored, so ESC [1;5S is plain F4.
TEST(KeyDecoder, FunctionKeysInEveryCommonForm) {
  ExpectDecoded({
      // xterm, tmux, screen: SS3 for F1-F4.
      {"\x1bOP", {Ext(kF1)}},
      {"\x1bOQ", {Ext(kF2)}},
      {"\x1bOR", {Ext(kF3)}},
      {"\x1bOS", {Ext(kF4)}},
      // vt220 / rxvt numbers.
      {"\x1b[11~", {Ext(kF1)}},
      {"\x1b[12~", {Ext(kF2)}},
      {"\x1b[13~", {Ext(kF3)}},
      {"\x1b[14~", {Ext(kF4)}},
      {"\x1b[15~", {Ext(kF5)}},
      {"\x1b[17~", {Ext(kF6)}},
      {"\x1b[18~", {Ext(kF7)}},
      {"\x1b[19~", {Ext(kF8)}},
      {"\x1b[20~", {Ext(kF9)}},
      {"\x1b[21~", {Ext(kF10)}},
      // Linux console.
      {"\x1b[[A", {Ext(kF1)}},
      {"\x1b[[B", {Ext(kF2)}},
      {"\x1b[[C", {Ext(kF3)}},
      {"\x1b[[D", {Ext(kF4)}},
      {"\x1b[[E", {Ext(kF5)}},
      // With modifiers, taken as the plain key.
      {"\x1b[1;2P", {Ext(kF1)}},
      {"\x1b[1;5S", {Ext(kF4)}},
      {"\x1b[15;2~", {Ext(kF5)}},
      {"\x1b[21;5~", {Ext(kF10)}},
      {"\x1bO2Q", {Ext(kF2)}},
  });
}

// Both the ESC [ and ESC O prefixes are accepted. vt220 numbers 1 and 7 both mean Home, and 4 and
// 8 both mean End.
TEST(KeyDecoder, CursorAndEditingKeys) {
  ExpectDecoded({
      {"\x1b[A", {Ext(kUp)}},
      {"\x1b[B", {Ext(kDown)}},
      {"\x1b[C", {Ext(kRight)}},
      {"\x1b[D", {Ext(kLeft)}},
      {"\x1bOA", {Ext(kUp)}},
      {"\x1bOB", {Ext(kDown)}},
      {"\x1bOC", {Ext(kRight)}},
      {"\x1bOD", {Ext(kLeft)}},
      {"\x1b[H", {Ext(kHome)}},
      {"\x1b[F", {Ext(kEnd)}},
      {"\x1bOH", {Ext(kHome)}},
      {"\x1bOF", {Ext(kEnd)}},
      {"\x1b[1~", {Ext(kHome)}},
      {"\x1b[4~", {Ext(kEnd)}},
      {"\x1b[7~", {Ext(kHome)}},
      {"\x1b[8~", {Ext(kEnd)}},
      {"\x1b[2~", {Ext(kIns)}},
      {"\x1b[3~", {Ext(kDel)}},
      {"\x1b[5~", {Ext(kPgUp)}},
      {"\x1b[6~", {Ext(kPgDn)}},
      {"\x1b[1;5A", {Ext(kUp)}},
      {"\x1b[1;3D", {Ext(kLeft)}},
      {"\x1b[1;2H", {Ext(kHome)}},
      {"\x1b[3;5~", {Ext(kDel)}},
      {"\x1b[6;2~", {Ext(kPgDn)}},
  });
}

// Esc followed by a letter within the wait is Alt plus that letter, with case ignored: x and X
// both give 45. ESC O on its own waits, because it may start F1. Once the wait runs out it is
// Alt-O (24). ESC O x is a complete sequence no key sends, so it is dropped whole and x is lost
// with it.
TEST(KeyDecoder, AltLetters) {
  ExpectDecoded({
      {"\x1bx", {Ext(45)}},
      {"\x1bX", {Ext(45)}},
      {"\x1bn", {Ext(49)}},
      {"\x1bN", {Ext(49)}},
      {"\x1bq", {Ext(16)}},
      {"\x1bw", {Ext(17)}},
      {"\x1b" "e", {Ext(18)}},
      {"\x1br", {Ext(19)}},
      {"\x1bt", {Ext(20)}},
      {"\x1by", {Ext(21)}},
      {"\x1bu", {Ext(22)}},
      {"\x1bi", {Ext(23)}},
      {"\x1bo", {Ext(24)}},
      {"\x1bp", {Ext(25)}},
      {"\x1b" "a", {Ext(30)}},
      {"\x1bs", {Ext(31)}},
      {"\x1b" "d", {Ext(32)}},
      {"\x1b" "f", {Ext(33)}},
      {"\x1bg", {Ext(34)}},
      {"\x1bh", {Ext(35)}},
      {"\x1bj", {Ext(36)}},
      {"\x1bk", {Ext(37)}},
      {"\x1bl", {Ext(38)}},
      {"\x1bz", {Ext(44)}},
      {"\x1b" "c", {Ext(46)}},
      {"\x1bv", {Ext(47)}},
      {"\x1b" "b", {Ext(48)}},
      {"\x1bm", {Ext(50)}},
      // ESC O alone can only be Alt-O once the wait is over.
      {"\x1bO", {Ext(24)}},
      {"\x1b" "Ox", {}},
  });
}

// CR, LF and CR LF each give one Enter (13). Only an LF right after a CR is folded into it, so a
// second CR or a lone LF is a new Enter. DEL and BS both give 8, and a NUL byte gives nothing.
TEST(KeyDecoder, PlainBytes) {
  ExpectDecoded({
      {"a", {"a"}},
      {"Q1 ", {"Q", "1", " "}},
      {"\r", {Plain(13)}},
      {"\n", {Plain(13)}},
      {"\r\n", {Plain(13)}},
      {"\r\r", {Plain(13), Plain(13)}},
      {"\n\n", {Plain(13), Plain(13)}},
      {"\r\nx\n", {Plain(13), "x", Plain(13)}},
      {"\x7f", {Plain(8)}},
      {"\b", {Plain(8)}},
      {"\t", {Plain(9)}},
      {"\x03", {Plain(3)}},
      {std::string(1, '\0'), {}},
  });
}

// A second Esc releases the first as a key and starts its own wait. Esc followed by CR is Esc and
// then Enter. Esc followed by a digit, a blank or a multibyte character gives no key, but the byte
// after it survives. Unknown, private, mouse and overlong sequences are consumed to their final
// byte.
TEST(KeyDecoder, EscapesAndJunk) {
  ExpectDecoded({
      {"\x1b", {Plain(27)}},
      {"\x1b\x1b", {Plain(27), Plain(27)}},
      {"\x1b\x1b[A", {Plain(27), Ext(kUp)}},
      {"\x1b\x1bx", {Plain(27), Ext(45)}},
      {"\x1b\r", {Plain(27), Plain(13)}},
      {"\x1b" "1", {}},
      {"\x1b" "1x", {"x"}},
      {"\x1b ", {}},
      {"\x1b" "\xc3\xa9x", {"x"}},
      // Sequences no key sends here are dropped whole, nothing leaks.
      {"\x1b[99~x", {"x"}},
      {"\x1b[23~", {}},
      {"\x1b[?1;2cx", {"x"}},
      {"\x1b[200~hi\x1b[201~", {"h", "i"}},
      {"\x1b[<0;5;5M", {}},
      {"\x1b[Gx", {"x"}},
      {"\x1b[[Zx", {"x"}},
      {"\x1b[" + std::string(100, '9') + "~x", {"x"}},
      // Cut short by another key: the fragment goes, the key stays.
      {"\x1b[1\r", {Plain(13)}},
      {"\x1b[", {}},
  });
}

// Characters are mapped to their CP437 byte: é becomes 0x82 and ░ becomes 0xB0. Characters outside
// the code page give nothing. So do cut-short, stray and overlong encodings, and the next byte
// still decodes.
TEST(KeyDecoder, Utf8FromTheTerminal) {
  ExpectDecoded({
      {"\xc3\xa9", {Plain(0x82)}},              // é
      {"\xc3\x87", {Plain(0x80)}},              // Ç
      {"\xe2\x96\x91", {Plain(0xB0)}},          // ░
      {"\xc2\xa3", {Plain(0x9C)}},              // £
      {"\xce\xb1", {Plain(0xE0)}},              // α
      {"\xc2\xa0", {Plain(0xFF)}},              // no-break space
      {"a\xc3\xb1o", {"a", Plain(0xA4), "o"}},  // año
      {"\xe2\x82\xac", {}},                     // €: not in the code page
      {"\xf0\x9f\x98\x80x", {"x"}},             // emoji
      {"\xe2\x99\xa5", {}},                     // ♥ would be Ctrl-C
      {"\xc3x", {"x"}},                         // cut short
      {"\xa9x", {"x"}},                         // stray continuation
      {"\xc1\x81", {}},                         // overlong 'A'
      {"\xe0\x82\x82", {}},                     // overlong é
  });
}

TEST(KeyDecoder, KeysArriveOneByteAtATime) {
  KeyDecoder d;
  const std::string bytes = "\x1b[15~\x1bOP\xc3\xa9q";
  int64_t t = 0;
  // Bytes arrive 10 ms apart, inside the 50 ms wait counted from the previous byte. Each sequence
  // therefore completes during Feed without any Tick, and the keys come out in order.
  for (char c : bytes) {
    d.Feed(static_cast<uint8_t>(c), t);
    t += 10;
  }
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Ext(kF5), Ext(kF1), Plain(0x82), "q"}));
}

TEST(KeyDecoderTiming, LoneEscAfterTheWait) {
  KeyDecoder d;
  d.Feed(0x1b, 1000);
  EXPECT_TRUE(d.Pending());
  // At 1049 the Esc is still held. At 1050, exactly the wait after it arrived, it becomes a key,
  // so the wait ends inclusively.
  d.Tick(1000 + KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_EQ(d.Next(), "");
  EXPECT_TRUE(d.Pending());
  d.Tick(1000 + KeyDecoder::kEscapeWaitMs);
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(d.Next(), Plain(27));
  EXPECT_EQ(d.Next(), "");
}

TEST(KeyDecoderTiming, FollowUpJustInTimeIsASequence) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  // 'A' comes at 98 ms, which is past 50 ms since the Esc but only 49 ms after '['. It still
  // completes Up.
  d.Feed('[', KeyDecoder::kEscapeWaitMs - 1);
  d.Feed('A', 2 * KeyDecoder::kEscapeWaitMs - 2);  // the wait counts from the last byte
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Ext(kUp)}));
}

TEST(KeyDecoderTiming, FollowUpTooLateIsEscThenKeys) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  // Feed checks the wait itself: '[' at 50 ms is already late, so the Esc comes out alone and '['
  // and 'A' become plain keys.
  d.Feed('[', KeyDecoder::kEscapeWaitMs);  // no Tick in between
  d.Feed('A', KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Plain(27), "[", "A"}));
}

TEST(KeyDecoderTiming, EscThenLetterLateIsNotAlt) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  d.Feed('x', 200);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Plain(27), "x"}));
}

TEST(KeyDecoderTiming, SecondEscWaitsInTurn) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  // The second Esc at 10 ms releases the first at once. '[' at 30 ms is 20 ms after the second
  // Esc, so ESC [ B is Down.
  d.Feed(0x1b, 10);
  EXPECT_EQ(d.Next(), Plain(27));
  EXPECT_TRUE(d.Pending());
  d.Feed('[', 30);
  d.Feed('B', 30);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Ext(kDown)}));
}

TEST(KeyDecoderTiming, EscOWaitsForF1OrAltO) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  d.Feed('O', 0);
  d.Tick(KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_EQ(d.Next(), "");
  d.Feed('P', KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Ext(kF1)}));

  // The same decoder is reused at 500 ms, so nothing from the F1 above may linger. ESC O ticked to
  // 550 becomes Alt-O.
  d.Feed(0x1b, 500);
  d.Feed('O', 500);
  d.Tick(500 + KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{Ext(24)}));
}

TEST(KeyDecoderTiming, UnfinishedSequenceIsDroppedAfterTheWait) {
  KeyDecoder d;
  d.Feed(0x1b, 0);
  d.Feed('[', 0);
  d.Feed('1', 0);
  // The fragment ESC [ 1 is dropped once its wait is over, so the later '~' is only a plain key.
  d.Tick(KeyDecoder::kEscapeWaitMs);
  EXPECT_FALSE(d.Pending());
  d.Feed('~', 100);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{"~"}));
}

TEST(KeyDecoderTiming, UnfinishedUtf8IsDroppedAfterTheWait) {
  KeyDecoder d;
  d.Feed(0xe2, 0);
  // Two bytes of a three-byte character are held under the same wait as an escape sequence.
  d.Feed(0x96, 0);
  EXPECT_TRUE(d.Pending());
  d.Tick(KeyDecoder::kEscapeWaitMs);
  EXPECT_FALSE(d.Pending());
  d.Feed('k', 100);
  EXPECT_EQ(Drain(d), (std::vector<std::string>{"k"}));
}

}  // namespace
}  // namespace door

namespace door {
namespace {

// The watch program sends its terminal's size as an xterm's report: it is
// the size, never a key.
TEST(KeyDecoder, WindowSizeReportIsNoKey) {
  struct Case {
    std::string bytes;
    int rows;
    std::vector<std::string> keys;
  };
  // A report is ESC [ 8 ; rows ; columns t. It sets rows only when a rows number is present, so an
  // empty rows field gives 0. A report with another first number is swallowed without rows. None
  // of these gives a key.
  const Case cases[] = {
      {"\x1b[8;24;80t", 24, {}},
      {"\x1b[8;50;132tx", 50, {"x"}},
      {"\x1b[8;;80t", 0, {}},      // no rows: no report
      {"\x1b[4;600;800t", 0, {}},  // another report: ignored
      {"\x1b[A", 0, {std::string{'\0', 72}}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    for (char ch : c.bytes) d.Feed(static_cast<uint8_t>(ch), 0);
    d.Tick(1000);
    std::vector<std::string> keys;
    for (std::string k = d.Next(); !k.empty(); k = d.Next()) keys.push_back(k);
    // substr(1) drops the ESC byte so the failure message stays printable.
    EXPECT_EQ(c.keys, keys) << c.bytes.substr(1);
    EXPECT_EQ(c.rows, d.TakeReportedRows()) << c.bytes.substr(1);
    // Rows are handed over once, so a second call returns 0.
    EXPECT_EQ(0, d.TakeReportedRows());
  }
}

}  // namespace
}  // namespace door
