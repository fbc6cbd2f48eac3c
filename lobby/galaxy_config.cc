// The configuration screen of a new galaxy (menu key 3): players, size,
// fleets, planets, the victory condition and its target, all on one screen,
// which the caller may go over again as often as he likes.
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/platform/clock.h"
#include "door/session.h"
#include "lobby/flows.h"

namespace lobby {
namespace {

constexpr char kNineKeys[] = "123456789";

// A number as the screen writes it, with its sign position: " 250", "-3".
std::string Signed(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

int GalaxySizeForKey(int k) { return 50 + 50 * k; }
int FleetsForKey(int k) { return 2 * k + 1; }
int PlanetsForKey(int k) { return 100 * k; }

// Blanks over the rows of a list once its choice is made.
void EraseRows(int first, int last) {
  for (int row = first; row <= last; ++row) PrintAt(Blanks(58), row, 1);
}

// Lists the nine choices of a step from `firstRow` on, "@ k@------^ value^",
// asks for one below them and returns it, 1..9.
int ChooseOneOfNine(Lobby& lobby, int firstRow, int (*valueForKey)(int)) {
  for (int k = 1; k <= 9; ++k) {
    PrintAt("@" + Signed(k) + "@------^" + Signed(valueForKey(k)) + "^", firstRow + k - 1, 1);
  }
  PrintAt("Selection (^1-9^):", firstRow + 9, 1);
  AskChoice(lobby, kNineKeys);
  return lobby.selection;
}

void AskPlayers(Lobby& lobby, game::GameHeader& header) {
  PrintAt("{Select # of players desired{ (^2-4^):", 4, 1);
  AskChoice(lobby, "234");
  PrintAt("Number of players: ^" + lobby.key + "^" + Blanks(17), 4, 1);
  header.playerCount = lobby.selection;
}

void AskGalaxySize(Lobby& lobby, game::GameHeader& header) {
  PrintAt("{Select Galaxy dimensions{ (^100-500^):", 5, 1);
  header.galaxySize = GalaxySizeForKey(ChooseOneOfNine(lobby, 6, GalaxySizeForKey));
  std::string s = std::to_string(header.galaxySize);
  PrintAt("Galaxy Dimensions: ^" + s + "^x^" + s + "^x^" + s + "^" + Blanks(10), 5, 1);
  EraseRows(6, 15);
}

void AskFleets(Lobby& lobby, game::GameHeader& header) {
  PrintAt("{Select # of Fleets {(^3-19^):", 6, 1);
  header.fleetsPerPlayer = FleetsForKey(ChooseOneOfNine(lobby, 7, FleetsForKey));
  PrintAt("# of Fleets: ^" + std::to_string(header.fleetsPerPlayer) + "^" + Blanks(13), 6, 1);
  EraseRows(7, 16);
}

void AskPlanets(Lobby& lobby, game::GameHeader& header) {
  PrintAt("{Select # of Planets{ (^100-900^):", 7, 1);
  header.planetCount = PlanetsForKey(ChooseOneOfNine(lobby, 8, PlanetsForKey));
  PrintAt("# of Planets: ^" + std::to_string(header.planetCount) + "^" + Blanks(36), 7, 1);
  EraseRows(8, 17);
}

void AskVictoryType(Lobby& lobby, game::GameHeader& header) {
  // Each label is 44 characters: the blanks wipe out the list's heading.
  static const char* const kLabels[] = {
      "",
      "{Victory Points{ :                          ",
      "{# of Planets{   :                          ",
      "{Credits per Day{:                          ",
      "{Number of Turns{:                          ",
  };
  PrintAt("{Select the Victory Condition needed to Win the game{ (^1-4^):", 8, 1);
  PrintAt("@1@ ------ Victory Points", 9, 1);
  PrintAt("@2@ ------ # of Planets", 10, 1);
  PrintAt("@3@ ------ Credits per Day", 11, 1);
  PrintAt("@4@ ------ Number of Turns", 12, 1);
  PrintAt("Selection (^1-4^)", 13, 1);
  AskChoice(lobby, "1234");
  header.victoryType = lobby.selection;
  PrintAt(std::string("Victory Condition - ") + kLabels[header.victoryType], 8, 1);
  EraseRows(9, 13);
}

// What the target of a victory type asks, the lowest figure it takes and
// what refuses a lower one.
struct TargetRule {
  std::string prompt;
  int minimum;
  std::string refusal;
};

TargetRule TargetRuleFor(const game::GameHeader& header) {
  switch (header.victoryType) {
    case 1:
      return {"{Enter amount of Victory Points{ (^250-9999^):", 250, "Must be greater than ^250^."};
    case 2: {
      // A twentieth of the planets at least; half of them is only advice.
      int lo = header.planetCount / 20;
      int hi = header.planetCount / 2;
      return {"{Enter # Planets{ (^" + Signed(lo) + "-" + Signed(hi) + "^)", lo,
              "Must be greater than ^" + Signed(lo) + "^"};
    }
    case 3:
      return {"{Enter Credits per Turn{ (^50-999^):", 50, "Must be greater than ^50^."};
    default:
      return {"{Enter Number of Turns{ (^30-999^):", 30, "Must be greater than ^30^."};
  }
}

// Asks at row 10 until the figure reaches the type's minimum. Only the
// minimum holds; the four-character answer keeps any target below 10000.
void AskTarget(game::GameHeader& header) {
  TargetRule rule = TargetRuleFor(header);
  for (;;) {
    int value = AnswerValue(AskLine(4, rule.prompt, 10, 1));
    if (value >= rule.minimum) {
      header.victoryTarget = value;
      break;
    }
    Tell(rule.refusal, 20);
  }
  PrintAt(Blanks(56), 10, 1);
  // Completes "Victory Condition - <label>:" on row 8 with the figure.
  PrintAt("^" + Signed(header.victoryTarget) + "^", 8, 37);
}

// One pass over the whole screen, every value asked anew.
game::GameHeader AskSettings(Lobby& lobby) {
  game::GameHeader header;
  header.gameDay = 1;
  int black = 0;
  DoorClearScreen(black);
  PrintAt(Blanks(25) + "Nova Drift Galaxy Configuration", 1, 1);
  AskPlayers(lobby, header);
  AskGalaxySize(lobby, header);
  AskFleets(lobby, header);
  AskPlanets(lobby, header);
  AskVictoryType(lobby, header);
  AskTarget(header);
  return header;
}

}  // namespace

game::GameHeader ConfigureGalaxy(Lobby& lobby, game::Random& random) {
  for (;;) {
    door::MomentOfDay moment = door::MomentOfDayOf(*door_session.clock);
    random.SeedFromTimeOfDay(moment.seconds, moment.ms);
    game::GameHeader header = AskSettings(lobby);
    PrintAt("{Do you wish to change any of your selections{ (^Y/N^)", 20, 15);
    AskChoice(lobby, "YN");
    if (lobby.key == "N") return header;
  }
}

}  // namespace lobby
