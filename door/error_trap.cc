#include "door/error_trap.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <new>

#include "door/console/banner.h"
#include "door/console/console.h"
#include "door/display.h"
#include "door/drop/error_log.h"
#include "door/platform/files.h"
#include "door/lifecycle.h"
#include "door/platform/clock.h"
#include "door/platform/host.h"
#include "door/platform/line.h"
#include "door/platform/signals.h"
#include "door/node_watch.h"
#include "door/session.h"
#include "door/wait.h"

namespace {

// The trap's words go to the sysop's screen only.
void ShowOnLocalScreen(int errorNumber) {
  DoorSession& s = door_session;
  door::Console* console = s.console;
  if (console == nullptr) return;
  console->Write("\x1b[0m\x1b[2J\a");
  DoorBanner("ERROR!", "#", 8, 20, 207);
  std::string message = "\x1b[20;20H\x1b[0;1;5;31m";
  message += door::ErrorMessage(errorNumber);
  message += "\x1b[0;1;37m  Aborting.......\r\n";
  console->Write(message);
  console->Write("\x1b[0m");
  // Up to two seconds for the sysop to read it; a key cuts it short.
  door::PauseForSysop(2000);
}

// The caller's one line: the door ends on purpose, and the sysop has the
// cause. Nothing goes to a line the trap has made local.
void TellCaller() {
  door::SendToCaller("\x1b[0m\r\nThe door met an error and logged it; back to the BBS.\r\n");
}

void OnFatalSignal(int signal_number) {
  door::AppendErrorLogFromSignal(signal_number == SIGFPE ? 11 : 5, door::kPlaceSignalBase + signal_number,
                                 door_session.clock->EpochSeconds());
}

}  // namespace

void DoorErrorTrap(int lineNumber, int errorNumber) {
  DoorSession& s = door_session;
  if (s.trapping == 1) {  // an error inside the trap: just end
    door::FlushCaller();
    s.host->Exit(0);
  }
  s.trapping = 1;
  if (lineNumber >= 10 && lineNumber <= 70 && lineNumber % 10 == 0) {
    s.localMode = 1;
    s.localDisplay = -1;
  }
  ShowOnLocalScreen(errorNumber);
  door::LogErrorLine(door::TrapLogLine(errorNumber, lineNumber, s.clock->Now()));
  // The game goes before the caller is told: a caller who stopped reading
  // may hold the line for a while.
  door::RunSessionEndHook(door::SessionEnd::kError);
  TellCaller();
  door::FlushCaller();
  if (s.line != nullptr) s.line->Close();
  door::CloseNodeFiles();
  if (s.console != nullptr) s.console->Detach();
  s.host->Exit(0);
  std::abort();  // not reached: Exit ends the process
}

namespace door {

int RunUnderTrap(const std::function<void()>& program) {
  Clock& clock = *door_session.clock;
  PrepareSignalSafeLog(clock.Now(), clock.EpochSeconds());
  SetFatalSignalHook(OnFatalSignal);
  try {
    program();
  } catch (const std::bad_alloc&) {
    DoorErrorTrap(kPlaceException, 7);
  } catch (const SessionExit&) {
    throw;  // the session's end, not an error
  } catch (...) {
    DoorErrorTrap(kPlaceException, 5);
  }
  return 0;
}

}  // namespace door
