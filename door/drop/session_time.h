// The call's time as the status bar shows it and the write-back reports it
// to the BBS: minutes since the door started, used since the log-on, left.
#ifndef NOVADRIFT_DOOR_DROP_SESSION_TIME_H_
#define NOVADRIFT_DOOR_DROP_SESSION_TIME_H_

#include "door/drop/session_facts.h"
#include "door/platform/clock.h"

namespace door {

struct TimeFields {
  int minutesSinceStart;
  int minutesUsed;
  int minutesLeft;
};

// The time fields for a clock reading of `now_minute` minutes after
// midnight; a pure function of the session's numbers. A door started before
// midnight and still running after it counts on into the next day.
TimeFields ComputeTimeFields(int now_minute, int door_start_minute, int login_minute, int time_allowed,
                             int time_adjust);

// The same for the session's own numbers at clock time `now`.
TimeFields SessionTimeAt(const SessionFacts& s, const ClockTime& now);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_SESSION_TIME_H_
