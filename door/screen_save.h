// The local text screen kept aside and put back. The sysop's chat and shell
// wrap themselves in these so the caller finds the screen, the cursor and
// the half-typed answer as they were.
#ifndef NOVADRIFT_DOOR_SCREEN_SAVE_H_
#define NOVADRIFT_DOOR_SCREEN_SAVE_H_

#include <array>
#include <cstdint>
#include <string>

#include "door/console/screen.h"

namespace door {

// The 80 x 25 cells of the local screen, row by row, each as the PC's text
// memory held it: the CP437 character in the low byte, the colour attribute
// in the high byte.
using SavedScreen = std::array<uint16_t, Screen::kRows * Screen::kColumns>;

}  // namespace door

// Copies the local screen into `cells`: the caller's screen as the local
// screen follows it, also while the sysop has the mirror off (blanks, white
// on black, when the session has no local screen).
void DoorSaveScreen(door::SavedScreen& cells);

// Clears both screens and draws rows 1-23 of `cells` again, to the caller
// and (with the mirror on) locally, in runs of equal colours; blinking cells
// blink again. The status bar rows are not part of it. Control characters
// that would move a terminal's cursor are shown as blanks.
void DoorRestoreScreen(const door::SavedScreen& cells);

namespace door {

// What a sysop's interruption of an answer (chat, shell) takes away and
// gives back: the caller's screen, the kit's cursor and the answer typed so
// far (`inputText`), with the answer's wish to end without a new line
// (`skipNewLine`, which the interruption's own inputs must not use up).
class HeldInput {
 public:
  // Takes a copy of the screen, the cursor and the answer; `skipNewLine` is
  // 0 until PutBack.
  static HeldInput Take();

  // Draws the screen again, puts the cursor back where it was (the caller's
  // too) and gives the answer back to the input it belongs to.
  void PutBack() const;

 private:
  SavedScreen cells_{};
  int row_ = 1;
  int column_ = 1;
  std::string input_;
  int skip_new_line_ = 0;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_SCREEN_SAVE_H_
