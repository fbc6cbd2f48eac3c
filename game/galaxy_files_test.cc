/*
 * Tests that games survive a round trip through their four files: the exact file sizes, the
 * player-major order of fleet and knowledge records, hand-written files in other letter case, and
 * error codes for damaged, missing or oversized games. Each test builds its files in a ScratchDir,
 * reads and writes raw bytes through it, and makes games with MakeGame from a player count, fleets
 * per player, planet count and a fourth number.
 */
#include "game/galaxy_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/galaxy_codec.h"
#include "game/test_util.h"

namespace game {
namespace {

using testing::MakeGame;
using testing::ScratchDir;
using testing::StoredEqual;

TEST(GalaxyFilesTest, LargestGameSavesAndLoadsWhole) {
  ScratchDir dir;
  auto saved = MakeGame(4, 19, 900, 1);
  ASSERT_TRUE(SaveGame(dir.path(), 3, *saved).ok());
  EXPECT_EQ((std::set<std::string>{"3.gax", "3.PLT", "3.FLT", "3.VIS"}), dir.Names());
  // Record sizes are fixed: 900 planet records of 48 bytes, 4 × 19 = 76 fleet records of 76 bytes,
  // and one 2-byte knowledge record per player and planet, 3600 in all.
  EXPECT_EQ(900u * 48, dir.Read("3.PLT").size());
  EXPECT_EQ(4u * 19 * 76, dir.Read("3.FLT").size());
  EXPECT_EQ(4u * 900 * 2, dir.Read("3.VIS").size());

  auto loaded = std::make_unique<Game>();
  loaded->moveUsed[1][1] = 5;  // per-turn values start at 0 after a load
  ASSERT_TRUE(LoadGame(dir.path(), 3, loaded.get()).ok());
  EXPECT_TRUE(StoredEqual(*saved, *loaded));
  EXPECT_EQ(0, loaded->moveUsed[1][1]);
}

// A load writes only the entries of the game's size; whatever a larger game
// left in the tables past them is gone all the same.
TEST(GalaxyFilesTest, ASmallerGameLoadedOverALargerOneKeepsNothingOfIt) {
  ScratchDir dir;
  ASSERT_TRUE(SaveGame(dir.path(), 1, *MakeGame(4, 19, 900, 1)).ok());
  auto small = MakeGame(2, 3, 10, 2);
  ASSERT_TRUE(SaveGame(dir.path(), 2, *small).ok());
  auto g = std::make_unique<Game>();
  ASSERT_TRUE(LoadGame(dir.path(), 1, g.get()).ok());
  // Entry 0 and the per-turn values lie outside what a load of game 2 reads; the second load must
  // still put them back to defaults, which happens before any record is read.
  g->planets[0].x = 1;
  g->fleetSeen[4][19] = 1;

  ASSERT_TRUE(LoadGame(dir.path(), 2, g.get()).ok());
  EXPECT_TRUE(StoredEqual(*small, *g));  // the whole tables, entry 0 too
  EXPECT_EQ(0, g->fleetSeen[4][19]);
}

TEST(GalaxyFilesTest, RecordsAreWrittenPlayerMajor) {
  ScratchDir dir;
  auto g = MakeGame(2, 3, 5, 2);
  g->fleets[2][1] = FleetRecord();
  g->fleets[2][1].x = 77;
  g->fleets[2][1].sensor = 9;
  g->knowledge[2][4] = 2;
  ASSERT_TRUE(SaveGame(dir.path(), 1, *g).ok());
  const std::string fleets = dir.Read("1.FLT");
  // Player 2's first fleet follows player 1's three, so it is record 4, and its x field takes the
  // first 4 bytes at offset 3 × 76 = 228, right-aligned.
  EXPECT_EQ(EncodeFleet(g->fleets[2][1]), RecordAt(fleets, FleetRecordNumber(2, 1, 3), 76));
  EXPECT_EQ("  77", fleets.substr(3 * 76, 4));
  const std::string knowledge = dir.Read("1.VIS");
  // In the same player-major order, player 2's knowledge of planet 4 comes after all 5 of player
  // 1's records.
  EXPECT_EQ(" 2", RecordAt(knowledge, KnowledgeRecordNumber(2, 4, 5), 2));
  EXPECT_EQ(EncodePlanet(g->planets[5]), RecordAt(dir.Read("1.PLT"), 5, 48));
  EXPECT_EQ(EncodeHeader(g->header), dir.Read("1.gax"));
}

TEST(GalaxyFilesTest, StaleRecordsOfAnEarlierLargerGameAreDropped) {
  ScratchDir dir;
  // These stale files are far larger than the game; a save does not read them, and writes only 100
  // × 48 bytes of planets and 2 × 100 × 2 of knowledge in their place.
  dir.Write("5.PLT", std::string(900 * 48, '7'));
  dir.Write("5.VIS", std::string(3600 * 2, '2'));
  auto g = MakeGame(2, 3, 100, 3);
  ASSERT_TRUE(SaveGame(dir.path(), 5, *g).ok());
  EXPECT_EQ(100u * 48, dir.Read("5.PLT").size());
  EXPECT_EQ(200u * 2, dir.Read("5.VIS").size());
}

TEST(GalaxyFilesTest, HandWrittenFilesInOtherCaseLoadAndKeepTheirNames) {
  ScratchDir dir;
  // These names differ in case from the ones the name functions build, and lines end in CR LF; the
  // game has two players, three fleets each and two planets.
  dir.Write("7.GAX",
            "2\r\n100\r\n3\r\n2\r\n4\r\n1\r\n300\r\n01-02-1995\r\nRed\r\n3\r\nBlue\r\n2\r\n");
  // Each planet record is 28 bytes of numbers followed by 20 blanks, 48 bytes in all; the bank
  // takes bytes 24..27, which the save below checks.
  dir.Write("7.plt", std::string("  10  20  30 12   5  9 1 100") + std::string(20, ' ') +
                         std::string("  40  50  60  3  -2  4 2   0") + std::string(20, ' '));
  // One record, its reserved bytes left off.
  dir.Write("7.flt", "  10  20  30   8  12   2  12   1   0   0   0   0   0   0");
  dir.Write("7.vis", " 2 1");                              // player 1 only
  auto g = std::make_unique<Game>();
  ASSERT_TRUE(LoadGame(dir.path(), 7, g.get()).ok());
  EXPECT_EQ("Blue", g->header.empireName[2]);
  EXPECT_EQ(9, g->planets[1].resources);
  EXPECT_EQ(1, g->planets[1].owner);
  EXPECT_EQ(100, g->planets[1].bank);
  EXPECT_EQ(-2, g->planets[2].defenses);
  EXPECT_EQ(2, g->planets[2].owner);
  EXPECT_EQ(8, g->fleets[1][1].sensor);
  EXPECT_EQ(1, g->fleets[1][1].ships[0]);
  EXPECT_EQ(0, g->fleets[1][2].sensor);  // past the end: an empty slot
  EXPECT_EQ(0, g->fleets[2][3].sensor);
  EXPECT_EQ(2, g->knowledge[1][1]);
  EXPECT_EQ(1, g->knowledge[1][2]);
  EXPECT_EQ(0, g->knowledge[2][1]);  // past the end: unknown

  // The save writes into the hand-written names and fills the fleet file out to all 2 × 3 records,
  // 456 bytes, where it held 56.
  g->planets[1].bank = 150;
  ASSERT_TRUE(SaveGame(dir.path(), 7, *g).ok());
  EXPECT_EQ((std::set<std::string>{"7.GAX", "7.plt", "7.flt", "7.vis"}), dir.Names());
  EXPECT_EQ(" 150", dir.Read("7.plt").substr(24, 4));
  EXPECT_EQ(2u * 3 * 76, dir.Read("7.flt").size());
}

// Game 2 has 2 players, 3 fleets each and 20 planets, so its planet file is 960 bytes. An empty or
// halved planet file is shorter than 19 × 48 + 28 = 940 bytes, which is 62; bytes that do not
// parse as numbers are 63. An empty fleet or knowledge file ends on a record boundary, so
// CheckNotCut passes it, and the emptiness check in the load catches it instead.
TEST(GalaxyFilesTest, DamagedRecordFilesAreErrorsNotEmptyRecords) {
  struct Case {
    const char* what;
    std::string name;
    std::function<std::string(const std::string&)> damage;
    ErrorCode code;
  };
  const Case cases[] = {
      {"empty planets", "2.PLT", [](const std::string&) { return std::string(); }, ErrorCode::kInputPastEnd},
      {"cut planets", "2.PLT", [](const std::string& f) { return f.substr(0, f.size() / 2); },
       ErrorCode::kInputPastEnd},
      {"NUL-filled planets", "2.PLT", [](const std::string& f) { return std::string(f.size(), '\0'); },
       ErrorCode::kBadRecordNumber},
      {"garbage in a planet", "2.PLT", [](const std::string& f) { return std::string(f).replace(48 * 3, 4, "abcd"); },
       ErrorCode::kBadRecordNumber},
      {"NUL-filled fleets", "2.FLT", [](const std::string& f) { return std::string(f.size(), '\0'); },
       ErrorCode::kBadRecordNumber},
      {"empty fleets", "2.FLT", [](const std::string&) { return std::string(); }, ErrorCode::kInputPastEnd},
      {"empty knowledge", "2.VIS", [](const std::string&) { return std::string(); }, ErrorCode::kInputPastEnd},
      {"garbage knowledge", "2.VIS", [](const std::string& f) { return std::string(f.size(), 'x'); },
       ErrorCode::kBadRecordNumber},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_TRUE(SaveGame(dir.path(), 2, *MakeGame(2, 3, 20, 1)).ok());
    dir.Write(c.name, c.damage(dir.Read(c.name)));
    auto g = std::make_unique<Game>();
    EXPECT_EQ(c.code, LoadGame(dir.path(), 2, g.get()).code()) << c.what;
  }
}

// A fleet or knowledge file may end early at a record's end (its missing
// records are empty slots, unknown planets) or after a record's numbers (the
// reserved bytes left off); one that ends inside a record's numbers lost
// part of a record the next save would write back whole: 62.
TEST(GalaxyFilesTest, RecordFilesCutInsideARecordAreErrors) {
  constexpr size_t kFleet = kFleetRecordSize;
  struct Case {
    const char* name;
    size_t length;  // bytes kept of 6 fleet records (456) or 40 + 40 knowledge records (80)
    bool loads;
  };
  // Fleet records are 56 bytes of numbers followed by 20 reserved bytes. A length splits into
  // whole records and a rest: 435 = 5 × 76 + 55 leaves 55 < 56, which is 62; 208 = 2 × 76 + 56
  // leaves the third record's numbers whole, so it loads; 455 leaves a rest of 75, which also
  // loads.
  const Case cases[] = {
      {"2.FLT", 1, false},                       // inside the first record
      {"2.FLT", 100, false},                     // the second record up to its tech
      {"2.FLT", 4 * kFleet + 30, false},         // inside the fifth record's ships
      {"2.FLT", 5 * kFleet + 55, false},         // the last record's last ship count cut
      {"2.FLT", 2 * kFleet, true},               // at a record's end
      {"2.FLT", 2 * kFleet + 56, true},          // the third record's numbers whole
      {"2.FLT", 6 * kFleet - 1, true},           // the last reserved byte gone
      {"2.VIS", 1, false},
      {"2.VIS", 41, false},                      // player 2's first planet cut
      {"2.VIS", 40, true},                       // player 1's records only
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    auto saved = MakeGame(2, 3, 20, 1);
    ASSERT_TRUE(SaveGame(dir.path(), 2, *saved).ok());
    dir.Write(c.name, dir.Read(c.name).substr(0, c.length));
    auto g = std::make_unique<Game>();
    Status s = LoadGame(dir.path(), 2, g.get());
    const std::string what = std::string(c.name) + " cut at " + std::to_string(c.length);
    if (!c.loads) {
      EXPECT_EQ(ErrorCode::kInputPastEnd, s.code()) << what;
      // The error message must name the damaged file.
      EXPECT_NE(std::string::npos, s.ToString().find(c.name)) << what << ": " << s.ToString();
      continue;
    }
    ASSERT_TRUE(s.ok()) << what << ": " << s.ToString();
    for (int p = 1; p <= 2; ++p) {
      for (int f = 1; f <= 3; ++f) {
        size_t end = static_cast<size_t>(FleetRecordNumber(p, f, 3)) * kFleet;
        // A fleet record survives when the cut falls after its start, because only cuts at or past
        // its numbers load; at 208, record 3 (bytes 152..227) is kept and records 4..6 encode as
        // empty slots.
        bool kept = std::string(c.name) != "2.FLT" || end - kFleet < c.length;
        EXPECT_EQ(kept ? EncodeFleet(saved->fleets[p][f]) : EncodeFleet(FleetRecord()),
                  EncodeFleet(g->fleets[p][f]))
            << what << ": fleet " << p << "/" << f;
      }
      for (int n = 1; n <= 20; ++n) {
        size_t end = static_cast<size_t>(KnowledgeRecordNumber(p, n, 20)) * kKnowledgeRecordSize;
        // Knowledge records have no reserved part, so one survives only when it ends at or before
        // the cut.
        bool kept = std::string(c.name) != "2.VIS" || end <= c.length;
        EXPECT_EQ(kept ? saved->knowledge[p][n] : 0, g->knowledge[p][n]) << what << ": sight " << p << "/" << n;
      }
    }
  }
}

TEST(GalaxyFilesTest, MissingFilesAndFolders) {
  ScratchDir dir;
  auto g = MakeGame(2, 3, 10, 4);
  ASSERT_TRUE(SaveGame(dir.path(), 2, *g).ok());
  // With one record file deleted, the load fails with 53 and names that file; game 9 was never
  // saved; a missing folder is a path error for both reading and saving.
  ASSERT_EQ(0, unlink((dir.path() + "/2.FLT").c_str()));
  Status s = LoadGame(dir.path(), 2, g.get());
  EXPECT_EQ(ErrorCode::kFileNotFound, s.code());
  EXPECT_EQ("53 File not found: 2.FLT", s.ToString());
  EXPECT_EQ(ErrorCode::kFileNotFound, LoadGame(dir.path(), 9, g.get()).code());
  GameHeader h;
  EXPECT_EQ(ErrorCode::kPathNotFound, ReadHeader(dir.path() + "/no/such", 2, &h).code());
  EXPECT_EQ(ErrorCode::kPathNotFound, SaveGame(dir.path() + "/none", 2, *g).code());
}

TEST(GalaxyFilesTest, GamesBeyondTheTablesAreRefused) {
  ScratchDir dir;
  struct Case {
    int players, fleets, planets;
  } cases[] = {{5, 3, 100}, {2, 20, 100}, {2, 3, 901}, {-1, 3, 100}};
  // Each case breaks one table limit: 5 players, 20 fleets, 901 planets or a negative count. The
  // check runs before anything is written, so the folder stays empty.
  for (const Case& c : cases) {
    auto g = MakeGame(2, 3, 100, 5);
    g->header.playerCount = c.players;
    g->header.fleetsPerPlayer = c.fleets;
    g->header.planetCount = c.planets;
    EXPECT_EQ(ErrorCode::kBadRecordNumber, SaveGame(dir.path(), 1, *g).code()) << c.planets;
    EXPECT_TRUE(dir.Names().empty());
  }
  // The record files are empty, yet the result is 63 rather than 62: the capacity check follows
  // the header read and comes before any record file is read.
  dir.Write("1.gax", " 2 \r\n 100 \r\n 3 \r\n 901 \r\n 1 \r\n 1 \r\n 1 \r\nd\r\nA\r\n 0 \r\nB\r\n 0 \r\n");
  dir.Write("1.PLT", "");
  dir.Write("1.FLT", "");
  dir.Write("1.VIS", "");
  auto g = std::make_unique<Game>();
  EXPECT_EQ(ErrorCode::kBadRecordNumber, LoadGame(dir.path(), 1, g.get()).code());
  // Game 0 fails the game-number check with a bad-file-name error.
  EXPECT_EQ(ErrorCode::kBadFileName, SaveGame(dir.path(), 0, *MakeGame(2, 3, 10, 1)).code());
}

// WriteHeader commits the header file alone, so the planet file's bytes must come back unchanged.
TEST(GalaxyFilesTest, HeaderAloneIsRewrittenWhole) {
  ScratchDir dir;
  auto g = MakeGame(3, 5, 50, 6);
  ASSERT_TRUE(SaveGame(dir.path(), 4, *g).ok());
  const std::string planets = dir.Read("4.PLT");
  g->header.empireName[3] = "Late Joiner";
  g->header.lastPlayed = DateText(12, 1, 1999);
  ASSERT_TRUE(WriteHeader(dir.path(), 4, g->header).ok());
  GameHeader h;
  ASSERT_TRUE(ReadHeader(dir.path(), 4, &h).ok());
  EXPECT_EQ(g->header, h);
  EXPECT_EQ("12-01-1999", h.lastPlayed);
  EXPECT_EQ(planets, dir.Read("4.PLT"));
}

// Month and day are zero-padded to two digits and the year to four.
TEST(GalaxyFilesTest, DatesAreWrittenMonthDayYear) {
  EXPECT_EQ("03-07-2026", DateText(3, 7, 2026));
  EXPECT_EQ("12-31-1999", DateText(12, 31, 1999));
}

}  // namespace
}  // namespace game
