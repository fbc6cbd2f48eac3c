#include "door/text_screens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "door/console/console.h"
#include "door/console/screen.h"
#include "door/display.h"
#include "door/drop/install_file.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/platform/line.h"
#include "door/platform/signals.h"
#include "door/session.h"
#include "door/status_line.h"
#include "door/wait.h"

namespace door {
namespace {

constexpr int kLinesPerPage = 21;
constexpr size_t kBlockSize = 256;
constexpr int kDeviceIoError = 57;
constexpr Attribute kTextAttribute = MakeAttribute(15, 0);
// The caller's screen; an ANSI picture may also draw over the status bar.
constexpr int kCallerRows = 23;

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    auto u = static_cast<unsigned char>(c);
    if (u < 128) c = static_cast<char>(std::toupper(u));
  }
  return upper;
}

void ShowLocal(std::string_view bytes) {
  if (Mirrored()) door_session.console->Write(bytes);
}

// Finds `fileName` and reads it whole. A missing file is reported to the
// caller and gives false; one that cannot be read goes to the error trap
// at `place`.
bool LoadScreenFile(const std::string& fileName, int place, std::string* contents) {
  std::optional<std::string> path = FindInstallFile(Trim(fileName));
  if (!path) {
    DoorNewLine(1);
    door::Print("File not found!", {.foreground = 12, .beep = true, .newLine = true, .centre = true});
    DoorDelay(2);
    return false;
  }
  if (!ReadInstallFile(*path, contents)) DoorErrorTrap(place, kDeviceIoError);
  return true;
}

// The lines of a text file, their CR LF or LF line ends taken off. A last
// line without a line end counts; nothing after the last line end does.
std::vector<std::string> SplitLines(const std::string& contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    size_t stop = end > start && contents[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(contents.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// An animation goes out whole; the caller's copy ends in a zero byte.
void SendWhole(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  ShowLocal(text);
  SendToCaller(text + '\0');
  door_session.row = std::clamp(static_cast<int>(lines.size()), 1, kCallerRows);
}

void ShowLine(const std::string& line) {
  DoorSession& s = door_session;
  if (Mirrored()) {
    s.console->screen().SetAttribute(kTextAttribute);
    s.console->Write(line + "\r\n");
  }
  SendToCaller(line + '\0' + "\r\n");
  s.row = std::min(s.row + 1, kCallerRows);
  s.column = 1;
}

// Pages `lines` 21 at a time; the caller's E at a stop ends the showing.
void PageLines(const std::vector<std::string>& lines) {
  int onPage = 0;
  for (const std::string& line : lines) {
    ShowLine(line);
    if (++onPage < kLinesPerPage) continue;
    DoorPauseOrExit();
    if (Upper(door_session.inputText) == "E") return;
    int black = 0;
    DoorClearScreen(black);
    onPage = 0;
  }
}

bool IsCallerStopKey(int byte) { return byte == 'Q' || byte == 'q' || byte == 'X' || byte == 'x' || byte == ' '; }

// A caller who is gone is let go here, between two steps of a showing
// (which does not wait, so the signals are looked at here).
void TakeCarrierLoss() {
  DoorSession& s = door_session;
  if (s.localMode == 1) return;
  TakeSignals();
  if (CallerGone()) DoorCarrierLost();
}

// One look at each keyboard: the caller's Q, X or blank, or any sysop key.
// Other keys from the caller (a function key among them) are used up.
bool StopKeyTyped() {
  TypedKeys keys = ReadTypedKeys();
  return IsCallerStopKey(keys.remote) || !keys.local.empty();
}

// Waits for the caller's Q, X or blank or any sysop key, keeping an eye on
// the line and on the caller's idle time as DoorInput does.
void WaitForStopKey() {
  DoorSession& s = door_session;
  // The idle time counts from here, as a prompt's does: the last key may be
  // long gone (an answer of Enter alone does not count as a key).
  s.lastKeyTime = SecondsOfDay();
  for (;;) {
    TakeCarrierLoss();
    if (StopKeyTyped()) return;
    DoorCheckTime(s.lastKeyTime);
    WaitForInput(1000);
  }
}

void SetLocalWindow(int top, int bottom) {
  if (door_session.console != nullptr) door_session.console->screen().SetWindow(top, bottom);
}

}  // namespace

bool HasCursorMovement(std::string_view line) {
  static constexpr std::array<std::string_view, 5> kMoves = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"};
  std::string upper = Upper(line);
  return std::any_of(kMoves.begin(), kMoves.end(),
                     [&upper](std::string_view move) { return upper.find(move) != std::string::npos; });
}

}  // namespace door

using namespace door;

void DoorShowTextFile(std::string fileName, int pauseAfter, int clearFirst) {
  std::string contents;
  if (!LoadScreenFile(fileName, kPlaceTextFile, &contents)) return;
  if (clearFirst == 1) {
    int black = 0;
    DoorClearScreen(black);
  } else {
    door::Print("", {.row = 1, .column = 1});
  }
  std::vector<std::string> lines = SplitLines(contents);
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return HasCursorMovement(line); })) {
    SendWhole(lines);
  } else {
    PageLines(lines);
  }
  if (pauseAfter == 1) DoorPause();
}

void DoorShowAnsiFile(std::string fileName, int afterMode, int noAbort) {
  std::string contents;
  if (!LoadScreenFile(fileName, kPlaceAnsiFile, &contents)) return;
  SetLocalWindow(1, Screen::kRows);
  for (size_t at = 0; at < contents.size(); at += kBlockSize) {
    TakeCarrierLoss();
    if (noAbort == 0 && StopKeyTyped()) break;
    std::string_view block = std::string_view(contents).substr(at, kBlockSize);
    ShowLocal(block);
    SendToCallerAsIs(block);
    // Block by block on the line, so that a stop key meets the picture
    // where the caller sees it.
    FlushCaller();
  }
  SetLocalWindow(1, kCallerRows);
  // A picture that cleared the whole screen took the status bar with it.
  DoorStatusLine();
  if (afterMode == 1) {
    DoorPause();
  } else if (afterMode == 2) {
    WaitForStopKey();
  }
}
