// The sysop's status bar on rows 24 and 25 of the local screen, and the
// time bookkeeping it shows.
#ifndef NOVADRIFT_DOOR_STATUS_BAR_H_
#define NOVADRIFT_DOOR_STATUS_BAR_H_

// Recomputes `minutesSinceStart`, `minutesUsed` and `minutesLeft` from the
// clock and redraws the status bar when the local mirror is on.
void DoorStatusLine();

namespace door {

// The time fields of DoorStatusLine for a clock reading of `now_minute`
// minutes after midnight; a pure function of the session's numbers.
struct TimeFields {
  int minutesSinceStart;
  int minutesUsed;
  int minutesLeft;
};
TimeFields ComputeTimeFields(int now_minute, int door_start_minute, int login_minute, int time_allowed,
                             int time_adjust);

}  // namespace door

#endif  // NOVADRIFT_DOOR_STATUS_BAR_H_
