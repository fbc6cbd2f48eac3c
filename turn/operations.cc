// The operations menu, the hub every screen of a turn returns to, and the
// end of the turn with its warnings about work not done. Also the screen
// pieces the fleet screens share: the planet breakdown, the clearing of the
// lower rows and the prompt that continues a long list.
#include <algorithm>
#include <vector>

#include "door/display.h"
#include "game/text_number.h"
#include "turn/flows.h"

namespace turn {
namespace {

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';
constexpr int kBoxWidth = 53;

constexpr int kWarningRow = 13;
constexpr int kQuestionRow = 14;
constexpr int kStandingRow = 2;

// Where the player stands, on a row the menu leaves blank: which game,
// its day, this turn's number, the credits still to spend and the planets
// held, so nobody has to guess them before spending.
std::string Standing(const Turn& turn) {
  const game::GameHeader& header = turn.game->header;
  return "{Game #{" + turn.gameText + "   {Day{" + game::NumberText(header.gameDay) + "   {Turn #{" +
         game::NumberText(header.turnsPlayed[turn.playerNo]) + "   {Credits{:^" + game::NumberText(turn.credits) +
         "^   {Planets{:" + game::NumberText(turn.planetsOwned[turn.playerNo]);
}

std::string Border(char left, char right) {
  return left + std::string(kBoxWidth, kHorizontal) + right;
}

void DrawMenu(Turn& turn) {
  // A new visit to the menu ends any construction run in progress.
  turn.lastLaunchPlanet = 0;
  int black = 0;
  DoorClearScreen(black);
  PrintCentred("Nova Drift Operations Menu", 1);
  // Each menu line is as wide as the border once the markup is taken out.
  static const char* const kLines[] = {
      "  ^1^ : {Modify a planet's Resources/Tech/Defenses/Bank{ ",
      "  ^2^ : {Fleet Construction{                             ",
      "  ^3^ : {Fleet Operations{                               ",
      "  ^Q^ : {Quit this galaxy and Return to Main Menu{       ",
  };
  PrintCentred(Border(kTopLeft, kTopRight), 4);
  int row = 5;
  for (const char* line : kLines) PrintCentred(kVertical + std::string(line) + kVertical, row++);
  PrintCentred(Border(kBottomLeft, kBottomRight), 9);
  PrintCentred(Standing(turn), kStandingRow);
}

// The menu entry still to be done, first things first.
std::string Recommendation(const Turn& turn) {
  if (turn.coloniesChecked == 0) return "Recommendation.....#1";
  if (turn.fleetsBuilt == 0) return "Recommendation.....#2";
  if (turn.opsDone == 0) return "Recommendation.....#3";
  return " ";
}

// One warning and the question whether to end the turn anyway. The row is
// cleared whole first: a shorter warning never leaves the end of a longer one.
bool EndAnyway(Turn& turn, const std::string& warning) {
  DoorClearToEol(kWarningRow, 1, 0);
  PrintCentred(warning, kWarningRow);
  PrintCentred("Do you wish to @END@ this turn anyway? (^Y^/^N^)", kQuestionRow);
  return AskChoice(turn, "YN") == 'Y';
}

// Whether the player ends the turn after the warnings that apply, in order.
bool ConfirmEndOfTurn(Turn& turn) {
  if (turn.movementLeft == 1 && !EndAnyway(turn, "You still have |movement| left on your fleets.")) return false;
  if (turn.coloniesChecked == 0 && !EndAnyway(turn, "You have not reviewed the status of your colonized worlds.")) {
    return false;
  }
  if (turn.fleetsBuilt == 0 && !EndAnyway(turn, "You have not built any new fleets.")) return false;
  if (turn.opsDone == 0 && !EndAnyway(turn, "You have not performed any |fleet operations|.")) return false;
  return true;
}

// The fields of a planet's facts row, each carrying two markup characters,
// joined by two blanks as long as the row fits in 80 columns, else by one;
// when even one is too many (a bank of millions beside four-figure values),
// the gaps from the right give up theirs, as many as the row needs. No
// figure is cut: five figures of six characters, the widest a 16-bit value
// takes, fit with blanks to spare.
std::string JoinFacts(const std::vector<std::string>& fields) {
  constexpr int kRowWidth = 80;
  int width = 0;
  for (const std::string& field : fields) width += static_cast<int>(field.size()) - 2;
  const int gaps = static_cast<int>(fields.size()) - 1;
  const int room = kRowWidth - width;
  const int blanks = room >= 2 * gaps ? 2 : 1;
  const int gapsWithBlanks = std::clamp(room, 0, gaps);
  std::string facts = fields.front();
  for (int gap = 1; gap <= gaps; ++gap) {
    facts += std::string(gap <= gapsWithBlanks ? blanks : 0, ' ') + fields[gap];
  }
  return facts;
}

}  // namespace

void OperationsMenu(Turn& turn) {
  for (;;) {
    DrawMenu(turn);
    PrintCentred(Recommendation(turn), 11);
    SetCurrentColumn(1);
    switch (AskChoice(turn, "123Q")) {
      case '1':
        ColonizedPlanets(turn);
        break;
      case '2':
        FleetConstruction(turn);
        break;
      case '3':
        FleetSelection(turn);
        break;
      default:
        if (ConfirmEndOfTurn(turn)) SaveAndReturn(turn);
        break;
    }
  }
}

void PlanetBreakdown(Turn& turn, int n) {
  const game::PlanetRecord& planet = turn.planet(n);
  int row = CurrentRow() + 2;
  PrintAt("Planet # " + game::NumberText(n) + " Planet Breakdown:", row, 1);
  // Each field's name carries two markup characters, which take no column.
  std::vector<std::string> fields = {"@Technology @:" + game::NumberText(planet.tech),
                                     "^Defenses ^:" + game::NumberText(planet.defenses),
                                     "~Resources ~:" + game::NumberText(planet.resources),
                                     "|Distance |:" + game::NumberText(turn.lastDistance)};
  // A planet's bank shows when its defenses are down, or to its owner.
  if (planet.defenses <= 0 || planet.owner == turn.playerNo) fields.push_back("`Bank`:" + game::NumberText(planet.bank));
  PrintAt(JoinFacts(fields), ++row);
  turn.knowledge(turn.playerNo, n) = game::KnowledgeRecord::kKnownInFull;
  if (planet.owner > 0 && planet.owner <= game::kMaxPlayers) {
    PrintWithName("{Colonized by{: ", turn.header().empireName[planet.owner], 15, "", ++row,
                  CurrentColumn());
  }
}

void ClearLowerRows() {
  for (int row = 19; row <= 23; ++row) PrintAt(Blanks(76), row);
}

void ClearFleetMenuRows() {
  SetCurrentColumn(1);
  ClearLowerRows();
}

char ContinuePrompt(Turn& turn) {
  PrintAt("Press (^Y^) to continue the list.", 23);
  return AskChoice(turn, "Y C");
}

}  // namespace turn
