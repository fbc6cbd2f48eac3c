// DoorSession: the one record of the door session, shared by the kit and
// both game programs. It holds the caller, the line, the local screen, the
// clock, the sysop's switches, what the drop file said, and `inputText`, the
// answer of the last DoorInput.
#ifndef NOVADRIFT_DOOR_SESSION_H_
#define NOVADRIFT_DOOR_SESSION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "door/ansi_shaper.h"
#include "door/caller_keys.h"
#include "door/drop/command_line.h"
#include "door/drop/session_facts.h"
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

// The whole record: what the drop file and the sysop say of the call
// (door::SessionFacts), and what the kit keeps while it runs.
struct DoorSession : door::SessionFacts {
  // --- The outside world (not owned; set up by the program or a test). ---
  door::Line* line = nullptr;        // the caller's line; null in local mode
  door::Console* console = nullptr;  // the local screen and sysop keyboard
  door::Clock* clock = nullptr;
  door::Host* host = nullptr;

  // --- Output (screen model of the caller's side). ---
  int row = 1;           // kit cursor row, 1..23
  int column = 1;        // kit cursor column, 1..80
  int echoBusy = 0;      // 1 while DoorInput echoes a key: no markup
  int statusHelpShown = 0;  // 1 while the status rows show the sysop's keys
  std::string callerPending;  // output not yet written to the caller's line
  door::AnsiShaper callerShaper;  // what the caller's terminal holds

  // --- Input. ---
  std::string inputText;    // the answer of the last DoorInput
  int inputTimedOut = 0;    // 1: the last DoorInput ended by its time-out ("-1")
  int keyCode = 0;          // last key as decoded by DoorKeyCode
  int32_t lastKeyTime = 0;  // seconds of day of the last key
  int keyTimeout = 0;       // inactivity limit in seconds (0, not set: 300)
  int answerTimeout = door::kDefaultIdleSeconds;  // seconds a question waits for its answer
  int skipNewLine = 0;      // 1: the next DoorInput ends without a new line
  int useFossil = 0;        // 1: /FD was given (a received "*" is dropped)
  int sessionOpen = 0;      // 1 once DoorStart has begun
  int carrierGone = 0;      // 1 after a carrier loss was handled
  int inChat = 0;           // 1 while the sysop chat runs
  int chatWatcher = 0;      // the watcher who opened it (Console::watcher), 0: none
  door::CallerKeys callerKeys;  // the caller's bytes on their way to keys
  door::SpillGuard spill;       // the rest of a full field's line, to throw away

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
