#include "door/drop/node_files.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(NodeFiles, StatusRoundTrips) {
  NodeStatus s{.node = 3, .caller = "Ann Caller", .game = 2, .place = "turn", .minutesLeft = 41,
               .writtenAt = 1700000000};
  NodeStatus back;
  ASSERT_TRUE(DecodeNodeStatus(EncodeNodeStatus(s), &back));
  EXPECT_EQ(3, back.node);
  EXPECT_EQ("Ann Caller", back.caller);
  EXPECT_EQ(2, back.game);
  EXPECT_EQ("turn", back.place);
  EXPECT_EQ(41, back.minutesLeft);
  EXPECT_EQ(1700000000, back.writtenAt);
}

// A reader may meet the file while the door rewrites it: anything short of
// the whole text is no status.
TEST(NodeFiles, ACutOrDamagedStatusDoesNotDecode) {
  const std::string whole = EncodeNodeStatus({.node = 1, .caller = "X", .place = "lobby", .minutesLeft = 5});
  NodeStatus s;
  for (size_t cut = 0; cut + 1 < whole.size(); ++cut) {
    EXPECT_FALSE(DecodeNodeStatus(whole.substr(0, cut), &s)) << cut;
  }
  EXPECT_FALSE(DecodeNodeStatus("node=x\ncaller=X\ngame=0\nplace=\nleft=5\nat=0\nend\n", &s));
  EXPECT_TRUE(DecodeNodeStatus(whole, &s));
}

// The door writes a new status over the old one in place, then cuts the
// rest of a longer old one. A reader meanwhile may meet the new text's
// start over the old one's rest: the new status, the old one or none, never
// a mixture of the two.
TEST(NodeFiles, AStatusWrittenOverAnotherIsOneOrTheOtherOrNone) {
  const NodeStatus lobby{.node = 1, .caller = "Ann Caller", .place = "lobby", .minutesLeft = 59, .writtenAt = 1700000000};
  const NodeStatus turn{.node = 1, .caller = "Ann Caller", .game = 1, .place = "turn", .minutesLeft = 58,
                        .writtenAt = 1700000060};
  const NodeStatus renamed{.node = 1, .caller = "Bo", .place = "lobby", .minutesLeft = 9, .writtenAt = 1700000120};
  const std::pair<NodeStatus, NodeStatus> rewrites[] = {{lobby, turn}, {turn, lobby}, {lobby, renamed}, {renamed, turn}};
  for (const auto& [before, after] : rewrites) {
    const std::string old_text = EncodeNodeStatus(before), new_text = EncodeNodeStatus(after);
    for (size_t written = 0; written <= new_text.size(); ++written) {
      std::string seen = new_text.substr(0, written);
      if (old_text.size() > written) seen += old_text.substr(written);
      NodeStatus s;
      if (!DecodeNodeStatus(seen, &s)) continue;
      const std::string back = EncodeNodeStatus(s);
      EXPECT_TRUE(back == old_text || back == new_text) << seen;
      // The whole new text, before the old one's rest is cut, is the new status.
      if (written == new_text.size()) {
        EXPECT_EQ(new_text, back) << seen;
      }
    }
  }
}

TEST(NodeFiles, AnOlderDoorsStatusWithoutItsSumIsRead) {
  NodeStatus s;
  ASSERT_TRUE(DecodeNodeStatus("node=2\ncaller=Ann Caller\ngame=1\nplace=turn\nleft=41\nat=1700000000\nend\n", &s));
  EXPECT_EQ(2, s.node);
  EXPECT_EQ("turn", s.place);
  EXPECT_FALSE(DecodeNodeStatus("sum=1\nnode=2\ncaller=Ann Caller\ngame=1\nplace=turn\nleft=41\nat=1700000000\nend\n", &s));
}

TEST(NodeFiles, MinutesLeftCountWholeMinutesSinceWritten) {
  NodeStatus s{.minutesLeft = 10, .writtenAt = 1000};
  struct Case {
    int64_t now;
    int left;
  } cases[] = {{1000, 10}, {1059, 10}, {1060, 9}, {1000 + 600, 0}, {1000 + 6000, 0}, {900, 10}};
  for (const Case& c : cases) EXPECT_EQ(c.left, MinutesLeftAt(s, c.now)) << c.now;
}

TEST(NodeFiles, FileNames) {
  EXPECT_EQ("node2.who", NodeStatusFileName(2));
  EXPECT_EQ("node2.sock", NodeSocketName(2));
  EXPECT_EQ(12, NodeOfStatusFileName("node12.who"));
  for (const char* other : {"node.who", "nodex.who", "node1.sock", "1.loc", "node-1.who", "node1.who.new"}) {
    EXPECT_EQ(0, NodeOfStatusFileName(other)) << other;
  }
}

// Only the door's own user or root; one watcher; never over the sysop's own
// terminal.
TEST(NodeFiles, WhoMayWatch) {
  constexpr uid_t kDoor = 1000, kOther = 1001, kRoot = 0;
  struct Case {
    uid_t peer;
    bool watched;
    bool terminal;
    WatchAdmission admission;
  } cases[] = {
      {kDoor, false, false, WatchAdmission::kAdmitted},
      {kRoot, false, false, WatchAdmission::kAdmitted},
      {kOther, false, false, WatchAdmission::kNotAllowed},
      {kOther, true, true, WatchAdmission::kNotAllowed},
      {kDoor, true, false, WatchAdmission::kAlreadyWatched},
      {kRoot, false, true, WatchAdmission::kSysopAtTerminal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.admission, AdmitWatcher(c.peer, kDoor, c.watched, c.terminal)) << c.peer;
    EXPECT_EQ(c.admission == WatchAdmission::kAdmitted, WatchRefusalText(c.admission).empty());
  }
  // A door run by root admits only root.
  EXPECT_EQ(WatchAdmission::kNotAllowed, AdmitWatcher(kDoor, kRoot, false, false));
}

}  // namespace
}  // namespace door
