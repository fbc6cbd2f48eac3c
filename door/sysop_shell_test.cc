/*
 * Runs the sysop's shell through DoorInput's F5 key, with a pseudo terminal standing in for the
 * sysop's terminal and a fake host whose shell hook records what it was handed. The hook notes the
 * descriptor, the terminal's modes and whether the console was detached, then moves the clock on.
 * The tests then check which shell ran, that the answer and the caller's screen survive, and that
 * the terminal's modes and screen come back. The last two tests run a real command interpreter
 * through SystemHost.
 */
#include "door/sysop_shell.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "door/display.h"
#include "door/input.h"
#include "door/platform/host.h"
#include "door/sysop_keys.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// A pseudo terminal standing in for the sysop's terminal; whatever is
// written to it is collected on a thread so that no write ever blocks.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    EXPECT_EQ(0, openpty(&master_, &slave_, nullptr, nullptr, nullptr));
    reader_ = std::thread([this] { Collect(); });
  }
  // The slave is closed first so that the reader's read on the master fails and Collect returns;
  // joining before the master closes keeps the thread off a closed descriptor.
  ~PseudoTerminal() {
    close(slave_);  // the reader sees the end and stops
    reader_.join();
    close(master_);
  }

  int slave() const { return slave_; }
  void Type(const std::string& keys) {
    EXPECT_EQ(static_cast<ssize_t>(keys.size()), write(master_, keys.data(), keys.size()));
  }

  // Waits up to two seconds until `count` copies of `text` have arrived.
  bool WaitFor(const std::string& text, int count = 1) {
    // 200 polls 10 ms apart give the two-second limit.
    for (int i = 0; i < 200; ++i) {
      if (Count(text) >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string Output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
  }

 private:
  int Count(const std::string& text) {
    std::string out = Output();
    int n = 0;
    // The search resumes one past each match, so overlapping copies count: "aa" occurs twice in
    // "aaa".
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
  void Collect() {
    char buffer[4096];
    for (;;) {
      ssize_t got = read(master_, buffer, sizeof buffer);
      // End of file or an error, as after the slave closes, stops the reader.
      if (got <= 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, static_cast<size_t>(got));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

bool Cooked(int fd) {
  struct termios modes {};
  tcgetattr(fd, &modes);
  // Canonical input and echo must both be on; a failed tcgetattr leaves the zeroed modes, which
  // read as not cooked.
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

// The PC form of F5: a NUL, then the scan code, which is kKeyF5 shifted right by 8.
const std::string kF5{'\0', '\x3f'};

class SysopShellTest : public SessionTest {
 protected:
  SysopShellTest() {
    InstallSysopKeys();
    EXPECT_TRUE(console.AttachTerminal(pty.slave(), pty.slave()));
    host.duringShell = [this](int fd) {
      terminal_seen = fd;
      cooked_in_shell = Cooked(fd);
      lent_out = !console.attached();
      clock.AdvanceSeconds(200);  // longer than the answer's time-out
    };
  }
  ~SysopShellTest() override {
    SetSysopKeyHandler(nullptr);
    console.Detach();
  }

  // The sysop presses F5 after the caller typed "a"; the caller answers the
  // pause after the shell and finishes the answer with "b".
  std::string AnswerAcrossTheShell() {
    DoorPrint("{Score{ 12", 15, 0, 0, 0, 3, 1, 0, 0, 0, 1);
    // The middle ENTER answers the pause after the shell, so the answer ends up as "ab".
    line.Type("a\rb\r");
    console.PushKey(kF5);
    DoorInput(0, 180, 15, 0, 0, "Name? ", 11, 0, 5, 1, 1);
    return door_session.inputText;
  }

  PseudoTerminal pty;
  int terminal_seen = -1;
  bool cooked_in_shell = false;
  bool lent_out = false;
};

TEST_F(SysopShellTest, TheSysopsShellRunsOnTheTerminalInItsOwnModes) {
  host.env["SHELL"] = "/usr/local/bin/sysops-shell";
  ASSERT_FALSE(Cooked(pty.slave()));
  EXPECT_EQ("ab", AnswerAcrossTheShell());
  EXPECT_EQ(std::vector<std::string>{"/usr/local/bin/sysops-shell"}, host.shells);
  EXPECT_EQ(pty.slave(), terminal_seen);
  EXPECT_TRUE(cooked_in_shell);
  EXPECT_TRUE(lent_out);
  EXPECT_TRUE(console.attached());
  EXPECT_FALSE(Cooked(pty.slave()));
  // The terminal left the door's screen for the shell and came back to it.
  ASSERT_TRUE(pty.WaitFor("\x1b[?1049h", 2));
  std::string out = pty.Output();
  size_t left = out.find("\x1b[?1049l");
  ASSERT_NE(std::string::npos, left);
  EXPECT_LT(out.find("\x1b[?1049h"), left);
  EXPECT_NE(std::string::npos, out.find("\x1b[?1049h", left));
}

TEST_F(SysopShellTest, TheCallerIsToldAndFindsTheScreenAgain) {
  AnswerAcrossTheShell();
  const std::string& sent = line.sent();
  size_t away = sent.find("Sysop has exited to DOS ...");
  size_t back = sent.find("I'm back. Thanks for waiting!");
  ASSERT_NE(std::string::npos, away);
  ASSERT_NE(std::string::npos, back);
  EXPECT_LT(away, back);
  EXPECT_NE(std::string::npos, sent.find("Press", back));
  // "core" appearing after the return shows that the line with the colour change was sent again.
  EXPECT_NE(std::string::npos, sent.find("core", back));
  EXPECT_EQ("Score 12", LocalRow(3));
  EXPECT_EQ("Name? ab", LocalRow(5));
  EXPECT_EQ(MakeAttribute(14, 0), LocalAttr(3, 1));
}

TEST_F(SysopShellTest, WithTheMirrorOffTheCallerFindsTheScreenAgain) {
  door_session.localDisplay = 0;
  EXPECT_EQ("ab", AnswerAcrossTheShell());
  Screen callers;
  // The caller's terminal is rebuilt from every byte sent, because the local screen stays blank.
  callers.Write(line.sent());
  EXPECT_EQ("Score 12", callers.RowText(3).substr(0, 8));
  EXPECT_EQ(MakeAttribute(14, 0), callers.at(3, 1).attr);
  EXPECT_EQ("Name? ab", callers.RowText(5).substr(0, 8));
  // The sysop's terminal stays blank.
  EXPECT_EQ("", LocalRow(3));
  EXPECT_FALSE(console.shown());
}

TEST_F(SysopShellTest, WithoutShellSetItIsBinSh) {
  AnswerAcrossTheShell();
  EXPECT_EQ(std::vector<std::string>{"/bin/sh"}, host.shells);
  // An empty $SHELL counts as unset, so /bin/sh runs again.
  host.env["SHELL"] = "";
  AnswerAcrossTheShell();
  EXPECT_EQ((std::vector<std::string>{"/bin/sh", "/bin/sh"}), host.shells);
}

TEST(CommandInterpreterTest, RunsOnTheTerminalUntilTheSysopLeavesIt) {
  PseudoTerminal pty;
  // These lines are typed before the shell starts, so they wait in the terminal's input; the shell
  // reads them, prints 42 and exits.
  pty.Type("echo $((6 * 7))\nexit\n");
  SystemHost host;
  EXPECT_TRUE(host.RunCommandInterpreter("/bin/sh", pty.slave()));
  EXPECT_TRUE(pty.WaitFor("42"));
}

TEST(CommandInterpreterTest, AShellThatCannotStartFallsBackToBinSh) {
  PseudoTerminal pty;
  pty.Type("echo $((6 * 9))\nexit\n");
  SystemHost host;
  // The interpreter still reports success when the named shell is missing, because it runs /bin/sh
  // instead.
  EXPECT_TRUE(host.RunCommandInterpreter("/nonexistent/shell", pty.slave()));
  EXPECT_TRUE(pty.WaitFor("54"));
}

}  // namespace
}  // namespace door
