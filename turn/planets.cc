// Menu choice 1: the player's colonized planets, and the four screens that
// spend credits on one of them (resources, technology, defenses, bank).
#include <cstdint>
#include <optional>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/lifecycle.h"
#include "door/session.h"
#include "door/wait.h"
#include "game/text_number.h"
#include "turn/development.h"
#include "turn/flows.h"

namespace turn {

namespace {

// Where the modification screens put their lines.
constexpr int kHeadingRow = 20;
constexpr int kHelpRow = 21;
constexpr int kPromptRow = 22;
constexpr int kErrorRow = 23;

// The column markup of the three entries of a listing line.
constexpr char kSlotMarks[3] = {'`', '~', '|'};

// A cost in its number text (" 66", "-30"), at its true value.
std::string CostText(int64_t cost) { return (cost < 0 ? "" : " ") + std::to_string(cost); }

// One planet of the listing: number, resources, defenses, technology, bank.
std::string ListingEntry(int n, const game::PlanetRecord& p, char mark) {
  std::string entry(1, mark);
  entry += game::RightField(n, 3);
  for (int value : {p.resources, p.defenses, p.tech, p.bank}) entry += game::RightField(value, 4);
  return entry + mark;
}

// The listing's lines of three planets land on rows 5, 8, ..., 20: six
// lines, eighteen planets a page.
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 20;
constexpr int kPlanetsPerPage = 18;

// Clears the screen and lists the player's planets three to a line, a page
// at a time: a longer list goes on after the continue prompt, which also
// lets the player stop it. Every own planet becomes known in full, listed
// or not; a destroyed planet (negative x) loses its owner on the way.
void ShowListing(Turn& turn) {
  int background = 0;
  DoorClearScreen(background);
  turn.coloniesChecked = 1;
  PrintAt("Colonized Planets:", 1, 1);
  PrintAt("  `#-Res-Def-Tech-Bank`    ~#-Res-Def-Tech-Bank~    |#-Res-Def-Tech-Bank|", 2);
  int count = 0;  // on this page
  bool listing = true;
  std::string line;
  for (int n = 1; n <= turn.header().planetCount; ++n) {
    game::PlanetRecord& p = turn.planet(n);
    if (p.x < 0) p.owner = 0;
    if (p.owner != turn.playerNo) continue;
    turn.knowledge(turn.playerNo, n) = game::KnowledgeRecord::kKnownInFull;
    if (!listing) continue;
    if (count == kPlanetsPerPage) {
      listing = ContinuePrompt(turn) == 'Y';
      DoorClearToEol(23, 1, 0);
      if (!listing) continue;
      for (int row = kFirstListRow; row <= kLastListRow; ++row) DoorClearToEol(row, 1, 0);
      count = 0;
    }
    int slot = count % 3;
    ++count;
    std::string entry = ListingEntry(n, p, kSlotMarks[slot]);
    line = slot == 0 ? entry : line + entry;
    if (slot == 2) PrintAt(line, count + 2, 1);
  }
  // Shows a last line of one or two entries; a full one is printed again.
  PrintAt(line, count + 2, 1);
}

// A number typed without echo on the prompt row. Empty: nothing typed. The
// time-out answer ends the turn.
std::optional<int> ReadNumber(Turn& turn) {
  door::Ask({.maxLength = 3,
             .timeoutSeconds = door_session.answerTimeout,
             .autoEnter = true,
             .promptForeground = 0,
             .row = kPromptRow,
             .column = 10});
  const std::string& answer = door_session.inputText;
  if (answer.empty()) return std::nullopt;
  if (TimedOut()) SaveAndReturn(turn);
  return AnswerValue(answer);
}

// Asks whether to modify a planet and which; 0 means back to the menu.
int ChoosePlanet(Turn& turn) {
  PrintAt("|" + game::NumberText(turn.credits) +
              "| Credits Remaining.  Do you wish to modify any of your planets? (^Y/N^)",
          21);
  if (AskChoice(turn, "YN") == 'N') return 0;
  PrintAt(Blanks(72), 21);
  for (;;) {
    PrintAt("Planet #", kPromptRow);
    std::optional<int> n = ReadNumber(turn);
    if (!n || *n == 0) return 0;
    if (*n < 0 || *n > turn.header().planetCount) continue;
    if (turn.planet(*n).owner == turn.playerNo) return *n;
    PrintAt("You do not own that planet.", kPromptRow, 12);
    DoorDelay(3);
    PrintAt(Blanks(30));
  }
}

// One modification screen: what it shows and what it accepts.
struct Screen {
  Development kind;
  int game::PlanetRecord::*value;
  std::string heading;
  std::string help;
  std::string prompt;
  std::string error;
  int errorBlanks;
};

Screen ScreenFor(char key, int n, const game::PlanetRecord& p) {
  std::string planet = game::NumberText(n);
  switch (key) {
    case 'R':
      return {Development::kResources, &game::PlanetRecord::resources,
              "Planet:@" + planet + "@  Current Resources are: |" + game::NumberText(p.resources) + "|",
              "Example: To raise a @1@ resource planet to @11@, Cost= ^11^", "Desired Resources:",
              "You can not lower a resources.", 33};
    case 'T':
      return {Development::kTech, &game::PlanetRecord::tech,
              "Planet: @" + planet + "@  Current Technology: |" + game::NumberText(p.tech) + "|",
              "Example: To raise a @10@ Tech planet to @11@, cost= ^11^", "Desired Technology:",
              "You can not lower Technology or raise it above 99.", 50};
    case 'D':
      return {Development::kDefenses, &game::PlanetRecord::defenses,
              "Planet:@" + planet + "@  Current Defenses: |" + game::NumberText(p.defenses) + "|",
              "@1@ Credit will raise the Defense ^1^.", "Desired Defenses:", "You can not lower defenses below 0.",
              33};
    default:
      return {Development::kBank, &game::PlanetRecord::bank,
              "Planet:@" + planet + "@  Current bank balance:| " + game::NumberText(p.bank) + "|",
              "{1{ Credit will raise the Bank ^1^, @-1@ will lower the Bank ^1^", "Desired Bank:",
              "You can not lower a Bank to <0", 33};
  }
}

// Shows `screen` and asks until the player types a level it accepts.
int AskLevel(Turn& turn, const Screen& screen, int current) {
  PrintAt(screen.heading, kHeadingRow);
  PrintAt(screen.help, kHelpRow);
  for (;;) {
    PrintAt(screen.prompt, kPromptRow);
    std::optional<int> wanted = ReadNumber(turn);
    if (!wanted) continue;
    if (IsValidLevel(screen.kind, current, *wanted)) return *wanted;
    PrintAt(screen.error, kErrorRow);
    DoorDelay(3);
    PrintAt(Blanks(screen.errorBlanks));
  }
}

// A screen with no level left to ask for: its heading and help, its error
// for 3 seconds, then the three rows blanked for the choice of planet.
void ShowNothingToAsk(const Screen& screen) {
  PrintAt(screen.heading, kHeadingRow);
  PrintAt(screen.help, kHelpRow);
  PrintAt(screen.error, kErrorRow);
  DoorDelay(3);
  PrintAt(Blanks(screen.errorBlanks));
  for (int row : {kHeadingRow, kHelpRow, kPromptRow}) PrintAt(Blanks(70), row);
}

// Shows the cost and, when the player can pay it, asks to go ahead. Returns
// false when the credits do not reach (the planet is chosen again).
bool Confirm(Turn& turn, int n, const Screen& screen, int wanted) {
  game::PlanetRecord& planet = turn.planet(n);
  int64_t cost = DevelopmentCost(screen.kind, planet.*screen.value, wanted);
  for (int row : {20, 21, 22}) PrintAt(Blanks(70), row);
  PrintAt("Modification Costs:" + CostText(cost) + ".", 20);
  if (turn.credits < cost) {
    PrintAt("You only have:^" + game::NumberText(turn.credits) + "^ credits.", kErrorRow);
    DoorDelay(3);
    PrintAt(Blanks(44));
    return false;
  }
  PrintAt("To perform this modification press ^Y^", 21);
  if (AskChoice(turn, "YN") == 'Y') {
    // cost <= credits, and a refund is bounded by the planet's field.
    turn.credits = static_cast<int>(turn.credits - cost);
    planet.*screen.value = wanted;
  }
  // No credits left: nothing more to build this turn either.
  turn.fleetsBuilt = turn.credits == 0 ? 1 : 0;
  return true;
}

// Chooses a planet and modifies it. False when the player goes back to the
// operations menu; true after a modification was offered.
bool ModifyOnePlanet(Turn& turn) {
  for (;;) {
    int n = ChoosePlanet(turn);
    if (n == 0) return false;
    PrintAt("Do you wish to modify: (^R^)esources/(^T^)ech/(^D^)efenses/(^B^)ank", kErrorRow);
    char key = AskChoice(turn, "RTDB");
    PrintAt(Blanks(68), kErrorRow);
    Screen screen = ScreenFor(key, n, turn.planet(n));
    const int current = turn.planet(n).*screen.value;
    if (!HasValidLevel(screen.kind, current)) {
      // Technology at the top: no entry could be accepted, and the question
      // would only end with the turn's time-out. Say so and choose again.
      ShowNothingToAsk(screen);
      continue;
    }
    int wanted = AskLevel(turn, screen, current);
    if (Confirm(turn, n, screen, wanted)) return true;
  }
}

}  // namespace

void ColonizedPlanets(Turn& turn) {
  do {
    ShowListing(turn);
  } while (ModifyOnePlanet(turn));
}

}  // namespace turn
