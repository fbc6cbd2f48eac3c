/*
 * Tests the operations menu and its helpers by driving a fake caller line: keys queued with
 * line.Type are read by the code under test, and the test then inspects the caller's screen rows,
 * the sent text, the elapsed clock and the saved game. The menu tests check the framed box, the
 * status line, the recommendation row, the end-of-turn warnings asked on Q, and fleet operations
 * with no fleets. The other tests check PlanetBreakdown's layout and when it shows the bank, the
 * keys ContinuePrompt accepts, and what ClearLowerRows clears. A run with no keys left ends only
 * by the 180-second time-out.
 */
#include <gtest/gtest.h>

#include "turn/flows.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

class OperationsTest : public TurnTest {
 protected:
  // The menu until the turn ends; with no keys left it ends by the time-out.
  bool RunMenu() {
    return Ends([&] { OperationsMenu(turn); });
  }
  // Sets the four progress fields that choose the recommendation and which Q warnings are asked; a
  // nonzero movement adds the movement warning.
  void Marks(int colonies, int fleets, int ops, int movement) {
    turn.coloniesChecked = colonies;
    turn.fleetsBuilt = fleets;
    turn.opsDone = ops;
    turn.movementLeft = movement;
  }
  // Strips only leading spaces, so centred text can be compared without knowing its column; an
  // all-blank row gives "".
  static std::string TrimLeft(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }
};

TEST_F(OperationsTest, TheBoxLinesUpWithItsFourMenuLines) {
  EXPECT_TRUE(RunMenu());
  door::Screen menu = CallerScreen();
  EXPECT_EQ("Nova Drift Operations Menu", TrimLeft(Row(menu, 1)));
  std::string top = Row(menu, 4);
  // The top-left corner's column; every row of the box must start at this same column.
  size_t left = top.find('\xC9');
  ASSERT_NE(std::string::npos, left);
  // 53 horizontal bars plus two corners make the box 55 columns wide, the same width the side rows
  // are checked against below.
  EXPECT_EQ(std::string(left, ' ') + '\xC9' + std::string(53, '\xCD') + '\xBB', top);
  EXPECT_EQ(std::string(left, ' ') + '\xC8' + std::string(53, '\xCD') + '\xBC', Row(menu, 9));
  const char* entries[] = {"1 : Modify a planet's Resources/Tech/Defenses/Bank", "2 : Fleet Construction",
                           "3 : Fleet Operations", "Q : Quit this galaxy and Return to Main Menu"};
  for (int row = 5; row <= 8; ++row) {
    std::string text = Row(menu, row);
    ASSERT_EQ(left + 55, text.size()) << "row " << row;
    EXPECT_EQ('\xBA', text[left]) << "row " << row;
    EXPECT_EQ('\xBA', text.back()) << "row " << row;
    // Each entry starts three columns to the right of the left border.
    EXPECT_EQ(left + 3, text.find(entries[row - 5])) << "row " << row;
  }
}

TEST_F(OperationsTest, TheMenuShowsTheGameDayTurnCreditsAndPlanets) {
  turn.header().gameDay = 7;
  turn.header().turnsPlayed[1] = 6;
  turn.credits = 128;
  turn.planetsOwned[1] = 3;
  EXPECT_TRUE(RunMenu());
  EXPECT_EQ("Game # 1   Day 7   Turn # 6   Credits: 128   Planets: 3", TrimLeft(Row(CallerScreen(), 2)));
  // Spending is seen at once: the menu is drawn afresh on every return.
  turn.credits = 0;
  // Clears the sent text, so the second screen is read only from what the second run sends.
  line.ClearSent();
  EXPECT_TRUE(RunMenu());
  EXPECT_EQ("Game # 1   Day 7   Turn # 6   Credits: 0   Planets: 3", TrimLeft(Row(CallerScreen(), 2)));
}

TEST_F(OperationsTest, TheRecommendationNamesTheFirstEntryStillToDo) {
  struct Case {
    int colonies, fleets, ops;
    std::string shown;
  };
  // The first zero flag picks the entry: colonies 0 gives #1 whatever the other two are, colonies
  // 1 with fleets 0 gives #2, and with all three done row 11 stays empty.
  const Case cases[] = {
      {0, 0, 0, "Recommendation.....#1"}, {0, 1, 1, "Recommendation.....#1"}, {1, 0, 0, "Recommendation.....#2"},
      {1, 0, 1, "Recommendation.....#2"}, {1, 1, 0, "Recommendation.....#3"}, {1, 1, 1, ""},
  };
  for (const Case& c : cases) {
    Marks(c.colonies, c.fleets, c.ops, 0);
    line.ClearSent();
    EXPECT_TRUE(RunMenu());
    EXPECT_EQ(c.shown, TrimLeft(Row(CallerScreen(), 11))) << c.colonies << c.fleets << c.ops;
  }
}

TEST_F(OperationsTest, QWithEverythingDoneSavesAtOnce) {
  Marks(1, 1, 1, 0);
  line.Type("Q");
  EXPECT_TRUE(RunMenu());
  // Under 180 seconds means the turn ended on the key, not by the time-out; no "anyway" question
  // was asked because nothing was left undone.
  EXPECT_LT(SecondsPassed(), 180);
  EXPECT_EQ(0, TimesSent("anyway"));
  EXPECT_TRUE(WentBackToLobby());
  EXPECT_EQ(kClockDay, Saved()->header.lastPlayed);
}

TEST_F(OperationsTest, NoAtAWarningGoesBackToAFreshMenu) {
  Marks(1, 1, 1, 1);
  line.Type("QN");
  EXPECT_TRUE(RunMenu());
  EXPECT_EQ(1, TimesSent("You still have "));
  // The menu is drawn twice: once at the start and again after the N.
  EXPECT_EQ(2, TimesSent("Nova Drift Operations Menu"));
  // The turn ended by the time-out at the second menu, which shows no
  // warning any more.
  EXPECT_GE(SecondsPassed(), 180);
  door::Screen menu = CallerScreen();
  EXPECT_EQ("", Row(menu, 13));
  EXPECT_EQ("", Row(menu, 14));
  EXPECT_TRUE(WentBackToLobby());
}

TEST_F(OperationsTest, YesToAllFourWarningsEndsTheTurn) {
  Marks(0, 0, 0, 1);
  // All four warnings apply here, and each Y moves on to the next one; the fourth Y ends the turn.
  line.Type("QYYYY");
  EXPECT_TRUE(RunMenu());
  EXPECT_LT(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  const std::string& sent = line.sent();
  size_t movement = sent.find("You still have ");
  size_t colonies = sent.find("You have not reviewed the status of your colonized worlds.");
  size_t fleets = sent.find("You have not built any new fleets.");
  size_t ops = sent.find("You have not performed any ");
  ASSERT_NE(std::string::npos, ops);
  EXPECT_LT(movement, colonies);
  EXPECT_LT(colonies, fleets);
  EXPECT_LT(fleets, ops);
  EXPECT_EQ(4, TimesSent("this turn anyway?"));
  EXPECT_EQ("You still have movement left on your fleets.", TrimLeft(Row(CallerScreen("Do you wish to"), 13)));
  // Before the fleets warning the row's first 55 columns were blanked.
  std::string blanked = Row(CallerScreen("You have not built"), 13);
  // Row 13 must be blank through column 55; only text to the right of that may remain.
  EXPECT_TRUE(blanked.find_first_not_of(' ') == std::string::npos || blanked.find_first_not_of(' ') >= 55)
      << blanked;
}

TEST_F(OperationsTest, EachWarningReplacesTheWholeOfTheOneBefore) {
  // Every warning is asked after the longer colonized-worlds one; the keys
  // run out at the warning named, which is then on the screen.
  struct Case {
    std::string keys;
    std::string shown;
  };
  const Case cases[] = {
      {"QY", "You have not reviewed the status of your colonized worlds."},
      {"QYY", "You have not built any new fleets."},
      {"QYYY", "You have not performed any fleet operations."},
  };
  for (const Case& c : cases) {
    // A nonzero movement makes every warning apply, so the keys decide which warning the run stops
    // at.
    Marks(0, 0, 0, 1);
    line.ClearSent();
    line.Type(c.keys);
    EXPECT_TRUE(RunMenu());
    EXPECT_EQ(c.shown, TrimLeft(Row(CallerScreen(), 13))) << c.keys;
  }
}

TEST_F(OperationsTest, AWarningThatDoesNotApplyIsNotAsked) {
  // Only the fleets warning applies, so a single Y after Q ends the turn.
  Marks(1, 0, 1, 0);
  line.Type("QY");
  EXPECT_TRUE(RunMenu());
  EXPECT_LT(SecondsPassed(), 180);
  EXPECT_EQ(1, TimesSent("this turn anyway?"));
  EXPECT_EQ(1, TimesSent("You have not built any new fleets."));
}

TEST_F(OperationsTest, FleetOperationsWithoutFleetsComeBackToTheMenu) {
  // With no fleets, choice 3 still sets opsDone to 1 and resets lastLaunchPlanet to 0.
  turn.lastLaunchPlanet = 7;
  line.Type("3\r");  // ENTER after "No operational fleets"
  EXPECT_TRUE(RunMenu());
  EXPECT_EQ(1, TimesSent("No operational fleets"));
  EXPECT_EQ(2, TimesSent("Nova Drift Operations Menu"));
  EXPECT_EQ(1, turn.opsDone);
  EXPECT_EQ(0, turn.lastLaunchPlanet);
}

using PlanetBreakdownTest = TurnTest;

// The heading goes two rows below the current row, the figures three rows below and the owner
// four: starting at row 5, they land on rows 7, 8 and 9.
TEST_F(PlanetBreakdownTest, AnEnemyPlanetWithDefensesHidesItsBank) {
  game::PlanetRecord& p = turn.planet(8);
  p.owner = 2;
  p.tech = 12;
  p.defenses = 5;
  p.resources = 7;
  p.bank = 40;
  turn.lastDistance = 6;
  SetCurrentRow(5);
  PlanetBreakdown(turn, 8);
  EXPECT_EQ("Planet #  8 Planet Breakdown:", LocalRow(7));
  EXPECT_EQ("Technology : 12  Defenses : 5  Resources : 7  Distance : 6", LocalRow(8));
  EXPECT_EQ("Colonized by: Bob's Empire", LocalRow(9));
  // Player 1's knowledge of planet 8 becomes 2, and player 2's stays 0.
  EXPECT_EQ(2, turn.knowledge(1, 8));
  EXPECT_EQ(0, turn.knowledge(2, 8));
}

TEST_F(PlanetBreakdownTest, TheBankShowsWhenDefensesAreDownOrThePlanetIsOwn) {
  turn.planet(8).defenses = 0;
  turn.planet(8).bank = 40;
  turn.lastDistance = 0;
  SetCurrentRow(1);
  PlanetBreakdown(turn, 8);
  // Planet 8's other figures come from the fixture. With defenses at 0 the bank is shown, and an
  // unowned planet leaves the owner row blank.
  EXPECT_EQ("Technology : 4  Defenses : 0  Resources : 2  Distance : 0  Bank: 40", LocalRow(4));
  EXPECT_EQ("", LocalRow(5));  // nobody's planet

  turn.planet(9).owner = 1;
  turn.planet(9).bank = -3;
  SetCurrentRow(10);
  PlanetBreakdown(turn, 9);
  // A negative bank puts its sign where the space would be, so the text reads "Bank:-3".
  EXPECT_EQ("Technology : 4  Defenses : 3  Resources : 2  Distance : 0  Bank:-3", LocalRow(13));
  EXPECT_EQ("Colonized by: Ann's Empire", LocalRow(14));
}

// Wide figures close the row up, as little as it takes to keep every
// figure on it; the row below keeps the owner.
TEST_F(PlanetBreakdownTest, WideFiguresCloseUpToFitTheRow) {
  // Gaps between fields shrink from two spaces to one, then vanish from the right, only as far as
  // the row needs; short figures keep double spaces even next to a ten-digit bank.
  struct Case {
    int tech, defenses, resources, distance, bank;
    const char* facts;
  } cases[] = {
      {1200, 9999, 4500, 1000, 9999,
       "Technology : 1200 Defenses : 9999 Resources : 4500 Distance : 1000 Bank: 9999"},
      {1200, 9999, 4500, 1000, 10000000,
       "Technology : 1200 Defenses : 9999 Resources : 4500 Distance : 1000Bank: 10000000"},
      {1200, 9999, 4500, 1000, 2000000000,
       "Technology : 1200 Defenses : 9999Resources : 4500Distance : 1000Bank: 2000000000"},
      {-32768, -32768, -32768, 32767, 32767,
       "Technology :-32768 Defenses :-32768 Resources :-32768Distance : 32767Bank: 32767"},
      {12, 5, 7, 6, 2000000000, "Technology : 12  Defenses : 5  Resources : 7  Distance : 6  Bank: 2000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facts);
    game::PlanetRecord& p = turn.planet(9);
    p.owner = 1;
    p.tech = c.tech;
    p.defenses = c.defenses;
    p.resources = c.resources;
    p.bank = c.bank;
    turn.lastDistance = c.distance;
    int black = 0;
    // Clears the screen so text left by a wider earlier case cannot remain on row 4.
    DoorClearScreen(black);
    SetCurrentRow(1);
    PlanetBreakdown(turn, 9);
    EXPECT_EQ(c.facts, LocalRow(4));
    EXPECT_EQ("Colonized by: Ann's Empire", LocalRow(5));
  }
}

using ListPromptTest = TurnTest;

TEST_F(ListPromptTest, ContinueTakesOnlyYBlankOrC) {
  SetCurrentColumn(1);
  // x and n are ignored and c is accepted, returned as 'C'; the prompt goes on row 23.
  line.Type("xnc");
  EXPECT_EQ('C', ContinuePrompt(turn));
  EXPECT_EQ("Press (Y) to continue the list.", LocalRow(23));
  // q is ignored; a blank is accepted and returned as itself.
  line.Type("q ");
  EXPECT_EQ(' ', ContinuePrompt(turn));
  line.Type("y");
  EXPECT_EQ('Y', ContinuePrompt(turn));
}

TEST_F(ListPromptTest, ClearingTheLowerRowsStartsAtTheCurrentColumn) {
  // Starting at column 3, rows 19 to 23 are cleared from that column on, so "AB" is kept, and row
  // 18 is left whole.
  for (int row = 18; row <= 23; ++row) PrintAt("ABCDEFGHIJ", row, 1);
  SetCurrentColumn(3);
  ClearLowerRows();
  EXPECT_EQ("ABCDEFGHIJ", LocalRow(18));
  for (int row = 19; row <= 23; ++row) EXPECT_EQ("AB", LocalRow(row)) << row;
}

}  // namespace
}  // namespace turn
