/*
 * Tests the rules a turn applies to the galaxy as it loads. It covers each branch of neutral
 * growth and its 5 % interest, which owners count as neutral, when a turn start grows the planets
 * and moves the game day, and how a home planet is drawn and settled. The helpers turn four
 * numbers into a planet and back, so table cases can compare all four fields at once. The day
 * tests use a two-player header, and the home tests a ten-planet galaxy with a Random built from
 * 7.
 */
#include "turn/growth.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace turn {
namespace {

// The field order here is the order of every braced case below: tech, defenses, resources, bank.
struct Values {
  int tech, defenses, resources, bank;
};

game::PlanetRecord Planet(Values v) {
  game::PlanetRecord p;
  p.tech = v.tech;
  p.defenses = v.defenses;
  p.resources = v.resources;
  p.bank = v.bank;
  return p;
}

// The other fields of the planet keep PlanetRecord's defaults, so only these four can be checked.
Values Grown(Values before) {
  game::PlanetRecord p = Planet(before);
  GrowNeutralPlanet(p);
  return {p.tech, p.defenses, p.resources, p.bank};
}

// Interest on 20 is 1 and resources add 3, giving a bank of 24. Defenses 9 are above tech 5, so
// tech rises to 6 and the bank pays the new level: 24 - 6 = 18.
TEST(NeutralGrowthTest, BankPaysForTechnology) {
  Values v = Grown({5, 9, 3, 20});  // bank 20 + 1 + 3 = 24 >= 6
  EXPECT_EQ(6, v.tech);
  EXPECT_EQ(9, v.defenses);
  EXPECT_EQ(3, v.resources);
  EXPECT_EQ(18, v.bank);
}

TEST(NeutralGrowthTest, NegativeDefensesTakeTheBankThenTheResources) {
  Values v = Grown({7, -30, 4, 10});  // -30 + 10 = -20, then -20 + 4
  EXPECT_EQ(-16, v.defenses);
  EXPECT_EQ(0, v.bank);
  EXPECT_EQ(7, v.tech);
  EXPECT_EQ(4, v.resources);
}

TEST(NeutralGrowthTest, EachBranch) {
  struct Case {
    const char* name;
    Values before, after;
  };
  // In "resources when the bank is one short of tech", interest on 7 is 0 and resources make the
  // bank 10. That is below tech + 1 = 11 but reaches resources + 1 = 4, so resources become 4 and
  // the bank 10 - 4 = 6.
  const Case cases[] = {
      {"defenses below tech take the bank", {10, 4, 3, 10}, {10, 17, 3, 0}},
      {"defenses equal to tech take the bank", {10, 10, 3, 0}, {10, 13, 3, 0}},
      {"tech when the bank reaches tech + 1", {10, 20, 3, 8}, {11, 20, 3, 0}},
      {"resources when the bank is one short of tech", {10, 20, 3, 7}, {10, 20, 4, 6}},
      {"nothing when the bank is small", {10, 20, 3, 0}, {10, 20, 3, 3}},
      {"the bank lifts defenses out of the red, then the rules go on", {10, -5, 2, 10}, {10, 7, 2, 0}},
      {"defenses exactly paid off go on like non-negative ones", {10, -10, 2, 10}, {10, 2, 2, 0}},
      {"defenses still negative stop after the resources", {10, -50, 2, 10}, {10, -38, 2, 0}},
  };
  for (const Case& c : cases) {
    Values v = Grown(c.before);
    EXPECT_EQ(c.after.tech, v.tech) << c.name;
    EXPECT_EQ(c.after.defenses, v.defenses) << c.name;
    EXPECT_EQ(c.after.resources, v.resources) << c.name;
    EXPECT_EQ(c.after.bank, v.bank) << c.name;
  }
}

// Defenses of -100 and no resources show the bank after interest exactly:
// the bank goes into the defenses and nothing else happens.
TEST(NeutralGrowthTest, InterestIsFivePercentRoundedDown) {
  struct Case {
    int bank, interest;
  };
  // The negative banks show the rounding toward minus infinity: -21 * 0.05 = -1.05 floors to -2,
  // and -41 gives -3.
  const Case cases[] = {
      {0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {999, 49}, {9999, 499},
      {-1, -1}, {-19, -1}, {-21, -2}, {-41, -3},
  };
  for (const Case& c : cases) {
    Values v = Grown({10, -100, 0, c.bank});
    // Even when a large bank lifts the defenses above zero, resources of 0 leave the bank at 0, so
    // no later branch spends it.
    EXPECT_EQ(-100 + c.bank + c.interest, v.defenses) << "bank " << c.bank;
    EXPECT_EQ(0, v.bank) << "bank " << c.bank;
  }
}

TEST(NeutralGrowthTest, OnlyUnownedPlanetsAreNeutral) {
  game::PlanetRecord p;
  p.owner = 0;
  EXPECT_TRUE(IsNeutral(p));
  p.owner = -1;
  EXPECT_TRUE(IsNeutral(p));
  p.owner = 2;
  EXPECT_FALSE(IsNeutral(p));
}

// The days of a two-player game: whose turn start sees the unowned
// planets grow, and what the game day becomes.
class GrowthDayTest : public ::testing::Test {
 protected:
  GrowthDayTest() {
    header.playerCount = 2;
    header.gameDay = 1;
  }
  bool Start(int player) { return StartTurnDay(header, player); }

  game::GameHeader header;
};

// Each turn number rises to 1, which equals day 1, so there is no growth, and the day stays
// because 1 is not above 1.
TEST_F(GrowthDayTest, ANewGamesFirstTurnsSeeNoGrowth) {
  EXPECT_FALSE(Start(1));
  EXPECT_FALSE(Start(2));
  EXPECT_EQ(1, header.gameDay);
  EXPECT_EQ(1, header.turnsPlayed[1]);
  EXPECT_EQ(1, header.turnsPlayed[2]);
}

// Player 1's second turn makes 2, which differs from day 1, so it grows and raises the day to 2.
// Player 2 then reaches 2, equal to the new day, and does not grow.
TEST_F(GrowthDayTest, TheFirstTurnOfANewDayGrowsAndRaisesTheDay) {
  Start(1);
  Start(2);
  EXPECT_TRUE(Start(1));
  EXPECT_EQ(2, header.gameDay);
  EXPECT_EQ(2, header.turnsPlayed[1]);
  EXPECT_FALSE(Start(2));  // the day already reached by player 1
  EXPECT_EQ(2, header.gameDay);
}

TEST_F(GrowthDayTest, APlayerCatchingUpGrowsWithoutMovingTheDay) {
  header.gameDay = 5;
  // Player 2 goes from 2 to 3: that differs from day 5 so the planets grow, and it is not above 5
  // so the day stays.
  header.turnsPlayed = {0, 5, 2, 0, 0};
  EXPECT_TRUE(Start(2));  // turn 3 on day 5
  EXPECT_EQ(5, header.gameDay);
  EXPECT_EQ(3, header.turnsPlayed[2]);
  EXPECT_EQ(5, header.turnsPlayed[1]);
}

TEST_F(GrowthDayTest, APlayerAheadOfTheDayStartsTheNextOne) {
  header.gameDay = 3;
  // Player 2's 4 is above day 3, so it grows and starts day 4. Player 1's 4 then equals that day.
  header.turnsPlayed = {0, 3, 3, 0, 0};
  EXPECT_TRUE(Start(2));
  EXPECT_EQ(4, header.gameDay);
  EXPECT_FALSE(Start(1));
  EXPECT_EQ(4, header.gameDay);
}

class HomePlanetTest : public ::testing::Test {
 protected:
  HomePlanetTest() {
    galaxy->header.planetCount = 10;
    // A non-negative x keeps each planet eligible; only ownership decides below.
    for (int n = 1; n <= 10; ++n) galaxy->planets[n].x = n;
  }
  game::PlanetRecord& Planet(int n) { return galaxy->planets[n]; }

  std::unique_ptr<game::Game> galaxy = std::make_unique<game::Game>();
  game::Random random{7};
};

TEST_F(HomePlanetTest, DrawsOnlyFreePlanetsAndEachOfThem) {
  // The odd planets get owners 2 or 4, so only the even ones stay free. Draws are repeated so that
  // every free planet turns up.
  for (int n = 1; n <= 10; n += 2) Planet(n).owner = n % 4 + 1;
  Planet(4).owner = -1;  // below 1: nobody's
  std::set<int> drawn;
  for (int i = 0; i < 500; ++i) drawn.insert(DrawHomePlanet(*galaxy, random));
  EXPECT_EQ((std::set<int>{2, 4, 6, 8, 10}), drawn);
}

TEST_F(HomePlanetTest, FindsTheLastFreePlanet) {
  for (int n = 1; n <= 10; ++n) Planet(n).owner = n == 7 ? 0 : 1;
  // Redrawing ends only on a free planet, so every draw must land on 7.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(7, DrawHomePlanet(*galaxy, random));
}

TEST_F(HomePlanetTest, NoFreePlanetGivesZero) {
  for (int n = 1; n <= 10; ++n) Planet(n).owner = 1 + n % 2;
  EXPECT_EQ(0, DrawHomePlanet(*galaxy, random));
}

TEST_F(HomePlanetTest, DestroyedPlanetsAreNeverAHome) {
  for (int n = 1; n <= 10; ++n) Planet(n).owner = 1;
  Planet(3).owner = 0;
  // With the only unowned planet destroyed, the scan before drawing finds none and returns 0,
  // without entering the endless redraw.
  Planet(3).x = -9999;
  EXPECT_EQ(0, DrawHomePlanet(*galaxy, random));
  Planet(5).owner = 0;
  EXPECT_EQ(5, DrawHomePlanet(*galaxy, random));
}

TEST_F(HomePlanetTest, AHomeIsDevelopedAndKnownButKeepsPositionAndBank) {
  Planet(6) = {6, 60, 600, 3, -4, 1, 0, 77};
  SettleHomePlanet(*galaxy, 6, 2);
  EXPECT_EQ(10, Planet(6).tech);
  EXPECT_EQ(20, Planet(6).resources);
  EXPECT_EQ(1, Planet(6).defenses);
  EXPECT_EQ(2, Planet(6).owner);
  EXPECT_EQ(77, Planet(6).bank);
  EXPECT_EQ(60, Planet(6).y);
  EXPECT_EQ(2, galaxy->knowledge[2][6]);
  EXPECT_EQ(0, galaxy->knowledge[1][6]);
}

}  // namespace
}  // namespace turn
