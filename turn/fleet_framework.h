// What the fleet screens share besides fleet_ops.h:
// taking the working copy and the number questions of the fleet screens.
#ifndef NOVADRIFT_TURN_FLEET_FRAMEWORK_H_
#define NOVADRIFT_TURN_FLEET_FRAMEWORK_H_

#include <cstddef>
#include <string>

#include "turn/state.h"

namespace turn {

// The colour of a fleet owner's name on the scan and attack screens:
// bright blue, the colour of the "~" markup span.
inline constexpr int kOwnerColour = 9;

// Takes the working copy of the operating fleet (record, moveUsed,
// shotsFired) from the tables; the other half of StoreOperatingFleet.
void TakeOperatingFleet(Turn& turn);

// A number question of the fleet screens: at most `maxLength` keys, ended
// by the last key or ENTER, the session's time-out to answer, echoed in bright white;
// `prompt` in `promptColour` on black at (`row`, `column`). Returns the
// answer; a time-out ends the turn through SaveAndReturn, while a typed
// "-1" is returned like any other number.
const std::string& AskFleetNumberOrEnd(Turn& turn, int maxLength, const std::string& prompt, int promptColour,
                                       int row, int column);

// Screen number texts: the last `n` characters of `text`; `value`'s number
// text right-aligned in `width` (a wider number loses its leading
// characters); a technology as the fleet screens show it, right-aligned in
// 4 with ".0" and again only the last 4 characters kept (7 -> " 7.0",
// 123 -> "23.0").
std::string LastChars(const std::string& text, size_t n);
std::string RightText(int value, int width);
std::string TechText(int tech);

// `count` blanks.
}  // namespace turn

#endif  // NOVADRIFT_TURN_FLEET_FRAMEWORK_H_
