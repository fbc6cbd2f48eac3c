/*
 * Pins the byte layouts that galaxy_codec writes: planet records (48 bytes), fleet records (76),
 * knowledge records (2) and the CRLF header lines. Each encoding test joins one string per field
 * at that field's width, compares it with the Encode output, and then decodes it back. The
 * decoding tests feed hand-written or damaged bytes and check three things: blanks read as 0,
 * short input reads as if padded with blanks, and the Read functions return false on damage while
 * still setting the same fields as Decode.
 */
#include "game/galaxy_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Blank reserved text: it fills planet bytes 28..47 and fleet bytes 56..75.
const std::string kBlank20(20, ' ');

TEST(GalaxyCodecTest, PlanetRecordBytes) {
  PlanetRecord p;
  p.x = 12;
  p.y = 345;
  p.z = -7;
  p.tech = 16;
  p.defenses = -30;
  p.resources = 20;
  p.owner = 3;
  p.bank = 9999;
  // Numbers are right-aligned in their widths, except owner, which is left-aligned as a blank sign
  // and one digit.
  const std::string bytes = std::string("  12") + " 345" + "  -7" + " 16" + " -30" + " 20" +
                            " 3" + "9999" + kBlank20;
  ASSERT_EQ(48u, bytes.size());
  EXPECT_EQ(bytes, EncodePlanet(p));
  EXPECT_EQ(p, DecodePlanet(bytes));
}

TEST(GalaxyCodecTest, PlanetValuesOutsideTheirFieldsAreHeldAtTheLimit) {
  PlanetRecord p;
  p.x = -1234;  // width 4: -999
  p.tech = 1000;  // width 3: 999
  p.defenses = 12345;  // width 4: 9999
  p.resources = -100;  // width 3: -99
  p.owner = 12;  // left width 2: 9
  p.bank = 12345;  // not "2345"
  const std::string bytes = std::string("-999") + "   0" + "   0" + "999" + "9999" + "-99" +
                            " 9" + "9999" + kBlank20;
  EXPECT_EQ(bytes, EncodePlanet(p));
  // Decoding reads the held bytes, so out-of-range values do not come back: bank returns as 9999,
  // not 12345.
  PlanetRecord back = DecodePlanet(bytes);
  EXPECT_EQ(9999, back.bank);
  EXPECT_EQ(-999, back.x);
  EXPECT_EQ(9, back.owner);
}

TEST(GalaxyCodecTest, HandWrittenPlanetReadsBlanksAsZeroAndRoundsHalvesToEven) {
  // x, y, z (2.5 -> 2), tech blank, defenses blank, resources 7, owner 1
  // (left-aligned), bank 3.5 -> 4, then reserved text that must be kept.
  const std::string record = std::string("   5") + "  10" + " 2.5" + "   " + "    " + "  7" +
                             " 1" + " 3.5" + "kept as it was      ";
  ASSERT_EQ(48u, record.size());
  PlanetRecord p = DecodePlanet(record);
  EXPECT_EQ(5, p.x);
  EXPECT_EQ(10, p.y);
  EXPECT_EQ(2, p.z);
  EXPECT_EQ(0, p.tech);
  EXPECT_EQ(0, p.defenses);
  EXPECT_EQ(7, p.resources);
  EXPECT_EQ(1, p.owner);
  EXPECT_EQ(4, p.bank);
  EXPECT_EQ("kept as it was      ", p.reserved);
  // Reserved text starts at offset 28 and is written back byte for byte, letters and trailing
  // blanks alike.
  EXPECT_EQ(record.substr(28), EncodePlanet(p).substr(28));
}

TEST(GalaxyCodecTest, UnownedPlanetWithEmptyBank) {
  // Explicit zeros in owner and bank decode the same as blanks would.
  PlanetRecord p = DecodePlanet(std::string("  40") + "  50" + "  60" + "  3" + "   1" + "  9" +
                                " 0" + "   0" + kBlank20);
  EXPECT_EQ(0, p.owner);
  EXPECT_EQ(0, p.bank);
  EXPECT_EQ(9, p.resources);
}

TEST(GalaxyCodecTest, FleetRecordStoresTypeFiveBeforeTypeThree) {
  FleetRecord f;
  f.x = 100;
  f.y = 2;
  f.z = -45;
  f.sensor = 31;
  f.move = 12;
  f.destination = 455;
  f.tech = 23;
  f.ships = {2, 0, 7, 1, 0, 3, 1};  // by type 0..6
  // The seven 4-byte ship fields from offset 28 hold the types in the order 0, 1, 2, 5, 3, 4, 6:
  // ships[5] = 3 comes before ships[3] = 1, then ships[4] = 0 and ships[6] = 1.
  const std::string bytes = std::string(" 100   2 -45  31  12 455  23") +
                            "   2   0   7" + "   3" + "   1" + "   0   1" + kBlank20;
  ASSERT_EQ(76u, bytes.size());
  EXPECT_EQ(bytes, EncodeFleet(f));
  EXPECT_EQ(f, DecodeFleet(bytes));
  // Three ships of type 5 sit at offset 40, the one of type 3 at 44.
  EXPECT_EQ("   3", bytes.substr(40, 4));
  EXPECT_EQ("   1", bytes.substr(44, 4));
}

TEST(GalaxyCodecTest, BlankOrShortFleetRecordIsAnEmptySlot) {
  EXPECT_EQ(FleetRecord(), DecodeFleet(std::string(76, ' ')));
  EXPECT_EQ(FleetRecord(), DecodeFleet(""));
  // Eight bytes cover only x and y; the missing bytes read as blanks, so the other numbers become
  // 0 and reserved becomes 20 blanks.
  FleetRecord cut = DecodeFleet("   5   6");
  EXPECT_EQ(5, cut.x);
  EXPECT_EQ(6, cut.y);
  EXPECT_EQ(0, cut.sensor);
  EXPECT_EQ(kBlank20, cut.reserved);
}

TEST(GalaxyCodecTest, FiveDigitShipCountIsHeldAt9999) {
  FleetRecord f;
  f.ships[6] = 20000;
  f.ships[0] = -5000;
  std::string bytes = EncodeFleet(f);
  // Type 6 is stored last, at offset 52; type 0 is stored first, at 28, where -5000 is held at
  // -999 because the sign takes one of the four bytes.
  EXPECT_EQ("9999", bytes.substr(52, 4));
  EXPECT_EQ("-999", bytes.substr(28, 4));
}

TEST(GalaxyCodecTest, KnowledgeIsLeftAligned) {
  struct Case {
    int knowledge;
    const char* bytes;
  } cases[] = {{0, " 0"}, {1, " 1"}, {2, " 2"}, {-1, "-1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, EncodeKnowledge({c.knowledge}));
    std::string row;
    // 12 does not fit a sign slot plus one digit, so it is held at 9; records are appended one
    // after another without separators.
    AppendKnowledge(&row, std::vector<int>{c.knowledge, 12});
    EXPECT_EQ(c.bytes + std::string(" 9"), row);
    EXPECT_EQ(c.knowledge, DecodeKnowledge(c.bytes).knowledge);
  }
  EXPECT_EQ(0, DecodeKnowledge("  ").knowledge);
  // "2 " misses the blank-then-digit fast path but still parses as 2 through ParseCheckedNumber.
  EXPECT_EQ(2, DecodeKnowledge("2 ").knowledge);
}

// A damaged record is told apart from an empty one, whatever field holds
// the damage; the fields are read all the same.
TEST(GalaxyCodecTest, ReadingTellsDamagedRecords) {
  // Decoding and then re-encoding gives exactly the bytes the encoder writes; this record has
  // owner 2 and bank 7.
  const std::string planet = EncodePlanet(DecodePlanet(std::string("  40") + "  50" + "  60" + "  3" + "   1" +
                                                       "  9" + " 2" + "   7" + kBlank20));
  // Short records stay readable because the missing bytes read as blanks. Damage is a number field
  // holding letters, NUL, a sign alone or a second number; the reserved text is never checked.
  struct Case {
    const char* what;
    std::string record;
    bool readable;
  } cases[] = {
      {"as written", planet, true},
      {"all blank", std::string(48, ' '), true},
      {"cut in the reserved text", planet.substr(0, 30), true},
      {"cut inside bank", planet.substr(0, 26), true},
      {"empty", "", true},
      {"letters in x", std::string(planet).replace(0, 4, "abcd"), false},
      {"NUL in tech", std::string(planet).replace(13, 1, 1, '\0'), false},
      {"two numbers in bank", std::string(planet).replace(24, 4, "1  2"), false},
      {"a sign alone in owner", std::string(planet).replace(22, 2, "- "), false},
      {"letters in the reserved text", std::string(planet).replace(28, 4, "abcd"), true},
  };
  for (const Case& c : cases) {
    PlanetRecord p;
    EXPECT_EQ(c.readable, ReadPlanet(c.record, &p)) << c.what;
    // Damaged or not, ReadPlanet and DecodePlanet set the same field values.
    EXPECT_EQ(DecodePlanet(c.record), p) << c.what;
  }
  PlanetRecord damaged;
  ASSERT_FALSE(ReadPlanet(std::string(planet).replace(0, 4, "abcd"), &damaged));
  // Damage in x does not stop the reading: ReadFields still reads every later field, so bank comes
  // back as 7.
  EXPECT_EQ(7, damaged.bank);

  FleetRecord f;
  EXPECT_TRUE(ReadFleet("   5   6", &f));
  EXPECT_EQ(6, f.y);
  std::string fleet = EncodeFleet(f);
  // f is re-encoded to the full 76 bytes, and the damage is placed in the type-6 ship field at
  // offset 52.
  EXPECT_FALSE(ReadFleet(fleet.replace(52, 4, "9x99"), &f));
}

TEST(GalaxyCodecTest, ReadingKnowledge) {
  struct Case {
    std::string record;
    bool readable;
    int knowledge;
  } cases[] = {
      {" 0", true, 0}, {" 2", true, 2}, {"2 ", true, 2},  {"-1", true, -1}, {"  ", true, 0},
      {"", true, 0},   {"1", true, 1},  {"x ", false, 0}, {" x", false, 0}, {std::string(2, '\0'), false, 0},
  };
  for (const Case& c : cases) {
    // k starts at -5 so that each read, including the failed ones that leave 0, is seen to
    // overwrite it.
    int k = -5;
    EXPECT_EQ(c.readable, ReadKnowledge(c.record, &k)) << '"' << c.record << '"';
    EXPECT_EQ(c.knowledge, k) << '"' << c.record << '"';
  }
}

TEST(GalaxyCodecTest, RecordNumbers) {
  // The expected numbers fit (first - 1) * third + second: (2 - 1) * 10 + 3 = 13, and (4 - 1) * 19
  // + 19 = 76.
  EXPECT_EQ(13, FleetRecordNumber(2, 3, 10));
  EXPECT_EQ(1, FleetRecordNumber(1, 1, 19));
  EXPECT_EQ(76, FleetRecordNumber(4, 19, 19));
  // The same shape applies here: (2 - 1) * 450 + 5 = 455, and 3 * 900 + 900 = 3600.
  EXPECT_EQ(455, KnowledgeRecordNumber(2, 5, 450));
  EXPECT_EQ(3600, KnowledgeRecordNumber(4, 900, 900));

  const std::string file = "AABBC";
  // Record numbers start at 1 and records are 2 bytes; record 3 is cut to "C", and record 4 starts
  // at the end of the file, so it is empty.
  EXPECT_EQ("BB", RecordAt(file, 2, 2));
  EXPECT_EQ("C", RecordAt(file, 3, 2));
  EXPECT_EQ("", RecordAt(file, 4, 2));
}

GameHeader NewThreePlayerHeader() {
  GameHeader h;
  h.playerCount = 3;
  h.galaxySize = 300;
  h.fleetsPerPlayer = 9;
  h.planetCount = 450;
  h.gameDay = 1;
  h.victoryType = 2;
  h.victoryTarget = 50;
  h.lastPlayed = "06-15-2024";
  h.empireName[1] = "Star Kingdom        ";  // the caller record's full field
  h.empireName[2] = "None";
  h.empireName[3] = "None";
  return h;
}

TEST(GalaxyCodecTest, HeaderBytes) {
  // Number lines are a sign or a blank, the digits, a blank and CRLF; text lines are written as
  // they are; turnsPlayed defaults to 0, and three players give three name and turns pairs.
  const std::string bytes =
      " 3 \r\n 300 \r\n 9 \r\n 450 \r\n 1 \r\n 2 \r\n 50 \r\n06-15-2024\r\n"
      "Star Kingdom        \r\n 0 \r\nNone\r\n 0 \r\nNone\r\n 0 \r\n";
  EXPECT_EQ(bytes, EncodeHeader(NewThreePlayerHeader()));

  GameHeader back;
  ASSERT_TRUE(DecodeHeader(bytes, "1.gax", &back).ok());
  GameHeader expected = NewThreePlayerHeader();
  expected.empireName[1] = "Star Kingdom";  // trailing blanks are not kept
  EXPECT_EQ(expected, back);
}

TEST(GalaxyCodecTest, NegativeHeaderValuesAndTurns) {
  GameHeader h = NewThreePlayerHeader();
  h.victoryTarget = -3;
  h.turnsPlayed[2] = 7;
  std::string bytes = EncodeHeader(h);
  // A negative number puts its minus sign where the leading blank would be.
  EXPECT_NE(std::string::npos, bytes.find("\r\n-3 \r\n06-15-2024"));
  EXPECT_NE(std::string::npos, bytes.find("None\r\n 7 \r\n"));
}

TEST(GalaxyCodecTest, HandWrittenHeaderWithBareLineFeeds) {
  // Bare LF line ends and leading blanks are accepted; with playerCount 2, the reading stops after
  // the second pair.
  const std::string text =
      "2\n100\n3.5\n  200\n\n1\n250\n01-02-1995\n  Red Empire  \n7\nNone\n0\n";
  GameHeader h;
  ASSERT_TRUE(DecodeHeader(text, "2.gax", &h).ok());
  EXPECT_EQ(2, h.playerCount);
  EXPECT_EQ(100, h.galaxySize);
  EXPECT_EQ(4, h.fleetsPerPlayer);  // 3.5 rounds to the even 4
  EXPECT_EQ(200, h.planetCount);
  EXPECT_EQ(0, h.gameDay);  // a blank line reads as 0
  EXPECT_EQ("01-02-1995", h.lastPlayed);
  EXPECT_EQ("Red Empire", h.empireName[1]);
  EXPECT_EQ(7, h.turnsPlayed[1]);
  EXPECT_EQ("None", h.empireName[2]);
}

TEST(GalaxyCodecTest, DamagedHeaders) {
  GameHeader h;
  Status s = DecodeHeader(" 2 \r\n 100 \r\n 3 \r\n", "4.gax", &h);
  // The file ends after three of the seven number lines, and the error detail is only the file
  // name.
  EXPECT_EQ(ErrorCode::kInputPastEnd, s.code());
  EXPECT_EQ("62 Input Past End: 4.gax", s.ToString());
  // Cut and damaged both: told as cut.
  EXPECT_EQ(ErrorCode::kInputPastEnd, DecodeHeader("garbage\r\n", "4.gax", &h).code());
  // The second player's turns are missing.
  s = DecodeHeader(" 2 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\nd\r\nA\r\n 0 \r\nB\r\n", "4.gax",
                   &h);
  // lastPlayed is "d" and player 1 is A with 0 turns; player 2's name B is present, but the input
  // ends before its turns line.
  EXPECT_EQ(ErrorCode::kInputPastEnd, s.code());
  s = DecodeHeader(" 5 \r\n 1 \r\n 3 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\nd\r\n", "4.gax", &h);
  // A playerCount of 5 is outside 0..4, so the decoder stops with 63 before it reads lastPlayed.
  EXPECT_EQ(ErrorCode::kBadRecordNumber, s.code());
}

TEST(GalaxyCodecTest, HeaderNumberLinesHoldingNoNumberAreDamage) {
  // Read as 0 and saved back, such a line would lose the value for good (a
  // player count of 0 saves a game without fleets or sight).
  const std::string good = EncodeHeader(NewThreePlayerHeader());
  struct Case {
    const char* what;
    std::string from, to;  // the line's text, replaced
    bool readable;
  } cases[] = {
      {"as written", "", "", true},
      {"text for playerCount", " 3 \r\n 300", "three\r\n 300", false},
      {"NUL bytes for gameDay", "\r\n 1 \r\n 2 \r\n", std::string("\r\n\0\0\0\r\n 2 \r\n", 12), false},
      {"text for turnsPlayed", "Star Kingdom        \r\n 0 ", "Star Kingdom        \r\nnone", false},
      {"a sign alone", " 9 \r\n", "-\r\n", false},
      {"a blank line", " 9 \r\n", "\r\n", true},
      {"a number stops at a blank", " 9 \r\n", " 9 x\r\n", true},
      {"a number stops at a comma", " 9 \r\n", "9,x\r\n", true},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    // Each case replaces the first occurrence of `from` in the good header with `to`.
    if (!c.from.empty()) bytes.replace(bytes.find(c.from), c.from.size(), c.to);
    GameHeader h;
    Status s = DecodeHeader(bytes, "5.gax", &h);
    EXPECT_EQ(c.readable, s.ok()) << c.what;
    if (c.readable) {
      // A number item stops at the first character that is not part of a number, so " 9 x" and
      // "9,x" still read; only items with no number at their start count as damage.
      EXPECT_EQ(3, h.playerCount) << c.what;
    } else {
      EXPECT_EQ(ErrorCode::kBadRecordNumber, s.code()) << c.what;
    }
  }
}

}  // namespace
}  // namespace game
