#include "door/chat.h"

#include <cstdio>
#include <string>

#include "door/console/console.h"
#include "door/display.h"
#include "door/input.h"
#include "door/platform/clock.h"
#include "door/screen_save.h"
#include "door/session.h"
#include "door/status_line.h"

namespace door {
namespace {

std::string HoursAndMinutes(const ClockTime& t) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
  return text;
}

int MinuteOfDay(const ClockTime& t) { return t.hour * 60 + t.minute; }

// One line of the chat: typed by either side, echoed in green, sent on
// ENTER. The sysop's Esc, or the watcher who opened the chat gone, leaves
// `inputText` = ESC.
void ChatLine() {
  DoorSession& s = door_session;
  if (s.localDisplay == -1 && s.console != nullptr) s.console->SetCursor(s.row, s.column);
  door::Ask({.echoForeground = 10, .autoEnter = true, .promptForeground = 11, .echo = true});
}

}  // namespace

void SysopChat() {
  DoorSession& s = door_session;
  // Opened over `ndsysop watch`: that watcher's Esc is the only one there
  // is, so the watcher detaching or the connection going ends the chat as
  // well (DoorInput leaves `inputText` = ESC then). Taken before anything
  // is drawn: a connection already gone shows on the first write.
  s.chatWatcher = s.console != nullptr ? s.console->watcher() : 0;
  const int mirror = s.localDisplay;
  if (mirror != -1) SetLocalMirror(true);
  const HeldInput held = HeldInput::Take();

  int black = 0;
  DoorClearScreen(black);
  ClockTime start = s.clock->Now();
  door::Print("Sysop CHAT active at " + HoursAndMinutes(start), {.newLine = true});
  SetChatStart(MinuteOfDay(start));
  s.inChat = 1;
  s.row = 3;
  s.column = 1;
  do {
    ChatLine();
  } while (s.inputText != s.esc);

  s.inputText = "";
  DoorNewLine(2);
  ClockTime end = s.clock->Now();
  door::Print("Sysop CHAT ended at " + HoursAndMinutes(end), {.newLine = true});
  s.timeAdjust -= ChatMinutes(MinuteOfDay(start), MinuteOfDay(end));
  SetChatStart(-1);
  DoorStatusLine();
  s.inChat = 0;
  s.chatWatcher = 0;
  if (mirror != -1) SetLocalMirror(false);

  DoorPause();
  held.PutBack();
}

}  // namespace door
