/*
 * Uses the session fixture's fake line to check that prints are held until a wait, a sleep or a
 * full buffer writes them in one send, and that held output never reaches a caller who hung up.
 */
#include "door/caller_output.h"

#include <gtest/gtest.h>

#include <string>

#include "door/display.h"
#include "door/lifecycle.h"
#include "door/testing/session_fixture.h"
#include "door/wait.h"

namespace door {
namespace {

class CallerOutputTest : public SessionTest {};

TEST_F(CallerOutputTest, AScreenLeavesInOneWriteWhenTheDoorWaits) {
  int black = 0;
  DoorClearScreen(black);
  DoorPrint("Nova Drift game status:", 15, 0, 0, 0, 1, 1, 0, 0, 0, 1);
  DoorPrint("Selection: ", 15, 0, 0, 0, 22, 1, 0, 0, 0, 1);
  EXPECT_EQ(0, line.writes());
  WaitForInput(0);
  EXPECT_EQ(1, line.writes());
  EXPECT_NE(std::string::npos, line.sent().find("Selection: "));
  // FlushCaller returns before Send when nothing is pending, so the count stays at 1.
  WaitForInput(0);  // nothing more to write
  EXPECT_EQ(1, line.writes());
}

TEST_F(CallerOutputTest, ASleepAndAFullBufferWriteAtOnce) {
  DoorPrint("Saving", 15, 0, 0, 0, 20, 1, 0, 0, 0, 1);
  DoorDelay(1);
  EXPECT_EQ(1, line.writes());
  // Reaching kCallerBufferBytes flushes inside SendToCaller itself, so this is the second write
  // with no wait at all.
  SendToCaller(std::string(kCallerBufferBytes, 'x'));
  EXPECT_EQ(2, line.writes());
}

TEST_F(CallerOutputTest, NothingHeldGoesToACallerWhoHungUp) {
  DoorPrint("lost", 15, 0, 0, 0, 20, 1, 0, 0, 0, 1);
  door_session.sessionOpen = 0;
  DoorCarrierLost();
  EXPECT_EQ(0, line.writes());
}

}  // namespace
}  // namespace door
