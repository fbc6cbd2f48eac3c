/*
 * Tests for the combat arithmetic, from war strength, percent steps and the loss rule up to fleet
 * battles, planet hits with raids and collapse, the settling of a shot, planet destruction and the
 * first owned planet. Fleets are built from one fixed ship table and passed through
 * RecomputeFleet, so their derived fields match their ship counts. Collapse throws come from a
 * scripted Dice object handed over with std::ref, so HitPlanet's std::function calls that very
 * object and the test can count the throws afterwards.
 */
#include "turn/combat_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "turn/fleet_rules.h"

namespace turn {
namespace {

using Ships = std::array<int, game::kShipTypes>;

// War, defense, sensor and move by type; the defenses are those of the
// loss rule's example (3 for type 0, 5 for type 1).
game::ShipTable Table() {
  game::ShipTable table;
  // Type 0 has defense 3 and type 1 defense 5, as in the loss rule's example; type 6 (war 24,
  // defense 30) is the heaviest ship.
  const int war[] = {4, 1, 5, 2, 0, 16, 24};
  const int defense[] = {3, 5, 1, 8, 4, 12, 30};
  for (size_t t = 0; t < table.size(); ++t) {
    table[t].war = war[t];
    table[t].defense = defense[t];
    // Every type gets sensor 10 and move 12; the battle tests expect a fleet with ships left to
    // keep a positive sensor and an emptied one to read 0.
    table[t].sensor = 10;
    table[t].move = 12;
  }
  return table;
}

game::FleetRecord Fleet(int tech, Ships ships) {
  game::FleetRecord fleet;
  fleet.tech = tech;
  fleet.ships = ships;
  RecomputeFleet(fleet, Table());
  return fleet;
}

// The bank defaults to 0, which the non-raid tests rely on; all other fields stay as the record's
// defaults.
game::PlanetRecord Planet(int tech, int defenses, int resources, int bank = 0) {
  game::PlanetRecord planet;
  planet.tech = tech;
  planet.defenses = defenses;
  planet.resources = resources;
  planet.bank = bank;
  return planet;
}

// Throws of the collapse dice, in order; the test fails when more are
// taken than given.
class Dice {
 public:
  explicit Dice(std::initializer_list<int> throws) : throws_(throws) {}
  int operator()() {
    ++taken_;
    // Running out records a failure but still returns 0, which HitPlanet reads as a technology
    // throw (below 51), so the test runs on to its checks.
    if (throws_.empty()) {
      ADD_FAILURE() << "the collapse threw more often than expected";
      return 0;
    }
    int r = throws_.front();
    throws_.pop_front();
    return r;
  }
  int taken() const { return taken_; }

 private:
  std::deque<int> throws_;
  int taken_ = 0;
};

TEST(WarStrengthTest, ShipsTimesWarTimesTechOverTheTargetsTech) {
  // Three ships of war 4, tech 10, against a planet of tech 5.
  game::FleetRecord fleet = Fleet(10, {3, 0, 0, 0, 0, 0, 0});
  // FleetWar is 3 x 4 = 12, times tech 10 is 120, over tech 5 is 24.
  EXPECT_EQ(24, WarStrength(fleet, Table(), 5));
  EXPECT_EQ(12, CommittedStrength(24, 50));
  EXPECT_EQ(" 12", StrengthText(24, 50));
  // Cut towards zero: 120 / 7 = 17.1.
  EXPECT_EQ(17, WarStrength(fleet, Table(), 7));
  // A target without technology divides by 1.
  EXPECT_EQ(120, WarStrength(fleet, Table(), 0));
}

TEST(WarStrengthTest, LargeFleetsDoNotOverflow) {
  game::FleetRecord fleet = Fleet(999, {0, 0, 0, 0, 0, 9999, 9999});
  EXPECT_EQ(int64_t{9999} * (16 + 24), FleetWar(fleet, Table()));
  EXPECT_EQ(int64_t{9999} * 40 * 999, WarStrength(fleet, Table(), 1));
  // The share here is about 399.6 million x 50, beyond 32 bits; it is exact in 64 bits and has no
  // remainder, so there is no rounding.
  EXPECT_EQ(int64_t{9999} * 40 * 999 / 2, CommittedStrength(WarStrength(fleet, Table(), 1), 50));
}

TEST(PlanetMaximumTest, TheGreaterOfTechSquaredAndTechTimesDefensesOverTheFleetsTech) {
  struct Case {
    const char* name;
    int tech, defenses, fleet_tech;
    int64_t maximum;
  } cases[] = {
      {"the worked example: tech times defenses over the fleet's tech", 6, 10, 12, 5},
      {"tech squared wins", 6, 2, 12, 3},
      {"defenses down", 6, -40, 12, 3},
      {"rounded down", 7, 7, 10, 4},
      {"a fleet without tech divides by 1", 6, 10, 0, 60},
      {"large values", 999, 9999, 1, int64_t{999} * 9999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.maximum, PlanetMaximum(Planet(c.tech, c.defenses, 1), c.fleet_tech)) << c.name;
  }
}

TEST(PercentTest, StepsOfTenBetweenTenAndOneHundred) {
  EXPECT_EQ(100, RaisePercent(100));
  EXPECT_EQ(100, RaisePercent(90));
  EXPECT_EQ(60, RaisePercent(50));
  EXPECT_EQ(10, LowerPercent(10));
  EXPECT_EQ(10, LowerPercent(20));
  EXPECT_EQ(90, LowerPercent(100));
}

TEST(PercentTest, TheShareFiredIsRoundedHalvesToEven) {
  struct Case {
    int64_t war;
    int percent;
    int64_t fired;
    const char* shown;
  } cases[] = {
      {25, 50, 12, " 12.5"}, {35, 50, 18, " 17.5"}, {5, 10, 0, " 0.5"}, {15, 10, 2, " 1.5"},
      {17, 30, 5, " 5.1"},   {24, 100, 24, " 24"},  {0, 40, 0, " 0"},   {33, 70, 23, " 23.1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fired, CommittedStrength(c.war, c.percent)) << c.war << " at " << c.percent;
    EXPECT_EQ(c.shown, StrengthText(c.war, c.percent)) << c.war << " at " << c.percent;
  }
}

TEST(ThrowTest, RoundsTheDrawTimesTheValueDown) {
  EXPECT_EQ(0, Throw(0.0, 15));
  // 0.999 x 15 = 14.985, floored to 14.
  EXPECT_EQ(14, Throw(0.999, 15));
  EXPECT_EQ(7, Throw(0.5, 15));
  EXPECT_EQ(0, Throw(0.7, 0));
  EXPECT_EQ(49, Throw(0.4999, 100));
}

TEST(RangeTest, AFleetReachesATenthOfItsTech) {
  EXPECT_TRUE(InRange(0, 0));
  EXPECT_FALSE(InRange(1, 9));
  EXPECT_TRUE(InRange(1, 10));
  // 2 x 10 = 20 is within 25; 3 x 10 = 30 exceeds 29.
  EXPECT_TRUE(InRange(2, 25));
  EXPECT_FALSE(InRange(3, 29));
}

TEST(TickOfDayTest, EighteenPointTwoTicksASecond) {
  EXPECT_EQ(0u, TickOfDay(0, 0));
  EXPECT_EQ(18u, TickOfDay(1, 0));
  // 43200 s is 43,200,000 ms; times 182 over 10000 gives 786240, all in unsigned 64-bit integers.
  EXPECT_EQ(786240u, TickOfDay(12 * 3600, 0));
  // Throws within one tick (about 55 ms) are seeded alike.
  EXPECT_EQ(TickOfDay(100, 0), TickOfDay(100, 54));
  // 100,054 x 182 / 10000 = 1820, while 100,055 x 182 / 10000 = 1821.
  EXPECT_NE(TickOfDay(100, 0), TickOfDay(100, 55));
}

TEST(LossRuleTest, ThePartsExample) {
  // Damage 7: both type-0 ships (defense 3) go, the 1 left cannot take the
  // type-1 ship (defense 5).
  game::FleetRecord fleet = Fleet(10, {2, 1, 0, 0, 0, 0, 0});
  TakeLosses(fleet, Table(), 7);
  EXPECT_EQ((Ships{0, 1, 0, 0, 0, 0, 0}), fleet.ships);
}

TEST(LossRuleTest, DamageATypeCannotTakePassesToTheNext) {
  struct Case {
    const char* name;
    Ships before;
    int64_t damage;
    Ships after;
  } cases[] = {
      {"no damage", {2, 1, 3, 0, 0, 0, 0}, 0, {2, 1, 3, 0, 0, 0, 0}},
      {"a scout too strong, destroyers behind it", {1, 1, 3, 0, 0, 0, 0}, 5, {0, 1, 1, 0, 0, 0, 0}},
      {"exactly a ship's defense", {0, 2, 0, 0, 0, 0, 0}, 5, {0, 1, 0, 0, 0, 0, 0}},
      {"what is left after type 6 is lost", {1, 0, 0, 0, 0, 0, 1}, 1000, {0, 0, 0, 0, 0, 0, 0}},
      {"empty types are skipped", {0, 0, 0, 2, 0, 0, 0}, 17, {0, 0, 0, 0, 0, 0, 0}},
      {"a huge hit", {9999, 9999, 9999, 9999, 9999, 9999, 9999}, int64_t{1} << 40, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    game::FleetRecord fleet = Fleet(10, c.before);
    TakeLosses(fleet, Table(), c.damage);
    EXPECT_EQ(c.after, fleet.ships) << c.name;
  }
}

TEST(LossRuleTest, ATypeThatAbsorbsNothingLosesAllItsShips) {
  game::ShipTable table = Table();
  table[1].defense = 0;
  game::FleetRecord fleet = Fleet(10, {1, 6, 2, 0, 0, 0, 0});
  // A zero-defense type takes nothing off the damage, so the 1 left after type 0 still reaches
  // type 2.
  TakeLosses(fleet, table, 4);  // type 0 takes 3, type 1 all, type 2 one
  EXPECT_EQ((Ships{0, 0, 1, 0, 0, 0, 0}), fleet.ships);
}

TEST(FleetBattleTest, TheTargetFiresBackWithItsWholeWarValueBeforeItsLosses) {
  // The target: 5 destroyers (war 5, defense 1) and a scout (war 1): war 26.
  game::FleetRecord target = Fleet(40, {0, 1, 5, 0, 0, 0, 0});
  // The attacker: 3 battlecruisers (defense 12) lose two to 26.
  game::FleetRecord attacker = Fleet(10, {0, 0, 0, 0, 0, 3, 0});
  // The scout takes 7 / 5 = 1 ship, leaving 2, which kills 2 destroyers. The return fire of 26 is
  // read before these losses and takes 26 / 12 = 2 battlecruisers.
  const BattleLosses losses = FleetBattle(attacker, target, Table(), 7);  // the scout (defense 5), two destroyers
  EXPECT_EQ((Ships{0, 0, 3, 0, 0, 0, 0}), target.ships);
  EXPECT_EQ((Ships{0, 0, 0, 0, 0, 1, 0}), attacker.ships);
  // What each side lost, for the news of the attacked player.
  EXPECT_EQ((Ships{0, 1, 2, 0, 0, 0, 0}), losses.target);
  EXPECT_EQ((Ships{0, 0, 0, 0, 0, 2, 0}), losses.attacker);
  EXPECT_EQ(26, losses.returnFire);
  EXPECT_GT(target.sensor, 0);
  EXPECT_GT(attacker.sensor, 0);
}

TEST(FleetBattleTest, DestroyedFleetsFreeTheirSlots) {
  game::FleetRecord target = Fleet(10, {0, 0, 0, 0, 0, 0, 1});  // war 24
  game::FleetRecord attacker = Fleet(10, {0, 0, 2, 0, 0, 0, 0});
  // A hit of 30 exactly matches the dreadnaught's defense. Its return fire of 24 is more than both
  // destroyers can take, and the loss count is clamped at 2.
  FleetBattle(attacker, target, Table(), 30);
  EXPECT_EQ(0, target.sensor);
  EXPECT_EQ(0, target.move);
  EXPECT_EQ(0, attacker.sensor);
  EXPECT_EQ((Ships{}), attacker.ships);
}

TEST(HitPlanetTest, CollapseStartsBelowTwiceTheResources) {
  // Resources 8: defenses of -16 stand, -17 collapse.
  game::PlanetRecord planet = Planet(5, 4, 8);
  Dice none({});
  PlanetHit hit = HitPlanet(planet, 20, false, false, std::ref(none));
  EXPECT_EQ(0, none.taken());
  EXPECT_EQ(-16, planet.defenses);
  EXPECT_FALSE(hit.destroyed);
  EXPECT_EQ(20, hit.damage);

  planet = Planet(5, 4, 8);
  Dice one({10});
  // -17 is below -16, so one throw is made: tech 5 drops to 4 and the defenses rise to -13. That
  // is no longer below -16, so the loop stops, and because -13 is not above 0 the stored value
  // reverts to -17.
  hit = HitPlanet(planet, 21, false, false, std::ref(one));
  EXPECT_EQ(1, one.taken());
  EXPECT_EQ(4, planet.tech);
  // The collapse lifted the defenses to -13, not above 0: they stay as the
  // hit left them.
  EXPECT_EQ(-17, planet.defenses);
  ASSERT_EQ(1u, hit.collapse.size());
  EXPECT_TRUE(hit.collapse[0].tech);
  EXPECT_EQ(4, hit.collapse[0].value);
}

TEST(HitPlanetTest, CollapseTakesTechnologyOrResourcesByTheThrow) {
  // Defenses -20 against resources 3: each throw above 50 takes a
  // resource, then the rest of the resources go and the planet with them.
  game::PlanetRecord planet = Planet(9, 0, 3);
  // From -20 against 3 resources: 51 gives 2 resources and -18, 70 gives 1 and -17, 99 gives 0 and
  // -17. The throw of 30 then finds no resources and negative defenses, so the collapse ends as
  // destroyed before any tech is taken.
  Dice dice({51, 70, 99, 30});
  PlanetHit hit = HitPlanet(planet, 20, false, false, std::ref(dice));
  EXPECT_EQ(4, dice.taken());
  EXPECT_TRUE(hit.destroyed);
  EXPECT_EQ(0, planet.resources);
  EXPECT_EQ(9, planet.tech);  // the last throw found the planet spent
  ASSERT_EQ(3u, hit.collapse.size());
  EXPECT_FALSE(hit.collapse[0].tech);
  EXPECT_EQ(2, hit.collapse[0].value);
  EXPECT_EQ(0, hit.collapse[2].value);
}

TEST(HitPlanetTest, APlanetWithoutTechnologyCanOnlyLoseResources) {
  // Tech 0 turns a throw of 20 into a loss of resources.
  game::PlanetRecord planet = Planet(0, 0, 5);
  Dice dice({20});
  // -11 is below -10; the throw of 20 is turned into 99 because tech is 0, and -7 is not below -8,
  // so one throw ends it.
  PlanetHit hit = HitPlanet(planet, 11, false, false, std::ref(dice));
  EXPECT_EQ(4, planet.resources);
  EXPECT_EQ(0, planet.tech);
  EXPECT_EQ(-11, planet.defenses);  // -11 + 4 = -7 is not above 0
  EXPECT_FALSE(hit.destroyed);
}

TEST(HitPlanetTest, ACollapseThatLiftsTheDefensesAboveZeroKeepsThem) {
  game::PlanetRecord planet = Planet(20, 0, 1);
  Dice dice({10});
  // -3 is below -2; the throw costs tech 20 to 19, and adding 19 brings the defenses to 16, which
  // is above 0, so they are kept.
  PlanetHit hit = HitPlanet(planet, 3, false, false, std::ref(dice));
  EXPECT_EQ(19, planet.tech);
  EXPECT_EQ(-3 + 19, planet.defenses);
  EXPECT_FALSE(hit.destroyed);
}

TEST(HitPlanetTest, APlanetWithoutResourcesDoesNotSurviveAnAttack) {
  game::PlanetRecord planet = Planet(5, 50, 0);
  Dice none({});
  // 49 is not below -2 x 0, so there is no collapse, yet the planet is destroyed for its zero
  // resources.
  PlanetHit hit = HitPlanet(planet, 1, false, false, std::ref(none));
  EXPECT_TRUE(hit.destroyed);
  EXPECT_EQ(49, planet.defenses);
}

TEST(HitPlanetTest, StoredDefensesStayWithinTheirField) {
  // Resources 600 stand defenses down to -1200, but the field holds -999.
  game::PlanetRecord planet = Planet(5, 0, 600);
  Dice none({});
  // -1100 is not below -1200, so there is no collapse; PlanetField then clamps the stored value to
  // the field's -999.
  PlanetHit hit = HitPlanet(planet, 1100, false, false, std::ref(none));
  EXPECT_FALSE(hit.destroyed);
  EXPECT_EQ(-999, planet.defenses);
}

TEST(HitPlanetTest, AHitBeyondSixteenBitsCollapsesThePlanet) {
  game::PlanetRecord planet = Planet(2, 100, 2);
  // Two throws of 0 take both tech levels and two of 99 both resources. On the fifth, 99 is kept
  // by the tech check and only then turned into 49 by the resources check, and the spent planet
  // ends as destroyed.
  Dice dice({0, 0, 99, 99, 99});
  PlanetHit hit = HitPlanet(planet, int64_t{1} << 40, false, false, std::ref(dice));
  EXPECT_TRUE(hit.destroyed);
  EXPECT_EQ(0, planet.tech);
  EXPECT_EQ(0, planet.resources);
  EXPECT_EQ(-999, planet.defenses);
}

TEST(RaidTest, TheLootIsTheHitUpToTheBankAndSparesTheDefenses) {
  // 30 credits in the bank and a hit of 50 take 30.
  game::PlanetRecord planet = Planet(5, 0, 0, 30);
  Dice none({});
  // With a deposit the raid returns before the defenses are touched, so there is no collapse and
  // no destruction.
  PlanetHit hit = HitPlanet(planet, 50, true, true, std::ref(none));
  EXPECT_EQ(30, hit.loot);
  EXPECT_EQ(30, hit.damage);
  EXPECT_EQ(0, planet.bank);
  EXPECT_EQ(0, planet.defenses);
  EXPECT_FALSE(hit.destroyed);  // a raid never destroys, resources or not
}

TEST(RaidTest, WithNowhereToDepositTheCreditsAreLostAndTheHitGoesOn) {
  game::PlanetRecord planet = Planet(5, -2, 20, 30);
  Dice none({});
  PlanetHit hit = HitPlanet(planet, 50, true, false, std::ref(none));
  EXPECT_EQ(0, hit.loot);
  EXPECT_EQ(30, hit.damage);
  EXPECT_EQ(0, planet.bank);
  // The hit is capped at the bank's 30: -2 - 30 = -32.
  EXPECT_EQ(-32, planet.defenses);  // not below -2 x 20: no collapse
}

TEST(RaidTest, TheLootReachesTheDepositOnlyIfTheFleetSurvives) {
  game::PlanetRecord home = Planet(10, 10, 10, 5);
  FleetOps ops;
  ops.copy = Fleet(10, {0, 0, 0, 0, 0, 1, 0});  // one battlecruiser, defense 12
  // 11 is below the battlecruiser's defense of 12, so no ship is lost and the bank goes from 5 to
  // 35.
  EXPECT_TRUE(SettlePlanetShot(ops, Table(), 11, 30, &home));
  EXPECT_EQ(35, home.bank);
  EXPECT_EQ(1, ops.shotsFired);

  ops.copy = Fleet(10, {0, 0, 0, 0, 0, 1, 0});
  ops.shotsFired = 0;
  // 12 / 12 = 1 takes the only ship; its sensor falls to 0, so the loot is dropped, but the shot
  // is still counted.
  EXPECT_FALSE(SettlePlanetShot(ops, Table(), 12, 30, &home));
  EXPECT_EQ(35, home.bank);
  EXPECT_EQ(0, ops.copy.sensor);
  EXPECT_EQ(1, ops.shotsFired);
}

TEST(RaidTest, ABankHoldsNoMoreThanItsField) {
  game::PlanetRecord home = Planet(10, 10, 10, 9990);
  DepositLoot(home, 100);
  // 9990 + 100 = 10090, held at the 4-wide field's maximum.
  EXPECT_EQ(9999, home.bank);
}

TEST(SettlePlanetShotTest, TheSecondShotUsesUpTheMovement) {
  FleetOps ops;
  ops.copy = Fleet(10, {0, 0, 2, 0, 0, 0, 0});
  ops.moveUsed = 3;
  // After the first shot moveUsed keeps its 3; only the second shot sets it to the fleet's full
  // move.
  SettlePlanetShot(ops, Table(), 1, 0, nullptr);  // 1 takes one destroyer
  EXPECT_EQ(1, ops.shotsFired);
  EXPECT_EQ(3, ops.moveUsed);
  EXPECT_EQ(1, ops.copy.ships[2]);
  SettlePlanetShot(ops, Table(), 0, 0, nullptr);
  EXPECT_EQ(2, ops.shotsFired);
  EXPECT_EQ(ops.copy.move, ops.moveUsed);
  EXPECT_GT(ops.copy.move, 3);
}

TEST(DestroyPlanetTest, NobodyOwnsOrKnowsItAndItLeavesTheGalaxy) {
  auto g = std::make_unique<game::Game>();
  g->header.playerCount = 3;
  g->header.planetCount = 10;
  for (int p = 1; p <= 3; ++p) {
    g->knowledge[p][4] = 2;
    g->knowledge[p][5] = 1;
  }
  g->planets[4].owner = 2;
  g->planets[4].x = 17;
  DestroyPlanet(*g, 4);
  EXPECT_LT(g->planets[4].x, 0);
  EXPECT_EQ(0, g->planets[4].owner);
  for (int p = 1; p <= 3; ++p) {
    // kUnknown is expected to read as 0; planet 5's knowledge must stay untouched.
    EXPECT_EQ(0, g->knowledge[p][4]) << "player " << p;
    EXPECT_EQ(1, g->knowledge[p][5]) << "player " << p;
  }
}

TEST(FirstOwnedPlanetTest, TheLowestNumberedOrNone) {
  auto g = std::make_unique<game::Game>();
  g->header.planetCount = 10;
  // The planets are default-constructed, so none is owned by player 1 yet and the scan returns 0.
  EXPECT_EQ(0, FirstOwnedPlanet(*g, 1));
  g->planets[7].owner = 1;
  g->planets[3].owner = 2;
  g->planets[9].owner = 1;
  EXPECT_EQ(7, FirstOwnedPlanet(*g, 1));
  EXPECT_EQ(3, FirstOwnedPlanet(*g, 2));
}

}  // namespace
}  // namespace turn
