#include "door/console/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "door/testing/fake_clock.h"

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

namespace door {
namespace {

// Everything that can be read from `fd` now.
std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

// A watcher's socket as the console's terminal: the screen goes out whole,
// then only changes; its bytes are the sysop's keys; its end detaches.
TEST(WatchedConsoleTest, AStreamIsTheTerminalUntilItEnds) {
  FakeClock clock;
  Console console(&clock);
  console.Write("before");
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  ASSERT_TRUE(console.AttachStream(pair[0]));
  EXPECT_TRUE(console.watched());
  EXPECT_EQ(-1, console.Suspend());  // never lent to a shell
  std::string first = Drain(pair[1]);
  EXPECT_TRUE(first.starts_with(TerminalView::Begin())) << first;
  EXPECT_NE(std::string::npos, first.find("before"));
  console.Write(" after");
  std::string next = Drain(pair[1]);
  EXPECT_NE(std::string::npos, next.find("after"));
  EXPECT_EQ(std::string::npos, next.find("before"));
  // A second watcher is not taken while one is attached.
  int other[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, other));
  EXPECT_FALSE(console.AttachStream(other[0]));
  EXPECT_EQ(-1, fcntl(other[0], F_GETFD));  // closed: the console took it
  close(other[1]);

  ASSERT_EQ(3, write(pair[1], "\x1b[A", 3));
  EXPECT_EQ(console.WaitFd(), pair[0]);
  std::string key;
  for (int i = 0; i < 10 && key.empty(); ++i) {
    clock.Advance(100);
    key = console.ReadKey();
  }
  EXPECT_EQ((std::string{'\0', 72}), key);  // Up

  close(pair[1]);
  EXPECT_EQ("", console.ReadKey());
  EXPECT_FALSE(console.attached());
  EXPECT_EQ(-1, fcntl(pair[0], F_GETFD));  // the console closed its end
}

// Hidden, the terminal is blank and gets nothing of what is written, but
// the console keeps it: shown again, the terminal has it at once.
TEST(WatchedConsoleTest, AHiddenConsoleKeepsTheCallersScreenUnseen) {
  FakeClock clock;
  Console console(&clock);
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  console.Write("\x1b[3;1Hbefore");
  ASSERT_TRUE(console.AttachStream(pair[0]));
  Drain(pair[1]);

  console.SetShown(false);
  EXPECT_EQ(std::string(80, ' '), console.screen().RowText(3));
  EXPECT_FALSE(console.screen().cursorVisible());
  console.Write("\x1b[5;1Hunseen");
  console.ShowCursor(true);
  std::string hidden = Drain(pair[1]);
  EXPECT_EQ(std::string::npos, hidden.find("unseen"));
  EXPECT_EQ(std::string::npos, hidden.find("\x1b[?25h"));
  EXPECT_EQ("unseen", console.callerScreen().RowText(5).substr(0, 6));
  EXPECT_EQ("before", console.callerScreen().RowText(3).substr(0, 6));

  console.SetShown(true);
  std::string shown = Drain(pair[1]);
  EXPECT_NE(std::string::npos, shown.find("before"));
  EXPECT_NE(std::string::npos, shown.find("unseen"));
  EXPECT_EQ("unseen", console.screen().RowText(5).substr(0, 6));
  EXPECT_TRUE(console.screen().cursorVisible());
  close(pair[1]);
}

// On a terminal of 24 rows the folded status row goes blank while hidden
// and comes back when shown.
TEST(WatchedConsoleTest, AHiddenConsoleShowsNoFoldedStatusRow) {
  FakeClock clock;
  Console console(&clock);
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  ASSERT_TRUE(console.AttachStream(pair[0]));
  ASSERT_EQ(11, write(pair[1], "\x1b[8;24;80t", 11));
  EXPECT_EQ("", console.ReadKey());  // a size report is no key
  Screen::Row folded;
  for (size_t i = 0; i < 6; ++i) folded[i] = Cell{static_cast<uint8_t>("STATUS"[i]), 0x70};
  console.SetFoldedStatusRow(folded);
  Screen terminal;  // the watcher's terminal, ASCII being the same in UTF-8
  auto last_row = [&] {
    terminal.Write(Drain(pair[1]));
    return terminal.RowText(24).substr(0, 6);
  };
  EXPECT_EQ("STATUS", last_row());
  console.SetShown(false);
  EXPECT_EQ("      ", last_row());
  console.SetFoldedStatusRow(folded);
  EXPECT_EQ("      ", last_row());
  console.SetShown(true);
  EXPECT_EQ("STATUS", last_row());
  close(pair[1]);
}

// A watcher that stops reading is let go; the session never waits on it.
TEST(WatchedConsoleTest, AWatcherThatStopsReadingIsLetGo) {
  FakeClock clock;
  Console console(&clock);
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  int small = 4096;
  setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ASSERT_TRUE(console.AttachStream(pair[0]));
  for (int i = 0; i < 2000 && console.attached(); ++i) console.Write(i % 2 ? "\x1b[2Jxyzzy" : "\x1b[2Jplugh");
  EXPECT_FALSE(console.attached());
  close(pair[1]);
}

}  // namespace
}  // namespace door
