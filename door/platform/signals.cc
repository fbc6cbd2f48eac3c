#include "door/platform/signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "door/platform/tty_restore.h"

namespace door {
namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT};

volatile sig_atomic_t hangup = 0;
int signal_fd = -1;
std::atomic<FatalSignalHook> fatal_hook{nullptr};

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndSignals) sigaddset(&set, s);
  return set;
}

// Only when no signal descriptor could be made: the requests interrupt the
// wait's poll instead of waking it.
void OnHangup(int) { hangup = 1; }

// Blocks the three first (one arriving now stays pending), then gives them
// their default action (an ignored one would be thrown away) and a
// descriptor. It stays open on exec, for the program that replaces this one.
void ListenAfresh() {
  sigset_t set = EndSignals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  for (int s : kEndSignals) sigaction(s, &action, nullptr);
  signal_fd = signalfd(-1, &set, SFD_NONBLOCK);
  if (signal_fd >= 0) return;
  action.sa_handler = OnHangup;
  for (int s : kEndSignals) sigaction(s, &action, nullptr);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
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

void InstallSignalHandlers(bool handed_on, int handed_fd) {
  if (signal_fd < 0) {
    if (handed_fd > STDERR_FILENO) {
      signal_fd = handed_fd;  // the mask came along with it
    } else {
      ListenAfresh();
    }
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;
  if (!handed_on) sigaction(SIGPIPE, &action, nullptr);

  action.sa_handler = OnFatal;
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
}

bool HangupSignalled() { return hangup != 0; }

void ClearHangup() { hangup = 0; }

int SignalWaitFd() { return signal_fd; }

void TakeSignals() {
  if (signal_fd < 0) return;
  // Room for each of the three: a blocked signal is pending once at most.
  struct signalfd_siginfo taken[4];
  ssize_t got = read(signal_fd, taken, sizeof taken);
  if (got >= static_cast<ssize_t>(sizeof taken[0])) {
    hangup = 1;
  } else if (got >= 0 || (errno != EAGAIN && errno != EINTR)) {
    ListenAfresh();  // closed, or no signal descriptor: it never reads short
  }
}

void SetFatalSignalHook(FatalSignalHook hook) { fatal_hook.store(hook); }

}  // namespace door
