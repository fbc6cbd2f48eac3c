// The caller's keys as the game takes them. A caller's terminal sends
// escape sequences for its cursor, editing and function keys (ESC [ A for
// Up, ESC [ 1 ~ for Home, ESC O P for F1, ESC [ 1 ; 5 A for Ctrl-Up) and
// Esc before a character for Alt (Alt-Q, Alt-1, Alt-?): none of them means
// anything to the game, so each is swallowed whole instead of reaching a
// prompt as Esc and the key (Alt-1 is not the menu's 1).
// What is left are plain keys: printable characters, Enter (13), Backspace
// (8), other control characters, and a lone Esc (27).
//
// Fed the bytes the line delivers (telnet commands are already out, Enter
// and Backspace already in one form) and told the time: it never reads a
// clock, so the wait that tells a lone Esc from a sequence is tested exactly.
#ifndef NOVADRIFT_DOOR_CALLER_KEYS_H_
#define NOVADRIFT_DOOR_CALLER_KEYS_H_

#include <cstdint>
#include <deque>

#include "door/console/key_decoder.h"

namespace door {

class CallerKeys {
 public:
  // How long an Esc waits for the rest of a sequence. Longer than on the
  // sysop's own terminal: the caller's keys cross a network or a modem, where
  // one sequence may come in two pieces; still shorter than a person takes to
  // press Esc and then another key.
  static constexpr int kEscapeWaitMs = 250;

  // Adds one byte received from the line at time `now_ms`.
  void Feed(uint8_t byte, int64_t now_ms) {
    decoder_.Feed(byte, now_ms);
    Collect();
  }

  // Lets time pass to `now_ms`: a lone Esc whose wait is over becomes a key.
  void Tick(int64_t now_ms) {
    decoder_.Tick(now_ms);
    Collect();
  }

  // True when Next has a key.
  bool Ready() const { return !keys_.empty(); }

  // The next plain key (0-255), or -1 when none is ready.
  int Next();

  // Milliseconds from `now_ms` until Tick must be called to let out a held
  // Esc (0: now), or -1 when nothing is held.
  int64_t WaitLeftMs(int64_t now_ms) const { return decoder_.WaitLeftMs(now_ms); }

 private:
  void Collect();

  KeyDecoder decoder_{kEscapeWaitMs};
  std::deque<uint8_t> keys_;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_CALLER_KEYS_H_
