// DoorStart: the first step of both programs.
#include <unistd.h>

#include <cstdio>

#include "door/carry_over.h"
#include "door/console/banner.h"
#include "door/console/console.h"
#include "door/display.h"
#include "door/drop/command_line.h"
#include "door/drop/drop_format.h"
#include "door/drop/error_log.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/linux_platform.h"
#include "door/node_watch.h"
#include "door/platform/clock.h"
#include "door/platform/fd_line.h"
#include "door/platform/host.h"
#include "door/platform/process_id.h"
#include "door/serve.h"
#include "door/session.h"
#include "door/session_files.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/wait.h"

namespace {

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

constexpr char kNoConfigText[] = "No Configuration file has been specified!";
// The exit code of a command line the door cannot start from.
constexpr int kExitUsage = 1;

// Ends the program after a message only the sysop sees.
[[noreturn]] void EndQuietly(int code = 0) {
  DoorSession& s = door_session;
  if (s.line != nullptr) s.line->Close();
  if (s.console != nullptr) s.console->Detach();
  s.host->Exit(code);
  std::abort();  // not reached
}

// `problem` and how the program is started, on standard error.
void TellShell(const std::string& problem) {
  const std::string name = door_session.shortName.empty() ? "door" : door_session.shortName;
  const std::string text = name + ": " + problem + "\nusage: " + name +
                           " CONFIG-FILE [--socket=N | --serial] [--utf8] [--idle=SECONDS] ...\n" + "   or: " +
                           name + " LOCAL\n";
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

void LocalText(const std::string& bytes) {
  if (door_session.console != nullptr) door_session.console->Write(bytes);
}

[[noreturn]] void FailToStart(const door::DropResult& result) {
  using door::DropFailure;
  switch (result.failure) {
    case DropFailure::kNoConfigPath:
      // Most likely started by hand at a shell, where no banner shows.
      TellShell(kNoConfigText);
      if (door_session.console != nullptr) {
        LocalText("\x1b[0m\x1b[2J\a");
        DoorBanner("ERROR!", "#", 8, 20, 207);
        LocalText("\x1b[20;20H\x1b[0;1;37m" + std::string(kNoConfigText) + "\x1b[0m\r\n");
        DoorDelay(3);
      }
      EndQuietly(kExitUsage);
    case DropFailure::kUnknownDropFile:
      LocalText("\x1b[0;1;37m\a\r\n"
                "Configuration error!  You must specify the path to one of the following:\r\n"
                "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\r\n"
                "DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS\r\n\x1b[0m");
      DoorDelay(3);
      EndQuietly();
    case DropFailure::kDropFileMissing:
      LocalText("\x1b[0m\x1b[2J\a\x1b[19;20H\x1b[0;1;31mError reading System File!!\x1b[0m");
      door::PauseForSysop(4000);
      DoorErrorTrap(result.place, result.errorNumber);
    case DropFailure::kPcboardSysShort:
      LocalText("\x1b[0;1;37m\a\r\nError reading PCBOARD.SYS\r\n\x1b[0m");
      door::PauseForSysop(4000);
      EndQuietly();
    case DropFailure::kEmptySpeed:
      EndQuietly();
    case DropFailure::kConfigMissing:
    case DropFailure::kFileError:
    case DropFailure::kNone:
      break;
  }
  DoorErrorTrap(result.place, result.errorNumber);
}

// The sysop at the console: no configuration, drop file or line.
void StartLocal(const door::ClockTime& now) {
  DoorSession& s = door_session;
  s.userName = s.firstName = "SysOp";
  s.timeAllowed = 999;
  s.timesOn = 1;
  s.bbsName = "Local";
  s.comPort = 1;
  s.localMode = 1;
  s.nodeNumber = 1;
  s.localDisplay = -1;
  s.loginTimeText = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
  s.loginMinute = now.hour * 60 + now.minute;
  s.lastCallDate = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
  s.baudText = s.lockedRate = "LOCAL";
  s.ansi = -1;
  s.colour = -1;
}

}  // namespace

void DoorStart() {
  DoorSession& s = door_session;
  if (s.clock == nullptr) door::InstallPlatform();
  door::ClockTime now = s.clock->Now();
  s.timeAdjust = 0;
  s.esc = "\x1b";
  s.crlf = "\r\n";
  s.blank = " ";
  s.backspace = "\b";
  s.doorStartMinute = now.hour * 60 + now.minute;
  s.lastKeyTime = SecondsOfDay();
  s.sessionOpen = 1;
  s.carrierGone = 0;
  s.row = s.column = 1;

  door::Host& host = *s.host;
  door::CommandLine cl =
      door::ParseCommandLine(s.commandLine, [&host](const std::string& name) { return host.GetEnv(name); });
  s.useFossil = cl.fossil ? 1 : 0;
  s.irq = cl.irq;
  s.localCommand = cl.local ? 1 : 0;
  door::IdleLimits idle = door::IdleLimitsOf(cl.idleSeconds);
  s.answerTimeout = idle.answer;
  s.keyTimeout = idle.keyboard;
  // The other program of the game may have handed this session on, and
  // with it what it found out about the line and the node's files.
  std::optional<std::string> carried = host.GetEnv(door::kCarryOverVariable);
  const long pid = carried ? static_cast<long>(door::ProcessId()) : 0;
  door::HandOff handed = carried ? door::CarriedHandOff(*carried, pid) : door::HandOff{};
  if (door::PlatformInstalled()) door::TakeHandedLine(handed);
  // The sysop's terminal is wanted early, to show a broken drop file; but
  // unless the command line names a working socket, the caller may be on
  // standard input and output, and a modem's device is not known yet.
  if (door::PlatformInstalled() && (cl.local || !cl.line.serial)) {
    std::vector<int> caller_fds = {STDIN_FILENO, STDOUT_FILENO};
    if (door::IsCheckedSocket(cl.line.socketFd)) caller_fds = {cl.line.socketFd};
    door::AttachSysopTerminal(cl.local, caller_fds);
  }
  door::DropLine drop_line;
  int claimed_status_fd = -1;
  if (cl.local) {
    StartLocal(now);
  } else {
    // Served without a BBS: the door logs the caller on and writes the
    // node's drop file, which is then read as a BBS's would be.
    if (cl.serve && door::PlatformInstalled()) {
      door::DropResult served = door::ServeCaller(&cl, now, &claimed_status_fd);
      if (!served.ok()) FailToStart(served);
    }
    door::DropResult result = door::ReadSessionFiles(cl, now, &drop_line);
    if (drop_line.utf8) cl.line.utf8 = true;
    if (!result.ok()) {
      // A board that writes BBSDEV.DRP has its caller waiting on the line:
      // the caller hears from the trap that the call goes back.
      if (s.dropFileType == door::kBbsdevDrp && door::PlatformInstalled() && s.line == nullptr &&
          door::OpenCallerLine(cl.line, 0, drop_line.socketFd)) {
        s.localMode = 0;
      }
      FailToStart(result);
    }
  }
  if (s.firstName.empty()) s.firstName = s.userName.substr(0, s.userName.find(' '));
  s.localMode = s.baudText == "LOCAL" ? 1 : 0;
  const bool drop_file_says_local = s.localMode == 1;

  if (carried && door::ApplyCarryOver(*carried, pid, s)) host.StartedInPlace();
  // A refused --idle= leaves the default; the sysop finds why in the error
  // log, once a call (the program started next gets the same words).
  if (cl.idleRefused && s.carriedOver == 0) {
    door::LogErrorLine(door::TrapLogLine(5, door::kPlaceCommandLine, now));
  }

  // The line: a FOSSIL driver was always there on the DOS machines this
  // door knew; here the line's own checks decide. Only LOCAL on the command
  // line is a session without a caller. A drop file that names no port
  // ("COM0:", as some boards write for telnet nodes) still has its caller on
  // standard input and output or a socket; only a modem board's local log-on
  // leaves the modem alone.
  if (door::PlatformInstalled() && !cl.local) {
    if (!drop_file_says_local || !cl.line.serial) {
      bool open = s.line != nullptr || door::OpenCallerLine(cl.line, s.comPort, drop_line.socketFd);
      if (!open) DoorErrorTrap(door::kPlaceOpenLine, 68);
      s.localMode = 0;
    }
    door::AttachSysopTerminal(false, door::CallerLineDescriptors());
  }
  // A caller at the board's own console reads the game on the sysop's
  // terminal: the board's word on its size decides whether the status bar
  // takes two rows or one (80 x 24).
  if (drop_line.localCall && s.console != nullptr) s.console->SetTerminalRows(drop_line.screenRows);
  door::InstallSysopKeys();
  DoorStatusLine();
  if (door::PlatformInstalled()) {
    int status_fd = claimed_status_fd >= 0 ? claimed_status_fd : handed.nodeStatusFd;
    door::OpenNodeFiles(status_fd, handed.watchSocketFd, static_cast<ino_t>(handed.watchSocketInode));
  }
  if (s.console != nullptr) {
    s.row = std::min(s.console->screen().row(), 23);
    s.column = s.console->screen().column();
  }
}
