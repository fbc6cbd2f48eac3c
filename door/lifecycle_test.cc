/*
 * Tests how DoorExit ends a session and how DoorStart opens a local one, using the fixture's fake
 * line, host and console. DoorExit never returns, so the fake host stops it by throwing FakeExit
 * with the exit code, and the tests read that code back through ExitCode.
 */
#include "door/lifecycle.h"

#include <gtest/gtest.h>

#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"

#include <vector>

namespace door {
namespace {

class LifecycleTest : public SessionTest {
 protected:
  // Returns the code the fake host received; if DoorExit returns at all, the test fails and gets
  // -1.
  int ExitCode(const std::string& mode) {
    try {
      DoorExit(mode);
    } catch (const FakeExit& exit) {
      return exit.code;
    }
    ADD_FAILURE() << "DoorExit returned";
    return -1;
  }
};

TEST_F(LifecycleTest, HangingUpAModemDropsDtrAndSendsTheHangUpCommand) {
  line.SetModem(true);
  door_session.dropFileType = 9;
  EXPECT_EQ(62, ExitCode("g"));
  EXPECT_EQ(1, line.dtrDrops());
  EXPECT_TRUE(line.dtr());
  EXPECT_NE(std::string::npos, line.sent().find("Thanks for calling, Ann!"));
  // The hang-up command must be the very last thing sent: its six bytes end the output.
  EXPECT_EQ(line.sent().size() - 6, line.sent().rfind("ATH1\r\n"));
  EXPECT_TRUE(line.closed());
}

TEST_F(LifecycleTest, ASocketCallerIsNotSentModemCommands) {
  EXPECT_EQ(62, ExitCode("G"));
  EXPECT_EQ(0, line.dtrDrops());
  EXPECT_EQ(std::string::npos, line.sent().find("ATH"));
}

TEST_F(LifecycleTest, GoodbyeOnAPlainTerminalIsIndentedByHand) {
  door_session.ansi = 0;
  EXPECT_EQ(0, ExitCode("Y"));
  // "Thank YOU FOR USING Nova Drift" is 30 long: 25 blanks in front.
  EXPECT_NE(std::string::npos, line.sent().find("\r\n" + std::string(25, ' ') + "Thank you for using Nova Drift"));
  // The measured wording "PLEASE WAIT WHILE TEST BBS RELOADS." is 35 long, and (80 - 35) / 2 gives
  // 22 blanks.
  EXPECT_NE(std::string::npos, line.sent().find(std::string(22, ' ') + "Please wait while Test BBS reloads."));
}

TEST_F(LifecycleTest, SilentEndSaysNothing) {
  EXPECT_EQ(0, ExitCode("N"));
  EXPECT_EQ("", line.sent());
}

TEST_F(LifecycleTest, LocalCommandLineReturnsToDosOnly) {
  door_session.localCommand = 1;
  door_session.localMode = 1;
  EXPECT_EQ(0, ExitCode("G"));
  // With localCommand set nothing goes to the line; the farewell appears on the console only.
  EXPECT_EQ("", line.sent());
  EXPECT_EQ("Returning you to DOS", LocalRow(2));
}

TEST_F(LifecycleTest, StartLocal) {
  // The session is reset to defaults and only the clock, host and console are wired, so DoorStart
  // works from the single word LOCAL.
  door_session = DoorSession{};
  door_session.clock = &clock;
  door_session.host = &host;
  door_session.console = &console;
  door_session.commandLine = {"LOCAL"};
  DoorStart();
  const DoorSession& s = door_session;
  EXPECT_EQ("SysOp", s.userName);
  EXPECT_EQ(999, s.timeAllowed);
  EXPECT_EQ("Local", s.bbsName);
  EXPECT_EQ(1, s.localMode);
  EXPECT_EQ(1, s.localCommand);
  EXPECT_EQ(-1, s.ansi);
  EXPECT_EQ("12:00", s.loginTimeText);
  EXPECT_EQ("121426", s.lastCallDate);
  EXPECT_EQ(1, s.sessionOpen);
  EXPECT_EQ(999, s.minutesLeft);
}

// What the program's end hook saw, each time it ran.
struct HookCall {
  SessionEnd why;
  size_t sentBefore;  // bytes the caller had been sent when it ran
};
// This lives outside the test because RecordEnd is a plain function pointer; the test that uses it
// clears it first.
std::vector<HookCall> hook_calls;
void RecordEnd(SessionEnd why) {
  // The cast depends on the fixture's line being a FakeLine.
  hook_calls.push_back({why, static_cast<FakeLine*>(door_session.line)->sent().size()});
}

TEST_F(LifecycleTest, TheProgramsEndRunsOnceBeforeAWordToTheCaller) {
  hook_calls.clear();
  door_session.sessionEndHook = RecordEnd;
  EXPECT_EQ(0, ExitCode("Y"));
  ASSERT_EQ(1u, hook_calls.size());
  EXPECT_EQ(SessionEnd::kCallerGone, hook_calls[0].why);
  // Nothing had reached the caller when the hook ran, so it came before the goodbye.
  EXPECT_EQ(0u, hook_calls[0].sentBefore);
  EXPECT_NE(std::string::npos, line.sent().find("Thank you for using"));
  EXPECT_EQ(0, ExitCode("N"));  // an end after the end runs nothing more
  EXPECT_EQ(1u, hook_calls.size());
}

}  // namespace
}  // namespace door
