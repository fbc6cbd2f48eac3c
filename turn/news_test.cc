// The news of a turn: the texts an attacked empire reads, the rows they make
// and the screen that opens the next turn, driven through the caller's line.
#include "turn/news.h"

#include <memory>
#include <string>

#include "game/directory_lock.h"
#include "game/event_log.h"
#include "game/text_number.h"
#include "turn/testing/turn_fixture.h"

namespace turn {
namespace {

using Ships = std::array<int, game::kShipTypes>;

// The attacker string AttackerText gives for player 1's empire, used as input to the other
// builders.
const char kRed[] = "Red Horde (player 1)";

game::PlanetRecord Planet(int tech, int defenses, int resources) {
  game::PlanetRecord planet;
  planet.tech = tech;
  planet.defenses = defenses;
  planet.resources = resources;
  return planet;
}

// A hit with its damage, its loot and the collapse steps that followed it; each step is a tech
// flag and a value.
PlanetHit Hit(int64_t damage, int64_t loot, std::vector<CollapseStep> collapse = {}) {
  PlanetHit hit;
  hit.damage = damage;
  hit.loot = loot;
  hit.collapse = std::move(collapse);
  return hit;
}

class NewsTest : public TurnTest {};

TEST_F(NewsTest, TheTextsTellTheAttackedEmpireWhoDidWhatAndTheResult) {
  const game::ShipTable& ships = turn.ships;
  // Steps tech, resources, tech: the texts report 2 technology and 1 resources.
  const PlanetHit collapse = Hit(40, 0, {{true, 3}, {false, 1}, {true, 2}});
  // Loot of 30 makes it a raid that took credits, so only the loot is told.
  const PlanetHit raid = Hit(30, 30);
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {AttackerText("  Red Horde          ", 1), kRed},
      {PlanetShotText(kRed, 12, Hit(30, 0), Planet(4, -5, 2), false, false),
       "Red Horde (player 1) attacked your planet # 12: 30 damage, defenses now -5."},
      {PlanetShotText(kRed, 12, collapse, Planet(2, -9, 1), false, true),
       "Red Horde (player 1) attacked your planet # 12: 40 damage, defenses now -9. It lost 2 technology and 1 "
       "resources: technology now 2, resources now 1. Its fire destroyed the attacking fleet."},
      {PlanetShotText(kRed, 7, raid, Planet(4, 0, 2), true, false),
       "Red Horde (player 1) raided your planet # 7 and took 30 credits from its bank."},
      // A raider without a planet of its own: the credits are lost, the hit
      // goes on.
      {PlanetShotText(kRed, 7, Hit(12, 0), Planet(4, -12, 2), true, false),
       "Red Horde (player 1) raided your planet # 7: 12 credits of its bank lost, 12 damage, defenses now -12."},
      {PlanetDestroyedText(kRed, 7, nullptr), "Red Horde (player 1) destroyed your planet # 7 with a Dreadnaught."},
      {PlanetDestroyedText(kRed, 7, &collapse),
       "Red Horde (player 1) attacked your planet # 7 with 40 damage and destroyed it. It lost 2 technology and 1 "
       "resources before it fell."},
      {PlanetSettledText(kRed, 9),
       "Red Horde (player 1) settled your planet # 9, whose defenses were down: it is theirs now."},
      // A fleet that survived and fired back learns what attacked it.
      {FleetAttackedText(kRed, 3, Ships{2, 1, 0, 0, 0, 0, 0}, false, true, Ships{0, 0, 3, 0, 0, 0, 1}, ships),
       "Red Horde (player 1) attacked your fleet # 3: it lost 2 Explorer, 1 Scout. It fired back; the attacking "
       "fleet has 3 Destroyer, 1 Dreadnaught left."},
      {FleetAttackedText(kRed, 3, Ships{}, false, true, Ships{}, ships),
       "Red Horde (player 1) attacked your fleet # 3: it lost no ships. It fired back and destroyed the attacking "
       "fleet."},
      // Without war value it fired nothing and learns nothing of them.
      {FleetAttackedText(kRed, 3, Ships{0, 0, 0, 0, 1, 0, 0}, false, false, Ships{0, 0, 3, 0, 0, 0, 0}, ships),
       "Red Horde (player 1) attacked your fleet # 3: it lost 1 Colony Ship."},
      // A destroyed fleet tells nothing of the attacker.
      {FleetAttackedText(kRed, 11, Ships{0, 0, 4, 0, 0, 0, 0}, true, true, Ships{0, 0, 3, 0, 0, 0, 0}, ships),
       "Red Horde (player 1) attacked your fleet # 11: it lost 4 Destroyer and was destroyed."},
  };
  // Each built text is compared whole, word for word, against what the attacked player would read.
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.text);
}

TEST_F(NewsTest, RecordedNewsIsForTheOtherEmpireOnlyAndDatedTheGameDay) {
  // Only the player 2 entry is kept: the player's own and player 0's are dropped. It takes
  // sequence 1 and day 6.
  turn.header().gameDay = 6;
  RecordNews(turn, 2, "for Bob");
  RecordNews(turn, 1, "for the player himself");
  RecordNews(turn, 0, "for nobody: an unowned planet");
  ASSERT_EQ(1u, turn.events.entries.size());
  EXPECT_EQ((game::Event{1, 6, game::ReaderSlot(2), "for Bob"}), turn.events.entries[0]);
  // The playing empire is player 1's name from the game header, numbered as AttackerText numbers
  // it.
  EXPECT_EQ("Ann's Empire (player 1)", PlayingEmpire(turn));
}

TEST_F(NewsTest, LongTextsWrapAtBlanksBesideTheDay) {
  // 60 a's, 20 b's and 75 c's: the a's fill one row, the b's the next (60 + 1 + 20 passes 70), and
  // the c's are cut into 70 and 5.
  const std::string words = std::string(60, 'a') + " " + std::string(20, 'b') + " " + std::string(75, 'c');
  // Each event is sequence, day, reader slot and text; both are for slot 2.
  const std::vector<NewsRow> rows = NewsRows({{4, 12, 2, words}, {5, 13, 2, "short"}});
  ASSERT_EQ(5u, rows.size());
  EXPECT_EQ((std::vector<std::string>{"Day 12:", "", "", "", "Day 13:"}),
            (std::vector<std::string>{rows[0].day, rows[1].day, rows[2].day, rows[3].day, rows[4].day}));
  EXPECT_EQ(std::string(60, 'a'), rows[0].text);
  EXPECT_EQ(std::string(20, 'b'), rows[1].text);
  EXPECT_EQ(std::string(70, 'c'), rows[2].text);  // a word too long for a row is cut
  EXPECT_EQ(std::string(5, 'c'), rows[3].text);
  EXPECT_EQ(4, rows[3].sequence);
  EXPECT_EQ("short", rows[4].text);
}

// ---- The screen -----------------------------------------------------------------

class NewsScreenTest : public TurnTest {
 protected:
  // `count` entries for player 1, one row each, numbered from 1; an entry
  // for player 2 among them.
  void News(int count) {
    // Player 2's entry follows entry 2, so entry k, from 3 on, takes sequence k + 1.
    for (int i = 1; i <= count; ++i) {
      game::AppendEvent(turn.events, i, game::ReaderSlot(1), "entry " + std::to_string(i) + " by ^Red^ Horde");
      if (i == 2) game::AppendEvent(turn.events, i, game::ReaderSlot(2), "Bob's own");
    }
  }
};

TEST_F(NewsScreenTest, NothingNewShowsNoScreen) {
  News(3);
  // With the mark at the last sequence no entry is unseen and nothing is sent at all.
  turn.events.lastShown[1] = game::LastSequence(turn.events);
  ShowNews(turn);
  EXPECT_EQ("", line.sent());
}

TEST_F(NewsScreenTest, TheEntriesShowNewestLastWithNamesAsTyped) {
  News(3);
  // Mark 1 leaves entries 2 and 3; the return answers the closing pause.
  turn.events.lastShown[1] = 1;  // entry 1 was shown at the last turn
  line.Type("\r");
  ShowNews(turn);
  door::Screen screen = CallerScreen("to Continue");
  EXPECT_EQ("What happened since your last turn", game::TrimLeft(Row(screen, 1)));
  EXPECT_EQ("Day 2:   entry 2 by ^Red^ Horde", Row(screen, 3));
  EXPECT_EQ("Day 3:   entry 3 by ^Red^ Horde", Row(screen, 4));
  EXPECT_EQ("", Row(screen, 5));
  // Player 2's entry, sequence 3, falls between the shown ones yet is never printed, and player
  // 2's own mark stays at 0.
  EXPECT_EQ(0, TimesSent("Bob's own"));
  EXPECT_EQ(game::LastSequence(turn.events), turn.events.lastShown[1]);
  EXPECT_EQ(0, turn.events.lastShown[2]);
}

TEST_F(NewsScreenTest, ALongListIsPagedWithTheContinuePrompt) {
  News(25);
  // Y continues past the prompt after row 21; the return answers the pause after the second page.
  line.Type("Y\r");
  ShowNews(turn);
  door::Screen first = CallerScreen("Press (");
  EXPECT_EQ("Day 1:   entry 1 by ^Red^ Horde", Row(first, 3));
  // Entries 1 to 19 fill rows 3 to 21, and 20 to 25 land on rows 3 to 8 of the next page.
  EXPECT_EQ("Day 19:  entry 19 by ^Red^ Horde", Row(first, 21));
  EXPECT_EQ(1, TimesSent("to continue the list."));
  door::Screen second = CallerScreen("to Continue");
  EXPECT_EQ("Day 20:  entry 20 by ^Red^ Horde", Row(second, 3));
  EXPECT_EQ("Day 25:  entry 25 by ^Red^ Horde", Row(second, 8));
  EXPECT_EQ(game::LastSequence(turn.events), turn.events.lastShown[1]);
}

TEST_F(NewsScreenTest, CAtThePromptEndsTheListAndCountsItRead) {
  News(25);
  // C stops at the first prompt: entry 20 is never printed and no closing pause is asked.
  line.Type("C");
  ShowNews(turn);
  EXPECT_EQ(0, TimesSent("entry 20"));
  EXPECT_EQ(0, TimesSent("to Continue"));
  EXPECT_EQ(game::LastSequence(turn.events), turn.events.lastShown[1]);
}

TEST_F(NewsScreenTest, ATimeOutAtThePromptSavesWithTheFirstPageMarkedShown) {
  // Written to disk first so the saved log can be read back after the time-out.
  WriteFolder(1);
  News(25);
  EXPECT_TRUE(Ends([&] { ShowNews(turn); }));
  EXPECT_GE(SecondsPassed(), 180);
  EXPECT_TRUE(WentBackToLobby());
  game::EventLog saved;
  game::DirectoryLock hold;
  // The saved log is read under the directory lock, as the locked reader requires.
  ASSERT_TRUE(hold.Acquire(".").ok());
  ASSERT_TRUE(game::ReadEventLogLocked(".", kGame, &saved).ok());
  // The first page ends at entry 19, whose sequence is 20; the unshown entries stay in the saved
  // log.
  EXPECT_EQ(20, saved.lastShown[1]);  // entry 19 of player 1 is sequence 20
  EXPECT_EQ(turn.events.entries, saved.entries);
}

}  // namespace
}  // namespace turn
