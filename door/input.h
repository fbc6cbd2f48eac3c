// Line input from both keyboards at once, the caller's and the sysop's,
// with echo, word wrap at the right margin, and the clock watched all along:
// the answer's own time-out, the caller's inactivity limit and time left.
#ifndef NOVADRIFT_DOOR_INPUT_H_
#define NOVADRIFT_DOOR_INPUT_H_

#include <cstdint>
#include <optional>
#include <string>

// Prints `prompt` at (`promptRow`, `promptColumn`) (0: where the cursor is)
// and reads an answer into the session's `inputText`:
// - `maxLength` 0: no limit; otherwise with `autoEnter` 1 the call ends when
//   the answer reaches that length, with 0 further keys are refused with a
//   bell until ENTER; a field longer than one key that ends because it is
//   full throws away what the caller types on in the same burst, up to and
//   including the next ENTER (see SpillGuard);
// - `timeoutSeconds` non-zero: after that many seconds (its absolute value)
//   the answer is "-1", returned at once without a new line, and
//   `inputTimedOut` is 1 (0 after every other answer, a typed "-1"
//   included); the time the sysop's keys take (a chat, the shell) does not
//   count;
// - `echo` 1 shows typed keys in `echoForeground` on `echoBackground`.
// Lines longer than the screen wrap at the last blank (up to 20 times).
// Never returns once the caller is gone, idle too long or out of time.
void DoorInput(int maxLength, int32_t timeoutSeconds, int echoForeground, int echoBackground, int autoEnter,
               const std::string& prompt, int promptForeground, int promptBackground, int promptRow,
               int promptColumn, int echo);

namespace door {

// DoorInput's choices by name: door::Ask({.maxLength = 3, .timeoutSeconds =
// door_session.answerTimeout, .prompt = "Fleet #: ", .row = 21, .echo =
// true}).
struct Question {
  int maxLength = 0;             // 0: no limit
  int32_t timeoutSeconds = 0;    // 0: none; the answer is then "-1"
  int echoForeground = 15;
  int echoBackground = 0;
  bool autoEnter = false;        // a full answer ends the call by itself
  std::string prompt;
  int promptForeground = 15;
  int promptBackground = 0;
  int row = 0;                   // of the prompt; 0: where the cursor is
  int column = 0;
  bool echo = false;             // typed keys are shown in the echo colours
};

// DoorInput with its choices named.
void Ask(const Question& question);

}  // namespace door

// Once per pass of DoorInput: ends the session when the caller has been idle
// longer than `keyTimeout` or has no time left. `lastKeyTime` below 1 is
// set to now.
void DoorCheckTime(int32_t& lastKeyTime);

// " Press (ENTER) to Continue " on row 23, and waits for ENTER.
void DoorPause();

// " Press (ENTER) to Continue or (E) to Exit ": one key, left in `inputText`.
void DoorPauseOrExit();

// `keyCode` = the first two bytes of `key` as a little-endian number: a
// plain key gives its code, an extended key (0, scan code) scan code x 256.
void DoorKeyCode(const std::string& key);

// Hours x 3600 + minutes x 60 + seconds of the session clock.
int32_t SecondsOfDay();

namespace door {

// The numeric value of an answer typed at DoorInput: the number its leading
// characters spell (leading blanks skipped), rounded to the nearest integer
// with halves to the even neighbour, held in 16 bits; 0 when there is none.
// The time-out answer "-1" reads as -1, as a typed "-1" does: TimedOut()
// tells the two apart.
int AnswerValue(const std::string& answer);

// True when the last DoorInput ended because its time-out passed, not
// because the caller answered (whatever the answer was).
bool TimedOut();

// Waits at row 22, column 10 (DoorInput of one key, the session's
// answerTimeout, not echoed) for one key out of `allowed` (upper-case letters and
// digits; a lower-case key counts as its capital; other keys are ignored
// silently). Returns the key upper-cased, the answer left in
// door_session.inputText (for AnswerValue); nothing when the wait timed
// out, which each program ends its own way.
std::optional<char> AskKey(const std::string& allowed);

// Seconds from `from` to `to` (both seconds of day); a call that spans
// midnight adds a day to the difference.
int32_t ElapsedSeconds(int32_t from, int32_t to);

// The next key the caller typed: a plain key (see CallerKeys), or -1 when
// none is ready or the session is local. Takes bytes off the line only until
// a key is complete; a "*" is dropped there when `useFossil` is 1.
int ReadCallerKey();

// One look at both keyboards: the caller's next plain key (-1: none) and
// the sysop's next key ("": none), with the rest of a full field's line
// taken out of both (see SpillGuard).
struct TypedKeys {
  int remote = -1;
  std::string local;
};
TypedKeys ReadTypedKeys();

// The sysop's keys during input (the status bar keys, chat, shell, ...).
// Called with every local key that is not stored in the answer; `keyCode`
// is already set. Returns true when DoorInput must end at once (for example
// Esc during a chat). Null until the sysop console is installed (DoorStart
// installs it, see sysop_keys.h). The caller's bytes never come here.
using SysopKeyHandler = bool (*)(const std::string& key);
void SetSysopKeyHandler(SysopKeyHandler handler);

}  // namespace door

#endif  // NOVADRIFT_DOOR_INPUT_H_
