// A small program on the door kit, driven by the whole-program tests and the
// idle benchmark: it draws a few coloured lines, then asks for answers and
// says them back.
//
//   door_driver [line switches] [--local] [--plain] [--fossil] [--timeout=N]
//
// Answers: "quit" ends the session, "keys" shows the codes of the next keys
// until a "q", "pause" runs the press-ENTER prompt; a time-out prints
// "Timed out" and ends.
#include <cstdlib>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/line.h"
#include "door/platform.h"
#include "door/session.h"
#include "door/status_bar.h"
#include "door/wait.h"

namespace {

bool Has(const std::vector<std::string>& words, const std::string& word) {
  for (const std::string& w : words) {
    if (w == word) return true;
  }
  return false;
}

int TimeoutOf(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (w.rfind("--timeout=", 0) == 0) return std::atoi(w.c_str() + 10);
  }
  return 180;
}

// Shows the code of every key the line delivers, until a "q".
void ShowKeys() {
  DoorSession& s = door_session;
  for (;;) {
    int key = s.line != nullptr ? s.line->ReadByte() : -1;
    if (key < 0) {
      if (s.line == nullptr || s.line->CarrierLost()) DoorCarrierLost();
      door::WaitForInput(1000);
      continue;
    }
    if (key == 'q') break;
    DoorPrint("K" + std::to_string(key) + " ", 11, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  DoorNewLine(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = door::ArgumentWords(argc, argv);
  bool local = Has(words, "--local");
  door::InstallPlatform();
  DoorSession& s = door_session;
  s.doorTitle = "Nova Drift";
  s.bbsName = "Test BBS";
  s.firstName = "Tester";
  s.keyTimeout = 240;
  s.timeAllowed = 60;
  s.localMode = local ? 1 : 0;
  s.localDisplay = -1;
  s.ansi = Has(words, "--plain") ? 0 : -1;
  s.colour = -1;
  s.useFossil = Has(words, "--fossil") ? 1 : 0;
  door::ClockTime now = s.clock->Now();
  s.doorStartMinute = s.loginMinute = now.hour * 60 + now.minute;
  s.sessionOpen = 1;
  if (!door::OpenCallerLine(door::ParseLineOptions(words), local, 1)) return 2;
  DoorStatusLine();

  int black = 0;
  DoorClearScreen(black);
  DoorPrint("{Nova{ ^Drift^ test @screen@", 15, 0, 0, 0, 2, 5, 1, 0, 0, 1);
  DoorPrint("*{Dark yellow{ and `green`", 15, 0, 0, 0, 3, 5, 1, 0, 0, 1);
  DoorPrint("\xc9\xcd\xcd\xbb box", 11, 0, 0, 0, 4, 5, 1, 0, 0, 0);
  int timeout = TimeoutOf(words);
  for (;;) {
    DoorInput(0, timeout, 15, 0, 0, "Say: ", 10, 0, 0, 0, 1);
    std::string answer = s.inputText;
    if (answer == "-1") {
      DoorNewLine(1);
      DoorPrint("Timed out", 12, 0, 0, 0, 0, 0, 1, 0, 0, 0);
      DoorExit("N");
    }
    if (answer == "quit") DoorExit("Y");
    if (answer == "keys") {
      ShowKeys();
    } else if (answer == "pause") {
      DoorPause();
    } else {
      DoorPrint("You said: [" + answer + "]", 14, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    }
  }
}
