// A door session wired to fakes, for tests: a caller's line that records,
// a local screen in memory, a clock that moves only when told, and a host
// whose Exit throws FakeExit.
#ifndef NOVADRIFT_DOOR_TESTING_SESSION_FIXTURE_H_
#define NOVADRIFT_DOOR_TESTING_SESSION_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "door/console/console.h"
#include "door/platform/clock.h"
#include "door/platform/host.h"
#include "door/platform/signals.h"
#include "door/session.h"
#include "door/testing/fake_clock.h"
#include "door/testing/fake_host.h"
#include "door/testing/fake_line.h"

namespace door {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : console(&clock), line(&clock) {
    door_session = DoorSession{};
    DoorSession& s = door_session;
    s.line = &line;
    s.console = &console;
    s.clock = &clock;
    s.host = &host;
    s.ansi = -1;
    s.colour = -1;
    s.localMode = 0;
    s.localDisplay = -1;
    s.sessionOpen = 1;
    s.keyTimeout = 240;
    s.timeAllowed = 60;
    s.doorStartMinute = 12 * 60;
    s.loginMinute = 12 * 60;
    s.minutesLeft = 60;
    s.bbsName = "Test BBS";
    s.doorTitle = "Nova Drift";
    s.firstName = "Ann";
    s.dropFileType = 9;  // a drop file without a write-back
    console.screen().SetWindow(1, 23);
    ClearHangup();
  }
  ~SessionTest() override { door_session = DoorSession{}; }

  // The characters of a local screen row, trailing blanks removed.
  std::string LocalRow(int row) const {
    std::string text = console.screen().RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  Attribute LocalAttr(int row, int column) const { return console.screen().at(row, column).attr; }

  FakeClock clock;
  Console console;
  FakeLine line;
  FakeHost host;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_TESTING_SESSION_FIXTURE_H_
