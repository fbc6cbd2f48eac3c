// Draws the local screen model on the sysop's Linux terminal (UTF-8,
// ANSI colours), sending only the cells that changed since the last draw.
#ifndef NOVADRIFT_DOOR_CONSOLE_TERMINAL_VIEW_H_
#define NOVADRIFT_DOOR_CONSOLE_TERMINAL_VIEW_H_

#include <string>

#include "door/console/screen.h"

namespace door {

class TerminalView {
 public:
  // Bytes that prepare the terminal: alternate screen, clear, cursor home.
  static std::string Begin();
  // Bytes that give the terminal back: colours reset, cursor shown, main
  // screen back.
  static std::string End();

  // The bytes that bring the terminal from what was drawn last to `screen`:
  // changed cells (characters translated from CP437 to UTF-8, the attribute
  // as SGR: PC colours mapped to ANSI order, bright foregrounds as 90-97,
  // blink as 5), then the cursor position and visibility. The first call
  // draws everything. Empty when nothing changed.
  std::string Render(const Screen& screen);

  // The terminal's height. A terminal of fewer rows than the screen (the
  // usual 80 x 24) gets rows 1-23 and, on its row 24, `folded` in place of
  // the screen's two status rows.
  void SetTerminalRows(int rows);
  void SetFoldedRow(const Screen::Row& folded);

  // Forgets what was drawn, so the next Render draws everything.
  void Invalidate();

 private:
  void MoveTo(int row, int column, std::string& out);
  void UseAttribute(Attribute attr, std::string& out);

  bool Folding() const { return terminal_rows_ < Screen::kRows; }

  Screen drawn_;        // what the terminal shows, as of the last Render
  int terminal_rows_ = Screen::kRows;
  Screen::Row folded_{};
  Screen::Row drawn_folded_{};
  bool valid_ = false;  // false: the terminal's contents are unknown
  // Where the terminal's cursor is (0: unknown) and which colours it writes
  // in, while a Render is sending cells.
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  Attribute pen_ = 0x07;
  bool pen_known_ = false;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_TERMINAL_VIEW_H_
