// The sysop's status bar on rows 24 and 25 of the local screen and the key
// legend that Home shows in its place, laid out from the session's facts
// (drawn by DoorStatusLine, door/status_line.h).
#ifndef NOVADRIFT_DOOR_CONSOLE_STATUS_BAR_H_
#define NOVADRIFT_DOOR_CONSOLE_STATUS_BAR_H_

#include <array>
#include <string>

#include "door/console/screen.h"
#include "door/drop/session_facts.h"

namespace door {

struct ClockTime;

// Colours of the bar: black on white, the node number yellow on red, the
// PCBoard sysop's next action blinking black on white.
constexpr Attribute kStatusAttribute = MakeAttribute(0, 7);
constexpr Attribute kNodeAttribute = MakeAttribute(14, 4);
constexpr Attribute kNextActionAttribute = MakeAttribute(0, 7, true);

// Rows 24 and 25 of the local screen, column 1 first.
using StatusRow = Screen::Row;
struct StatusRows {
  StatusRow top;     // row 24
  StatusRow bottom;  // row 25
};

// The status bar for the session's values (the time fields already
// computed) at clock time `now`.
StatusRows LayoutStatusBar(const SessionFacts& s, const ClockTime& now);

// The legend of the sysop's keys, with the print, page and alarm switches.
StatusRows LayoutStatusHelp(const SessionFacts& s);

// The one row a sysop's terminal of 24 rows shows for the two: the status
// bar's caller and title (top row to column 59) with the minutes left and
// the clock (bottom row from column 60); of the legend, the function keys.
StatusRow FoldStatusBar(const StatusRows& rows);
StatusRow FoldStatusHelp(const StatusRows& rows);

// The times-on count of the bar: thousands separated by commas, a sign blank
// in front of a single digit (" 7", "42", "1,234", "12,345").
std::string TimesOnText(int times_on);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_STATUS_BAR_H_
