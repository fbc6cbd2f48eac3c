// A small program on the door kit, driven by the whole-program tests and the
// idle benchmark. It starts a door session like the game's programs do (the
// configuration file first on the command line, or LOCAL), draws a few
// coloured lines, then asks for answers and says them back.
//
// Besides the door's own switches it takes --timeout=N (the answer's
// time-out in seconds, default 180) and --detect (ask the caller's terminal
// for ANSI). Answers it acts on:
//   quit / hangup / silent   DoorExit "Y" / "G" / "N"
//   keys                     show the codes of the next keys until a "q"
//   pause                    the press-ENTER prompt
//   time                     show the minutes left
//   spend N                  the sysop takes N minutes
//   replace                  start this program again in its own place
//   text FILE, ansi FILE     show a text or ANSI screen file
//   trap N                   the error trap with error number N at place 77
//   throw, crash             an exception nobody catches, a SIGSEGV
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "door/display.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/linux_platform.h"
#include "door/platform/line.h"
#include "door/replace_program.h"
#include "door/session.h"
#include "door/status_line.h"
#include "door/text_screens.h"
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

void Say(const std::string& text) { DoorPrint(text, 14, 0, 0, 0, 0, 0, 1, 0, 0, 0); }

void Run() {
  DoorSession& s = door_session;
  const std::vector<std::string> words = s.commandLine;
  s.doorTitle = "Nova Drift";
  s.doorVersion = " test";
  s.shortName = "ND";
  DoorStart();
  if (Has(words, "--detect")) DoorDetectGraphics();

  int black = 0;
  DoorClearScreen(black);
  DoorPrint("{Nova{ ^Drift^ test @screen@", 15, 0, 0, 0, 2, 5, 1, 0, 0, 1);
  DoorPrint("*{Dark yellow{ and `green`", 15, 0, 0, 0, 3, 5, 1, 0, 0, 1);
  DoorPrint("\xc9\xcd\xcd\xbb box", 11, 0, 0, 0, 4, 5, 1, 0, 0, 0);
  DoorPrint("Hello " + s.userName + (s.ansi == -1 ? ", in colour" : ", in plain text"), 15, 0, 0, 0, 5, 5, 1, 0,
            0, 0);
  int timeout = TimeoutOf(words);
  for (;;) {
    DoorInput(0, timeout, 15, 0, 0, "Say: ", 10, 0, 0, 0, 1);
    std::string answer = s.inputText;
    std::string argument = answer.find(' ') == std::string::npos ? "" : answer.substr(answer.find(' ') + 1);
    std::string command = answer.substr(0, answer.find(' '));
    if (answer == "-1") {
      DoorNewLine(1);
      Say("Timed out");
      DoorExit("N");
    } else if (command == "quit") {
      DoorExit("Y");
    } else if (command == "hangup") {
      DoorExit(argument.empty() ? "G" : argument);
    } else if (command == "silent") {
      DoorExit("N");
    } else if (command == "keys") {
      ShowKeys();
    } else if (command == "pause") {
      DoorPause();
    } else if (command == "time") {
      DoorStatusLine();
      Say("Left: " + std::to_string(s.minutesLeft));
    } else if (command == "spend") {
      s.timeAdjust += std::atoi(argument.c_str());
      Say("Spent " + argument);
    } else if (command == "replace") {
      DoorReplaceProgram("door_driver");
      DoorErrorTrap(78, 53);
    } else if (command == "text") {
      DoorShowTextFile(argument, 0, 1);
    } else if (command == "ansi") {
      DoorShowAnsiFile(argument, 0, 0);
    } else if (command == "trap") {
      DoorErrorTrap(77, std::atoi(argument.c_str()));
    } else if (command == "throw") {
      throw std::runtime_error("unexpected");
    } else if (command == "crash") {
      std::raise(SIGSEGV);
    } else {
      Say("You said: [" + answer + "]");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  door_session.commandLine = door::ArgumentWords(argc, argv);
  door::InstallPlatform();
  return door::RunUnderTrap(Run);
}
