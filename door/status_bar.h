// The sysop's status bar on rows 24 and 25 of the local screen, the key
// legend that Home shows in its place, and the time bookkeeping they show.
#ifndef NOVADRIFT_DOOR_STATUS_BAR_H_
#define NOVADRIFT_DOOR_STATUS_BAR_H_

#include <array>
#include <string>

#include "door/screen.h"

struct DoorSession;

// Recomputes `minutesSinceStart`, `minutesUsed` and `minutesLeft` from the
// clock and, when the local mirror is on, redraws the status bar (the key
// legend goes). The local cursor goes back to the kit's `row`, `column`.
void DoorStatusLine();

// Toggles rows 24-25 between the status bar and the legend of the sysop's
// keys (drawn only while the local mirror is on).
void DoorStatusHelp();

namespace door {

struct ClockTime;

// The time fields of DoorStatusLine for a clock reading of `now_minute`
// minutes after midnight; a pure function of the session's numbers.
struct TimeFields {
  int minutesSinceStart;
  int minutesUsed;
  int minutesLeft;
};
TimeFields ComputeTimeFields(int now_minute, int door_start_minute, int login_minute, int time_allowed,
                             int time_adjust);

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
StatusRows LayoutStatusBar(const DoorSession& s, const ClockTime& now);

// The legend of the sysop's keys, with the print, page and alarm switches.
StatusRows LayoutStatusHelp(const DoorSession& s);

// The one row a sysop's terminal of 24 rows shows for the two: the status
// bar's caller and title (top row to column 59) with the minutes left and
// the clock (bottom row from column 60); of the legend, the function keys.
StatusRow FoldStatusBar(const StatusRows& rows);
StatusRow FoldStatusHelp(const StatusRows& rows);

// The times-on count of the bar: thousands separated by commas, a sign blank
// in front of a single digit (" 7", "42", "1,234", "12,345").
std::string TimesOnText(int times_on);

// True for the PCBoard drop files, whose sysop can set the caller's next
// action with Alt-N and Alt-X.
bool IsPcboardCall(const DoorSession& s);

}  // namespace door

#endif  // NOVADRIFT_DOOR_STATUS_BAR_H_
