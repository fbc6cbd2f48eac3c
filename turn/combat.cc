// Fleet menu choice 6: attacking a planet or a fleet with the operating
// fleet. The arithmetic is in combat_rules; these are its screens.
#include <cstdint>
#include <optional>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/platform/clock.h"
#include "door/session.h"
#include "door/wait.h"
#include "game/text_number.h"
#include "turn/combat_rules.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/fleet_rules.h"
#include "turn/flows.h"
#include "turn/news.h"

namespace turn {

namespace {

constexpr int kAskRow = 20;
constexpr int kMessageRow = 22;
constexpr int kStrengthRow = 6;
constexpr int kMaximumRow = 7;
constexpr int kOfferRow = 10;
constexpr int kCollapseRow = 12;
constexpr int kDestroyedRow = 13;
constexpr int kResultRow = 14;

// The rows of a target that belong to the caller's title are rewritten
// by the fleet scan result: this many blanks wipe them.
constexpr int kTitleBlanks = 52;

// A number of the war screens: its decimal form with a blank before it
// when not negative.
std::string WideText(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

// `text` on the message row for three seconds, then `blanks` blanks over it.
void Flash(const std::string& text, int blanks) {
  PrintAt(text, kMessageRow, 1);
  DoorDelay(3);
  PrintAt(Blanks(blanks), kMessageRow, 1);
}

// Throws of the dice: the generator starts again from the clock's tick of
// the day, so two throws within one tick come up alike.
void Reseed(Turn& turn) {
  door::MomentOfDay moment = door::MomentOfDayOf(*door_session.clock);
  turn.random.Seed(TickOfDay(moment.seconds, moment.ms));
}

// " for game # 1  Turn # 4", the end of both attack titles.
std::string TitleEnd(const Turn& turn) {
  const int turns = turn.game->header.turnsPlayed[turn.playerNo];
  return " for game #" + turn.gameText + "  Turn #" + game::NumberText(turns);
}

// The war screen: the strength committed, the planet's maximum when the
// target is a planet, and the player's keys until he fires (the percentage
// returned) or aborts (nothing).
std::optional<int> ChoosePercent(Turn& turn, int64_t war, std::optional<int64_t> maximum) {
  int percent = kFullPercent;
  for (;;) {
    // Blanks after the figure wipe a longer one shown before.
    PrintAt("Attacking fleet's war strength :^" + StrengthText(war, percent) + "^ at{" + RightText(percent, 4) +
                "{%" + Blanks(8),
            kStrengthRow, 1);
    if (maximum) PrintAt("Planet's maximum war strength :^" + WideText(*maximum) + "^", kMaximumRow, 1);
    PrintAt("Press ^F^ to fire, ^A^ to abort.", kOfferRow, 1);
    PrintAt("^L^ to lower your fleet's war strength, ^R^ to raise your fleet's war strength", kOfferRow + 1, 1);
    switch (AskChoice(turn, "FARL")) {
      case 'R':
        percent = RaisePercent(percent);
        break;
      case 'L':
        percent = LowerPercent(percent);
        break;
      case 'A':
        return std::nullopt;
      default:
        PrintAt(Blanks(74), kOfferRow, 1);
        PrintAt(Blanks(74), kOfferRow + 1, 1);
        return percent;
    }
  }
}

// Where a shot that drew counter-fire leaves the player. A fleet the
// counter-fire destroyed goes to the fleet list, which clears the screen:
// the player reads the result first.
FleetNext AfterCounterFire(Turn& turn) {
  const FleetNext next = CommonReturn(turn);
  if (next == FleetNext::kFleetList) {
    PrintAt("Your fleet was destroyed!", kMessageRow, 1);
    DoorPause();
  }
  return next;
}

// ---- Planets ----------------------------------------------------------------

// The planet leaves the galaxy and the player is shown so; its owner will
// learn it. `hit` is the shot that made it collapse, null for a Dreadnaught.
FleetNext PlanetDestroyed(Turn& turn, int n, const PlanetHit* hit) {
  PrintAt("Planet Destroyed!", kDestroyedRow, 1);
  RecordNews(turn, turn.planet(n).owner, PlanetDestroyedText(PlayingEmpire(turn), n, hit));
  DestroyPlanet(*turn.game, n);
  DoorPause();
  return CommonReturn(turn);
}

// A fleet with a Dreadnaught that has neither moved nor fired may destroy
// the planet. True when the player takes the offer.
bool DreadnaughtTaken(Turn& turn) {
  const FleetOps& ops = turn.fleetOps;
  if (ops.shotsFired != 0 || ops.moveUsed > 0 || ops.copy.ships[kDreadnaught] < 1) return false;
  PrintAt("This Fleet has a Dreadnaught!  Press ^D^ to destroy the planet.", kOfferRow, 1);
  return AskChoice(turn, " D") == 'D';
}

// A planet whose defenses are down and whose bank holds credits may be
// raided. True when the player chooses to.
bool RaidTaken(Turn& turn, const game::PlanetRecord& planet) {
  if (planet.defenses > 0 || planet.bank == 0) return false;
  PrintAt("The planet's defenses are down and it has credits in the bank!", kOfferRow, 1);
  PrintAt("Press ^R^ to attempt to raid.", kOfferRow + 1, 1);
  return AskChoice(turn, "R ") == 'R';
}

void ShowCollapse(const PlanetHit& hit) {
  for (const CollapseStep& step : hit.collapse) {
    PrintAt((step.tech ? "Technology reduced to:@" : "Resources reduced to:@") + game::NumberText(step.value) + "@",
            kCollapseRow, 1);
  }
}

// The outcome of a shot the planet survived: the damage or the raid
// (`raid`), the counter-fire `counter` and its losses, the loot deposited at
// `deposit` if the fleet lives, and the planet as it stands now.
FleetNext PlanetResults(Turn& turn, int n, const PlanetHit& hit, bool raid, int64_t counter, int deposit) {
  if (hit.loot == 0) {
    PrintAt("Damage inflicted by your Fleet:^" + WideText(hit.damage) + "^", kResultRow, 1);
  } else {
    PrintAt("Successful Raid by your Fleet of:^" + WideText(hit.loot) + "^ credits.", kResultRow, 1);
    PrintAt("If the fleet survives it will be deposited to planet #:|" + game::NumberText(deposit) + "|",
            kResultRow + 1, 1);
  }
  PrintAt("Damage inflicted to your Fleet:^" + WideText(counter) + "^", kResultRow + 2, 1);
  game::PlanetRecord* vault = deposit != 0 ? &turn.planet(deposit) : nullptr;
  if (SettlePlanetShot(turn.fleetOps, turn.ships, counter, hit.loot, vault)) {
    PrintAt("Raid Deposited to planet #:|" + game::NumberText(deposit) + "|", kResultRow + 3, 1);
  }
  StoreOperatingFleet(turn);
  RecordNews(turn, turn.planet(n).owner,
             PlanetShotText(PlayingEmpire(turn), n, hit, turn.planet(n), raid, turn.fleetOps.copy.sensor <= 0));
  SetCurrentRow(1);
  PlanetBreakdown(turn, n);
  return AfterCounterFire(turn);
}

// Fires `strength` at planet `n`, whose maximum war strength is `maximum`.
FleetNext FireAtPlanet(Turn& turn, int n, int64_t strength, int64_t maximum) {
  FleetOps& ops = turn.fleetOps;
  if (DreadnaughtTaken(turn)) {
    ops.shotsFired = 2;  // a destruction counts as both shots
    ops.moveUsed = ops.copy.move;
    StoreOperatingFleet(turn);
    return PlanetDestroyed(turn, n, nullptr);
  }
  game::PlanetRecord& planet = turn.planet(n);
  const bool raid = RaidTaken(turn, planet);
  Reseed(turn);
  const int64_t hit = Throw(turn.random.Next(), strength);
  const int64_t counter = Throw(turn.random.Next(), maximum);
  const int deposit = raid ? FirstOwnedPlanet(*turn.game, turn.playerNo) : 0;
  const PlanetHit outcome = HitPlanet(planet, hit, raid, deposit != 0, [&turn] {
    Reseed(turn);
    return static_cast<int>(Throw(turn.random.Next(), 100));
  });
  ShowCollapse(outcome);
  // Destroying a planet costs the fleet neither ships nor a shot.
  if (outcome.destroyed) return PlanetDestroyed(turn, n, &outcome);
  return PlanetResults(turn, n, outcome, raid, counter, deposit);
}

// The attack on the operating fleet's destination.
FleetNext AttackPlanet(Turn& turn) {
  const FleetOps& ops = turn.fleetOps;
  const int n = ops.copy.destination;
  if (n < 1 || n > turn.header().planetCount) return FleetNext::kFleetMenu;
  ClearScreen();
  PrintAt("Attack Planet:" + game::NumberText(n) + " using Fleet-" + game::NumberText(ops.operatingFleet) +
              TitleEnd(turn),
          1, 1);
  const int distance = PlanetDistance(turn, OperatingPosition(turn), n).distance;
  // A planet known in full can be attacked from any distance.
  if (turn.knowledge(turn.playerNo, n) != game::KnowledgeRecord::kKnownInFull && !InRange(distance, ops.copy.tech)) {
    Flash("Not in Range", 14);
    return FleetNext::kFleetMenu;
  }
  turn.lastDistance = distance;
  SetCurrentRow(1);
  PlanetBreakdown(turn, n);
  const game::PlanetRecord& planet = turn.planet(n);
  const int64_t war = WarStrength(ops.copy, turn.ships, planet.tech);
  const int64_t maximum = PlanetMaximum(planet, ops.copy.tech);
  const std::optional<int> percent = ChoosePercent(turn, war, maximum);
  if (!percent) return FleetNext::kFleetMenu;
  return FireAtPlanet(turn, n, CommittedStrength(war, *percent), maximum);
}

// ---- Fleets -----------------------------------------------------------------

// Asks for a player or fleet number until it is one from 0 to `highest`.
// The time-out ends the turn.
int AskTargetNumber(Turn& turn, int maxLength, const std::string& prompt, int column, int highest,
                    const std::string& invalid, int blanks) {
  for (;;) {
    const std::string& answer = AskFleetNumberOrEnd(turn, maxLength, prompt, 15, kAskRow, column);
    if (answer.empty()) continue;
    const int value = AnswerValue(answer);
    if (value >= 0 && value <= highest) return value;
    Flash(invalid, blanks);
  }
}

// The title, the target's owner and its ships, technology and destination.
void ShowTargetFleet(Turn& turn, int player, int f) {
  const game::FleetRecord& target = turn.fleet(player, f);
  ClearScreen();
  PrintAt("Attack Fleet using Fleet-" + game::NumberText(turn.fleetOps.operatingFleet) + TitleEnd(turn), 1, 1);
  PrintWithName("Fleet's owner: ", turn.header().empireName[player], kOwnerColour,
                " Player #~" + game::NumberText(player) + "~", 2, 1);
  PrintAt("  {Ex   Sc   De   Es   Cl   Bc   Dn{    `Tec`  |Des|", 3, 1);
  std::string counts = "{";
  for (int ships : target.ships) counts += RightText(ships, 4) + " ";
  PrintAt(counts + "{  `" + RightText(target.tech, 4) + "` |" + RightText(target.destination, 4) + "|", 4, 1);
}

// Fires `strength` at fleet `f` of `player`, which fires back; the battle
// ends on the target's scan.
FleetNext FireAtFleet(Turn& turn, int player, int f, int64_t strength) {
  FleetOps& ops = turn.fleetOps;
  Reseed(turn);
  const int64_t hit = Throw(turn.random.Next(), strength);
  // A fleet that attacks itself takes both the hit and its own return fire.
  const bool itself = player == turn.playerNo && f == ops.operatingFleet;
  const BattleLosses losses = FleetBattle(ops.copy, itself ? ops.copy : turn.fleet(player, f), turn.ships, hit);
  CountShot(ops);
  StoreOperatingFleet(turn);
  const bool target_lost = turn.fleet(player, f).sensor <= 0;
  RecordNews(turn, player,
             FleetAttackedText(PlayingEmpire(turn), f, losses.target, target_lost, losses.returnFire > 0,
                               ops.copy.ships, turn.ships));
  PrintAt(Blanks(kTitleBlanks), 2, 1);
  PrintAt(Blanks(kTitleBlanks), 3, 1);
  FleetScanResult(turn, player, f);
  return AfterCounterFire(turn);
}

// The attack on a fleet the player names, any player's, his own included.
FleetNext AttackFleet(Turn& turn) {
  const game::GameHeader& header = turn.header();
  ClearLowerRows();
  const int player =
      AskTargetNumber(turn, 1, "Player # : ", 1, header.playerCount, "Invalid Player #, please try again.", 37);
  if (player == 0) return FleetNext::kFleetList;
  const int f =
      AskTargetNumber(turn, 2, "Fleet # : ", 14, header.fleetsPerPlayer, "Invalid Fleet #, please try again.", 36);
  if (f == 0) return FleetNext::kFleetList;
  // An emptied slot may still hold the ships a join took elsewhere.
  if (turn.fleet(player, f).sensor == 0) {
    const std::string refusal = "No fleet there, please try again.";
    Flash(refusal, static_cast<int>(refusal.size()));
    return FleetNext::kFleetMenu;
  }
  const FleetOps& ops = turn.fleetOps;
  if (!InRange(FleetDistance(turn, OperatingPosition(turn), player, f).distance, ops.copy.tech)) {
    Flash("Not in Range", 13);
    return FleetNext::kFleetMenu;
  }
  ShowTargetFleet(turn, player, f);
  const int64_t war = WarStrength(ops.copy, turn.ships, turn.fleet(player, f).tech);
  const std::optional<int> percent = ChoosePercent(turn, war, std::nullopt);
  if (!percent) return FleetNext::kFleetMenu;
  return FireAtFleet(turn, player, f, CommittedStrength(war, *percent));
}

}  // namespace

FleetNext AttackObject(Turn& turn) {
  ClearFleetMenuRows();
  PrintAt("Select object you wish to attack (^P^lanet/^F^leet)", kAskRow, 1);
  return AskChoice(turn, "FP") == 'P' ? AttackPlanet(turn) : AttackFleet(turn);
}

}  // namespace turn
