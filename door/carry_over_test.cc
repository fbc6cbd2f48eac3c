/*
 * Round-trips session values and a HandOff through EncodeCarryOver and checks that ApplyCarryOver
 * and CarriedHandOff take them back only for the same pid and a whole text. It also checks that a
 * refused text leaves the target unchanged, and that a zone is carried only when complete and with
 * an offset within a day.
 */
#include "door/carry_over.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(CarryOverTest, TheNextProgramGetsTheSysopsChanges) {
  DoorSession before;
  before.doorStartMinute = 1435;
  before.timeAdjust = -10;
  before.securityLevel = 120;
  before.printFlag = -1;
  before.pageFlag = 0;
  before.alarm = -1;
  before.localDisplay = 0;
  before.ansi = -1;
  before.colour = -1;
  before.sysopNext = "X";
  std::string text = EncodeCarryOver(before, 4242);

  // Values differing from `before`, so the test sees them overwritten rather than merely alike.
  DoorSession after;  // as the drop file left it
  after.securityLevel = 20;
  after.timeAdjust = 0;
  ASSERT_TRUE(ApplyCarryOver(text, 4242, after));
  EXPECT_EQ(1435, after.doorStartMinute);
  EXPECT_EQ(-10, after.timeAdjust);
  EXPECT_EQ(120, after.securityLevel);
  EXPECT_EQ(-1, after.printFlag);
  EXPECT_EQ(-1, after.alarm);
  EXPECT_EQ(0, after.localDisplay);
  EXPECT_EQ(-1, after.ansi);
  EXPECT_EQ("X", after.sysopNext);
  EXPECT_EQ(1, after.carriedOver);  // the terminal's answer is known: no probe
}

TEST(CarryOverTest, AnotherProcessOrADamagedTextChangesNothing) {
  DoorSession s;
  s.timeAdjust = 5;
  std::string good = EncodeCarryOver(s, 7);
  // Each text is damaged in its own way: empty, a pid alone lacking every field, a text cut short,
  // a trailing item with no value, start=x, and next=65 ('A'), which is not a blank, N or X.
  const std::string bad[] = {
      "",
      "pid=7",
      good.substr(0, good.size() - 3),
      good + ";extra",
      "pid=7;start=x;adjust=1;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=1;next=32",
      "pid=7;start=1;adjust=1;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=1;next=65",
  };
  DoorSession target;
  target.timeAdjust = 99;
  EXPECT_FALSE(ApplyCarryOver(good, 8, target));
  for (const std::string& text : bad) EXPECT_FALSE(ApplyCarryOver(text, 7, target)) << text;
  // The unchanged timeAdjust and carriedOver show that no refused text wrote anything.
  EXPECT_EQ(99, target.timeAdjust);
  EXPECT_EQ(0, target.carriedOver);
}

TEST(CarryOverTest, TheNextProgramGetsTheLineFactsAndTheNodeDescriptors) {
  DoorSession s;
  HandOff handOff{.callerSocket = 4,
                  .noSysopTerminal = true,
                  .greeted = true,
                  .serialFd = 9,
                  .nodeStatusFd = 6,
                  .watchSocketFd = 7,
                  .watchSocketInode = 123456789012,
                  .signalFd = 8,
                  .zone = {-18000, 1765000000, 1765021600}};
  std::string text = EncodeCarryOver(s, 4242, handOff);
  HandOff got = CarriedHandOff(text, 4242);
  EXPECT_TRUE(got.handedOn);
  EXPECT_EQ(4, got.callerSocket);
  EXPECT_TRUE(got.noSysopTerminal);
  EXPECT_TRUE(got.greeted);
  EXPECT_EQ(9, got.serialFd);
  EXPECT_EQ(6, got.nodeStatusFd);
  EXPECT_EQ(7, got.watchSocketFd);
  EXPECT_EQ(123456789012, got.watchSocketInode);
  EXPECT_EQ(8, got.signalFd);
  EXPECT_EQ(-18000, got.zone.offsetSeconds);
  EXPECT_EQ(1765000000, got.zone.from);
  EXPECT_EQ(1765021600, got.zone.until);
  DoorSession after;
  // ApplyCarryOver still accepts a text that carries the hand-off items beside the session ones.
  EXPECT_TRUE(ApplyCarryOver(text, 4242, after));  // the session values read past them
}

TEST(CarryOverTest, NothingIsHandedOnByAnotherProcessADamagedTextOrAnOlderOne) {
  DoorSession s;
  HandOff handOff{
      .callerSocket = 4, .noSysopTerminal = true, .greeted = true, .nodeStatusFd = 6, .watchSocketFd = 7, .signalFd = 8};
  std::string good = EncodeCarryOver(s, 7, handOff);
  // The texts with pid 7 pass the pid check, yet every value must come back as its default. In the
  // fourth, each value fails its own range: socket -5, noterm 2, who above 65535, sockino not
  // positive, signals -3. watch=x leaves the third unparsed as a whole. The last holds only
  // session items, so nothing in it is a hand-off value.
  const std::pair<std::string, long> cases[] = {
      {good, 8},
      {good + ";extra", 7},
      {"pid=7;socket=-5;noterm=2;greeted=0;who=99999999;watch=x;sockino=1;signals=3", 7},
      {"pid=7;socket=-5;noterm=2;greeted=0;who=99999999;watch=-1;sockino=-1;signals=-3", 7},
      {"pid=7;start=1;adjust=1;print=0;page=0;alarm=0;display=-1;ansi=-1;colour=-1;level=1;next=32", 7},
  };
  // Another process's text, or a damaged one, is not taken as handed on.
  EXPECT_FALSE(CarriedHandOff(good, 8).handedOn);
  EXPECT_FALSE(CarriedHandOff(good + ";extra", 7).handedOn);
  for (const auto& [text, pid] : cases) {
    HandOff got = CarriedHandOff(text, pid);
    EXPECT_EQ(-1, got.callerSocket) << text;
    EXPECT_FALSE(got.noSysopTerminal) << text;
    EXPECT_FALSE(got.greeted) << text;
    EXPECT_EQ(-1, got.nodeStatusFd) << text;
    EXPECT_EQ(-1, got.serialFd) << text;
    EXPECT_EQ(-1, got.watchSocketFd) << text;
    EXPECT_EQ(0, got.watchSocketInode) << text;
    EXPECT_EQ(-1, got.signalFd) << text;
    // With no zone carried, the default span holds for no moment.
    EXPECT_FALSE(got.zone.Holds(1765000000)) << text;
  }
}

TEST(CarryOverTest, AZoneIsHandedOnWholeAndOfASensibleOffsetOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"pid=7;zone=3600;zonefrom=100;zoneuntil=200", true},
      {"pid=7;zone=-43200;zonefrom=100;zoneuntil=200", true},
      {"pid=7;zone=3600;zonefrom=100", false},        // no end
      {"pid=7;zone=3600;zoneuntil=200", false},       // no start
      {"pid=7;zonefrom=100;zoneuntil=200", false},    // no offset
      {"pid=7;zone=90000;zonefrom=100;zoneuntil=200", false},  // beyond a day
      {"pid=8;zone=3600;zonefrom=100;zoneuntil=200", false},   // another process
  };
  // 150 lies inside every span 100-200 here, so Holds is true exactly when the zone was accepted:
  // all three items present, pid 7, and an offset strictly between -86400 and 86400 (90000 is
  // beyond).
  for (const auto& [text, held] : cases) EXPECT_EQ(held, CarriedHandOff(text, 7).zone.Holds(150)) << text;
  // A span that holds for no moment is not written at all.
  EXPECT_EQ(std::string::npos, EncodeCarryOver(DoorSession{}, 7, HandOff{}).find("zone"));
}

}  // namespace
}  // namespace door
