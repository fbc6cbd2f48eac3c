// Writing the drop file back when the door ends, so that the BBS learns
// what happened in the door: time used and left, the sysop's switches,
// level changes, and whether the caller is to be logged off.
//
// The file read at the start (DropFileState::path) is replaced with the
// session's values and every kept line as it was read; PCBoard's files are
// written as pcboard.h says. Text files get the line ends they were read
// with (LF from a Linux BBS, CR LF from a DOS one; CR LF when the file had
// none). The lines, by
// number ("kept" is the line as read; "kept number" its number as decimal
// text without a blank; "Y/N" is "Y" when the condition holds):
//
// DOOR.SYS: 1-3 kept (3 as a number), 4 nodeNumber, 5 lockedRate, 6-9 Y/N
// of the four switches being -1, 10 userName, 11-14 kept, 15 securityLevel,
// 16 timesOn, 17 lastCallDate, 18 kept, 19 minutesLeft, 20 kept graphics,
// 21 pageLength, 22-25 kept, 26 userRecord, 27 kept, 28 uploads,
// 29 downloads, 30-31 kept numbers, 32 kept. Line 33 only when it is not
// empty or the file went on past it, 34-52 only when line 34 is not empty
// or the file went on past it (a BBS's file comes back as long as it was,
// never cut at an empty line in the middle): 38 Y/N
// errorCorrecting is 1, 41-42, 46-49, 51-52 kept numbers, 44 loginTimeText,
// the others kept.
// CALLINFO.BBS (36): 1 userName, 2 speed code of baudText (2400 "0", 300
// "1", 1200 "2", 9600 "3", 19200 "4", LOCAL "5", else as it is),
// 4 securityLevel, 5 minutesLeft, 8 userRecord, 9 minutesUsed, 13-16 kept
// numbers, 22 timesOn, 23 pageLength, 25 uploads, 26 downloads,
// 31 lockedRate, 35 nodeNumber, the others kept.
// DORINFOx.DEF: 1-3 kept, 4 "COM0" when local else kept, 5-6 kept,
// 7 firstName, 8-10 kept, 11 securityLevel and 12 minutesLeft with a sign
// blank (" 25"), 13 kept when not empty.
// SFDOORS.DAT: 1 userRecord, 2 userName, 3 kept, 4 firstName, 5 baudText
// ("0" for LOCAL), 6 comPort, 7 minutesLeft, 8 kept number, 9-10 kept,
// 11 securityLevel, 12 uploads, 13 downloads, 14-16 kept numbers, 17-20
// kept, 21 "TRUE"/"FALSE" errorCorrecting is 1, 22-23 kept, 24 nodeNumber,
// 25-30 kept numbers, 31-32 kept, 33 kept when not empty.
// USERINFO.DAT (19; the DOOR.SYS beside it is left alone): 1 userName,
// 2 baudText, 5 Y/N errorCorrecting is 1, 8 minutesLeft, 10-11, 13, 17-18
// kept numbers, 16 "Y" at a hang-up else kept, 19 kept, the others kept.
// TRIBBS.SYS (18): 1 userRecord, 2 userName, 4 securityLevel, 6 Y/N ansi,
// 7 minutesLeft, 11 nodeNumber, 12 comPort, 13 baudText and 14 lockedRate
// ("0" for LOCAL), 16 Y/N errorCorrecting is -1, 18 sysopName, the others
// kept.
// GTUSER.BBS and DOOR32.SYS are not written back; nor is anything after a
// local session (LOCAL on the command line), which DoorExit decides.
#ifndef NOVADRIFT_DOOR_DROP_DROP_WRITE_H_
#define NOVADRIFT_DOOR_DROP_DROP_WRITE_H_

#include <string>
#include <vector>

#include "door/drop/drop_file.h"
#include "door/drop/drop_format.h"
#include "door/drop/session_facts.h"
#include "door/platform/clock.h"

namespace door {

// Writes back the drop file of `session.dropFileType` from `session` and
// `state` (as filled by ReadDropFile). minutesUsed and minutesLeft are
// computed for `now` the way DoorStatusLine computes them, from timeAllowed,
// timeAdjust, doorStartMinute and loginMinute, so the fields need not be
// fresh. Failures: kUnknownType for a type outside 1-12, kFileError with
// the error number and the place 300 + type (311 the user file, 312 the
// caller log); kNothingToWrite for types 5, 9 and 11.
WriteResult WriteDropFile(const SessionFacts& session, const DropFileState& state, const ClockTime& now);

// The lines written back for a text drop file of `type` (3, 4, 6, 7, 8 or
// 10), without line ends; empty for the other types.
std::vector<std::string> DropTextLines(int type, const SessionFacts& session, const DropFileState& state,
                                       int minutes_used, int minutes_left);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_DROP_WRITE_H_
