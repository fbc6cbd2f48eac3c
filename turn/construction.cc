// Menu choice 2: putting a fleet together in a free slot from the seven ship
// types, paying for it, and launching it from an own planet.
#include <cstdint>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/session.h"
#include "game/text_number.h"
#include "turn/fleet_rules.h"
#include "turn/flows.h"

namespace turn {

namespace {

// The construction table: ship type t is on row kFirstTypeRow + t, its
// quantity ordered at column kOrderColumn.
constexpr int kFirstTypeRow = 5;
constexpr int kOrderColumn = 60;
constexpr int kPromptRow = 22;

// One construction run.
struct Order {
  int slot = 0;              // the fleet slot being built
  int64_t creditsLeft = 0;   // credits not yet spent on this order
  int shipsOrdered = 0;
};

// The last `n` characters of `text` (all of it when shorter).
std::string LastChars(const std::string& text, size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

// A number as the narrow columns show it: the last two characters of its
// number text.
std::string Short(int value) { return LastChars(game::NumberText(value), 2); }

game::FleetRecord& Building(Turn& turn, const Order& order) { return turn.fleet(turn.playerNo, order.slot); }

void ShowShipTable(const Turn& turn) {
  PrintAt("|Cost|     @Type@            `Move`   ~Sensor~   ^War^   {Defense{   # Ordering", 4);
  for (int t = 0; t < game::kShipTypes; ++t) {
    const game::ShipType& s = turn.ships[static_cast<size_t>(t)];
    PrintAt("  |" + Short(s.cost) + "|  @" + s.name + "@" + "    `" + Short(s.move) + "`       ~" + Short(s.sensor) +
                "~" + "    ^" + Short(s.war) + "^        {" + Short(s.defense) + "{",
            kFirstTypeRow + t, 1);
  }
}

// Starts a run: the heading, the free slot to build in and the ship table.
// False when every slot holds a fleet.
bool StartOrder(Turn& turn, Order& order) {
  turn.fleetsBuilt = 1;
  if (turn.lastLaunchPlanet == 0) {
    int background = 0;
    DoorClearScreen(background);
  }
  PrintAt("@Fleet Construction:@", 1, 1);
  order.creditsLeft = turn.credits;
  int free = FreeFleetSlots(*turn.game, turn.playerNo);
  if (free == 0) {
    PrintAt("^No Fleets Available, recommend joining some!^", 3);
    DoorPause();
    turn.fleetsBuilt = 0;
    return false;
  }
  PrintAt("{Number of fleets available{:" + game::RightField(free, 2), 2);
  order.slot = FirstFreeFleetSlot(*turn.game, turn.playerNo);
  PrintAt("Building Fleet: ^" + game::NumberText(order.slot) + "^", 3);
  game::FleetRecord& fleet = Building(turn, order);
  fleet.ships = {};
  fleet.destination = 0;
  ShowShipTable(turn);
  return true;
}

std::string QuantityPrompt(int64_t creditsLeft, const std::string& name) {
  std::string credits = (creditsLeft < 0 ? "" : " ") + std::to_string(creditsLeft);
  return "Credits remaining:  {" + LastChars(credits, 4) + "{  How many @" + name + "@";
}

// Asks how many ships of type `t` until the order can be paid. A negative
// quantity (also the time-out answer) is refused like one too dear: it
// would pay the player for ships.
void OrderType(Turn& turn, Order& order, int t) {
  const game::ShipType& type = turn.ships[static_cast<size_t>(t)];
  for (;;) {
    PrintAt("0", kPromptRow, 59);  // the default, where the answer appears
    door::Ask({.maxLength = 3,
               .timeoutSeconds = door_session.answerTimeout,
               .autoEnter = true,
               .prompt = QuantityPrompt(order.creditsLeft, type.name),
               .row = kPromptRow,
               .column = 10,
               .echo = true});
    const std::string& answer = door_session.inputText;
    int quantity = answer.empty() ? 0 : AnswerValue(answer);
    int64_t price = int64_t{quantity} * type.cost;
    if (quantity >= 0 && price <= order.creditsLeft) {
      Building(turn, order).ships[static_cast<size_t>(t)] = quantity;
      order.creditsLeft -= price;
      order.shipsOrdered += quantity;
      PrintAt(game::RightField(quantity, 3), kFirstTypeRow + t, kOrderColumn);
      return;
    }
    PrintAt("You cannot afford that....try again!", 21, 20);
    DoorPause();
    PrintAt(Blanks(46));
  }
}

void BlankOrderColumn() {
  for (int t = 0; t < game::kShipTypes; ++t) PrintAt(Blanks(3), kFirstTypeRow + t, kOrderColumn + 1);
}

// The player's planets with their technology, eight to a row (79 columns)
// on rows 15-20; a longer list goes on a page at a time after the continue
// prompt, which also lets the player stop it.
void ListLaunchPlanets(Turn& turn) {
  constexpr int kPerRow = 8;
  constexpr int kFirstRow = 15;
  constexpr int kLastRow = 20;
  std::string line;
  int entries = 0;
  int row = kFirstRow;
  for (int n = 1; n <= turn.header().planetCount; ++n) {
    const game::PlanetRecord& p = turn.planet(n);
    if (p.owner != turn.playerNo) continue;
    if (row > kLastRow) {
      char key = ContinuePrompt(turn);
      DoorClearToEol(23, 1, 0);
      if (key != 'Y') return;
      for (row = kFirstRow; row <= kLastRow; ++row) DoorClearToEol(row, 1, 0);
      row = kFirstRow;
    }
    if (entries > 0) line += ", ";
    line += "@" + game::RightField(n, 3) + "@:(|" + Short(p.tech) + "|)";
    if (++entries == kPerRow) {
      PrintAt(line, row++);
      line = " ";
      entries = 0;
    }
  }
  if (entries > 0) PrintAt(line, row);
}

// One answer to the launch question: the planet typed, the last launch
// planet again on Y, 0 or below to give up (the time-out answer too).
int ReadLaunchPlanet(Turn& turn) {
  const std::string& answer = door_session.inputText;
  for (;;) {
    if (turn.lastLaunchPlanet != 0) {
      door::Ask({.maxLength = 1,
                 .timeoutSeconds = door_session.answerTimeout,
                 .autoEnter = true,
                 .prompt = "Launch from:" + game::NumberText(turn.lastLaunchPlanet) + " (Y/N)",
                 .row = kPromptRow,
                 .column = 1});
      if (answer == "Y" || answer == "y") return turn.lastLaunchPlanet;
    } else {
      door::Ask({.maxLength = 3,
                 .timeoutSeconds = door_session.answerTimeout,
                 .autoEnter = true,
                 .prompt = "Launch from:",
                 .row = kPromptRow,
                 .column = 1,
                 .echo = true});
    }
    if (!answer.empty()) return AnswerValue(answer);
  }
}

// Asks until the answer is an own planet able to build starships, or 0 or
// below.
int AskLaunchPlanet(Turn& turn) {
  for (;;) {
    int n = ReadLaunchPlanet(turn);
    if (n <= 0) return n;
    if (n > turn.header().planetCount || turn.planet(n).owner != turn.playerNo) continue;
    if (turn.planet(n).tech >= kLaunchTech) return n;
    PrintAt("The planet you selected cannot construct starships.", kPromptRow);
    DoorPause();
    PrintAt(Blanks(55));
  }
}

// The fleet takes the launch planet's position and technology.
void LaunchFrom(Turn& turn, const Order& order, int n) {
  const game::PlanetRecord& planet = turn.planet(n);
  game::FleetRecord& fleet = Building(turn, order);
  turn.lastLaunchPlanet = n;
  fleet.tech = planet.tech;
  fleet.x = planet.x;
  fleet.y = planet.y;
  fleet.z = planet.z;
  RecomputeFleet(fleet, turn.ships);
  // creditsLeft only ever went down from credits.
  turn.credits = static_cast<int>(order.creditsLeft);
}

// Confirms the order and launches it. Ships ordered but not launched stay
// in the slot, which stays free (its sensor is still 0).
void Launch(Turn& turn, const Order& order) {
  PrintAt(Blanks(62), kPromptRow, 1);
  if (order.shipsOrdered == 0) return;
  PrintAt("Planets to launch from: (Enter ^0^ to abort.)  @Planet #@ (|Tech|)", 13, 1);
  ListLaunchPlanets(turn);
  PrintAt("Is this order correct? (Y/N)", kPromptRow, 1);
  char answer = AskChoice(turn, "YN");
  PrintAt(Blanks(30), kPromptRow);
  if (answer == 'N') {
    // Nothing is paid: the credits stay as they were.
    PrintAt("Order Cancelled!             ", 21);
    BlankOrderColumn();
    return;
  }
  int n = AskLaunchPlanet(turn);
  if (n > 0) {
    LaunchFrom(turn, order, n);
  } else {
    turn.credits = static_cast<int>(order.creditsLeft);  // given up: the ships are paid for all the same
  }
}

bool AnotherFleet(Turn& turn) {
  PrintAt("Do you wish to build another Fleet? (^Y/N^)", kPromptRow, 1);
  char answer = AskChoice(turn, "YN");
  BlankOrderColumn();
  return answer == 'Y';
}

// One construction run; true when the player asks for another fleet.
bool BuildOneFleet(Turn& turn) {
  Order order;
  if (!StartOrder(turn, order)) return false;
  for (int t = 0; t < game::kShipTypes; ++t) OrderType(turn, order, t);
  Launch(turn, order);
  return AnotherFleet(turn);
}

}  // namespace

void FleetConstruction(Turn& turn) {
  bool another = true;
  while (another && turn.credits > 0) another = BuildOneFleet(turn);
}

}  // namespace turn
