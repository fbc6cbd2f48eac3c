/*
 * Checks development prices and level rules against sums written out term by term, so each
 * expected value can be checked by hand; cases include negative levels, the top technology and
 * inputs at the int limits.
 */
#include "turn/development.h"

#include <gtest/gtest.h>

namespace turn {
namespace {

TEST(DevelopmentCostTest, LevelsCostEveryLevelPlusTheCurrentOne) {
  // Each cost is the sum it stands for; for example, -3 to 2 adds levels -2 through 2 (0) and then
  // the current -3.
  struct Case {
    Development kind;
    int current;
    int wanted;
    int64_t cost;
  } cases[] = {
      {Development::kResources, 1, 11, 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 1},  // 66
      {Development::kTech, 10, 11, 21},
      {Development::kTech, 10, 12, 11 + 12 + 10},
      {Development::kResources, 7, 7, 7},  // the current level costs itself
      {Development::kResources, 0, 1, 1},
      {Development::kResources, -3, 2, -2 - 1 + 0 + 1 + 2 - 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cost, DevelopmentCost(c.kind, c.current, c.wanted)) << c.current << " -> " << c.wanted;
  }
}

TEST(DevelopmentCostTest, DefensesAndBankCostOnePerPoint) {
  EXPECT_EQ(-30, DevelopmentCost(Development::kDefenses, 40, 10));
  EXPECT_EQ(-25, DevelopmentCost(Development::kBank, 25, 0));
  EXPECT_EQ(5, DevelopmentCost(Development::kDefenses, 5, 10));
  // A defense change is only the difference: -10 to 999 costs 999 + 10 = 1009, even from a
  // negative start.
  EXPECT_EQ(1009, DevelopmentCost(Development::kDefenses, -10, 999));
}

TEST(DevelopmentCostTest, LargeValuesDoNotWrap) {
  EXPECT_EQ(499500, DevelopmentCost(Development::kResources, 0, 999));
  // 500 to 999: the triangular sum up to 999, minus the sum up to 500, plus the current 500.
  EXPECT_EQ(int64_t{999} * 1000 / 2 - int64_t{500} * 501 / 2 + 500,
            DevelopmentCost(Development::kResources, 500, 999));
  // Far beyond what can be typed: still exact.
  EXPECT_EQ(int64_t{2147483647} + 2147483648, DevelopmentCost(Development::kBank, -2147483647 - 1, 2147483647));
  // 65535 * 65536 overflows 32 bits before halving; the result 2147450880 is exact only because
  // the product is taken in 64 bits.
  EXPECT_EQ(int64_t{65535} * 65536 / 2, DevelopmentCost(Development::kTech, 0, 65535));
}

TEST(DevelopmentRulesTest, ResourcesNeverGoDown) {
  EXPECT_TRUE(IsValidLevel(Development::kResources, 5, 5));
  EXPECT_TRUE(IsValidLevel(Development::kResources, 5, 999));
  EXPECT_FALSE(IsValidLevel(Development::kResources, 5, 4));
}

TEST(DevelopmentRulesTest, TechnologyRisesAndStaysBelowOneHundred) {
  // Asking for the current technology is refused, while resources accept it.
  EXPECT_FALSE(IsValidLevel(Development::kTech, 10, 10));
  EXPECT_FALSE(IsValidLevel(Development::kTech, 10, 9));
  EXPECT_TRUE(IsValidLevel(Development::kTech, 10, 11));
  EXPECT_TRUE(IsValidLevel(Development::kTech, 10, 99));
  EXPECT_FALSE(IsValidLevel(Development::kTech, 10, 100));
  // At 99 no wanted level is both above current and at most kMaxTech, matching HasValidLevel
  // returning false.
  EXPECT_FALSE(IsValidLevel(Development::kTech, 99, 99));
}

// A planet at the top technology has no level left to ask for; every
// other value always has one (its current level, or 0).
TEST(DevelopmentRulesTest, OnlyTopTechnologyLeavesNothingToAskFor) {
  struct Case {
    Development kind;
    int current;
    bool any;
  };
  // 150 lies above kMaxTech and still counts as top technology, because HasValidLevel compares
  // with <.
  const Case cases[] = {
      {Development::kTech, 10, true},       {Development::kTech, 98, true},
      {Development::kTech, 99, false},      {Development::kTech, 150, false},
      {Development::kResources, 999, true}, {Development::kDefenses, 9999, true},
      {Development::kBank, -5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.any, HasValidLevel(c.kind, c.current)) << static_cast<int>(c.kind) << " at " << c.current;
  }
}

TEST(DevelopmentRulesTest, DefensesAndBankStayAtZeroOrAbove) {
  for (Development kind : {Development::kDefenses, Development::kBank}) {
    EXPECT_TRUE(IsValidLevel(kind, 40, 0));
    EXPECT_TRUE(IsValidLevel(kind, 40, 999));
    EXPECT_FALSE(IsValidLevel(kind, 40, -1));
    // Only `wanted` is checked, so a negative current value may still be raised to 0.
    EXPECT_TRUE(IsValidLevel(kind, -5, 0));
  }
}

}  // namespace
}  // namespace turn
