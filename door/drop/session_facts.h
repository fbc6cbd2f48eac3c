// What a session knows of its caller, its BBS and its time: the part of the
// session record that the drop-file readers fill, the write-back reports
// back to the BBS and the sysop's status bar shows. The whole record
// (DoorSession, door/session.h) is built on it.
//
// Numbers follow the door's conventions: flags that say yes/no are -1/0
// where the drop files and the sysop switches use that form, 1/0 elsewhere.
#ifndef NOVADRIFT_DOOR_DROP_SESSION_FACTS_H_
#define NOVADRIFT_DOOR_DROP_SESSION_FACTS_H_

#include <cstdint>
#include <string>

#include "door/drop/drop_format.h"

namespace door {

struct SessionFacts {
  // --- How the caller's side is shown (the drop file's choice first). ---
  int ansi = 0;           // -1: the caller's terminal takes ANSI
  int colour = -1;        // -1: colour allowed; 0: bright white on black only
  int localMode = 0;      // 1: no caller's line, local keyboard and screen only
  int localDisplay = -1;  // -1: everything is mirrored on the local screen
  int hangUp = 0;         // 1 when DoorExit was asked to hang up

  // --- Time. ---
  int timeAllowed = 0;        // minutes allowed when the door started
  int timeAdjust = 0;         // minutes taken away by the sysop (negative: given)
  int doorStartMinute = 0;    // minutes after midnight when DoorStart ran
  int minutesSinceStart = 0;  // computed by DoorStatusLine
  int minutesLeft = 0;        // computed by DoorStatusLine, never below 0
  int minutesUsed = 0;        // computed by DoorStatusLine
  std::string loginTimeText;  // hh:mm of the caller's log-on
  int loginMinute = 0;        // the same in minutes after midnight

  // --- Caller and BBS (from the drop file). ---
  std::string userName;
  std::string firstName;
  std::string bbsName;
  std::string sysopName;
  int nodeNumber = 1;
  int comPort = 0;  // 0: local
  int irq = 0;
  std::string baudText;
  std::string lockedRate;
  int errorCorrecting = 0;
  int32_t securityLevel = 0;
  int timesOn = 0;
  std::string lastCallDate;  // mm-dd-yy
  int32_t uploads = 0;
  int32_t downloads = 0;
  int pageLength = 0;
  int userRecord = 0;
  int printFlag = 0;
  int pageFlag = 0;
  int alarm = 0;
  std::string sysopNext = " ";

  // --- The drop file (read by DoorStart, written back by DoorExit). ---
  std::string dropFilePath;   // configuration line 1: upper case, variables substituted
  int dropFileType = 0;       // 1-12, see door/drop/drop_format.h
  std::string usersFilePath;  // PCBoard user file, PCBOARD.DAT line 29
  std::string callerLogPath;  // PCBoard caller log, PCBOARD.DAT line 30
  int usersSysVersion = 0;    // version word of USERS.SYS

  // --- The game programs' names for the door. ---
  std::string doorTitle;
  std::string doorVersion;
  std::string shortName;
};

// True for the PCBoard drop files, whose sysop can set the caller's next
// action with Alt-N and Alt-X.
inline bool IsPcboardCall(const SessionFacts& s) {
  return s.dropFileType == kPcboardSys || s.dropFileType == kUsersSys;
}

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_SESSION_FACTS_H_
