// The news of a turn: what the turn did to other empires, kept in the
// game's event log (game/event_log.h) and saved with the game, and the
// screen that opens a turn with what happened to the player's empire since
// the last one.
//
// Each empire learns only what it would know: who attacked which of its
// planets or fleets and the result, never the attacking fleet's ships
// unless its own fleet survived the battle and fired back. What a turn did
// to its own player's empire is not told back: the player saw it happen.
#ifndef NOVADRIFT_TURN_NEWS_H_
#define NOVADRIFT_TURN_NEWS_H_

#include <array>
#include <string>
#include <vector>

#include "game/event_log.h"
#include "game/galaxy.h"
#include "turn/combat_rules.h"
#include "turn/state.h"

namespace turn {

// ---- The texts, as the attacked player reads them. `attacker` is the
// acting empire's name with its player number, as AttackerText gives it.

// "Red Horde (player 1)".
std::string AttackerText(const std::string& empire_name, int player);

// "2 Explorer, 1 Scout"; "no ships" when all counts are 0.
std::string ShipsText(const std::array<int, game::kShipTypes>& counts, const game::ShipTable& ships);

// A shot at planet `n` that the planet survived, `after` the planet as it
// stands now; `raid` when it was a raid (whose credits may have been lost
// with nowhere to take them); `fleet_destroyed` when the planet's
// counter-fire destroyed the attacking fleet.
std::string PlanetShotText(const std::string& attacker, int n, const PlanetHit& hit, const game::PlanetRecord& after,
                           bool raid, bool fleet_destroyed);

// Planet `n` destroyed: by a Dreadnaught (`hit` null) or by the collapse
// after a shot.
std::string PlanetDestroyedText(const std::string& attacker, int n, const PlanetHit* hit);

// Planet `n` settled by another empire.
std::string PlanetSettledText(const std::string& attacker, int n);

// Fleet `f` attacked. `lost` its ships lost, `destroyed` when none is left;
// `fired_back` when it had a war value to fire back with; `attacker_after`
// the attacking fleet's ships after the battle (told only when the fleet
// survived and fired back), all 0 when it was destroyed.
std::string FleetAttackedText(const std::string& attacker, int f, const std::array<int, game::kShipTypes>& lost,
                              bool destroyed, bool fired_back, const std::array<int, game::kShipTypes>& attacker_after,
                              const game::ShipTable& ships);

// ---- Recording, from the turn's screens.

// Keeps `text` for `player`, in the turn's copy of the log, dated the game
// day; saved with the game. Nothing for the playing player himself or for
// nobody (player 0).
void RecordNews(Turn& turn, int player, const std::string& text);

// The playing empire as others read it.
std::string PlayingEmpire(const Turn& turn);

// ---- The screen.

// One screen row of the news: the day column and the text that goes on it.
struct NewsRow {
  int sequence = 0;  // the entry the row belongs to
  std::string day;   // "Day 12:" on an entry's first row, "" on the rows after
  std::string text;  // plain: shown as typed
};

// The width of the day column, and of a row's text beside it.
inline constexpr int kNewsDayWidth = 9;
inline constexpr int kNewsTextWidth = 70;

// The entries as rows: each entry's text wrapped at blanks to
// kNewsTextWidth (a word longer than that is cut), oldest entry first.
std::vector<NewsRow> NewsRows(const std::vector<game::Event>& events);

// "What happened since your last turn": the entries of the player's empire
// the player has not been shown, newest last, a page at a time with the
// continue prompt; nothing when there are none. What was shown is marked
// in the log, saved with the turn. A time-out ends the turn.
void ShowNews(Turn& turn);

}  // namespace turn

#endif  // NOVADRIFT_TURN_NEWS_H_
