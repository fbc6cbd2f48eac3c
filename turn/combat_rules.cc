#include "turn/combat_rules.h"

#include <algorithm>
#include <cmath>

#include "game/text_number.h"
#include "turn/fleet_rules.h"

namespace turn {

namespace {

// Shots a fleet may fire in a turn.
constexpr int kMaxShots = 2;

// The width of a planet's defenses and bank in the planet file.
constexpr int kPlanetFieldWidth = 4;

// Division rounded down, also for a negative dividend.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A technology as a divisor: 0 counts as 1.
int64_t Divisor(int tech) { return tech == 0 ? 1 : tech; }

// `value` held within a planet field of width 4.
int PlanetField(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, game::RightFieldMin(kPlanetFieldWidth),
                                              game::RightFieldMax(kPlanetFieldWidth)));
}

// The collapse of a planet whose defenses (`defenses`, not yet stored) lie
// below -2 x resources. Returns true when the planet did not survive it.
bool Collapse(game::PlanetRecord& planet, int64_t& defenses, const std::function<int()>& roll,
              std::vector<CollapseStep>& steps) {
  do {
    int r = roll();
    // A planet without technology can only lose resources, one without
    // resources only technology.
    if (r < 51 && planet.tech <= 0) r = 99;
    if (r > 50 && planet.resources <= 0) r = 49;
    if (planet.resources <= 0 && defenses < 0) return true;
    if (r < 51) {
      --planet.tech;
      defenses += planet.tech;
      steps.push_back({true, planet.tech});
    } else {
      --planet.resources;
      defenses += planet.resources;
      steps.push_back({false, planet.resources});
    }
  } while (defenses < -2 * int64_t{planet.resources});
  return false;
}

}  // namespace

uint64_t TickOfDay(int seconds_of_day, int ms) {
  return (static_cast<uint64_t>(seconds_of_day) * 1000 + static_cast<uint64_t>(ms)) * 182 / 10000;
}

bool InRange(int distance, int tech) { return int64_t{distance} * 10 <= tech; }

int64_t FleetWar(const game::FleetRecord& fleet, const game::ShipTable& ships) {
  int64_t war = 0;
  for (size_t t = 0; t < ships.size(); ++t) war += int64_t{fleet.ships[t]} * ships[t].war;
  return war;
}

int64_t WarStrength(const game::FleetRecord& fleet, const game::ShipTable& ships, int divisor_tech) {
  return FleetWar(fleet, ships) * fleet.tech / Divisor(divisor_tech);
}

int64_t PlanetMaximum(const game::PlanetRecord& planet, int fleet_tech) {
  int64_t tech = planet.tech;
  return FloorDiv(std::max(tech * tech, tech * planet.defenses), Divisor(fleet_tech));
}

int RaisePercent(int percent) { return std::min(percent + kPercentStep, kFullPercent); }

int LowerPercent(int percent) { return std::max(percent - kPercentStep, kLowestPercent); }

int64_t CommittedStrength(int64_t war, int percent) {
  int64_t share = war * percent;
  int64_t whole = FloorDiv(share, 100);
  int64_t rest = share - whole * 100;
  if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
  return whole;
}

std::string StrengthText(int64_t war, int percent) {
  int64_t share = war * percent;
  std::string text = share < 0 ? "-" : " ";
  uint64_t hundredths = static_cast<uint64_t>(share < 0 ? -share : share);
  text += std::to_string(hundredths / 100);
  uint64_t rest = hundredths % 100;
  if (rest != 0) {
    std::string decimals = (rest < 10 ? "0" : "") + std::to_string(rest);
    if (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

int64_t Throw(double draw, int64_t value) {
  return static_cast<int64_t>(std::floor(draw * static_cast<double>(value)));
}

void TakeLosses(game::FleetRecord& fleet, const game::ShipTable& ships, int64_t damage) {
  for (size_t t = 0; t < ships.size(); ++t) {
    int& count = fleet.ships[t];
    if (count <= 0) continue;
    const int64_t defense = ships[t].defense;
    // A ship that absorbs nothing is lost to any damage.
    int64_t lost = defense <= 0 ? count : std::clamp<int64_t>(damage / defense, 0, count);
    count -= static_cast<int>(lost);
    damage -= lost * defense;
  }
}

BattleLosses FleetBattle(game::FleetRecord& attacker, game::FleetRecord& target, const game::ShipTable& ships,
                         int64_t hit) {
  BattleLosses losses;
  losses.returnFire = FleetWar(target, ships);
  losses.target = target.ships;
  TakeLosses(target, ships, hit);
  RecomputeFleet(target, ships);
  losses.attacker = attacker.ships;
  TakeLosses(attacker, ships, losses.returnFire);
  RecomputeFleet(attacker, ships);
  for (int t = 0; t < game::kShipTypes; ++t) {
    const size_t i = static_cast<size_t>(t);
    losses.target[i] -= target.ships[i];
    losses.attacker[i] -= attacker.ships[i];
  }
  return losses;
}

void CountShot(FleetOps& ops) { ops.shotsFired = std::min(ops.shotsFired + 1, kMaxShots); }

PlanetHit HitPlanet(game::PlanetRecord& planet, int64_t hit, bool raid, bool can_deposit,
                    const std::function<int()>& roll) {
  PlanetHit out;
  out.damage = hit;
  if (raid) {
    out.damage = std::min<int64_t>(out.damage, planet.bank);
    planet.bank -= static_cast<int>(out.damage);
    if (can_deposit) {
      out.loot = out.damage;
      return out;
    }
    // Nowhere to take the credits: they are lost, and the shot goes on.
  }
  int64_t defenses = planet.defenses - out.damage;
  const int64_t after_hit = defenses;
  if (defenses < -2 * int64_t{planet.resources} && Collapse(planet, defenses, roll, out.collapse)) {
    planet.defenses = PlanetField(defenses);
    out.destroyed = true;
    return out;
  }
  // The collapse keeps the defenses the hit left unless it lifted them
  // above 0.
  if (defenses <= 0) defenses = after_hit;
  planet.defenses = PlanetField(defenses);
  // A planet without resources does not survive an attack.
  out.destroyed = planet.resources <= 0;
  return out;
}

bool SettlePlanetShot(FleetOps& ops, const game::ShipTable& ships, int64_t counter, int64_t loot,
                      game::PlanetRecord* deposit) {
  TakeLosses(ops.copy, ships, counter);
  CountShot(ops);
  RecomputeFleet(ops.copy, ships);
  if (ops.shotsFired == kMaxShots) ops.moveUsed = ops.copy.move;
  // A fleet destroyed by the counter-fire loses the loot.
  if (ops.copy.sensor <= 0 || loot <= 0 || deposit == nullptr) return false;
  DepositLoot(*deposit, loot);
  return true;
}

void DestroyPlanet(game::Game& game, int n) {
  const size_t planet = static_cast<size_t>(n);
  for (int p = 1; p <= game.header.playerCount; ++p) {
    game.knowledge[p][planet] = game::KnowledgeRecord::kUnknown;
  }
  game.planets[planet].owner = 0;
  game.planets[planet].x = kDestroyedX;
}

int FirstOwnedPlanet(const game::Game& game, int player) {
  for (int n = 1; n <= game.header.planetCount; ++n) {
    if (game.planets[n].owner == player) return n;
  }
  return 0;
}

void DepositLoot(game::PlanetRecord& planet, int64_t loot) { planet.bank = PlanetField(planet.bank + loot); }

}  // namespace turn
