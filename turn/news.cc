/*
 * Builds the news texts an attacked empire reads, records them in the turn's event log for another
 * player, and shows a player's unseen entries when a turn opens. RecordNews appends a text dated
 * the game day for one reader slot. ShowNews takes the player's unseen events and wraps them into
 * rows through NewsRows. It prints them a page at a time, raising the log's last-shown mark after
 * each entry printed and finally to the log's last sequence. The text builders share the attacker
 * string from AttackerText and the ship lists from ShipsText.
 */
#include "turn/news.h"

#include "door/display.h"
#include "door/input.h"
#include "game/text_number.h"
#include "turn/flows.h"

namespace turn {
namespace {

// The news rows of a page: rows 3 to 21, the continue prompt on row 23.
constexpr int kFirstNewsRow = 3;
constexpr int kLastNewsRow = 21;
constexpr int kNewsTextColour = 15;

// NumberText supplies the number's own padding: the texts read "planet # 12", not "planet #12".
std::string PlanetText(int n) { return "planet #" + game::NumberText(n); }

// " It lost 2 technology and 1 resources" for the throws of a collapse;
// empty when the planet did not collapse.
std::string CollapseText(const PlanetHit& hit) {
  int tech = 0;
  int resources = 0;
  // Each collapse step counts once, towards technology when its tech flag is set and towards
  // resources otherwise; {tech, res, tech} gives 2 and 1.
  for (const CollapseStep& step : hit.collapse) (step.tech ? tech : resources) += 1;
  if (tech == 0 && resources == 0) return "";
  std::string text = " It lost ";
  if (tech > 0) text += std::to_string(tech) + " technology";
  if (tech > 0 && resources > 0) text += " and ";
  if (resources > 0) text += std::to_string(resources) + " resources";
  return text;
}

// True when every count is 0, which is how FleetAttackedText tells a destroyed attacking fleet.
bool NoShips(const std::array<int, game::kShipTypes>& counts) {
  for (int count : counts) {
    if (count != 0) return false;
  }
  return true;
}

void StartNewsPage() {
  ClearScreen();
  PrintCentred("@What happened since your last turn@", 1);
}

// The player has been shown everything up to entry `sequence`.
void MarkShown(Turn& turn, int sequence) {
  // The mark only rises, so showing an older entry again never unmarks newer ones.
  int& mark = turn.events.lastShown[turn.playerNo];
  if (sequence > mark) mark = sequence;
}

}  // namespace

std::string AttackerText(const std::string& empire_name, int player) {
  // The stored name is trimmed at both ends, so "  Red Horde   " and player 1 give "Red Horde
  // (player 1)".
  return std::string(game::TrimRight(game::TrimLeft(empire_name))) + " (player " + std::to_string(player) + ")";
}

std::string ShipsText(const std::array<int, game::kShipTypes>& counts, const game::ShipTable& ships) {
  std::string text;
  for (size_t t = 0; t < counts.size(); ++t) {
    // Types with no ships are skipped, so a comma only ever separates counts that are shown.
    if (counts[t] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(counts[t]) + " " + std::string(game::TrimRight(game::TrimLeft(ships[t].name)));
  }
  return text.empty() ? "no ships" : text;
}

std::string PlanetShotText(const std::string& attacker, int n, const PlanetHit& hit, const game::PlanetRecord& after,
                           bool raid, bool fleet_destroyed) {
  std::string text;
  // Any loot means a raid that took credits, and nothing more is told. Without loot, a raid's
  // damage is reported twice over, once as credits lost and once as damage: a hit of 12 reads "12
  // credits of its bank lost, 12 damage".
  if (hit.loot > 0) {
    text = attacker + " raided your " + PlanetText(n) + " and took " + std::to_string(hit.loot) +
           " credits from its bank.";
  } else {
    // A raider with no planet of its own loses the credits, and the hit
    // goes on against the defenses.
    text = attacker + (raid ? " raided your " : " attacked your ") + PlanetText(n) + ": " +
           (raid ? std::to_string(hit.damage) + " credits of its bank lost, " : "") + std::to_string(hit.damage) +
           " damage, defenses now " + std::to_string(after.defenses) + ".";
    const std::string collapse = CollapseText(hit);
    if (!collapse.empty()) {
      text += collapse + ": technology now " + std::to_string(after.tech) + ", resources now " +
              std::to_string(after.resources) + ".";
    }
  }
  if (fleet_destroyed) text += " Its fire destroyed the attacking fleet.";
  return text;
}

std::string PlanetDestroyedText(const std::string& attacker, int n, const PlanetHit* hit) {
  if (hit == nullptr) return attacker + " destroyed your " + PlanetText(n) + " with a Dreadnaught.";
  std::string text = attacker + " attacked your " + PlanetText(n) + " with " + std::to_string(hit->damage) +
                     " damage and destroyed it.";
  const std::string collapse = CollapseText(*hit);
  if (!collapse.empty()) text += collapse + " before it fell.";
  return text;
}

std::string PlanetSettledText(const std::string& attacker, int n) {
  return attacker + " settled your " + PlanetText(n) + ", whose defenses were down: it is theirs now.";
}

std::string FleetAttackedText(const std::string& attacker, int f, const std::array<int, game::kShipTypes>& lost,
                              bool destroyed, bool fired_back, const std::array<int, game::kShipTypes>& attacker_after,
                              const game::ShipTable& ships) {
  std::string text = attacker + " attacked your fleet #" + game::NumberText(f) + ": it lost " +
                     ShipsText(lost, ships) + (destroyed ? " and was destroyed." : ".");
  // A destroyed fleet, or one that did not fire, learns nothing of the attacker's ships.
  if (destroyed || !fired_back) return text;
  if (NoShips(attacker_after)) return text + " It fired back and destroyed the attacking fleet.";
  return text + " It fired back; the attacking fleet has " + ShipsText(attacker_after, ships) + " left.";
}

void RecordNews(Turn& turn, int player, const std::string& text) {
  // Player 0 (no owner) and the playing player himself get no entry.
  if (player < 1 || player == turn.playerNo) return;
  game::AppendEvent(turn.events, turn.header().gameDay, game::ReaderSlot(player), text);
}

std::string PlayingEmpire(const Turn& turn) {
  return AttackerText(turn.game->header.empireName[turn.playerNo], turn.playerNo);
}

std::vector<NewsRow> NewsRows(const std::vector<game::Event>& events) {
  std::vector<NewsRow> rows;
  for (const game::Event& event : events) {
    std::string day = "Day " + std::to_string(event.day) + ":";
    std::string_view rest = game::TrimLeft(event.text);
    do {
      std::string_view part = rest;
      // Only a text longer than the row is broken. Searching the first 71 characters lets a blank
      // just past the row end keep a full 70-character word whole; with no blank the word is cut
      // at 70.
      if (part.size() > static_cast<size_t>(kNewsTextWidth)) {
        part = rest.substr(0, static_cast<size_t>(kNewsTextWidth));
        // Break at the last blank that leaves something on the row.
        const size_t blank = rest.substr(0, static_cast<size_t>(kNewsTextWidth) + 1).rfind(' ');
        // A blank at 0 would give an empty part that never shortens `rest`; the blank itself is
        // dropped by the left trim below.
        if (blank != std::string_view::npos && blank > 0) part = rest.substr(0, blank);
      }
      rows.push_back({event.sequence, day, std::string(game::TrimRight(part))});
      day.clear();
      // The do-while gives an entry with empty text one row all the same.
      rest = game::TrimLeft(rest.substr(part.size()));
    } while (!rest.empty());
  }
  return rows;
}

void ShowNews(Turn& turn) {
  const std::vector<NewsRow> rows = NewsRows(game::UnseenEvents(turn.events, turn.playerNo));
  if (rows.empty()) return;
  StartNewsPage();
  int row = kFirstNewsRow;
  bool stopped = false;
  for (size_t i = 0; i < rows.size();) {
    // An entry is never split between two pages.
    size_t end = i;
    while (end < rows.size() && rows[end].sequence == rows[i].sequence) ++end;
    const int needed = static_cast<int>(end - i);
    // The first entry of a page always prints, so an entry taller than a page cannot stall the
    // loop. With one-row entries, rows 3 to 21 hold 19, and the 20th brings the prompt.
    if (row > kFirstNewsRow && row + needed - 1 > kLastNewsRow) {
      SetCurrentColumn(1);
      // Stopping the list passes over the rest: it counts as read.
      if (ContinuePrompt(turn) != 'Y') {
        stopped = true;
        break;
      }
      StartNewsPage();
      row = kFirstNewsRow;
    }
    for (; i < end; ++i, ++row) {
      std::string day = rows[i].day;
      // The day is padded to the 9-column day field so every text starts in the same column.
      day.resize(static_cast<size_t>(kNewsDayWidth), ' ');
      PrintWithName("~" + day + "~", rows[i].text, kNewsTextColour, "", row, 1);
    }
    // Marking after each entry means a time-out at the next prompt leaves the pages already shown
    // counted as read.
    MarkShown(turn, rows[end - 1].sequence);
  }
  // Raising the mark to the log's last sequence also covers other readers' entries and, when
  // stopped, the entries passed over.
  MarkShown(turn, game::LastSequence(turn.events));
  // Only a list shown to its end waits for the pause; a stopped list goes straight to clearing.
  if (!stopped) DoorPause();
  ClearScreen();
}

}  // namespace turn
