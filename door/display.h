// Output to both sides at once: the caller over the line (ANSI colour
// sequences, or plain text for a terminal without ANSI) and the sysop's
// local screen. In ANSI mode every text is placed absolutely at the kit's
// cursor (`row`, `column` of the session), which these calls keep up to date.
#ifndef NOVADRIFT_DOOR_DISPLAY_H_
#define NOVADRIFT_DOOR_DISPLAY_H_

#include <string>
#include <string_view>

#include "door/caller_output.h"
#include "door/markup.h"

// Shows `text` (with colour markup when `markup` is non-zero) in
// `foreground` on `background`:
// - `blink` non-zero: the base colour blinks; `beep` non-zero: a BEL follows
//   on the caller's side only;
// - `printRow` / `printColumn` non-zero become the cursor first (clamped to
//   1..23 and 1..80);
// - `centre` 1 centres a text of at most 80 characters;
// - `caseMode` 1 upper-cases, -1 lower-cases `text` in place;
// - `newLineAfter` non-zero ends the line afterwards.
// The cursor column moves on by the length of the text as the caller sees it.
void DoorPrint(std::string& text, int foreground, int background, int blink, int beep, int printRow,
               int printColumn, int newLineAfter, int centre, int caseMode, int markup);
void DoorPrint(std::string_view text, int foreground, int background, int blink, int beep, int printRow,
               int printColumn, int newLineAfter, int centre, int caseMode, int markup);

// `count` new lines; the row stops at 23.
void DoorNewLine(int count);

// Clears both screens to `background`, which is folded into 0-7 in place,
// and puts the cursor home.
void DoorClearScreen(int& background);

// Clears from (`clearRow`, `clearColumn`) to the end of that row. Does
// nothing outside rows 1-23 and columns 1-80.
void DoorClearToEol(int clearRow, int clearColumn, int background);

// Asks the caller's terminal where its cursor is; an answer means it takes
// ANSI (`ansi` = -1). In local mode ANSI is assumed.
void DoorDetectGraphics();

// The foreground and background pieces of an ANSI colour, bright white on
// black when the session does not allow colour.
door::ColourPieces AnsiColour(int foreground, int background);

// Large letters on the session's local screen (DrawBanner,
// door/console/banner.h); nothing goes to the caller, and without a local
// console nothing happens.
void DoorBanner(const std::string& text, const std::string& fill, int row, int column, int attribute);

namespace door {

// DoorPrint's choices by name, for call sites that should read as what they
// ask: door::Print("Saved.", {.foreground = 10, .newLine = true}).
struct PrintStyle {
  int foreground = 15;   // 0-15; anything else is bright white
  int background = 0;    // 0-7
  bool blink = false;    // the base colour blinks
  bool beep = false;     // a BEL follows on the caller's side
  int row = 0;           // 0: where the cursor is
  int column = 0;        // 0: where the cursor is
  bool newLine = false;  // the line ends afterwards
  bool centre = false;   // centred in 80 columns
  int caseMode = 0;      // 1 upper case, -1 lower case
  bool markup = false;   // colour markup in the text
};

// DoorPrint with its choices named.
void Print(std::string_view text, const PrintStyle& style);

// DoorPrint in bright white on black, markup on, at (`row`, `column`). The
// row and column are remembered as the print position; the forms without
// them print at the current row and column, which callers step between
// calls.
void PrintAt(const std::string& text, int row, int column);
void PrintAt(const std::string& text, int row);
void PrintAt(const std::string& text);

// The print position of PrintAt.
int CurrentRow();
int CurrentColumn();
void SetCurrentRow(int row);
void SetCurrentColumn(int column);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DISPLAY_H_
