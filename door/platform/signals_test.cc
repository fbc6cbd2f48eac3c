#include "door/platform/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace door {
namespace {

// The signals are the whole process's: each case runs in a child of its
// own, which exits with 0 when all went as it should, else with the number
// of the step that did not.
template <typename Steps>
int InChild(Steps steps) {
  pid_t child = fork();
  if (child == 0) _exit(steps());
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);  // killed by the signal the door should have taken
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The signal descriptor wakes a poll with `signal_number` pending, and
// the hang-up is then taken.
int Taken(int signal_number) {
  kill(getpid(), signal_number);
  struct pollfd fd = {SignalWaitFd(), POLLIN, 0};
  if (poll(&fd, 1, 5000) != 1) return 10;
  if (HangupSignalled()) return 11;  // only taken by a look
  TakeSignals();
  return HangupSignalled() ? 0 : 12;
}

TEST(SignalsTest, HangUpsAndEndRequestsWakeTheWaitAndAreTaken) {
  const struct {
    int signal_number;
    bool ignored_before;  // as a BBS may start the door
  } cases[] = {{SIGHUP, false}, {SIGTERM, false}, {SIGINT, false}, {SIGHUP, true}, {SIGTERM, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, InChild([&c] {
                if (c.ignored_before) signal(c.signal_number, SIG_IGN);
                InstallSignalHandlers();
                return Taken(c.signal_number);
              }))
        << c.signal_number << (c.ignored_before ? " ignored before" : "");
  }
}

TEST(SignalsTest, NothingPendingIsNoHangUp) {
  EXPECT_EQ(0, InChild([] {
              InstallSignalHandlers();
              TakeSignals();
              return HangupSignalled() ? 1 : 0;
            }));
}

TEST(SignalsTest, TheDescriptorHandedOnIsTakenOverAsItIs) {
  EXPECT_EQ(0, InChild([] {
              // As the program before this one in the process left them.
              sigset_t set;
              sigemptyset(&set);
              for (int s : {SIGHUP, SIGTERM, SIGINT}) sigaddset(&set, s);
              sigprocmask(SIG_BLOCK, &set, nullptr);
              int handed = signalfd(-1, &set, SFD_NONBLOCK);
              InstallSignalHandlers(true, handed);
              if (SignalWaitFd() != handed) return 1;
              return Taken(SIGTERM);
            }));
}

TEST(SignalsTest, AHandedDescriptorThatIsNotThereIsMadeAgain) {
  const int handed[] = {900, 0, 2};  // closed; a standard stream's number
  for (int fd : handed) {
    EXPECT_EQ(0, InChild([fd] {
                InstallSignalHandlers(true, fd);
                // A poll finds the closed one invalid: the wait looks.
                if (SignalWaitFd() == fd) TakeSignals();
                if (SignalWaitFd() <= STDERR_FILENO || SignalWaitFd() == fd) return 1;
                return Taken(SIGHUP);
              }))
        << fd;
  }
}

}  // namespace
}  // namespace door
