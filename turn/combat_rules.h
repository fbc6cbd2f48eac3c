// The arithmetic of combat: war strength, the share of it a fleet commits,
// the hit on a planet (raids, collapse, destruction), the loss rule and the
// fleet battle. No screen and no clock here: the random draws come in as
// arguments.
//
// War values are computed in 64 bits, so large fleets and planets never
// overflow; whatever is written back into a planet or fleet stays within
// the width of its field in the game files (file_format.h).
#ifndef NOVADRIFT_TURN_COMBAT_RULES_H_
#define NOVADRIFT_TURN_COMBAT_RULES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/galaxy.h"
#include "turn/fleet_state.h"

namespace turn {

// The ship type that can destroy a planet outright.
inline constexpr int kDreadnaught = 6;

// The x coordinate of a destroyed planet: the lowest its field holds, far
// outside every galaxy.
inline constexpr int kDestroyedX = -999;

// The war percentage: where it starts, its steps and its limits.
inline constexpr int kFullPercent = 100;
inline constexpr int kPercentStep = 10;
inline constexpr int kLowestPercent = 10;

// The clock's ticks since midnight (18.2 a second) at `seconds_of_day` and
// `ms` milliseconds into that second: what the dice are seeded with before
// a shot and before every throw of a planet's collapse.
uint64_t TickOfDay(int seconds_of_day, int ms);

// True when a target at `distance` can be reached by a fleet of technology
// `tech`: a fleet reaches tech / 10 units.
bool InRange(int distance, int tech);

// The sum of ships x war over the seven types: a fleet's war value, and the
// return fire of an attacked fleet.
int64_t FleetWar(const game::FleetRecord& fleet, const game::ShipTable& ships);

// W: the fleet's war value times its technology, divided by the target's
// technology `divisor_tech` (0 counts as 1), cut towards zero.
int64_t WarStrength(const game::FleetRecord& fleet, const game::ShipTable& ships, int divisor_tech);

// M: the largest of tech x tech and tech x defenses of the planet, divided
// by the attacking fleet's technology (0 counts as 1), rounded down.
int64_t PlanetMaximum(const game::PlanetRecord& planet, int fleet_tech);

// The percentage one step up (at most 100) or down (at least 10).
int RaisePercent(int percent);
int LowerPercent(int percent);

// The strength fired at `percent` % of `war`: rounded to the nearest whole
// number, halves to the even one.
int64_t CommittedStrength(int64_t war, int percent);

// The same share as the war screen shows it: `percent` x `war` / 100 with
// its decimals when it has any (" 12", " 12.5"), a blank before it.
std::string StrengthText(int64_t war, int percent);

// A throw of the dice against `value`: floor(draw x value), draw in [0, 1).
int64_t Throw(double draw, int64_t value);

// The loss rule. Damage `damage` destroys ships of types 0 to 6 in turn:
// while a type has ships and its defense is not above the damage left, one
// ship is lost and its defense comes off the damage. What a type cannot
// absorb passes on; what is left after type 6 is lost. Only the ship counts
// change: call RecomputeFleet afterwards.
void TakeLosses(game::FleetRecord& fleet, const game::ShipTable& ships, int64_t damage);

// What a fleet battle cost each side: ships lost by type, and the war
// value the target fired back with.
struct BattleLosses {
  std::array<int, game::kShipTypes> target{};
  std::array<int, game::kShipTypes> attacker{};
  int64_t returnFire = 0;
};

// A fleet battle: the target loses ships to `hit`, then fires back at the
// attacker with its whole war value as it stood before the battle. Both
// fleets are recomputed.
BattleLosses FleetBattle(game::FleetRecord& attacker, game::FleetRecord& target, const game::ShipTable& ships,
                         int64_t hit);

// The operating fleet has fired once more (two shots at most a turn).
void CountShot(FleetOps& ops);

// One throw of a planet's collapse and what it cost the planet.
struct CollapseStep {
  bool tech = false;  // technology lost (else resources)
  int value = 0;      // the technology or resources left
};

// What a hit did to a planet.
struct PlanetHit {
  int64_t damage = 0;  // H, after a raid's cap at the bank
  int64_t loot = 0;    // L: credits raided, 0 when nothing was taken away
  bool destroyed = false;
  std::vector<CollapseStep> collapse;
};

// Lands the hit `hit` on `planet`. A raid (`raid`) takes at most the bank;
// with `can_deposit` the loot is kept for the attacker and the planet's
// defenses are spared, without it the loot is lost and the hit goes on
// against the defenses. Defenses driven below -2 x resources make the
// planet collapse: each throw of `roll` (0..99) takes a level of technology
// (below 51) or of resources (above 50); a planet without resources is
// destroyed. The defenses stay as the hit left them unless the collapse
// lifted them above 0, and are stored within their field. The caller still
// has to carry out a destruction (DestroyPlanet) and deposit the loot.
PlanetHit HitPlanet(game::PlanetRecord& planet, int64_t hit, bool raid, bool can_deposit,
                    const std::function<int()>& roll);

// The attacker after its shot at a planet: the counter-fire `counter`
// takes its ships by the loss rule, the shot is counted and the fleet
// recomputed; after its second shot it has no movement left. Raided
// credits `loot` reach `*deposit` only if the fleet survived. Returns true
// when they did.
bool SettlePlanetShot(FleetOps& ops, const game::ShipTable& ships, int64_t counter, int64_t loot,
                      game::PlanetRecord* deposit);

// Planet `n` leaves the galaxy: nobody owns it or knows it any more, and
// its x coordinate is kDestroyedX.
void DestroyPlanet(game::Game& game, int n);

// `player`'s lowest-numbered planet, where raided credits go; 0 when the
// player owns none.
int FirstOwnedPlanet(const game::Game& game, int player);

// Adds `loot` to `planet`'s bank, held within the bank's field.
void DepositLoot(game::PlanetRecord& planet, int64_t loot);

}  // namespace turn

#endif  // NOVADRIFT_TURN_COMBAT_RULES_H_
