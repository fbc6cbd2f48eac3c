#include "door/console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace door {
namespace {

// Runs `body` in a child process of its own session (no controlling
// terminal, as a BBS daemon starts a door) and returns what it printed on
// its failure pipe: empty when every check held.
std::string InNewSession(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    std::string failure = setsid() < 0 ? "setsid failed" : body();
    ssize_t ignored = write(pipe_fds[1], failure.data(), failure.size());
    (void)ignored;
    _exit(0);
  }
  close(pipe_fds[1]);
  std::string failure;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<size_t>(got));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return failure;
}

struct Pty {
  int master = -1;
  int slave = -1;
  Pty() { openpty(&master, &slave, nullptr, nullptr, nullptr); }
};

// The forkpty launch: the caller's pseudo terminal is the door's
// controlling terminal, so it is never taken for the sysop's.
TEST(SysopTerminalTest, TheCallersControllingTerminalIsNotTheSysops) {
  EXPECT_EQ("", InNewSession([] {
    Pty caller;
    if (IsControllingTerminal(caller.slave)) return std::string("a fresh pty counted as controlling");
    if (ioctl(caller.slave, TIOCSCTTY, 0) != 0) return std::string("TIOCSCTTY failed");
    if (!IsControllingTerminal(caller.slave)) return std::string("the controlling pty not recognised");
    int in_fd = -1, out_fd = -1;
    if (FindSysopTerminal(false, {caller.slave}, &in_fd, &out_fd)) return std::string("caller's pty taken");
    // The same terminal on another descriptor, as standard input would be.
    int again = dup(caller.slave);
    if (FindSysopTerminal(false, {again}, &in_fd, &out_fd)) return std::string("caller's pty taken by dup");
    return std::string();
  }));
}

// A caller on a socket or a modem: the controlling terminal, when there is
// one, is the sysop's.
TEST(SysopTerminalTest, AControllingTerminalBesideTheCallersLineIsTheSysops) {
  EXPECT_EQ("", InNewSession([] {
    Pty sysop, modem;
    if (ioctl(sysop.slave, TIOCSCTTY, 0) != 0) return std::string("TIOCSCTTY failed");
    int in_fd = -1, out_fd = -1;
    if (!FindSysopTerminal(false, {modem.slave}, &in_fd, &out_fd)) return std::string("no sysop terminal");
    if (!IsControllingTerminal(in_fd) || in_fd != out_fd) return std::string("not the controlling terminal");
    return std::string();
  }));
}

TEST(SysopTerminalTest, NoControllingTerminalNoSysopTerminal) {
  EXPECT_EQ("", InNewSession([] {
    Pty caller;
    int in_fd = -1, out_fd = -1;
    if (FindSysopTerminal(false, {caller.slave}, &in_fd, &out_fd)) return std::string("a terminal was found");
    return std::string();
  }));
}

}  // namespace
}  // namespace door
