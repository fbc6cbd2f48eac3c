/*
 * Lets the door answer a caller itself when it is started straight on a network line. ServeCaller
 * enters the configuration file's folder, reads the file, opens the line and asks for the encoding
 * if it is not fixed. It then runs the log-on through LineTerminal and the seams from
 * SetLoginSeams, claims a free node, and writes that node's folder with a DOOR.SYS from
 * ServedDoorSys plus a configuration naming it. Finally it rewrites the command line with
 * ServedWords. File and folder failures return a DropResult carrying the door's error number,
 * while a caller who is refused, does not answer or finds no node is ended through EndCall.
 */
#include "door/serve.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "door/drop/config_file.h"
#include "door/drop/drop_text.h"
#include "door/drop/shared_file.h"
#include "door/error_trap.h"
#include "door/linux_platform.h"
#include "door/node_watch.h"
#include "door/platform/files.h"
#include "door/platform/host.h"
#include "door/platform/line.h"
#include "door/session.h"
#include "door/wait.h"

namespace door {
namespace {

// Set only by SetLoginSeams; while either is null, ServeCaller ends the call before any log-on.
PasswordBook* login_book = nullptr;
PasswordHasher* login_hasher = nullptr;

// The log-on's side of the caller's line: keys read byte by byte as the
// line hands them, echoed straight back.
class LineTerminal : public LoginTerminal {
 public:
  void Show(std::string_view text) override { door_session.line->Send(text); }

  // Reads one answer a byte at a time; the idle limit counts from the last key, not from the start
  // of the answer.
  std::optional<Answer> Read(size_t max_length, bool secret) override {
    DoorSession& s = door_session;
    TypedAnswer answer(max_length, secret);
    // answerTimeout is in seconds: 60 gives a limit of 60000 ms.
    const int64_t limit_ms = static_cast<int64_t>(s.answerTimeout) * 1000;
    int64_t last_key = s.clock->MonotonicMs();
    while (!answer.done()) {
      // Checked before each read, so a dropped caller ends the answer even in the middle of
      // typing.
      if (CallerGone()) return std::nullopt;
      int byte = s.line->ReadByte();
      if (byte >= 0) {
        last_key = s.clock->MonotonicMs();
        std::string echo = answer.Feed(static_cast<uint8_t>(byte));
        // Feed may return nothing to echo for a byte, and then nothing is sent.
        if (!echo.empty()) s.line->Send(echo);
        continue;
      }
      // With a 60000 ms limit and 59500 ms since the last key, 500 ms are left.
      int64_t left = limit_ms - (s.clock->MonotonicMs() - last_key);
      if (left <= 0) return std::nullopt;
      // Waits are capped at one second, so CallerGone is checked again at least that often.
      WaitForCaller(static_cast<int>(std::min<int64_t>(left, 1000)));
    }
    return Answer{answer.text(), answer.refused(), answer.overlong()};
  }
};

// Shows any last words, closes the line and exits with status 0, without asking the caller
// anything more.
[[noreturn]] void EndCall(LineTerminal& terminal, const std::string& words) {
  if (!words.empty()) terminal.Show(words);
  DoorSession& s = door_session;
  s.line->Close();
  s.host->Exit(0);
  std::abort();  // not reached
}

// The folder the configuration file is in, as an absolute path ending in "/".
std::string GameFolder() {
  char here[4096];
  // Called after ServeCaller has changed into the configuration file's directory, so the working
  // directory is that folder; when getcwd fails, the relative "./" is used.
  if (getcwd(here, sizeof here) == nullptr) return "./";
  std::string folder = here;
  // A root of "/" already ends in a slash and is not given a second one.
  return folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

// Must be called before ServeCaller, which ends the call without a log-on while either pointer is
// null.
void SetLoginSeams(PasswordBook* book, PasswordHasher* hasher) {
  login_book = book;
  login_hasher = hasher;
}

std::string ServedDoorSys(const std::string& name, int node, int minutes, const std::string& folder,
                          const ClockTime& now) {
  const std::string n = std::to_string(node);
  // Each '-' in DateText's output becomes '/'.
  std::string today = DateText(now);
  std::replace(today.begin(), today.end(), '-', '/');
  const std::string time = TimeText(now);
  // 52 lines: the port, speeds, node, the sysop's switches, the caller,
  // level 30, the minutes, ANSI colour ("GR"), 25 rows, the log-on time.
  const std::vector<std::string> lines = {
      "COM1:", "38400", "8", n, "38400", "Y", "N", "N", "N", name, "Internet", "", "", "", "30", "1", today,
      std::to_string(minutes * 60), std::to_string(minutes), "GR", "25", "N", "", "", "12/31/99", n, "Z", "0", "0",
      "0", "9999", "01/01/70", folder, folder, "Sysop", name, "00:00", "Y", "N", "Y", "7", "0", today, time, time,
      "32767", "0", "0", "0", "", "0", "0"};
  return JoinCrLf(lines);
}

// Rewrites the served door's command line for the run that follows. The first word equal to
// config_path becomes node_config, and --serve, --cp437 and --minutes=... are dropped whatever
// their case. --utf8 is added once when the caller chose UTF-8. For example, {"--serve",
// "door.cfg", "--minutes=30"} with config_path "door.cfg" and utf8 set gives {node_config,
// "--utf8"}.
std::vector<std::string> ServedWords(const std::vector<std::string>& words, const std::string& config_path,
                                     const std::string& node_config, bool utf8) {
  std::vector<std::string> out;
  bool config_done = false;
  bool has_utf8 = false;
  for (const std::string& word : words) {
    std::string upper = ToUpper(word);
    // The match is exact and case-sensitive, and only the first equal word is replaced.
    if (!config_done && word == config_path) {
      out.push_back(node_config);
      config_done = true;
      continue;
    }
    // rfind starting at position 0 tests only for the prefix.
    if (upper == "--SERVE" || upper == "--CP437" || upper.rfind("--MINUTES=", 0) == 0) continue;
    if (upper == "--UTF8") has_utf8 = true;
    out.push_back(word);
  }
  if (utf8 && !has_utf8) out.push_back("--utf8");
  return out;
}

DropResult ServeCaller(CommandLine* command_line, const ClockTime& now, int* status_fd) {
  DoorSession& s = door_session;
  CommandLine& cl = *command_line;
  // The game folder is the configuration file's: inetd, systemd and socat
  // start the door wherever they are.
  std::string dir = DirectoryOf(cl.configPath);
  // A bare file name needs no change of folder; a path with a '/' must have its folder entered, or
  // the call fails with 76.
  if (cl.configPath.find('/') != std::string::npos && chdir(dir.c_str()) != 0) {
    return DropResult::Fail(DropFailure::kConfigMissing, 76, kPlaceConfigFile, dir);
  }
  ConfigFile config;
  DropResult read = ReadConfigFile(cl.configPath, EnvOf(*s.host), &config);
  if (!read.ok()) return read;
  // The line is opened before the log-on so its answers can be read; a failure gives 68.
  if (!OpenCallerLine(cl.line, 1, -1)) return DropResult::Fail(DropFailure::kFileError, 68, kPlaceOpenLine, "");
  LineTerminal terminal;
  if (login_book == nullptr || login_hasher == nullptr) EndCall(terminal, "");

  terminal.Show("\r\n" + config.bbsName + "\r\nNova Drift\r\n\r\n");
  bool utf8 = cl.line.utf8;
  // The encoding is asked only when neither the line nor --cp437 has settled it; a caller who
  // gives no answer is cut off.
  if (!cl.line.utf8 && !cl.cp437) {
    std::optional<bool> answer = AskEncoding(terminal);
    if (!answer) EndCall(terminal, "");
    utf8 = *answer;
    s.line->SetUtf8(utf8);
    terminal.Show("\r\n");
  }
  LoginOutcome outcome = RunLogin(terminal, *login_book, *login_hasher);
  if (outcome.kind != LoginOutcome::Kind::kAdmitted) EndCall(terminal, "");

  // A return of 0 means every one of the kServeNodes nodes is taken.
  int node = ClaimFreeNode(kServeNodes, status_fd);
  if (node == 0) EndCall(terminal, "\r\nEvery node of this board is in use; please call again later.\r\n");
  const std::string folder = GameFolder();
  const std::string node_dir = folder + "node" + std::to_string(node);
  struct stat made {};
  // An existing node folder is accepted only if lstat shows a real directory, not a link to one,
  // owned by the effective user; anything else fails with 75.
  if (mkdir(node_dir.c_str(), 0700) != 0 &&
      (lstat(node_dir.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != geteuid())) {
    return DropResult::Fail(DropFailure::kFileError, 75, kPlaceDoorSys, node_dir);
  }
  const std::string drop_path = node_dir + "/DOOR.SYS";
  const std::string node_config = node_dir + "/novadrift.cfg";
  // DOOR.SYS is written first because the first line of the node's configuration names it.
  int error = ReplaceFile(drop_path, ServedDoorSys(outcome.name, node, cl.serveMinutes, folder, now));
  if (error != 0) return DropResult::Fail(DropFailure::kFileError, error, kPlaceDoorSys, drop_path);
  // The node's configuration: its drop file, then the board's own lines.
  std::string node_lines = drop_path + "\r\n";
  // Starting at index 1 skips the board configuration's first line, whose place the node's drop
  // file path takes.
  for (size_t i = 1; i < config.lines.size(); ++i) node_lines += config.lines[i] + "\r\n";
  error = ReplaceFile(node_config, node_lines);
  if (error != 0) return DropResult::Fail(DropFailure::kFileError, error, kPlaceConfigFile, node_config);

  // The session and cl are rewritten to match: the node's configuration, serve cleared, and the
  // chosen encoding.
  s.commandLine = ServedWords(cl.words, cl.configPath, node_config, utf8);
  cl.words = s.commandLine;
  cl.configPath = node_config;
  cl.serve = false;
  cl.line.utf8 = utf8;
  return DropResult{};
}

}  // namespace door
