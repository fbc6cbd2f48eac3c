// Turns the bytes a Linux terminal sends for the sysop's keys into the
// keys of a PC keyboard: a plain key is its character, an extended key is
// the two bytes 0 and its scan code (F1 = 0 59 ... F10 = 0 68, Home 0 71,
// Up 0 72, Left 0 75, Right 0 77, End 0 79, Down 0 80, PgUp 0 73, PgDn 0 81,
// Ins 0 82, Del 0 83, Alt+letter 0 and the letter key's scan code: Alt-X is
// 0 45, Alt-N 0 49). Alt with any other character key (a digit, a blank,
// punctuation, a letter of the upper half: Esc and the character at once)
// is no key at all. A lone Esc is 27.
//
// The decoder never reads a clock: it is told how much time has passed, so
// the wait that tells a lone Esc from the start of a sequence is tested
// exactly.
#ifndef NOVADRIFT_DOOR_CONSOLE_KEY_DECODER_H_
#define NOVADRIFT_DOOR_CONSOLE_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace door {

class KeyDecoder {
 public:
  // An Esc not followed by more within this many milliseconds is a key
  // (on the sysop's own terminal).
  static constexpr int kEscapeWaitMs = 50;

  // `escape_wait_ms`: how long an Esc waits for the rest of a sequence.
  explicit KeyDecoder(int escape_wait_ms = kEscapeWaitMs) : escape_wait_ms_(escape_wait_ms) {}

  // Adds one byte received at time `now_ms`.
  void Feed(uint8_t byte, int64_t now_ms);

  // Lets time pass to `now_ms`: a pending Esc whose wait is over becomes a
  // key.
  void Tick(int64_t now_ms);

  // True while bytes are held waiting to see if they start a sequence.
  bool Pending() const;

  // Milliseconds from `now_ms` until Tick lets out what is held (0 when the
  // wait is over), or -1 when nothing is held.
  int64_t WaitLeftMs(int64_t now_ms) const;

  // The next decoded key: "" when none; one character for a plain key
  // (13 for Enter, 8 for Backspace: DEL 127 is taken as Backspace too);
  // two bytes, 0 and the scan code, for an extended key.
  std::string Next();

  // The rows of a window-size report (ESC [ 8 ; rows ; columns t, as an
  // xterm answers and as the sysop's watch program sends of its terminal)
  // since the last call, or 0 when none came. A report is no key.
  int TakeReportedRows();

 private:
  void Take(uint8_t byte, int64_t now_ms);
  void TakeEscaped(uint8_t byte, int64_t now_ms);
  void TakeUtf8(uint8_t byte, int64_t now_ms);
  void Emit(std::string key) { keys_.push_back(std::move(key)); }
  void EmitExtended(int scan_code);
  void DecodeSequence();

  int escape_wait_ms_;
  // Bytes of an escape sequence or a UTF-8 character not yet complete.
  std::string held_;
  int64_t held_since_ms_ = 0;  // when the last held byte came
  bool alt_character_ = false;  // the UTF-8 character held came with Alt
  bool after_cr_ = false;      // the LF of a CR LF is the same Enter
  int reported_rows_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_KEY_DECODER_H_
