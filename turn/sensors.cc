// Fleet menu choices 1 and 2: sweeping the operating fleet's sensor range
// for planets or fleets, and scanning one fleet or one planet up close.
#include "turn/sensors.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door/display.h"
#include "door/lifecycle.h"
#include "door/wait.h"
#include "game/text_number.h"
#include "turn/combat_rules.h"
#include "turn/fleet_framework.h"
#include "turn/fleet_ops.h"
#include "turn/flows.h"

namespace turn {
namespace {

// Questions and refusals share row 22; a refusal is wiped with 38 blanks.
constexpr int kPromptRow = 22;
constexpr int kMessageBlanks = 38;
// A scan also shows what lies within this many units of its target.
constexpr int kNeighbourhood = 50;

constexpr char kPlanetHeader[] =
    "  #   {x   y   z{ ~Tec~ @Res@ ^Def^ |Dis|         #   {x   y   z{ ~Tec~ @Res@ ^Def^ |Dis|";
constexpr char kFleetHeader[] =
    "  @P#  F#@   {X   Y   Z{     `#`   |Dist|     @P#  F#@   {X   Y   Z{     `#`   |Dist|        ";

std::string R3(int value) { return RightText(value, 3); }

// The last two characters of `value`'s number text: " 7", "12".
std::string Short(int value) { return LastChars(game::NumberText(value), 2); }

// "<name> 3 for game # 1  Turn # 4" on row 1.
void ShowTitle(const Turn& turn, const std::string& name, const std::string& gameLabel = " for game #") {
  const int turns = turn.game->header.turnsPlayed[turn.playerNo];
  PrintAt(name + game::NumberText(turn.fleetOps.operatingFleet) + gameLabel + turn.gameText + "  Turn #" +
              game::NumberText(turns),
          1, 1);
}

// A refusal on the prompt row for three seconds, then wiped.
void ShowMessage(const std::string& text) {
  PrintAt(text, kPromptRow, 1);
  DoorDelay(3);
  PrintAt(Blanks(kMessageBlanks));
}

// A scan reaches as far as an attack: a tenth of the operating fleet's
// technology, in whole units (tech 10 reaches 1 unit, tech 25 reaches 2).
bool InScanRange(const Turn& turn, int distance) { return InRange(distance, turn.fleetOps.copy.tech); }

Point PositionOf(const game::FleetRecord& fleet) { return Point{fleet.x, fleet.y, fleet.z}; }
Point PositionOf(const game::PlanetRecord& planet) { return Point{planet.x, planet.y, planet.z}; }

// A number question of the scans. `blanksFirst` blanks go to the prompt's
// place before each asking.
struct Question {
  int maxLength;
  std::string prompt;
  int row;
  int column;
  int highest;          // answers above this are refused, as are negative ones
  std::string invalid;  // the refusal
  bool emptyLeaves;     // an empty answer leaves like 0; else it asks again
  int blanksFirst = 0;
};

// Asks until the answer is a number from 0 to `highest` and returns it; 0
// leaves the scan. The time-out ends the turn.
int AskTarget(Turn& turn, const Question& q) {
  for (;;) {
    if (q.blanksFirst > 0) PrintAt(Blanks(q.blanksFirst), q.row, q.column);
    const std::string& answer = AskFleetNumberOrEnd(turn, q.maxLength, q.prompt, 15, q.row, q.column);
    if (answer.empty()) {
      if (q.emptyLeaves) return 0;
      continue;
    }
    int value = AnswerValue(answer);
    if (value >= 0 && value <= q.highest) return value;
    ShowMessage(q.invalid);
  }
}

// A list of a sweep or a scan, `perRow` entries to a row in the rows
// `firstRow` to `lastRow`. When they are full and another entry comes, the
// continue prompt: Y draws a new page (`newPage`, else the rows are blanked)
// and the list goes on from `firstRow`; any other answer ends the list.
class PagedRows {
 public:
  PagedRows(Turn& turn, int perRow, int firstRow, int lastRow, std::string separator, std::string trailer = "",
            std::function<void()> newPage = nullptr)
      : turn_(turn),
        perRow_(perRow),
        firstRow_(firstRow),
        lastRow_(lastRow),
        separator_(std::move(separator)),
        trailer_(std::move(trailer)),
        newPage_(std::move(newPage)),
        rows_(perRow_, firstRow_, separator_, trailer_) {}

  void Add(const std::string& entry) {
    if (stopped_) return;
    if (rows_.count() == perRow_ * (lastRow_ - firstRow_ + 1)) {
      if (ContinuePrompt(turn_) != 'Y') {
        stopped_ = true;
        return;
      }
      if (newPage_) {
        newPage_();
      } else {
        for (int row = firstRow_; row <= lastRow_; ++row) DoorClearToEol(row, 1, 0);
      }
      rows_ = RowList(perRow_, firstRow_, separator_, trailer_);
    }
    rows_.Add(entry);
  }

  // Prints a row left unfinished; the last row the list stands on (0 when
  // it shows nothing more to read).
  int Finish() {
    if (stopped_ || rows_.count() == 0) return 0;
    rows_.Finish();
    return firstRow_ + (rows_.count() - 1) / perRow_;
  }

 private:
  Turn& turn_;
  int perRow_;
  int firstRow_;
  int lastRow_;
  std::string separator_;
  std::string trailer_;
  std::function<void()> newPage_;
  RowList rows_;
  bool stopped_ = false;
};

// The fleet menu is drawn over rows 18 to 22 when a scan returns to it.
constexpr int kFleetMenuFirstRow = 18;

// --- Sweeps ---------------------------------------------------------------

// One fleet of the fleet sweep: player, fleet, position, ships, distance.
std::string FleetSweepEntry(const game::FleetRecord& fleet, int player, int f, int distance) {
  int ships = 0;
  for (int count : fleet.ships) ships += count;
  return "  @" + game::NumberText(player) + "  " + Short(f) + "@ {" + R3(fleet.x) + " " + R3(fleet.y) + " " +
         R3(fleet.z) + "{" + "  `" + RightText(ships, 4) + "`" + "    |" + R3(distance) + "|";
}

// A sweep's entries, two to a row on rows 3 to 21 (`separator` between the
// two, `trailer` after the first), a page at a time, each drawn by
// `startPage`. A last page that reaches under the fleet menu's rows waits
// at the continue prompt, so that it can be read.
void ShowSweepPages(Turn& turn, const std::vector<std::string>& entries, const std::function<void()>& startPage,
                    const std::string& separator, const std::string& trailer = "") {
  startPage();
  PagedRows rows(turn, 2, 3, 21, separator, trailer, startPage);
  for (const std::string& entry : entries) rows.Add(entry);
  if (rows.Finish() >= kFleetMenuFirstRow) ContinuePrompt(turn);
}

// Every fleet in sensor range, own fleets and the operating fleet included;
// the player now knows where each of them is this turn, whether or not the
// list is read to its end.
FleetNext FleetSweep(Turn& turn) {
  const game::GameHeader& header = turn.game->header;
  const Point at = OperatingPosition(turn);
  std::vector<std::string> entries;
  for (int p = 1; p <= header.playerCount; ++p) {
    for (int f = 1; f <= header.fleetsPerPlayer; ++f) {
      const game::FleetRecord& fleet = turn.fleet(p, f);
      if (fleet.sensor == 0) continue;
      int d = FleetDistance(turn, at, p, f).distance;
      if (d > turn.fleetOps.copy.sensor) continue;
      turn.game->fleetSeen[p][f] = 1;
      entries.push_back(FleetSweepEntry(fleet, p, f, d));
    }
  }
  ShowSweepPages(
      turn, entries,
      [&] {
        ClearScreen();
        ShowTitle(turn, "Sensor Area (Fleets) using Fleet-");
        PrintAt(kFleetHeader, 2);
      },
      ", ");
  return CommonReturn(turn);
}

// --- Fleet scan -------------------------------------------------------------

// The scanned fleet's ships by type, its technology and destination.
std::string ShipsRow(const game::FleetRecord& fleet) {
  std::string row = "{";
  for (int count : fleet.ships) row += RightText(count, 5);
  return row + "{" + "  `" + RightText(fleet.tech, 4) + ".0" + "`" + "  |" + RightText(fleet.destination, 4) + "|";
}

// The player's planets within reach of `at`, eight to a row on rows 8 to
// 12, five rows at a time.
void ListOwnPlanetsNearFleet(Turn& turn, const Point& at) {
  PrintAt("Owned Planets < 50 units: @PLANET@/|DISTANCE|", 7, 1);
  PagedRows rows(turn, 8, 8, 12, ", ");
  for (int n = 1; n <= turn.game->header.planetCount; ++n) {
    if (turn.planet(n).owner != turn.playerNo) continue;
    int d = PlanetDistance(turn, at, n).distance;
    if (d <= kNeighbourhood) rows.Add("@" + R3(n) + "@/|" + R3(d) + "|");
  }
  rows.Finish();
}

// Every fleet within reach of `at`, the scanned one and the player's own
// included, six to a row on rows 14 to 21, eight rows at a time. Returns the
// last row the list stands on (0 when there is nothing more to read).
int ListFleetsNearFleet(Turn& turn, const Point& at) {
  PrintAt("Fleets within 50 units: @PLAYER@-`FLEET`:|DISTANCE|", 13, 1);
  const game::GameHeader& header = turn.game->header;
  PagedRows rows(turn, 6, 14, 21, ", ");
  for (int q = 1; q <= header.playerCount; ++q) {
    for (int g = 1; g <= header.fleetsPerPlayer; ++g) {
      if (turn.fleet(q, g).sensor == 0) continue;
      int d = FleetDistance(turn, at, q, g).distance;
      if (d <= kNeighbourhood) rows.Add("@" + game::NumberText(q) + "@-`" + Short(g) + "`" + ":|" + R3(d) + "|");
    }
  }
  return rows.Finish();
}

FleetNext FleetScan(Turn& turn) {
  ClearScreen();
  ShowTitle(turn, "Scan Fleet using Fleet-");
  const game::GameHeader& header = turn.game->header;
  int p = AskTarget(turn, {1, "Player #: ", 2, 1, header.playerCount, "Invalid Player #, please try again.", false});
  if (p == 0) return FleetNext::kFleetList;
  int f = AskTarget(turn, {2, "Fleet #: ", 2, 20, header.fleetsPerPlayer, "Invalid Fleet #, please try again.", false});
  if (f == 0) return FleetNext::kFleetList;
  // An emptied slot still holds the last position and ships of its fleet
  // (a join or a battle emptied it): there is nothing there to scan.
  if (turn.fleet(p, f).sensor == 0) {
    ShowMessage("No fleet there, please try again.");
    return FleetNext::kFleetMenu;
  }
  if (!InScanRange(turn, FleetDistance(turn, OperatingPosition(turn), p, f).distance)) {
    ShowMessage("Not in Range.");
    return FleetNext::kFleetMenu;
  }
  return FleetScanResult(turn, p, f);
}

// --- Planet scan ------------------------------------------------------------

// The player's planets within reach of the scanned planet at `at`, eight to
// a row within the screen's 80 columns, on rows 5 to 13, nine rows at a
// time.
void ListOwnPlanetsNearPlanet(Turn& turn, const Point& at) {
  PrintAt("Owned Planets < 50 units : @PLANET@/ |DISTANCE|", 4, 1);
  PagedRows rows(turn, 8, 5, 13, ",", Blanks(2));  // 77 columns
  for (int m = 1; m <= turn.game->header.planetCount; ++m) {
    if (turn.planet(m).owner != turn.playerNo) continue;
    int d = PlanetDistance(turn, at, m).distance;
    if (d <= kNeighbourhood) rows.Add("@" + R3(m) + "@/|" + R3(d) + "|");
  }
  rows.Finish();
}

// The player's fleets within reach of the scanned planet at `at`, seven to
// a row from row 15.
void ListOwnFleetsNearPlanet(Turn& turn, const Point& at) {
  PrintAt("Your Fleets < 50 units : @FLEET@/ |DISTANCE|", 14, 1);
  RowList rows(7, 15, ",");
  for (int g = 1; g <= turn.game->header.fleetsPerPlayer; ++g) {
    if (turn.fleet(turn.playerNo, g).sensor == 0) continue;
    int d = FleetDistance(turn, at, turn.playerNo, g).distance;
    if (d <= kNeighbourhood) rows.Add("@" + Short(g) + "@/|" + Short(d) + "|");
  }
  rows.Finish();
}

// Offers the operating fleet's destination; the planet to scan, or nothing
// when there is none or the player declines. A destination that names no
// planet of the galaxy is not offered.
std::optional<int> OfferDestination(Turn& turn) {
  const int destination = turn.fleetOps.copy.destination;
  if (destination < 1 || destination > turn.game->header.planetCount) return std::nullopt;
  PrintAt("Destination: @" + game::NumberText(destination) + "@ Press ^Y^ to scan.", 2, 1);
  char key = AskChoice(turn, "YN");
  PrintAt(Blanks(52), 2, 1);
  if (key == 'Y') return destination;
  return std::nullopt;
}

// The planet question, over the title; 0 leaves the scan.
int AskPlanet(Turn& turn) {
  return AskTarget(turn, {3, "Enter Planet to Scan: ", 1, 1, turn.game->header.planetCount,
                          "Invalid Planet #, please try again.", true, 49});
}

// The breakdown of planet `n`, `distance` units away (the player now knows
// it in full), and what lies near it.
void ShowPlanetScan(Turn& turn, int n, int distance) {
  turn.lastDistance = distance;
  SetCurrentRow(-1);  // the breakdown's lines are rows 1 to 3
  PlanetBreakdown(turn, n);
  const Point at = PositionOf(turn.planet(n));
  ListOwnPlanetsNearPlanet(turn, at);
  ListOwnFleetsNearPlanet(turn, at);
}

// A planet known in full can be scanned from any distance; any other only
// within scan range.
FleetNext PlanetScan(Turn& turn) {
  ClearScreen();
  ShowTitle(turn, "Scan Planet using Fleet-");
  std::optional<int> target = OfferDestination(turn);
  for (;;) {
    int n = target ? *target : AskPlanet(turn);
    if (n == 0) return FleetNext::kFleetMenu;
    int d = PlanetDistance(turn, OperatingPosition(turn), n).distance;
    if (turn.knowledge(turn.playerNo, n) == game::KnowledgeRecord::kKnownInFull || InScanRange(turn, d)) {
      ShowPlanetScan(turn, n, d);
      return CommonReturn(turn);
    }
    ShowMessage("Not in Range, please try again.");
    target.reset();
  }
}

}  // namespace

// --- Shared with the galaxy log ---------------------------------------------

std::string PlanetEntry(Turn& turn, int n, int distance) {
  const game::PlanetRecord& p = turn.planet(n);
  const bool known = turn.knowledge(turn.playerNo, n) == game::KnowledgeRecord::kKnownInFull;
  std::string entry = R3(n) + " {" + R3(p.x) + " " + R3(p.y) + " " + R3(p.z) + "{";
  entry += known ? " ~" + R3(p.tech) + "~ @" + R3(p.resources) + "@ ^" + R3(p.defenses) + "^" : Blanks(12);
  entry += " |" + R3(distance) + "|";
  if (!known || p.owner <= 0) return entry + " ";
  if (p.owner == turn.playerNo) return entry + "*";
  return entry + LastChars(game::NumberText(p.owner), 1);
}

RowList::RowList(int perRow, int firstRow, std::string separator, std::string trailer)
    : perRow_(perRow), firstRow_(firstRow), separator_(std::move(separator)), trailer_(std::move(trailer)) {}

void RowList::Add(const std::string& entry) {
  if (!line_.empty()) line_ += separator_;
  line_ += entry;
  ++count_;
  if (count_ % perRow_ != 0) {
    line_ += trailer_;
    return;
  }
  PrintAt(line_, firstRow_ + count_ / perRow_ - 1, 1);
  line_.clear();
}

void RowList::Finish() {
  if (!line_.empty()) PrintAt(line_, firstRow_ + count_ / perRow_, 1);
}

// --- The fleet menu's choices -------------------------------------------------

FleetNext SensorSweep(Turn& turn) {
  PrintAt("Select type of object to sensor for Planets or Fleets (^P/F^)", kPromptRow, 1);
  return AskChoice(turn, "PF") == 'F' ? FleetSweep(turn) : PlanetSweep(turn);
}

FleetNext ScanObject(Turn& turn) {
  PrintAt("Select type of object to Scan:  Planets or Fleets (^P/F^)", kPromptRow, 1);
  return AskChoice(turn, "PF") == 'P' ? PlanetScan(turn) : FleetScan(turn);
}

// Every planet in sensor range; the player has now detected each of them,
// whether or not the list is read to its end.
FleetNext PlanetSweep(Turn& turn) {
  const Point at = OperatingPosition(turn);
  std::vector<std::string> entries;
  for (int n = 1; n <= turn.game->header.planetCount; ++n) {
    int d = PlanetDistance(turn, at, n).distance;
    if (d > turn.fleetOps.copy.sensor) continue;
    entries.push_back(PlanetEntry(turn, n, d));
    int& known = turn.knowledge(turn.playerNo, n);
    if (known == game::KnowledgeRecord::kUnknown) known = game::KnowledgeRecord::kDetected;
  }
  ShowSweepPages(
      turn, entries,
      [&] {
        ClearScreen();
        ShowTitle(turn, "Sensor Area (PLANETS) using Fleet-", " for Game #");
        PrintAt(kPlanetHeader, 2);
      },
      "", Blanks(6));
  return CommonReturn(turn);
}

FleetNext FleetScanResult(Turn& turn, int player, int fleet) {
  const game::FleetRecord& scanned = turn.fleet(player, fleet);
  PrintWithName("Fleet's owner: ", turn.game->header.empireName[player], kOwnerColour,
                ", Player #:~" + game::NumberText(player) + "~", 3, 1);
  PrintAt("   {Ex   Sc   De   Es   Cl   Bc   Dn{     `Tec`    |Des|", 4);
  PrintAt(ShipsRow(scanned), 5);
  const Point at = PositionOf(scanned);
  ListOwnPlanetsNearFleet(turn, at);
  // Fleets under the fleet menu's rows are read before it comes back.
  if (ListFleetsNearFleet(turn, at) >= kFleetMenuFirstRow) ContinuePrompt(turn);
  return CommonReturn(turn);
}

}  // namespace turn
