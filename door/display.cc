#include "door/display.h"

#include <algorithm>
#include <cctype>

#include "door/caller_keys.h"
#include "door/console/banner.h"
#include "door/console/console.h"
#include "door/platform/clock.h"
#include "door/platform/line.h"
#include "door/session.h"
#include "door/status_line.h"
#include "door/wait.h"

namespace door {

namespace {

constexpr Attribute kLocalTextAttribute = MakeAttribute(15, 0);

void WriteLocal(int row, int column, std::string_view bytes) {
  if (!Mirrored()) return;
  door_session.console->SetCursor(row, column);
  door_session.console->Write(bytes);
}

std::string PositionSequence(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f";
}

// The probe looks at the line at least this often while it waits; a line
// that can be waited on wakes it as soon as bytes come.
constexpr int kProbeLookMs = 50;

// Waits on the caller's line for the next raw byte until `until_ms`
// (MonotonicMs); -1 when none came in time, or at once when the caller is
// gone (a line that has hung up wakes every wait at once; the loss itself
// is taken at the next prompt).
int AwaitRawByte(int64_t until_ms) {
  DoorSession& s = door_session;
  for (;;) {
    int c = s.line->ReadByte();
    if (c >= 0) return c;
    if (CallerGone()) return -1;
    int64_t left = until_ms - s.clock->MonotonicMs();
    if (left <= 0) return -1;
    WaitForCaller(static_cast<int>(std::min<int64_t>(left, kProbeLookMs)));
  }
}

// Reads the caller's raw bytes until the "[" of a cursor position report
// (ESC [ row ; column R) or until `until_ms`. True when the "[" came.
bool AwaitReportBracket(int64_t until_ms) {
  for (int c = AwaitRawByte(until_ms); c >= 0; c = AwaitRawByte(until_ms)) {
    if (c == '[') return true;
  }
  return false;
}

// Takes the rest of the report ("12;40R") off the line up to its final
// letter, waiting a moment at most for a report that came in two pieces:
// left there, it would be typed into the first prompt.
void DropReportTail() {
  int64_t until = door_session.clock->MonotonicMs() + CallerKeys::kEscapeWaitMs;
  for (int c = AwaitRawByte(until); c >= 0; c = AwaitRawByte(until)) {
    if (c >= 0x40 && c <= 0x7E) return;
  }
}

}  // namespace
}  // namespace door

using namespace door;

door::ColourPieces AnsiColour(int foreground, int background) {
  return AnsiColourPieces(foreground, background, door_session.colour == -1);
}

void DoorPrint(std::string_view text, int foreground, int background, int blink, int beep, int printRow,
               int printColumn, int newLineAfter, int centre, int caseMode, int markup) {
  std::string copy(text);
  DoorPrint(copy, foreground, background, blink, beep, printRow, printColumn, newLineAfter, centre, caseMode,
            markup);
}

void door::Print(std::string_view text, const PrintStyle& style) {
  DoorPrint(text, style.foreground, style.background, style.blink ? 1 : 0, style.beep ? 1 : 0, style.row, style.column,
            style.newLine ? 1 : 0, style.centre ? 1 : 0, style.caseMode, style.markup ? 1 : 0);
}

void DoorPrint(std::string& text, int foreground, int background, int blink, int beep, int printRow,
               int printColumn, int newLineAfter, int centre, int caseMode, int markup) {
  DoorSession& s = door_session;
  if (printRow != 0) s.row = printRow;
  if (printColumn != 0) s.column = printColumn;

  if (caseMode == 1 || caseMode == -1) {
    for (char& c : text) {
      auto u = static_cast<unsigned char>(c);
      if (u < 128) c = static_cast<char>(caseMode == 1 ? std::toupper(u) : std::tolower(u));
    }
  }

  MarkedText marked = RenderMarkup(text, foreground, background, blink != 0, markup != 0, s.echoBusy != 0,
                                   s.colour == -1);

  s.row = std::clamp(s.row, 1, 23);
  s.column = std::clamp(s.column, 1, 80);
  int length = static_cast<int>(marked.plain.size());
  if (centre == 1 && length <= 80) s.column = 80 - length < 2 ? 1 : (80 - length) / 2;

  std::string line;
  if (s.ansi == -1) {
    line = PositionSequence(s.row, s.column) + (s.colour == -1 ? marked.coloured : marked.plain) + "\x1b[0m";
  } else {
    line = marked.plain;
  }

  WriteLocal(s.row, s.column, line);
  SendToCaller(beep != 0 ? line + "\a" : line);

  s.column = std::min(s.column + length, 80);
  if (newLineAfter != 0) DoorNewLine(1);
  if (s.console != nullptr) s.console->screen().SetAttribute(kLocalTextAttribute);
  s.echoBusy = 0;
}

void DoorNewLine(int count) {
  DoorSession& s = door_session;
  for (int i = 0; i < count; ++i) {
    SendToCaller("\r\n");
    if (Mirrored()) s.console->Write("\r\n");
    if (++s.row > 23) {
      s.row = 23;
      if (s.inputText != "\r") SendToCaller("\r\n");
    }
  }
  if (count > 0) s.column = 1;
}

void DoorClearScreen(int& background) {
  DoorSession& s = door_session;
  s.row = 1;
  s.column = 1;
  if (background >= 8 && background <= 15) {
    background -= 8;
  } else if (background >= 16 && background <= 23) {
    background -= 16;
  } else if (background >= 24 && background <= 31) {
    background -= 24;
  } else if (background >= 32 || background < 0) {
    background = 0;
  }
  std::string sequence = ColourPrefix(15, background, s.colour == -1) + "\x1b[2J";
  // BBS terminals home the cursor on a clear; the terminals of many
  // callers today (xterm and its kin) do not, and text that follows without
  // a position of its own would land wherever the cursor was.
  SendToCaller(s.ansi == -1 ? sequence + "\x1b[H" : std::string("\f"));
  if (Mirrored()) {
    if (s.ansi == -1) {
      WriteLocal(1, 1, sequence);
    } else {
      s.console->screen().ClearRows(1, 23, kLocalTextAttribute);
      s.console->SetCursor(1, 1);
    }
    DoorStatusLine();
  }
}

void DoorClearToEol(int clearRow, int clearColumn, int background) {
  DoorSession& s = door_session;
  if (clearRow < 1 || clearRow > 23 || clearColumn < 1 || clearColumn > 80) return;
  // The kit's cursor stays where it was.
  int row = s.row;
  int column = s.column;
  std::string sequence = ColourPrefix(15, background, s.colour == -1) + "\x1b[0K";
  // The local screen gets no line end after the sequence: at row 23 it
  // would scroll the sysop's copy away from what the caller sees.
  WriteLocal(clearRow, clearColumn, sequence);
  if (s.localMode == 0) {
    door::Print("", {.row = clearRow, .column = clearColumn});
    // A terminal without ANSI would show the sequence as garbage.
    if (s.ansi == -1) SendToCaller(sequence);
  }
  door::Print("", {.row = row, .column = column});
  if (Mirrored()) s.console->SetCursor(row, column);
}

void DoorDetectGraphics() {
  DoorSession& s = door_session;
  if (s.localMode == 1) {
    s.ansi = -1;
    return;
  }
  if (s.line == nullptr) return;
  for (int attempt = 0; attempt < 2; ++attempt) {
    FlushCaller();
    s.line->Purge();
    s.line->Send("\x1b[6n");
    if (AwaitReportBracket(s.clock->MonotonicMs() + DelayMs(2))) {
      s.ansi = -1;
      DropReportTail();
      s.line->Purge();
      break;
    }
  }
  // The probe read the line past the caller's keys: nothing half-read stays.
  s.callerKeys = CallerKeys{};
}

void DoorBanner(const std::string& text, const std::string& fill, int row, int column, int attribute) {
  if (door_session.console == nullptr) return;
  door::DrawBanner(*door_session.console, text, fill, row, column, attribute);
}

namespace door {
namespace {

int print_row = 1;
int print_column = 1;

}  // namespace

void PrintAt(const std::string& text, int row, int column) {
  print_row = row;
  print_column = column;
  door::Print(text, {.row = row, .column = column, .markup = true});
}

void PrintAt(const std::string& text, int row) { PrintAt(text, row, print_column); }

void PrintAt(const std::string& text) { PrintAt(text, print_row, print_column); }

int CurrentRow() { return print_row; }
int CurrentColumn() { return print_column; }
void SetCurrentRow(int row) { print_row = row; }
void SetCurrentColumn(int column) { print_column = column; }

}  // namespace door
