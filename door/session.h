// DoorSession: the one record of the door session, shared by the kit and
// both game programs. It holds the caller, the line, the local screen, the
// clock, the sysop's switches, what the drop file said, and `inputText`, the
// answer of the last DoorInput.
//
// Numbers follow the door's conventions: flags that say yes/no are -1/0
// where the drop files and the sysop switches use that form, 1/0 elsewhere.
#ifndef NOVADRIFT_DOOR_SESSION_H_
#define NOVADRIFT_DOOR_SESSION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "door/caller_keys.h"
#include "door/spill_guard.h"

namespace door {
class Clock;
class Console;
class Host;
class Line;

// Why a session ends before its program is through: the caller's reasons
// (DoorExit: quit, hang-up, inactivity, time used up, the sysop), or a
// trapped run-time error (DoorErrorTrap).
enum class SessionEnd { kCallerGone, kError };
// The program's last words before the session ends (see sessionEndHook).
using SessionEndHook = void (*)(SessionEnd why);
}  // namespace door

struct DoorSession {
  // --- The outside world (not owned; set up by the program or a test). ---
  door::Line* line = nullptr;        // the caller's line; null in local mode
  door::Console* console = nullptr;  // the local screen and sysop keyboard
  door::Clock* clock = nullptr;
  door::Host* host = nullptr;

  // --- Output (screen model of the caller's side). ---
  int row = 1;           // kit cursor row, 1..23
  int column = 1;        // kit cursor column, 1..80
  int ansi = 0;          // -1: the caller's terminal takes ANSI
  int colour = -1;       // -1: colour allowed; 0: bright white on black only
  int localMode = 0;     // 1: no caller's line, local keyboard and screen only
  int localDisplay = -1; // -1: everything is mirrored on the local screen
  int echoBusy = 0;      // 1 while DoorInput echoes a key: no markup

  // --- Input. ---
  std::string inputText;    // the answer of the last DoorInput
  int inputTimedOut = 0;    // 1: the last DoorInput ended by its time-out ("-1")
  int keyCode = 0;          // last key as decoded by DoorKeyCode
  int32_t lastKeyTime = 0;  // seconds of day of the last key
  int keyTimeout = 0;       // inactivity limit in seconds (below 60: 300)
  int skipNewLine = 0;      // 1: the next DoorInput ends without a new line
  int useFossil = 0;        // 1: /FD was given (a received "*" is dropped)
  int sessionOpen = 0;      // 1 once DoorStart has begun
  int carrierGone = 0;      // 1 after a carrier loss was handled
  int inChat = 0;           // 1 while the sysop chat runs
  int hangUp = 0;           // 1 when DoorExit was asked to hang up
  door::CallerKeys callerKeys;  // the caller's bytes on their way to keys
  door::SpillGuard spill;       // the rest of a full field's line, to throw away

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
  int statusHelpShown = 0;

  // --- The drop file (read by DoorStart, written back by DoorExit). ---
  std::string dropFilePath;   // configuration line 1: upper case, variables substituted
  int dropFileType = 0;       // 1-11, see door/drop_format.h
  std::string usersFilePath;  // PCBoard user file, PCBOARD.DAT line 29
  std::string callerLogPath;  // PCBoard caller log, PCBOARD.DAT line 30
  int usersSysVersion = 0;    // version word of USERS.SYS

  // --- The game programs' names for the door. ---
  std::string doorTitle;
  std::string doorVersion;
  std::string shortName;

  // --- The program's start. ---
  std::vector<std::string> commandLine;  // the words after the program's name
  int carriedOver = 0;     // 1: the other program of the game handed this session on
  int localCommand = 0;    // 1: "LOCAL" was on the command line
  int trapping = 0;        // 1 once DoorErrorTrap runs
  int pendingError = 0;    // a trapped error still to be logged by DoorExit
  int pendingErrorLine = 0;
  // Set by the program: run once by DoorExit and DoorErrorTrap before they
  // end the session, never by a replacement of the program. It must not
  // wait on the caller's line. Cleared before it runs, so an end inside it
  // does not run it again.
  door::SessionEndHook sessionEndHook = nullptr;

  // --- Fixed strings, set by DoorStart. ---
  std::string esc = "\x1b";
  std::string crlf = "\r\n";
  std::string blank = " ";
  std::string backspace = "\b";
};

// The session of this process.
extern DoorSession door_session;

#endif  // NOVADRIFT_DOOR_SESSION_H_
