#include "door/sysop_shell.h"

#include <string>

#include "door/console/console.h"
#include "door/display.h"
#include "door/input.h"
#include "door/platform/host.h"
#include "door/screen_save.h"
#include "door/session.h"

namespace door {
namespace {

constexpr Attribute kShellAttribute = MakeAttribute(7, 0);

std::string SysopsShell() {
  std::string shell = door_session.host->GetEnv("SHELL").value_or("");
  return shell.empty() ? "/bin/sh" : shell;
}

// The local screen is blank before and after: what the shell left on the
// terminal is not the caller's.
void RunOnTerminal(Console& console) {
  Screen& screen = console.screen();
  const int top = screen.windowTop();
  const int bottom = screen.windowBottom();
  screen.SetWindow(1, Screen::kRows);
  screen.ClearRows(1, Screen::kRows, kShellAttribute);
  screen.SetCursor(1, 1);
  int terminal = console.Suspend();
  door_session.host->RunCommandInterpreter(SysopsShell(), terminal);
  screen.ClearRows(1, Screen::kRows, kShellAttribute);
  screen.SetWindow(top, bottom);
  console.Resume();
}

}  // namespace

void SysopShell() {
  DoorSession& s = door_session;
  // A watcher's terminal is the sysop's only while attached; it is never
  // lent to a shell.
  if (s.console == nullptr || !s.console->attached() || s.console->watched()) return;
  const HeldInput held = HeldInput::Take();
  DoorNewLine(1);
  door::Print("Sysop has exited to DOS ...", {.foreground = 12, .newLine = true});
  DoorNewLine(1);
  FlushCaller();

  RunOnTerminal(*s.console);

  s.lastKeyTime = SecondsOfDay();
  int black = 0;
  DoorClearScreen(black);
  DoorNewLine(2);
  door::Print("I'm back. Thanks for waiting!", {.foreground = 11, .newLine = true, .centre = true});
  DoorPause();
  held.PutBack();
}

}  // namespace door
