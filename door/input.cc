#include "door/input.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "door/console/console.h"
#include "door/display.h"
#include "door/lifecycle.h"
#include "door/platform/clock.h"
#include "door/platform/line.h"
#include "door/platform/signals.h"
#include "door/session.h"
#include "door/status_line.h"
#include "door/wait.h"

namespace door {
namespace {

SysopKeyHandler sysop_key_handler = nullptr;

// Lines of a long answer that wrapped at the right margin. The line being
// typed is the session's `inputText`.
constexpr size_t kMaxWrappedLines = 20;

struct InputCall {
  int maxLength;
  int echoForeground;
  int echoBackground;
  int autoEnter;
  int echo;
  int startColumn;
  int32_t start;  // seconds of day the answer's time-out counts from
  std::vector<std::string> wrapped;
  size_t wrappedTotal = 0;
  bool filled = false;  // ended because the answer reached maxLength

  size_t AnswerLength() const { return wrappedTotal + door_session.inputText.size(); }
};

enum class KeyResult { kGoOn, kEnd, kReturnNow };

void Bell() { door::Print("", {.beep = true}); }

void EraseLastCharacter(InputCall& call) {
  DoorSession& s = door_session;
  // Without echo nothing of the answer is on the screen: rubbing out would
  // eat into the prompt, or into what stands before it.
  if (call.echo == 1) {
    if (s.column > 1) {
      --s.column;
    } else if (s.row > 1) {
      s.column = 80;
      --s.row;
    }
    // The console keeps the caller's screen with the mirror off too.
    if (Mirrored()) {
      s.console->SetCursor(s.row, s.column);
      s.console->Write(" ");
      s.console->SetCursor(s.row, s.column);
    }
    SendToCaller("\b \b");
  }
  s.inputText.pop_back();
}

void Backspace(InputCall& call) {
  DoorSession& s = door_session;
  if (!s.inputText.empty()) EraseLastCharacter(call);
  if (s.inputText.empty() && !call.wrapped.empty()) {
    // Back onto the line above, to go on erasing there.
    s.inputText = call.wrapped.back();
    call.wrapped.pop_back();
    call.wrappedTotal -= s.inputText.size();
    int length = static_cast<int>(s.inputText.size());
    s.column = length + (call.wrapped.empty() ? call.startColumn : 1);
    if (s.row > 1) --s.row;
    door::Print("", {});
  }
}

// Moves the last word of a line that reached the right margin to the next
// row. A line without a blank stays where it is.
void WrapLine(InputCall& call) {
  DoorSession& s = door_session;
  size_t blank = s.inputText.rfind(' ');
  if (blank == std::string::npos) return;
  std::string word = s.inputText.substr(blank + 1);
  call.wrapped.push_back(s.inputText.substr(0, blank + 1));
  call.wrappedTotal += blank + 1;
  s.column -= static_cast<int>(word.size());
  door::Print(std::string(word.size(), ' '),
              {.foreground = call.echoForeground, .background = call.echoBackground, .newLine = true});
  s.echoBusy = 1;
  door::Print(word, {.foreground = call.echoForeground, .background = call.echoBackground});
  s.inputText = word;
}

KeyResult PrintableKey(InputCall& call, char key) {
  DoorSession& s = door_session;
  s.lastKeyTime = SecondsOfDay();
  bool full = call.maxLength > 0 && call.autoEnter == 0 && call.AnswerLength() >= static_cast<size_t>(call.maxLength);
  // The store of wrapped lines is full: a key that would wrap once more is
  // refused rather than lost.
  bool would_wrap = call.echo == 1 && s.column + 1 > 79 &&
                    (s.inputText + key).find(' ') != std::string::npos;
  if (full || (would_wrap && call.wrapped.size() >= kMaxWrappedLines)) {
    Bell();
    return KeyResult::kGoOn;
  }
  if (call.echo == 1) {
    s.echoBusy = 1;
    door::Print(std::string(1, key), {.foreground = call.echoForeground, .background = call.echoBackground});
  }
  s.inputText.push_back(key);
  if (s.column > 79) WrapLine(call);
  if (call.maxLength > 0 && call.autoEnter == 1 && call.AnswerLength() >= static_cast<size_t>(call.maxLength)) {
    call.filled = true;
    return KeyResult::kEnd;
  }
  return KeyResult::kGoOn;
}

KeyResult HandleKey(InputCall& call, const std::string& key, bool local) {
  DoorSession& s = door_session;
  auto first = static_cast<uint8_t>(key[0]);
  bool extended = local && first == 0 && key.size() > 1;
  if (local) s.lastKeyTime = SecondsOfDay();
  if (!extended && first == 8) {
    Backspace(call);
    return KeyResult::kGoOn;
  }
  if (!extended && first == 13) return KeyResult::kEnd;
  if (!extended && first > 31) {
    return first > 127 ? KeyResult::kGoOn : PrintableKey(call, static_cast<char>(first));
  }
  if (local) {
    DoorKeyCode(key);
    if (sysop_key_handler == nullptr) return KeyResult::kGoOn;
    int32_t before = SecondsOfDay();
    bool end_now = sysop_key_handler(key);
    // The interruption's own inputs may have timed out; this answer has not.
    s.inputTimedOut = 0;
    // A chat or a visit to the shell is the sysop's time, not the caller's:
    // the answer's time-out goes on from where it stood.
    call.start = (call.start + ElapsedSeconds(before, SecondsOfDay())) % 86400;
    if (end_now) return KeyResult::kReturnNow;
  }
  return KeyResult::kGoOn;
}

// A one-byte key from either keyboard (the sysop's extended keys are two).
bool IsPlain(const std::string& key) { return key.size() == 1; }

}  // namespace

int ReadCallerKey() {
  DoorSession& s = door_session;
  if (s.localMode == 1 || s.line == nullptr) return -1;
  int64_t now = s.clock->MonotonicMs();
  while (!s.callerKeys.Ready()) {
    int byte = s.line->ReadByte();
    if (byte < 0) break;
    // A FOSSIL driver's own use of the line.
    if (byte == '*' && s.useFossil == 1) continue;
    s.callerKeys.Feed(static_cast<uint8_t>(byte), now);
  }
  s.callerKeys.Tick(now);
  return s.callerKeys.Next();
}

TypedKeys ReadTypedKeys() {
  DoorSession& s = door_session;
  TypedKeys keys;
  keys.remote = ReadCallerKey();
  if (s.console != nullptr) keys.local = s.console->ReadKey();
  int64_t now = s.clock->MonotonicMs();
  if (keys.remote < 0 && keys.local.empty()) {
    s.spill.Quiet(now);
    return keys;
  }
  if (keys.remote >= 0 && s.spill.Swallows(static_cast<uint8_t>(keys.remote), now)) keys.remote = -1;
  if (IsPlain(keys.local) && s.spill.Swallows(static_cast<uint8_t>(keys.local[0]), now)) keys.local.clear();
  return keys;
}

int AnswerValue(const std::string& answer) {
  const char* text = answer.c_str();
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value)) return 0;
  value = std::nearbyint(value);  // the default rounding: halves to even
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<int>(value);
}

bool TimedOut() { return door_session.inputTimedOut == 1; }

int32_t ElapsedSeconds(int32_t from, int32_t to) {
  int32_t elapsed = to - from;
  return elapsed < 0 ? elapsed + 86400 : elapsed;
}

void SetSysopKeyHandler(SysopKeyHandler handler) { sysop_key_handler = handler; }

std::optional<char> AskKey(const std::string& allowed) {
  for (;;) {
    door::Ask(
        {.maxLength = 1, .timeoutSeconds = door_session.answerTimeout, .autoEnter = true, .promptForeground = 0, .row = 22, .column = 10});
    const std::string& answer = door_session.inputText;
    if (answer.empty()) continue;
    if (TimedOut()) return std::nullopt;
    char key = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
    if (allowed.find(key) == std::string::npos) continue;
    return key;
  }
}

}  // namespace door

using namespace door;

int32_t SecondsOfDay() { return SecondsOfDayOf(door_session.clock->Now()); }

void DoorKeyCode(const std::string& key) {
  int low = key.empty() ? 0 : static_cast<uint8_t>(key[0]);
  int high = key.size() < 2 ? 0 : static_cast<uint8_t>(key[1]);
  door_session.keyCode = static_cast<int16_t>(low | (high << 8));
}

void DoorCheckTime(int32_t& lastKeyTime) {
  DoorSession& s = door_session;
  int32_t now = SecondsOfDay();
  if (lastKeyTime < 1) lastKeyTime = now;
  int32_t elapsed = ElapsedSeconds(lastKeyTime, now);
  if (s.keyTimeout < 1) s.keyTimeout = 300;
  if (elapsed > s.keyTimeout) {
    DoorNewLine(2);
    // Minutes and hundredths, to the nearest: 240 seconds read "4.0", 90
    // "1.50", 40 "0.67" and 65 "1.08" (a hundredth below ten keeps its
    // nought). A part of a minute is at most 59 seconds, 98 hundredths.
    int hundredths = (s.keyTimeout % 60 * 100 + 30) / 60;
    std::string fraction = (hundredths >= 1 && hundredths <= 9 ? "0" : "") + std::to_string(hundredths);
    door::Print("Keyboard timeout after " + std::to_string(s.keyTimeout / 60) + "." + fraction + " minutes . . .",
                {.foreground = 12, .beep = true, .newLine = true, .centre = true});
    DoorDelay(3);
    DoorExit("Y");
  }
  if (s.minutesLeft > 1) {
    if (s.localDisplay == -1 && s.console != nullptr) s.console->SetCursor(s.row, s.column);
    // After a minute or two of silence the line is looked at again: a caller
    // who is gone is let go, a caller still there keeps the line.
    bool quiet = (elapsed >= 50 && elapsed <= 55) || (elapsed >= 110 && elapsed <= 115);
    if (quiet && s.localMode != 1 && s.line != nullptr) {
      if (CallerGone()) DoorCarrierLost();
      s.localMode = 0;
    }
    return;
  }
  DoorNewLine(1);
  door::Print("Sorry, but your time has expired!", {.foreground = 12, .beep = true, .newLine = true, .centre = true});
  DoorExit("Y");
}

void door::Ask(const Question& q) {
  DoorInput(q.maxLength, q.timeoutSeconds, q.echoForeground, q.echoBackground, q.autoEnter ? 1 : 0, q.prompt,
            q.promptForeground, q.promptBackground, q.row, q.column, q.echo ? 1 : 0);
}

void DoorInput(int maxLength, int32_t timeoutSeconds, int echoForeground, int echoBackground, int autoEnter,
               const std::string& prompt, int promptForeground, int promptBackground, int promptRow,
               int promptColumn, int echo) {
  DoorSession& s = door_session;
  if (s.console != nullptr) s.console->ShowCursor(true);
  s.inputText = "";
  s.inputTimedOut = 0;
  int32_t start = SecondsOfDay();
  s.lastKeyTime = start;
  InputCall call{maxLength, echoForeground, echoBackground, autoEnter, echo, s.column, start, {}, 0};
  door::Print(prompt, {.foreground = promptForeground,
                       .background = promptBackground,
                       .row = promptRow,
                       .column = promptColumn,
                       .markup = true});
  // The answer starts where the prompt ends: a line brought back by
  // Backspace from below is placed from here.
  call.startColumn = s.column;
  int32_t limit = std::abs(timeoutSeconds);
  int32_t status_slot = start / 30;

  for (;;) {
    DoorCheckTime(s.lastKeyTime);
    int32_t now = SecondsOfDay();
    if (now / 30 != status_slot) {
      status_slot = now / 30;
      DoorStatusLine();
    }

    // The sysop's terminal hung up, or the session was asked to end: a local
    // session ends as a caller's does.
    if (s.localMode == 1 && HangupSignalled()) DoorCarrierLost();
    if (s.localMode != 1 && CallerGone()) DoorCarrierLost();
    if (s.sessionOpen == 0 && s.carrierGone == 1) return;
    TypedKeys keys = ReadTypedKeys();

    KeyResult result = KeyResult::kGoOn;
    if (keys.remote >= 0) result = HandleKey(call, std::string(1, static_cast<char>(keys.remote)), false);
    if (result == KeyResult::kGoOn && !keys.local.empty()) result = HandleKey(call, keys.local, true);
    if (result == KeyResult::kReturnNow) return;
    if (result == KeyResult::kEnd) break;
    // The watcher who opened the chat detached or lost the connection:
    // nobody is left to press Esc, so it is pressed for them.
    if (s.inChat == 1 && s.chatWatcher != 0 && (s.console == nullptr || s.console->watcher() != s.chatWatcher)) {
      s.inputText = s.esc;
      return;
    }

    if (timeoutSeconds != 0 && ElapsedSeconds(call.start, SecondsOfDay()) > limit) {
      s.inputText = "-1";
      s.inputTimedOut = 1;
      return;
    }
    if (keys.remote < 0 && keys.local.empty()) WaitForInput(1000);
  }
  // A hot key (one key long) is the whole answer; type-ahead after it is
  // the next answer's.
  if (call.filled && maxLength > 1) s.spill.Start();

  if (s.skipNewLine == 1) {
    s.skipNewLine = 0;
  } else {
    DoorNewLine(1);
  }
  std::string answer;
  for (const std::string& line : call.wrapped) answer += line;
  s.inputText = answer + s.inputText;
}

void DoorPause() {
  DoorSession& s = door_session;
  if (s.row == 23) DoorNewLine(1);
  int row = s.row;
  int column = s.column;
  if (s.ansi == -1) {
    DoorClearToEol(23, 1, 0);
    door::Print(" Press (%}ENTER}) to Continue ",
                {.foreground = 12, .row = 23, .column = 1, .centre = true, .markup = true});
  } else {
    if (s.row < 23) DoorNewLine(1);
    door::Print(std::string(27, ' ') + " Press (ENTER) to Continue ", {});
  }
  s.skipNewLine = 1;
  door::Ask({.maxLength = 80, .echoForeground = 0, .promptForeground = 11});
  if (s.ansi == -1) {
    DoorClearToEol(23, 1, 0);
    s.row = row;
    s.column = column;
  }
}

void DoorPauseOrExit() {
  DoorSession& s = door_session;
  if (s.row == 23) {
    DoorNewLine(1);
  } else {
    DoorClearToEol(23, 1, 0);
  }
  int row = s.row;
  int column = s.column;
  if (s.ansi == -1) {
    door::Print(" Press (%}ENTER}) to Continue or (%}E}) to Exit ",
                {.foreground = 12, .row = 23, .column = 1, .centre = true, .markup = true});
  } else {
    if (s.row < 23) DoorNewLine(1);
    door::Print(std::string(20, ' ') + "Press (ENTER) to Continue or (E) to Exit", {.newLine = true});
  }
  s.skipNewLine = 1;
  door::Ask({.maxLength = 1, .echoForeground = 10, .autoEnter = true, .promptForeground = 11});
  if (s.ansi == -1) {
    DoorClearToEol(23, 1, 0);
    s.row = row;
    s.column = column;
  }
}
