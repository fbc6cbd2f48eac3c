/*
 * Computes the session's minutes since the door started, minutes used and minutes left from the
 * clock's hour and minute, and stores them in the shared session.
 */
#include "door/status_bar.h"

#include <algorithm>

#include "door/clock.h"
#include "door/session.h"

namespace door {

TimeFields ComputeTimeFields(int now_minute, int door_start_minute, int login_minute, int time_allowed,
                             int time_adjust) {
  // A reading before the door's start minute means midnight has passed: 00:15 after a 23:50 start
  // becomes 1455, which is 25 minutes since the start.
  int now = now_minute < door_start_minute ? now_minute + 1440 : now_minute;
  int since_start = now - door_start_minute;
  int used = now - login_minute;
  if (used < 0) used += 1440;
  // A negative adjust adds time: 60 allowed, adjust -5 and 10 since the start leave 55.
  int left = std::max(0, time_allowed - time_adjust - since_start);
  return {since_start, used, left};
}

}  // namespace door

void DoorStatusLine() {
  DoorSession& s = door_session;
  door::ClockTime now = s.clock->Now();
  door::TimeFields t = door::ComputeTimeFields(now.hour * 60 + now.minute, s.doorStartMinute, s.loginMinute,
                                               s.timeAllowed, s.timeAdjust);
  s.minutesSinceStart = t.minutesSinceStart;
  s.minutesUsed = t.minutesUsed;
  s.minutesLeft = t.minutesLeft;
}
