#include "door/lifecycle.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "door/console/banner.h"
#include "door/console/console.h"
#include "door/display.h"
#include "door/drop/error_log.h"
#include "door/platform/clock.h"
#include "door/platform/host.h"
#include "door/platform/line.h"
#include "door/platform/tty_restore.h"
#include "door/node_watch.h"
#include "door/session.h"
#include "door/session_files.h"
#include "door/wait.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A plain-terminal line centred by hand: blanks in front, as wide as the
// upper-cased wording (cut to 78) leaves room for.
void PrintIndented(const std::string& text, const std::string& measure, int foreground) {
  int width = static_cast<int>(std::min<size_t>(measure.size(), 78));
  door::Print(std::string(static_cast<size_t>((80 - width) / 2), ' ') + text, {.foreground = foreground});
}

void SayGoodbye() {
  DoorSession& s = door_session;
  DoorNewLine(1);
  if (s.ansi == -1) {
    door::Print("Thank you for using ^" + s.doorTitle + "^",
                {.foreground = 14, .newLine = true, .centre = true, .markup = true});
  } else {
    PrintIndented("Thank you for using " + s.doorTitle, "Thank YOU FOR USING " + s.doorTitle, 14);
    DoorNewLine(1);
  }
  DoorNewLine(1);
  std::string bbs = Trim(s.bbsName);
  if (s.ansi == -1) {
    door::Print("Please wait while |" + bbs + "| reloads.", {.foreground = 11, .centre = true, .markup = true});
  } else {
    PrintIndented("Please wait while " + bbs + " reloads.", "PLEASE WAIT WHILE " + bbs + " RELOADS.", 11);
  }
  door::Print(" ", {.newLine = true});
}

// The drop file could not be written back: the sysop is told, the caller is
// let go all the same.
void ShowWriteBackError() {
  DoorSession& s = door_session;
  if (s.console == nullptr) return;
  s.console->Write("\x1b[0m\x1b[2J\a");
  DoorBanner("ERROR!", "#", 8, 20, 207);
  s.console->Write("\x1b[20;20H\x1b[0;1;37mError writing System File!!\x1b[0m");
  DoorDelay(4);
}

}  // namespace

void door::RunSessionEndHook(SessionEnd why) {
  SessionEndHook hook = door_session.sessionEndHook;
  door_session.sessionEndHook = nullptr;
  if (hook != nullptr) hook(why);
}

void DoorExit(const std::string& mode) {
  DoorSession& s = door_session;
  // The program's own ending comes before a word to the caller: a line that
  // is gone or stuck must not hold it up.
  door::RunSessionEndHook(door::SessionEnd::kCallerGone);
  std::string upper = Upper(mode);
  int exit_code = 0;
  if (s.localCommand == 1) {
    if (s.console != nullptr) s.console->Write("\r\nReturning you to DOS\r\n");
  } else {
    if (upper == "Y") SayGoodbye();
    // The goodbye leaves before the files are written back, as the BBS may
    // take the line back the moment the door ends.
    door::FlushCaller();
    if (upper == "G") s.hangUp = 1;
    door::WriteResult written = door::WriteSessionFilesBack();
    if (!written.ok()) ShowWriteBackError();
    if (written.outcome == door::WriteResult::kFileError) {
      s.pendingError = written.errorNumber;
      s.pendingErrorLine = written.place;
    }
  }
  if (s.hangUp == 1) {
    exit_code = door::HangUpExitCode();
    DoorNewLine(1);
    door::Print("Minutes Used:" + std::string(s.minutesUsed < 0 ? "" : " ") + std::to_string(s.minutesUsed),
                {.foreground = 11, .newLine = true});
    DoorNewLine(1);
    door::Print("Thanks for calling, " + s.firstName + "!", {.foreground = 10, .newLine = true});
    // A modem is hung up by hand; a socket or pseudo terminal is the BBS's
    // to close, and "ATH1" would only show on the caller's screen.
    if (s.localMode != 1 && s.line != nullptr && s.line->IsModem()) {
      DoorDelay(2);
      s.line->SetDtr(false);
      DoorDelay(2);
      s.line->SetDtr(true);
      DoorDelay(2);
      door::FlushCaller();
      s.line->Send("ATH1\r\n");
      DoorDelay(2);
    }
  }
  if (s.pendingError != 0) {
    door::LogErrorLine(door::ExitLogLine(s.pendingError, s.pendingErrorLine, s.clock->Now()));
  }
  door::FlushCaller();
  if (s.line != nullptr) s.line->Close();
  door::CloseNodeFiles();
  if (s.console != nullptr) s.console->Detach();
  s.host->Exit(exit_code);
  std::abort();  // not reached: Exit ends the process
}

void DoorCarrierLost() {
  DoorSession& s = door_session;
  // Nobody is there to read what was held back for the caller.
  s.callerPending.clear();
  if (s.sessionOpen == 1) {
    if (s.localDisplay == -1 && s.console != nullptr) {
      // Only the sysop sees this: the caller is gone.
      s.localMode = 1;
      int black = 0;
      DoorClearScreen(black);
      door::Print("Carrier lost ...", {.foreground = 12, .row = 10, .column = 20});
      door::Print(" Loading " + s.bbsName, {.foreground = 11, .newLine = true});
    }
    DoorExit("N");
  }
  s.carrierGone = 1;
  s.localMode = 1;
  if (s.line != nullptr) s.line->Close();
}
