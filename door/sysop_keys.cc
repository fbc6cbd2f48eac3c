/*
 * Acts on the sysop's key code, already in `keyCode`: time and level keys change the session and
 * redraw the bar, switch keys flip a flag and show the legend, and the rest hand off to the shell,
 * chat, exit or mirror code. Only Esc during a chat returns true, so that DoorInput returns at
 * once.
 */
#include "door/sysop_keys.h"

#include "door/chat.h"
#include "door/console/console.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/session.h"
#include "door/status_line.h"
#include "door/sysop_shell.h"

namespace door {
namespace {

// Any nonzero value counts as on, so 0 becomes -1, and -1 or 1 becomes 0.
void Toggle(int& flag) { flag = flag != 0 ? 0 : -1; }

// After a switch the legend shows, with the switch's new state.
void ShowLegend() {
  // This is cleared first so that DoorStatusHelp's toggle always ends with the legend shown, even
  // when it is already up.
  door_session.statusHelpShown = 0;
  DoorStatusHelp();
}

// A second press of the same key takes the next action back.
void SetNextAction(const std::string& action) {
  DoorSession& s = door_session;
  if (!IsPcboardCall(s)) return;
  // For example, " " then X gives "X", a second X gives " ", and N after X replaces it with "N".
  s.sysopNext = s.sysopNext == action ? " " : action;
  DoorStatusLine();
}

}  // namespace

bool HandleSysopKey(const std::string&) {
  DoorSession& s = door_session;
  switch (s.keyCode) {
    case kKeyUp:
      // A lower `timeAdjust` leaves more minutes: three presses from 0 give -15, so 30 minutes
      // allowed show 45 left.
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

}  // namespace door
