#include "door/platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "door/platform/tty_restore.h"

namespace door {
namespace {

volatile sig_atomic_t hangup = 0;
int pipe_fds[2] = {-1, -1};
std::atomic<FatalSignalHook> fatal_hook{nullptr};

void OnHangup(int) {
  int saved = errno;
  hangup = 1;
  if (pipe_fds[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(pipe_fds[1], &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

void OnFatal(int signal_number) {
  RestoreTerminals();
  FatalSignalHook hook = fatal_hook.load();
  if (hook != nullptr) hook(signal_number);
  // Die of the same signal, with its default action.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void InstallSignalHandlers(bool pipe_ignored) {
  if (pipe_fds[0] < 0 && pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    pipe_fds[0] = pipe_fds[1] = -1;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnHangup;
  action.sa_flags = SA_RESTART;
  for (int s : {SIGHUP, SIGTERM, SIGINT}) sigaction(s, &action, nullptr);

  action.sa_handler = SIG_IGN;
  if (!pipe_ignored) sigaction(SIGPIPE, &action, nullptr);

  action.sa_handler = OnFatal;
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
}

bool HangupSignalled() { return hangup != 0; }

void ClearHangup() { hangup = 0; }

int SignalWaitFd() { return pipe_fds[0]; }

void DrainSignalPipe() {
  if (pipe_fds[0] < 0) return;
  char buffer[16];
  while (read(pipe_fds[0], buffer, sizeof buffer) > 0) {
  }
}

void SetFatalSignalHook(FatalSignalHook hook) { fatal_hook.store(hook); }

}  // namespace door
