#include "door/display.h"

#include <algorithm>
#include <cctype>

#include "door/console.h"
#include "door/lifecycle.h"
#include "door/line.h"
#include "door/session.h"
#include "door/status_bar.h"

namespace door {

void SendToCaller(std::string_view bytes) {
  DoorSession& s = door_session;
  if (s.localMode != 0 || s.line == nullptr) return;
  s.line->Send(bytes);
}

namespace {

constexpr Attribute kLocalTextAttribute = MakeAttribute(15, 0);

bool Mirrored() { return door_session.localDisplay == -1 && door_session.console != nullptr; }

void WriteLocal(int row, int column, std::string_view bytes) {
  if (!Mirrored()) return;
  door_session.console->SetCursor(row, column);
  door_session.console->Write(bytes);
}

std::string PositionSequence(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f";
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
    DoorPrint("", 15, 0, 0, 0, clearRow, clearColumn, 0, 0, 0, 0);
    // A terminal without ANSI would show the sequence as garbage.
    if (s.ansi == -1) SendToCaller(sequence);
  }
  DoorPrint("", 15, 0, 0, 0, row, column, 0, 0, 0, 0);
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
    s.line->Purge();
    s.line->Send("\x1b[6n");
    DoorDelay(2);
    for (int c = s.line->ReadByte(); c >= 0; c = s.line->ReadByte()) {
      if (c == '[') {
        s.ansi = -1;
        s.line->Purge();
        return;
      }
    }
  }
}
