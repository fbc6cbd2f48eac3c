// Large letters on the sysop's screen: a text drawn eight cells high from
// the banner font (banner_font.h), straight into the local screen model.
// The caller never sees a banner (DoorBanner, door/display.h, draws one on
// the session's console).
#ifndef NOVADRIFT_DOOR_CONSOLE_BANNER_H_
#define NOVADRIFT_DOOR_CONSOLE_BANNER_H_

#include <string>

namespace door {
class Console;
}  // namespace door

// Draws `text` with its top left corner at (`row`, `column`) of the local
// screen (1-based; may lie off the screen): each character takes 8 rows and
// 8 columns, and every set pixel of its glyph becomes the first byte of
// `fill` (a solid block, CP437 219, when `fill` is empty) in `attribute`
// (a PC attribute, see DoorAttribute). Cells of unset pixels are left as
// they are, and whatever falls outside the 80 x 25 screen is cut off.
// Characters outside 32-126 draw nothing but take their place. The sysop's
// terminal is redrawn afterwards, shown again if it was hidden (a banner
// tells the sysop of a failure, mirror or not; see Console::SetShown).
namespace door {
void DrawBanner(Console& console, const std::string& text, const std::string& fill, int row, int column,
                int attribute);
}  // namespace door

// The PC attribute of colour `foreground` (0-15; 16-31 are the blinking
// forms of 0-15) on `background` (0-7): background x 16, + 128 when
// blinking, + foreground mod 16. Colour 31 on 4 is 207, blinking bright
// white on red.
int DoorAttribute(int foreground, int background);

#endif  // NOVADRIFT_DOOR_CONSOLE_BANNER_H_
