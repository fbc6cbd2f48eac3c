/*
 * Tests that DoorErrorTrap shows the sysop the message on local row 20 and writes the HATCH.ERR
 * line. It also checks that the caller is told only when the place keeps the session remote, and
 * that the trap pauses two seconds unless the sysop presses a key.
 */
#include "door/error_trap.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// The trap appends to HATCH.ERR in the current folder: each test runs in a
// folder of its own.
class ErrorTrapTest : public SessionTest {
 protected:
  ErrorTrapTest() : old_dir_(std::filesystem::current_path()) {
    char name[] = "/tmp/nd-trap-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, giving each test a fresh folder; the destructor
    // removes it after returning to the old folder.
    dir_ = mkdtemp(name);
    std::filesystem::current_path(dir_);
  }
  ~ErrorTrapTest() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  std::string Log() const {
    std::ifstream in(dir_ + "/HATCH.ERR", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path old_dir_;
  std::string dir_;
};

TEST_F(ErrorTrapTest, TheSysopGetsTheMessageAndTheLogALine) {
  struct Case {
    int place, number;
    std::string message;
    bool callerTold;  // the drop-file readers' places 10-70 make the session local first
  } cases[] = {
      {77, 61, "Disk Full", true},
      {30, 53, "File not found", false},
      {45, 53, "File not found", true},
      {77, 99, "Undefined error", true},
  };
  for (const Case& c : cases) {
    // trapping is reset on every pass, because each trap leaves it at 1 and a second call would
    // just end.
    door_session.trapping = 0;
    door_session.localMode = 0;
    line.ClearSent();
    std::filesystem::remove(dir_ + "/HATCH.ERR");
    // The caller typed ahead: the sysop's two seconds still pass, asleep.
    line.Type("abc");
    int64_t start = clock.MonotonicMs();
    EXPECT_THROW(DoorErrorTrap(c.place, c.number), FakeExit) << c.place;
    // Keys typed ahead by the caller do not cut the pause short, so the fake clock moves the full
    // 2000 ms.
    EXPECT_EQ(2000, clock.MonotonicMs() - start) << c.place;
    EXPECT_EQ(std::string(19, ' ') + c.message + "  Aborting.......", LocalRow(20)) << c.place;
    EXPECT_EQ(0u, Log().find("Hatchway: ERROR #  " + std::to_string(c.number) + "  in Line " +
                             std::to_string(c.place) + "  ON "))
        << Log();
    EXPECT_EQ(c.callerTold, line.sent().find("logged it") != std::string::npos) << c.place;
  }
}

TEST_F(ErrorTrapTest, ASysopKeyCutsThePauseShort) {
  console.PushKey("\r");
  int64_t start = clock.MonotonicMs();
  EXPECT_THROW(DoorErrorTrap(77, 57), FakeExit);
  // A key already waiting on the console ends the pause at once, so the fake clock does not move.
  EXPECT_EQ(start, clock.MonotonicMs());
}

}  // namespace
}  // namespace door
