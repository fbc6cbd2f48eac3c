#include "door/sysop_keys.h"

#include "door/chat.h"
#include "door/console.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/session.h"
#include "door/status_bar.h"
#include "door/sysop_shell.h"

namespace door {
namespace {

constexpr Attribute kMirrorAttribute = MakeAttribute(7, 0);

void Toggle(int& flag) { flag = flag != 0 ? 0 : -1; }

// After a switch the legend shows, with the switch's new state.
void ShowLegend() {
  door_session.statusHelpShown = 0;
  DoorStatusHelp();
}

// A second press of the same key takes the next action back.
void SetNextAction(const std::string& action) {
  DoorSession& s = door_session;
  if (!IsPcboardCall(s)) return;
  s.sysopNext = s.sysopNext == action ? " " : action;
  DoorStatusLine();
}

void MirrorOff() {
  DoorSession& s = door_session;
  s.localDisplay = 0;
  if (s.console == nullptr) return;
  Screen& screen = s.console->screen();
  screen.SetWindow(1, Screen::kRows);
  screen.SetAttribute(kMirrorAttribute);
  screen.ClearRows(1, Screen::kRows, kMirrorAttribute);
  screen.SetCursor(1, 1);
  screen.ShowCursor(false);
  Screen::Row blank;
  blank.fill(Cell{' ', kMirrorAttribute});
  s.console->SetFoldedStatusRow(blank);
}

// Rows 1-23 stay blank until the game draws on them again.
void MirrorOn() {
  DoorSession& s = door_session;
  s.localDisplay = -1;
  if (s.console != nullptr) {
    Screen& screen = s.console->screen();
    screen.ClearRows(24, 25, kStatusAttribute);
    screen.SetWindow(1, 23);
    screen.SetAttribute(kMirrorAttribute);
    screen.SetCursor(1, 1);
    screen.ShowCursor(true);
  }
  DoorStatusLine();
}

}  // namespace

bool HandleSysopKey(const std::string&) {
  DoorSession& s = door_session;
  switch (s.keyCode) {
    case kKeyUp:
      s.timeAdjust -= 5;
      DoorStatusLine();
      break;
    case kKeyDown:
      s.timeAdjust += 5;
      DoorStatusLine();
      break;
    case kKeyLeft:
      --s.securityLevel;
      DoorStatusLine();
      break;
    case kKeyRight:
      ++s.securityLevel;
      DoorStatusLine();
      break;
    case kKeyHome:
      DoorStatusHelp();
      break;
    case kKeyF3:
      Toggle(s.printFlag);
      ShowLegend();
      break;
    case kKeyF4:
      Toggle(s.pageFlag);
      ShowLegend();
      break;
    case kKeyF7:
      Toggle(s.alarm);
      ShowLegend();
      break;
    case kKeyF5:
      SysopShell();
      break;
    case kKeyF8:
      DoorExit("Y");
    case kKeyF9:
      SetLocalMirror(s.localDisplay != -1);
      break;
    case kKeyF10:
      if (s.inChat == 0) SysopChat();
      break;
    case kKeyAltX:
      SetNextAction("X");
      break;
    case kKeyAltN:
      SetNextAction("N");
      break;
    case kKeyEsc:
      if (s.inChat == 0) break;
      s.inputText = s.esc;
      return true;
    default:
      break;
  }
  return false;
}

void InstallSysopKeys() { SetSysopKeyHandler(HandleSysopKey); }

void SetLocalMirror(bool on) {
  if (on) {
    MirrorOn();
  } else {
    MirrorOff();
  }
}

}  // namespace door
