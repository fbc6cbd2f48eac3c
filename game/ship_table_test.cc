#include "game/ship_table.h"

#include <gtest/gtest.h>

#include "game/score.h"
#include "game/test_util.h"
#include "game/text_number.h"

namespace game {
namespace {

TEST(ShipTableTest, ItemsEndAtCommasAndLineEnds) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"1,2\r\n3", {"1", "2", "3"}},
      {"1\n2\n\n\n3\n", {"1", "2", "3"}},
      {"  \"Colony, Mk II \" , 4", {"Colony, Mk II ", "4"}},
      {"Scout   ,5", {"Scout", "5"}},
      {"1,,2", {"1", "", "2"}},
      {"1,\r\n2", {"1", "", "2"}},
      {"\"a\"junk,b", {"a", "b"}},
      {"1,", {"1", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.items, SplitItems(c.text)) << c.text;
}

TEST(ShipTableTest, SevenTypesInAnyMixOfSeparators) {
  const std::string text =
      "1, 2, \"Alpha\", 3, 4, 5\r\n"
      "6\r\n7\r\nBeta\r\n8\r\n9\r\n10\r\n"
      "11,12,\"Gamma, the third\",13,14,15\r\n"
      "16,17,Delta,18,19,20\r\n"
      "21,22,Epsilon,23,24,25,26,27,Zeta,28,29,30\r\n"
      "31,32,\"Eta  \",33,34,35\r\n";
  ShipTable table;
  ASSERT_TRUE(ParseShipTable(text, &table).ok());
  EXPECT_EQ((ShipType{1, 2, "Alpha", 3, 4, 5}), table[0]);
  EXPECT_EQ((ShipType{6, 7, "Beta", 8, 9, 10}), table[1]);
  EXPECT_EQ("Gamma, the third", table[2].name);
  EXPECT_EQ(15, table[2].war);
  EXPECT_EQ((ShipType{26, 27, "Zeta", 28, 29, 30}), table[5]);
  EXPECT_EQ((ShipType{31, 32, "Eta  ", 33, 34, 35}), table[6]);
}

TEST(ShipTableTest, ShortTableIsInputPastEnd) {
  ShipTable table;
  Status s = ParseShipTable("1,2,\"A\",3,4,5\r\n", &table);
  EXPECT_EQ(ErrorCode::kInputPastEnd, s.code());
  testing::ScratchDir dir;
  EXPECT_EQ(ErrorCode::kFileNotFound, ReadShipTable(dir.path(), &table).code());
}

TEST(ShipTableTest, TextWhereANumberBelongsIsDamage) {
  // One comma lost shifts every item after it: names would read as costs and
  // sensors of 0, and fleets of sensor 0 are empty slots, lost at the save.
  const std::string rows =
      "2,2,b,2,2,2\r\n3,3,c,3,3,3\r\n4,4,d,4,4,4\r\n5,5,e,5,5,5\r\n6,6,f,6,6,6\r\n7,7,g,7,7,7\r\n";
  struct Case {
    std::string first_row;
    bool readable;
  } cases[] = {
      {"1,1,a,1,1,1\r\n", true},
      {" 1 , 1,\"a\", 1 ,1.5,  \r\n", true},  // blanks around numbers; an empty war is 0
      {"1,1 a,a,1,1,1\r\n", true},              // a number stops at a blank
      {"1 1,a,1,1,1,\r\n", false},              // a lost comma: "a" is the defense
      {"x,1,a,1,1,1\r\n", false},
      {"1,1,a,1,-,1\r\n", false},
      {std::string("1,1,a,\0,1,1\r\n", 13), false},
  };
  for (const Case& c : cases) {
    ShipTable table;
    Status s = ParseShipTable(c.first_row + rows, &table);
    EXPECT_EQ(c.readable, s.ok()) << c.first_row;
    if (!c.readable) {
      EXPECT_EQ(ErrorCode::kBadRecordNumber, s.code()) << c.first_row;
    }
  }
}

TEST(ShipTableTest, FoundWithoutRegardToCase) {
  testing::ScratchDir dir;
  dir.Write("GAL2.DAT",
            "1,1,a,1,1,1,2,2,b,2,2,2,3,3,c,3,3,3,4,4,d,4,4,4,5,5,e,5,5,5,6,6,f,6,6,6,7,7,g,7,7,7");
  ShipTable table;
  ASSERT_TRUE(ReadShipTable(dir.path(), &table).ok());
  EXPECT_EQ("g", table[6].name);
}

// The table shipped with the game, as the turn program and its players see it.
class ShippedShipTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ReadShipTable(ND_DATA_DIR, &table_).ok()); }
  ShipTable table_;
};

TEST_F(ShippedShipTableTest, NamesArePaddedToOneWidth) {
  const char* names[] = {"Explorer", "Scout", "Destroyer", "Escort",
                         "Colony Ship", "Battlecruiser", "Dreadnaught"};
  for (int t = 0; t < kShipTypes; ++t) {
    EXPECT_EQ(15u, table_[t].name.size()) << t;
    EXPECT_EQ(names[t], std::string(TrimRight(table_[t].name))) << t;
  }
}

TEST_F(ShippedShipTableTest, EveryFigureShowsInTheTwoColumnsOfTheConstructionTable) {
  for (const ShipType& t : table_) {
    for (int v : {t.cost, t.defense, t.move, t.sensor, t.war}) {
      EXPECT_GE(v, 0) << t.name;
      EXPECT_LE(v, 99) << t.name;
    }
    EXPECT_GT(t.cost, 0) << t.name;
    EXPECT_GT(t.defense, 0) << t.name;  // a defense of 0 loses every ship at once
  }
}

TEST_F(ShippedShipTableTest, FleetsBuiltAtTheLowestTechStillSenseAndMove) {
  // A tech 5..9 planet gives its fleets -1 sensor and -1 move; a fleet whose
  // sensor fell to 0 would count as an empty slot.
  for (const ShipType& t : table_) {
    EXPECT_GE(t.sensor, 2) << t.name;
    EXPECT_GE(t.move, 2) << t.name;
  }
}

TEST_F(ShippedShipTableTest, TypesAreOrderedForTheFleetRules) {
  // The lowest type present gives a fleet its sensor: the explorer's is the
  // longest, so one explorer lends any fleet its range.
  for (int t = 1; t < kShipTypes; ++t) EXPECT_GT(table_[0].sensor, table_[t].sensor) << t;
  // The highest type present sets the pace: the scout is fastest alone, the
  // Dreadnaught slows every fleet it is in.
  for (int t = 0; t < kShipTypes; ++t) {
    if (t != 1) {
      EXPECT_GT(table_[1].move, table_[t].move) << t;
    }
    if (t != 6) {
      EXPECT_LT(table_[6].move, table_[t].move) << t;
    }
  }
  // The colony ship carries no guns; the Dreadnaught, which can destroy a
  // planet outright, is the dearest ship by far.
  EXPECT_EQ(0, table_[4].war);
  for (int t = 0; t < 6; ++t) EXPECT_GE(table_[6].cost, 3 * table_[t].cost) << t;
  // Losses fall on the lowest types first: the escort is the cheapest armour
  // per credit, shielding the colony ship and the capital ships behind it.
  for (int t = 0; t < kShipTypes; ++t) {
    if (t != 3) {
      EXPECT_GT(table_[3].defense * table_[t].cost, table_[t].defense * table_[3].cost) << t;
    }
  }
}

TEST_F(ShippedShipTableTest, NoOneShipFleetIsACheapWayToScore) {
  // With up to 19 fleet places, a fleet of one ship worth more than its
  // credits banked (half a point a credit) would be the cheapest way to
  // win on points. Each ship alone, as built at a home planet, is worth at
  // most that.
  for (int t = 0; t < kShipTypes; ++t) {
    auto g = testing::EmptyGame(2, 1, 9999);
    FleetRecord& fleet = g->fleets[1][1];
    fleet.ships[t] = 1;
    fleet.sensor = table_[t].sensor;
    fleet.move = table_[t].move;
    fleet.tech = 10;
    EXPECT_LE(ScoreGame(*g).players[1].totalWorth, table_[t].cost / 2.0) << table_[t].name;
  }
}

}  // namespace
}  // namespace game
