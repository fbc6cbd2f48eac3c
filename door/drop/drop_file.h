// Reading the BBS's drop file into the session at the start of the door.
//
// The configuration file names the drop file; the end of its name says which
// BBS wrote it (drop_format.h). Every line or field the door does not use
// itself is kept in a DropFileState, so that the write-back (drop_write.h)
// can give it back unchanged. The text files' lines, by number:
//
// DOOR.SYS (52 lines): 1 port (kept as read; "LOCAL" or a port outside 1-15
// makes the call local), 2 baudText, 3 data bits, 4 nodeNumber,
// 5 lockedRate, 6-9 localDisplay, printFlag, pageFlag, alarm ("Y" = -1),
// 10 userName, 15 securityLevel, 16 timesOn, 17 mm/dd/yy -> lastCallDate,
// 19 timeAllowed, 20 graphics (kept in upper case; "GR" or "RIP" = colour),
// 21 pageLength, 26 userRecord, 28 uploads, 29 downloads, 38 errorCorrecting
// ("Y" = 1), 44 loginTimeText (now when missing); the rest kept.
// CALLINFO.BBS (36): 1 userName, 2 speed code -> baudText, 4 securityLevel,
// 5 timeAllowed, 6 "COLOR" = colour, 8 userRecord, 11 log-on time,
// 18 last call date, 22 timesOn, 23 pageLength, 25 uploads, 26 downloads,
// 28 "LOCAL" = local, 29 port, 31 lockedRate, 33 "MNP" = errorCorrecting -1,
// 35 nodeNumber (1 when empty).
// DORINFOx.DEF (13): node = the x; 4 port, 5 speed text (baudText = its first
// word), 7 firstName, 8 last name, 10 graphics ("0" = no colour),
// 11 securityLevel, 12 timeAllowed.
// SFDOORS.DAT (33): 1 userRecord, 2 userName, 4 firstName, 5 baudText (a
// number 0 = "LOCAL"), 6 comPort, 7 timeAllowed, 10 "TRUE" = ANSI and
// colour, 11 securityLevel, 12 uploads, 13 downloads, 15 seconds after
// midnight of the log-on -> loginTimeText as h:m and loginMinute, 21 "TRUE" =
// errorCorrecting, 24 nodeNumber.
// USERINFO.DAT (19), read after the DOOR.SYS beside it: 1 userName,
// 2 baudText, 5 errorCorrecting, 6 log-on time, 8 timeAllowed.
// GTUSER.BBS (one line of blank-separated fields): privilege letter ->
// securityLevel, first and last name, speed, "ANSI", last call date, two
// time limits, log-on time; COM port and node from the configuration.
// TRIBBS.SYS (18, untrimmed unless said): 1 userRecord, 2 userName,
// 4 securityLevel, 6 "Y" = ANSI, 7 timeAllowed, 11 nodeNumber, 12 comPort,
// 13 baudText ("0" = "LOCAL"), 14 lockedRate ("0" = baudText),
// 16 errorCorrecting, 18 sysopName.
// DOOR32.SYS (11): 1 comm type (0 local, 1 serial, 2 telnet), 2 socket or
// handle, 3 baudText, 4 BBS software, 5 userRecord, 6 real name, 7 alias,
// 8 securityLevel, 9 minutes left, 10 emulation (0 ASCII), 11 nodeNumber;
// comPort is 0 for a local call, else 1; the log-on is now, the last call
// today, timesOn 1.
// PCBOARD.SYS and USERS.SYS: see pcboard.h. BBSDEV.DRP: see bbsdev.h.
//
// The door reads its values from the lines trimmed of blanks (TRIBBS.SYS:
// only where said); the lines are kept as the BBS wrote them, blanks and
// all, so that the lines the door does not use go back byte for byte. A
// file shorter than its format leaves the fields of the missing lines as
// the session had them.
// Numbers use the usual decimal reading (drop_text.h).
#ifndef NOVADRIFT_DOOR_DROP_DROP_FILE_H_
#define NOVADRIFT_DOOR_DROP_DROP_FILE_H_

#include <string>
#include <string_view>
#include <vector>

#include "door/drop/bbsdev.h"
#include "door/drop/config_file.h"
#include "door/drop/drop_format.h"
#include "door/drop/pcboard.h"
#include "door/drop/session_facts.h"
#include "door/platform/clock.h"

namespace door {

// What the door keeps of the drop file for the write-back.
struct DropFileState {
  std::string path;                // the drop file as found on disk; written back there
  std::vector<std::string> lines;  // text types: the lines as read, [0] is line 1
  std::string lineEnd = "\r\n";  // text types: the line end the BBS wrote (LineEndOf)
  PcboardState pcboard;            // types 1 and 2
  // DOOR32.SYS: how the caller is connected. With comm type 2 and a handle
  // that is an open socket, that socket is the caller's line.
  int commType = 0;     // 0 local, 1 serial, 2 telnet
  int commHandle = -1;  // line 2
  BbsdevState bbsdev;   // BBSDEV.DRP
};

// The type of the drop file at `path` by the end of its name (case is
// ignored), or kNoDropFile.
int DropFileTypeOf(std::string_view path);

// The number of lines a text drop file of `type` has (0 for the others).
size_t LineCountOf(int type);

// The largest text drop file read; anything beyond is ignored.
constexpr size_t kMaxDropTextBytes = 1 << 20;

// Reads the drop file that `config` names into `session` and `*state`,
// after taking bbsName, sysopName and dropFilePath from `config`; sets
// dropFileType. When the environment variable BBSDEV_DRP is set (not
// empty), the BBSDEV.DRP it names is read instead, whatever `config` names.
// `env` gives PCBDAT and BBSDEV_DRP, `now` the date and time the formats
// without them take, `epoch_now` the same moment in seconds since 1970 UTC
// (BBSDEV.DRP's forced log-off). For GTUSER.BBS the configuration's lines 5 and 6 are
// taken (config.nextLine moves past them). Afterwards an empty firstName is
// the first word of userName, and localMode is 1 exactly when baudText is
// "LOCAL". Failures: kUnknownDropFile, kDropFileMissing (53 at the reader's
// check number), kFileError (at the check number), the PCBoard failures
// of pcboard.h and a damaged BBSDEV.DRP (bbsdev.h).
DropResult ReadDropFile(ConfigFile& config, const EnvLookup& env, const ClockTime& now, SessionFacts& session,
                        DropFileState* state, int64_t epoch_now = 0);

// Reads the text of a drop file of text `type` (3, 4, 6, 7, 8, 9, 10 or 11;
// for 8 only USERINFO.DAT itself) into `session` and `state->lines`. `path`
// is the drop file's name (DORINFOx.DEF takes its node from it). No
// check of the session afterwards.
void ReadDropText(int type, std::string_view path, std::string_view text, const ConfigFile& config,
                  const ClockTime& now, SessionFacts& session, DropFileState* state);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_DROP_FILE_H_
