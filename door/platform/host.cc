#include "door/platform/host.h"

#include <sys/auxv.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "door/platform/tty_restore.h"

namespace door {
namespace {

// In the child: the sysop's terminal as standard input, output and error,
// nothing else of the door's left open (the caller's line stays with the
// door), and the signals as a freshly started program expects them. A
// terminal that is not the door's controlling terminal becomes the shell's
// own, so that its job control works on it and on no other terminal.
[[noreturn]] void BecomeInterpreter(const std::string& program, int terminal_fd, bool door_terminal) {
  for (int number : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM}) signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (!door_terminal && setsid() >= 0) ioctl(terminal_fd, TIOCSCTTY, 0);
  for (int fd = 0; fd < 3; ++fd) dup2(terminal_fd, fd);
  close_range(3, ~0U, 0);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  execl("/bin/sh", "sh", static_cast<char*>(nullptr));
  _exit(127);
}

// A shell with job control makes its own process group the terminal's
// foreground; the door's group takes the terminal back should the shell
// not have handed it back itself.
void TakeForeground(int terminal_fd) {
  pid_t group = getpgrp();
  pid_t foreground = tcgetpgrp(terminal_fd);
  if (foreground < 0 || foreground == group) return;
  sigset_t quiet, before;
  sigemptyset(&quiet);
  sigaddset(&quiet, SIGTTOU);
  sigprocmask(SIG_BLOCK, &quiet, &before);
  tcsetpgrp(terminal_fd, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

std::optional<std::string> SystemHost::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string SystemHost::ProgramPath() {
  if (!program_path_.empty()) return program_path_;
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  return std::string(path, static_cast<size_t>(length));
}

void SystemHost::StartedInPlace() {
  // The path Exec was given: the other program's directory, as the system
  // named it, and this program's name.
  const char* started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (started_as != nullptr && started_as[0] == '/') program_path_ = started_as;
}

void SystemHost::Exit(int code) {
  RestoreTerminals();
  std::exit(code);
}

void SystemHost::Exec(const std::string& path, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  // The terminals go back to how the new program expects to find them; it
  // sets them up again itself. When it cannot start, this one goes on.
  SuspendTerminals();
  execv(path.c_str(), argv.data());
  int err = errno;
  ResumeTerminals();
  errno = err;
}

// Ctrl-C and Ctrl-\ typed in the shell are the shell's: the door ignores
// them until the shell is gone, as system() does.
bool SystemHost::RunCommandInterpreter(const std::string& program, int terminal_fd) {
  struct sigaction ignore {}, old_interrupt {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const bool door_terminal = tcgetpgrp(terminal_fd) >= 0;
  pid_t child = fork();
  if (child == 0) BecomeInterpreter(program, terminal_fd, door_terminal);
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  TakeForeground(terminal_fd);
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return child > 0;
}

}  // namespace door
