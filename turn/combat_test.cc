// Attacks on planets and fleets, driven through the caller's line and read
// back from the caller's screen. The test galaxy has planet n at (n, n, n)
// with tech 4, resources 2 and defenses 3; the clock stands still unless a
// wait moves it, so the dice an attack throws are those seeded from the
// time the session starts at.
#include <algorithm>
#include <memory>
#include <string>

#include "door/platform/clock.h"
#include "game/random.h"
#include "game/text_number.h"
#include "turn/combat_rules.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

using Ships = std::array<int, game::kShipTypes>;

// Ship counts by type (Ex Sc De Es Cl Bc Dn). War and defense as the test
// table has them: scout 1 and 2, destroyer 5 and 3, battlecruiser 16 and 12,
// dreadnaught 24 and 30.
constexpr Ships kThreeDestroyers = {0, 0, 3, 0, 0, 0, 0};
constexpr Ships kTenBattlecruisers = {0, 0, 0, 0, 0, 10, 0};
constexpr Ships kOneDreadnaught = {0, 0, 0, 0, 0, 0, 1};

class CombatTest : public TurnTest {
 protected:
  CombatTest() { turn.header().turnsPlayed[1] = 4; }

  // Fleet `f` of player 1, at planet `at` and bound for `destination`,
  // becomes the operating fleet as the fleet menu hands it over.
  game::FleetRecord& Operate(int f, int at, int destination, Ships ships) {
    game::FleetRecord& fleet = PutFleet(1, f, at, destination, ships);
    turn.fleetOps.operatingFleet = f;
    TakeOperatingFleet(turn);
    return fleet;
  }
  game::PlanetRecord& Planet(int n, int tech, int defenses, int resources, int bank = 0) {
    game::PlanetRecord& planet = turn.planet(n);
    planet.tech = tech;
    planet.defenses = defenses;
    planet.resources = resources;
    planet.bank = bank;
    return planet;
  }
  int ShotsFired(int f) const { return turn.game->shotsFired[f]; }
  int MoveUsed(int f) const { return turn.game->moveUsed[1][f]; }

  // The dice as an attack fired now finds them: seeded from the clock's
  // tick of the day.
  game::Random Dice() {
    game::Random dice;
    dice.Seed(TickOfDay(door::SecondsOfDayOf(clock.Now()), static_cast<int>(clock.MonotonicMs() % 1000)));
    return dice;
  }

  // The caller's screen right after `text` was first sent.
  door::Screen ScreenWhen(const std::string& text) const {
    std::string_view sent = line.sent();
    size_t at = sent.find(text);
    EXPECT_NE(std::string_view::npos, at) << text;
    door::Screen screen;
    screen.Write(sent.substr(0, at == std::string_view::npos ? sent.size() : at + text.size()));
    return screen;
  }
};

// ---- Planets ------------------------------------------------------------------

TEST_F(CombatTest, AnAttackOnAPlanetShowsTheWarScreenFiresAndShowsTheOutcome) {
  Planet(20, 4, 10, 6);
  game::FleetRecord& fleet = Operate(1, 20, 20, kThreeDestroyers);
  // W = 3 x 5 x 10 / 4 = 37; at 50 % the screen shows 18.5 and 18 is fired.
  // M = max(16, 40) / 10 = 4.
  game::Random dice = Dice();
  const int64_t hit = Throw(dice.Next(), 18);
  const int64_t counter = Throw(dice.Next(), 4);
  line.Type("P" "LLLLL" "F");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  door::Screen screen = CallerScreen();
  EXPECT_EQ("Attack Planet: 20 using Fleet- 1 for game # 1  Turn # 4", Row(screen, 1));
  EXPECT_EQ("Planet #  20 Planet Breakdown:", Row(screen, 3));
  const int defenses = 10 - static_cast<int>(hit);
  EXPECT_EQ("Technology : 4  Defenses :" + game::NumberText(defenses) + "  Resources : 6  Distance : 0" +
                (defenses <= 0 ? "  Bank: 0" : ""),
            Row(screen, 4));
  EXPECT_EQ("Attacking fleet's war strength : 18.5 at  50%", Row(screen, 6));
  EXPECT_EQ("Planet's maximum war strength : 4", Row(screen, 7));
  EXPECT_EQ("", Row(screen, 10));  // the keys are wiped when the fleet fires
  EXPECT_EQ("", Row(screen, 11));
  EXPECT_EQ("Damage inflicted by your Fleet:" + game::NumberText(static_cast<int>(hit)), Row(screen, 14));
  EXPECT_EQ("Damage inflicted to your Fleet:" + game::NumberText(static_cast<int>(counter)), Row(screen, 16));
  EXPECT_EQ(6, TimesSent(" to fire, "));

  EXPECT_EQ(defenses, turn.planet(20).defenses);
  EXPECT_EQ(2, turn.knowledge(1, 20));
  EXPECT_EQ(1, ShotsFired(1));
  EXPECT_EQ(0, MoveUsed(1));  // one shot leaves the movement alone
  EXPECT_EQ(3 - counter / 3, fleet.ships[2]);  // destroyers absorb 3 each
}

TEST_F(CombatTest, ThePercentageStaysBetweenTenAndOneHundred) {
  Planet(20, 4, 10, 6);
  Operate(1, 20, 20, kThreeDestroyers);
  line.Type("P" "R" "LLLLLLLLLLLL" "R" "A");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ(2, TimesSent(" 37"));  // W at 100 %, before and after R
  EXPECT_EQ(1, TimesSent(" 33.3"));
  EXPECT_EQ(4, TimesSent(" 3.7"));  // at 10 %, three L's later still
  EXPECT_EQ(2, TimesSent(" 7.4"));  // 20 %, on the way down and up again
  EXPECT_EQ("Attacking fleet's war strength : 7.4 at  20%", Row(CallerScreen(), 6));
  // Aborting spends nothing.
  EXPECT_EQ(10, turn.planet(20).defenses);
  EXPECT_EQ(0, ShotsFired(1));
  EXPECT_EQ(0, TimesSent("Damage inflicted"));
}

TEST_F(CombatTest, WithoutADestinationThereIsNoPlanetToAttack) {
  Operate(1, 20, 0, kThreeDestroyers);
  line.Type("P");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ(0, TimesSent("Attack Planet:"));
  EXPECT_EQ("Select object you wish to attack (Planet/Fleet)", Row(CallerScreen(), 20));
}

TEST_F(CombatTest, APlanetNotKnownInFullMustBeInRange) {
  // Tech 10 reaches 1 unit; planet 30 is 2 away and only detected.
  turn.knowledge(1, 30) = 1;
  Operate(1, 28, 30, kThreeDestroyers);
  line.Type("P");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ("Not in Range", Row(ScreenWhen("Not in Range"), 22));
  EXPECT_EQ("", Row(CallerScreen(), 22));
  EXPECT_GE(clock.MonotonicMs(), 2900);  // shown for three waits of 18 ticks
  EXPECT_EQ(0, TimesSent("Breakdown"));
  EXPECT_EQ(1, turn.knowledge(1, 30));
  EXPECT_EQ(3, turn.planet(30).defenses);
}

TEST_F(CombatTest, APlanetKnownInFullCanBeAttackedFromAnyDistance) {
  turn.knowledge(1, 60) = 2;
  Operate(1, 28, 60, kThreeDestroyers);
  line.Type("PA");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ(0, TimesSent("Not in Range"));
  EXPECT_EQ("Technology : 4  Defenses : 3  Resources : 2  Distance : 32", Row(CallerScreen(), 4));
}

TEST_F(CombatTest, ADreadnaughtThatHasNeitherMovedNorFiredMayDestroyThePlanet) {
  Planet(20, 4, 100, 50).owner = 2;
  turn.knowledge(2, 20) = 2;
  game::FleetRecord& fleet = Operate(1, 20, 20, kOneDreadnaught);
  line.Type("P" "F" "D" "\r");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  EXPECT_EQ("This Fleet has a Dreadnaught!  Press D to destroy the planet.",
            Row(ScreenWhen("Planet Destroyed!"), 10));
  EXPECT_EQ("Planet Destroyed!", Row(CallerScreen(), 13));
  EXPECT_EQ(1, TimesSent(") to Continue"));  // the pause
  const game::PlanetRecord& planet = turn.planet(20);
  EXPECT_LT(planet.x, 0);
  EXPECT_EQ(0, planet.owner);
  EXPECT_EQ(0, turn.knowledge(1, 20));
  EXPECT_EQ(0, turn.knowledge(2, 20));
  EXPECT_EQ(100, planet.defenses);  // no shot was fired at it
  // The destruction counts as both shots and uses up the movement, and it
  // costs the fleet nothing.
  EXPECT_EQ(2, ShotsFired(1));
  EXPECT_EQ(fleet.move, MoveUsed(1));
  EXPECT_EQ(kOneDreadnaught, fleet.ships);
  EXPECT_EQ(0, TimesSent("Damage inflicted"));
}

TEST_F(CombatTest, ADreadnaughtThatHasMovedGetsNoOffer) {
  Planet(20, 1, 100, 200);  // it hits back with 10 at most
  turn.game->moveUsed[1][1] = 1;
  Operate(1, 20, 20, kOneDreadnaught);
  line.Type("P" "F");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ(0, TimesSent("Dreadnaught!"));
  EXPECT_EQ(1, TimesSent("Damage inflicted by your Fleet"));
  EXPECT_EQ(1, ShotsFired(1));
  EXPECT_GT(turn.planet(20).x, 0);
}

TEST_F(CombatTest, ABlankTurnsTheDreadnaughtOfferDown) {
  Planet(20, 1, 100, 200);
  Operate(1, 20, 20, kOneDreadnaught);
  line.Type("P" "F" " ");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ(1, TimesSent("Dreadnaught!"));
  EXPECT_EQ(0, TimesSent("Planet Destroyed!"));
  EXPECT_EQ(1, ShotsFired(1));
  EXPECT_GT(turn.planet(20).x, 0);
}

TEST_F(CombatTest, APlanetWithoutResourcesIsDestroyedAtNoCostToTheFleet) {
  // M = max(16, 400) / 10 = 40 would hit back; the destruction spares the
  // fleet that and the shot.
  Planet(20, 4, 100, 0).owner = 2;
  game::FleetRecord& fleet = Operate(1, 20, 20, kThreeDestroyers);
  line.Type("P" "F" "\r");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ("Planet Destroyed!", Row(CallerScreen(), 13));
  EXPECT_LT(turn.planet(20).x, 0);
  EXPECT_EQ(0, turn.planet(20).owner);
  EXPECT_EQ(0, ShotsFired(1));
  EXPECT_EQ(kThreeDestroyers, fleet.ships);
}

TEST_F(CombatTest, TheCollapseThrowsTheSameDiceWithinOneTick) {
  // A hit far below -2 x resources; the clock does not move between the
  // throws, so every throw of the collapse repeats the first throw of the
  // shot: always technology (below 51) or always resources.
  Planet(20, 9, 0, 9);
  Operate(1, 20, 20, kTenBattlecruisers);  // W = 1600 / 9 = 177
  game::Random dice = Dice();
  const double first = dice.Next();
  const int64_t hit = Throw(first, 177);
  ASSERT_GT(hit, 18) << "pick another time of day: the hit must start a collapse";
  line.Type("P" "F" "\r");
  AttackObject(turn);
  if (Throw(first, 100) < 51) {
    EXPECT_GT(TimesSent("Technology reduced to:"), 0);
    EXPECT_EQ(0, TimesSent("Resources reduced to:"));
    EXPECT_LT(turn.planet(20).tech, 9);
    EXPECT_EQ(9, turn.planet(20).resources);
  } else {
    EXPECT_EQ(0, TimesSent("Technology reduced to:"));
    EXPECT_GT(TimesSent("Resources reduced to:"), 0);
    EXPECT_EQ(9, turn.planet(20).tech);
    EXPECT_LT(turn.planet(20).resources, 9);
  }
}

TEST_F(CombatTest, ARaidTakesTheBankToTheFirstOwnPlanetWhenTheFleetSurvives) {
  // Tech 0: the planet cannot hit back (M = 0) and divides W by 1.
  Planet(20, 0, 0, 5, 30);
  Planet(7, 4, 3, 2, 100).owner = 1;
  Planet(9, 4, 3, 2, 0).owner = 1;
  Operate(1, 20, 20, kTenBattlecruisers);
  const int64_t hit = Throw(Dice().Next(), 1600);
  ASSERT_GE(hit, 30) << "pick another time of day: the hit must empty the bank";
  line.Type("P" "F" "R");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  EXPECT_EQ("The planet's defenses are down and it has credits in the bank!",
            Row(ScreenWhen("Successful Raid"), 10));
  door::Screen screen = CallerScreen();
  EXPECT_EQ("Successful Raid by your Fleet of: 30 credits.", Row(screen, 14));
  EXPECT_EQ("If the fleet survives it will be deposited to planet #: 7", Row(screen, 15));
  EXPECT_EQ("Damage inflicted to your Fleet: 0", Row(screen, 16));
  EXPECT_EQ("Raid Deposited to planet #: 7", Row(screen, 17));
  EXPECT_EQ(0, turn.planet(20).bank);
  EXPECT_EQ(0, turn.planet(20).defenses);  // a raid spares the defenses
  EXPECT_EQ(130, turn.planet(7).bank);
  EXPECT_EQ(0, turn.planet(9).bank);
  EXPECT_EQ(1, ShotsFired(1));
}

TEST_F(CombatTest, ARaidingFleetDestroyedByTheCounterFireLosesTheLoot) {
  // Planet tech 999 against a fleet of tech 9999: W = 5 x 9999 / 999 = 50,
  // M = 998001 / 9999 = 99 against a lone destroyer's defense of 3.
  Planet(20, 999, 0, 5, 30);
  Planet(7, 4, 3, 2, 100).owner = 1;
  game::FleetRecord& fleet = PutFleet(1, 1, 20, 20, {0, 0, 1, 0, 0, 0, 0});
  fleet.tech = 9999;
  RecomputeFleet(fleet, turn.ships);
  turn.fleetOps.operatingFleet = 1;
  TakeOperatingFleet(turn);
  game::Random dice = Dice();
  const int64_t hit = Throw(dice.Next(), 50);
  const int64_t counter = Throw(dice.Next(), 99);
  ASSERT_GT(hit, 0) << "pick another time of day";
  ASSERT_GE(counter, 3) << "pick another time of day";
  const int loot = static_cast<int>(std::min<int64_t>(hit, 30));
  line.Type("P" "F" "R" "\r");

  EXPECT_EQ(FleetNext::kFleetList, AttackObject(turn));

  // The result stays on the screen until the player has read it.
  door::Screen screen = ScreenWhen("to Continue");
  EXPECT_EQ("Your fleet was destroyed!", Row(screen, 22));
  EXPECT_EQ("Successful Raid by your Fleet of:" + game::NumberText(loot) + " credits.", Row(screen, 14));
  EXPECT_EQ("If the fleet survives it will be deposited to planet #: 7", Row(screen, 15));
  EXPECT_EQ(0, TimesSent("Raid Deposited"));
  EXPECT_EQ(30 - loot, turn.planet(20).bank);
  EXPECT_EQ(100, turn.planet(7).bank);
  EXPECT_EQ(0, fleet.sensor);
}

TEST_F(CombatTest, ARaidByAPlayerWithoutPlanetsLosesTheCreditsAndHitsTheDefenses) {
  Planet(20, 0, 0, 500, 30);
  Operate(1, 20, 20, kTenBattlecruisers);
  const int64_t hit = Throw(Dice().Next(), 1600);
  ASSERT_GE(hit, 30) << "pick another time of day";
  line.Type("P" "F" "R");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ("Damage inflicted by your Fleet: 30", Row(CallerScreen(), 14));
  EXPECT_EQ(0, TimesSent("Successful Raid"));
  EXPECT_EQ(0, turn.planet(20).bank);
  EXPECT_EQ(-30, turn.planet(20).defenses);
}

TEST_F(CombatTest, TheSecondShotAtAPlanetUsesUpTheMovement) {
  Planet(20, 1, 10, 200);  // M = 1: it cannot hit back
  turn.game->shotsFired[1] = 1;
  game::FleetRecord& fleet = Operate(1, 20, 20, kThreeDestroyers);
  line.Type("P" "F");
  AttackObject(turn);
  EXPECT_EQ(2, ShotsFired(1));
  EXPECT_GT(fleet.move, 0);
  EXPECT_EQ(fleet.move, MoveUsed(1));
}

TEST_F(CombatTest, ATimeOutOnTheWarScreenSavesAndReturnsToTheLobby) {
  Planet(20, 4, 10, 6);
  Operate(1, 20, 20, kThreeDestroyers);
  line.Type("P");
  EXPECT_TRUE(Ends([&] { AttackObject(turn); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  std::unique_ptr<game::Game> saved = Saved();
  EXPECT_EQ(10, saved->planets[20].defenses);
  EXPECT_EQ(2, saved->knowledge[1][20]);  // the breakdown was seen
}

// ---- Fleets -------------------------------------------------------------------

TEST_F(CombatTest, AnAttackOnAFleetEndsOnTheTargetsScan) {
  game::FleetRecord& fleet = Operate(1, 20, 0, kTenBattlecruisers);
  game::FleetRecord& target = PutFleet(2, 2, 20, 33, {0, 1, 5, 0, 0, 0, 0});
  // W = 10 x 16 x 10 / 10 = 160; the target fires back with 1 + 25 = 26,
  // which takes two battlecruisers (12 each).
  game::FleetRecord expected = target;
  TakeLosses(expected, turn.ships, Throw(Dice().Next(), 160));
  line.Type("F" "2" "2\r" "F");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  door::Screen before = ScreenWhen(" to lower your fleet");
  EXPECT_EQ("Attack Fleet using Fleet- 1 for game # 1  Turn # 4", Row(before, 1));
  EXPECT_EQ("Fleet's owner: Bob's Empire Player # 2", Row(before, 2));
  EXPECT_EQ("  Ex   Sc   De   Es   Cl   Bc   Dn    Tec  Des", Row(before, 3));
  EXPECT_EQ("   0    1    5    0    0    0    0     10   33", Row(before, 4));
  EXPECT_EQ("Attacking fleet's war strength : 160 at 100%", Row(before, 6));
  EXPECT_EQ("", Row(before, 7));  // no planet, no maximum

  door::Screen after = CallerScreen();
  EXPECT_EQ("Attack Fleet using Fleet- 1 for game # 1  Turn # 4", Row(after, 1));
  EXPECT_EQ("", Row(after, 2));
  EXPECT_EQ("Fleet's owner: Bob's Empire, Player #: 2", Row(after, 3));
  std::string counts;
  for (int ships : expected.ships) counts += RightText(ships, 5);
  EXPECT_EQ(counts, Row(after, 5).substr(0, counts.size()));

  EXPECT_EQ(expected.ships, target.ships);
  EXPECT_EQ((Ships{0, 0, 0, 0, 0, 8, 0}), fleet.ships);
  EXPECT_EQ(1, ShotsFired(1));
  EXPECT_EQ(0, MoveUsed(1));
}

TEST_F(CombatTest, AFleetThatAttacksItselfTakesBothItsHitAndItsReturnFire) {
  constexpr Ships kHundredScouts = {0, 100, 0, 0, 0, 0, 0};
  game::FleetRecord& fleet = Operate(1, 20, 0, kHundredScouts);
  // W = 100 x 1 x 10 / 10 = 100, and the fleet fires back at itself with
  // its war value of 100 as it stood before the battle.
  game::FleetRecord expected = fleet;
  TakeLosses(expected, turn.ships, Throw(Dice().Next(), 100));
  TakeLosses(expected, turn.ships, 100);
  line.Type("F" "1" "1\r" "F");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  EXPECT_EQ(expected.ships, fleet.ships);
  EXPECT_EQ(1, ShotsFired(1));
}

TEST_F(CombatTest, AFleetDestroyedByTheReturnFireGoesBackToTheFleetList) {
  game::FleetRecord& fleet = Operate(1, 20, 0, {0, 1, 0, 0, 0, 0, 0});
  PutFleet(2, 1, 20, 0, kTenBattlecruisers);
  line.Type("F" "2" "1\r" "F" "\r");
  EXPECT_EQ(FleetNext::kFleetList, AttackObject(turn));
  EXPECT_EQ(0, fleet.sensor);
  // The battle's outcome stays on the screen until the player has read it.
  door::Screen paused = ScreenWhen("to Continue");
  EXPECT_EQ("Fleet's owner: Bob's Empire, Player #: 2", Row(paused, 3));
  EXPECT_EQ("Your fleet was destroyed!", Row(paused, 22));
  EXPECT_FALSE(line.HasBuffered());  // the pause took the ENTER
}

TEST_F(CombatTest, AnEmptySlotIsRefused) {
  game::FleetRecord& fleet = Operate(1, 20, 0, kTenBattlecruisers);
  // A slot a join emptied: no sensor, but the ships are still recorded.
  game::FleetRecord& empty = turn.fleet(2, 3);
  empty.x = empty.y = empty.z = 20;
  empty.ships = kThreeDestroyers;
  line.Type("F" "2" "3\r");

  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));

  EXPECT_EQ("No fleet there, please try again.", Row(ScreenWhen("No fleet there, please try again."), 22));
  EXPECT_EQ("", Row(CallerScreen(), 22));
  EXPECT_GE(clock.MonotonicMs(), 2900);
  EXPECT_EQ(0, TimesSent("Attack Fleet"));
  EXPECT_EQ(kThreeDestroyers, empty.ships);
  EXPECT_EQ(0, empty.sensor);
  EXPECT_EQ(kTenBattlecruisers, fleet.ships);
  EXPECT_EQ(0, ShotsFired(1));
}

TEST_F(CombatTest, AFleetOutOfRangeIsNotAttacked) {
  Operate(1, 20, 0, kTenBattlecruisers);  // tech 10 reaches 1 unit
  PutFleet(2, 2, 22, 0, kThreeDestroyers);
  line.Type("F" "2" "2\r");
  EXPECT_EQ(FleetNext::kFleetMenu, AttackObject(turn));
  EXPECT_EQ("Not in Range", Row(ScreenWhen("Not in Range"), 22));
  EXPECT_EQ(0, TimesSent("Attack Fleet"));
  EXPECT_EQ(kThreeDestroyers, turn.fleet(2, 2).ships);
  EXPECT_EQ(0, ShotsFired(1));
}

TEST_F(CombatTest, WrongNumbersAreAskedAgainAndZeroLeavesForTheFleetList) {
  Operate(1, 20, 0, kTenBattlecruisers);
  line.Type("F" "3" "0");
  EXPECT_EQ(FleetNext::kFleetList, AttackObject(turn));
  EXPECT_EQ("Invalid Player #, please try again.", Row(ScreenWhen("Invalid Player #, please try again."), 22));
  EXPECT_EQ(2, TimesSent("Player # : "));

  line.Type("F" "2" "6\r" "0\r");
  EXPECT_EQ(FleetNext::kFleetList, AttackObject(turn));
  EXPECT_EQ("Invalid Fleet #, please try again.", Row(ScreenWhen("Invalid Fleet #, please try again."), 22));
  EXPECT_EQ(2, TimesSent("Fleet # : "));
}

TEST_F(CombatTest, ASecondShotAtAFleetLeavesTheMovementToTheFleetList) {
  turn.game->shotsFired[1] = 1;
  Operate(1, 20, 0, kTenBattlecruisers);
  PutFleet(2, 2, 20, 0, kThreeDestroyers);
  line.Type("F" "2" "2\r" "F");
  AttackObject(turn);
  EXPECT_EQ(2, ShotsFired(1));
  EXPECT_EQ(0, MoveUsed(1));
}

TEST_F(CombatTest, ATimeOutAtThePlayerQuestionSavesAndReturnsToTheLobby) {
  Operate(1, 20, 0, kTenBattlecruisers);
  line.Type("F");
  EXPECT_TRUE(Ends([&] { AttackObject(turn); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
}

}  // namespace
}  // namespace turn
