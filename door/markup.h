// The door's colour markup and the ANSI colour sequences it becomes.
//
// Seven characters colour the span they enclose: @ bright cyan, ^ bright
// red, | bright magenta, { yellow, } bright white, ~ bright blue, ` bright
// green. A '*' just before the opening character selects the dark form
// (colour - 8), a '%' makes the span blink, and "%*" or "*%" both. A markup
// character with no later partner is an ordinary character. So
// "{1{ Credit will raise the Bank ^1^" shows both 1s in colour.
#ifndef NOVADRIFT_DOOR_MARKUP_H_
#define NOVADRIFT_DOOR_MARKUP_H_

#include <string>
#include <string_view>

#include "door/platform/text.h"

namespace door {

// The two pieces of the ANSI colour for a PC foreground (0-15; anything
// else is bright white) and background (1-7; anything else is black):
// ESC "[1;33;" and "40m" for yellow on black. With `colour_allowed` false
// the pieces are always bright white on black.
struct ColourPieces {
  std::string foreground;
  std::string background;
};
ColourPieces AnsiColourPieces(int foreground, int background, bool colour_allowed);

// The two pieces joined: the colour prefix of a text.
std::string ColourPrefix(int foreground, int background, bool colour_allowed);

// The colour of markup character `ch`, or -1 when `ch` is not one.
int MarkupColour(char ch);

// `text` with the dark and blink prefixes ("*", "%", "%*", "*%") in front of
// markup characters removed.
std::string StripMarkup(std::string_view text);

// A text as the door sends it: `coloured` carries the ANSI sequences,
// `plain` what the caller reads (and what the cursor moves by).
struct MarkedText {
  std::string coloured;
  std::string plain;
};

// Renders `text` in `foreground` on `background` (blinking when `blink`),
// with the markup interpreted when `markup` is set. `echo_busy` leaves the
// spans alone (a key being echoed is never markup).
MarkedText RenderMarkup(std::string_view text, int foreground, int background, bool blink, bool markup,
                        bool echo_busy, bool colour_allowed);

}  // namespace door

#endif  // NOVADRIFT_DOOR_MARKUP_H_
