/*
 * Checks the who listing: a header, then one fixed-width row per node with minutes left counted
 * from when its status was written, or a single line when no node plays.
 */
#include "sysop/who.h"

#include <gtest/gtest.h>

namespace sysop {
namespace {

TEST(Who, ListsEachNodeWithItsMinutesLeftNow) {
  std::vector<door::NodeStatus> nodes = {
      {.node = 1, .caller = "Ann Caller", .game = 0, .place = "lobby", .minutesLeft = 60, .writtenAt = 1000},
      {.node = 12, .caller = "Bob Second", .game = 3, .place = "turn", .minutesLeft = 5, .writtenAt = 1000},
  };
  // At 150 seconds after both statuses were written, 60 minutes left shows as 58 and 5 as 3; game
  // 0 shows as a dash.
  EXPECT_EQ(
      "node  caller                    game  where  minutes left\n"
      "   1  Ann Caller                   -  lobby            58\n"
      "  12  Bob Second                   3  turn              3\n",
      WhoListing(nodes, 1000 + 150));
  EXPECT_EQ("no node is playing\n", WhoListing({}, 0));
}

}  // namespace
}  // namespace sysop
