/*
 * Turns the session's clock minutes into the status bar's three time fields, and handles a door
 * that runs past midnight.
 */
#include "door/drop/session_time.h"

#include <algorithm>

namespace door {

TimeFields ComputeTimeFields(int now_minute, int door_start_minute, int login_minute, int time_allowed,
                             int time_adjust) {
  // A reading before the door's start means midnight has passed. For a 23:50 start and a reading
  // of 00:15, that gives 15+1440-1430 = 25 minutes since the start.
  int now = now_minute < door_start_minute ? now_minute + 1440 : now_minute;
  int since_start = now - door_start_minute;
  int used = now - login_minute;
  if (used < 0) used += 1440;
  int left = std::max(0, time_allowed - time_adjust - since_start);
  return {since_start, used, left};
}

TimeFields SessionTimeAt(const SessionFacts& s, const ClockTime& now) {
  return ComputeTimeFields(now.hour * 60 + now.minute, s.doorStartMinute, s.loginMinute, s.timeAllowed,
                           s.timeAdjust);
}

}  // namespace door
