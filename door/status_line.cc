#include "door/status_line.h"

#include "door/console/console.h"
#include "door/console/screen.h"
#include "door/console/status_bar.h"
#include "door/drop/session_time.h"
#include "door/node_watch.h"
#include "door/session.h"

namespace door {
namespace {

// The minute of the day the running chat began, -1 when none runs.
int chat_start_minute = -1;

constexpr Attribute kLocalTextAttribute = MakeAttribute(15, 0);
constexpr Attribute kMirrorAttribute = MakeAttribute(7, 0);

// Puts the two rows on the local screen; the caller's window (rows 1-23)
// and cursor are as they were before.
void DrawStatusRows(const StatusRows& rows, const StatusRow& folded) {
  DoorSession& s = door_session;
  Screen& screen = s.console->screen();
  for (int c = 1; c <= Screen::kColumns; ++c) {
    screen.Put(24, c, rows.top[c - 1]);
    screen.Put(25, c, rows.bottom[c - 1]);
  }
  s.console->SetFoldedStatusRow(folded);
  screen.SetWindow(1, 23);
  screen.SetAttribute(kLocalTextAttribute);
  screen.SetCursor(s.row, s.column);
  screen.ShowCursor(true);
  s.console->Refresh();
}

// The sysop's terminal goes blank; the local screen goes on following the
// caller's, unseen.
void MirrorOff() {
  DoorSession& s = door_session;
  s.localDisplay = 0;
  if (s.console != nullptr) s.console->SetShown(false);
}

// The caller's screen as it stands now shows again in rows 1-23, the status
// bar below.
void MirrorOn() {
  DoorSession& s = door_session;
  s.localDisplay = -1;
  if (s.console != nullptr) {
    s.console->SetShown(true);
    Screen& screen = s.console->screen();
    screen.ClearRows(24, 25, kStatusAttribute);
    screen.SetWindow(1, 23);
    screen.SetAttribute(kMirrorAttribute);
  }
  DoorStatusLine();
}

// Keeps the console in step with `localDisplay`, which the drop file and
// the other program of the game may have set. True when the sysop's
// terminal shows the local screen.
bool Shown() {
  DoorSession& s = door_session;
  if (s.console == nullptr) return false;
  s.console->SetShown(s.localDisplay == -1);
  return s.localDisplay == -1;
}

}  // namespace

void SetChatStart(int start_minute) { chat_start_minute = start_minute; }

int ChatMinutes(int start_minute, int end_minute) {
  int minutes = end_minute - start_minute;
  return minutes < 0 ? minutes + 1440 : minutes;
}

bool Mirrored() {
  Shown();
  return door_session.console != nullptr;
}

void SetLocalMirror(bool on) {
  if (on) {
    MirrorOn();
  } else {
    MirrorOff();
  }
}

}  // namespace door

void DoorStatusLine() {
  DoorSession& s = door_session;
  door::ClockTime now = s.clock->Now();
  const int now_minute = now.hour * 60 + now.minute;
  const bool chatting = s.inChat == 1 && door::chat_start_minute >= 0;
  const int chat = chatting ? door::ChatMinutes(door::chat_start_minute, now_minute) : 0;
  door::TimeFields t =
      door::ComputeTimeFields(now_minute, s.doorStartMinute, s.loginMinute, s.timeAllowed, s.timeAdjust - chat);
  s.minutesSinceStart = t.minutesSinceStart;
  s.minutesUsed = t.minutesUsed;
  s.minutesLeft = t.minutesLeft;
  door::UpdateNodeStatus();
  if (!door::Shown()) return;
  s.statusHelpShown = 0;
  door::StatusRows rows = door::LayoutStatusBar(s, now);
  door::DrawStatusRows(rows, door::FoldStatusBar(rows));
}

void DoorStatusHelp() {
  DoorSession& s = door_session;
  if (s.statusHelpShown != 0) {
    s.statusHelpShown = 0;
    DoorStatusLine();
    return;
  }
  s.statusHelpShown = 1;
  if (!door::Shown()) return;
  door::StatusRows rows = door::LayoutStatusHelp(s);
  door::DrawStatusRows(rows, door::FoldStatusHelp(rows));
}
