/*
 * Checks the caller registry against its bytes on disk through real files in scratch folders: a
 * fresh registry, enrolment, game slots, searching, a full table, bad record numbers, and short or
 * damaged files. Most tests start from CreateCallerRegistry in a fixture. Tests that need a
 * missing or hand-made file write it themselves.
 */
#include "game/caller_registry.h"

#include <gtest/gtest.h>

#include "game/test_util.h"
#include "game/text_number.h"

namespace game {
namespace {

// The 132 bytes of a free record: two 20-byte "None" fields, a 10-byte date, an 8-byte reserved1,
// nine 5-byte empty game slots (45 bytes), 4+4 reserved bytes, 20 blanks and the final blank.
// Together these make 58+45+8+20+1.
const std::string kFreeSlot =
    std::string("None                None                00/00/0000       0") +
    "  0 0" "  0 0" "  0 0" "  0 0" "  0 0" "  0 0" "  0 0" "  0 0" "  0 0" +
    "   0   0" + std::string(20, ' ') + " ";

class CallerRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateCallerRegistry(dir_.path()).ok()); }

  // Uses EXPECT rather than ASSERT so that one wrong outcome still returns recordNo. That value is
  // 0 for kFull and kReservedName.
  int Enrol(const std::string& name, const std::string& empire,
            EnrolOutcome expected = EnrolOutcome::kEnrolled) {
    Enrolment e;
    EXPECT_TRUE(EnrolCaller(dir_.path(), name, empire, &e).ok());
    EXPECT_EQ(expected, e.outcome) << name;
    return e.recordNo;
  }

  testing::ScratchDir dir_;
};

TEST_F(CallerRegistryTest, NewRegistryIsFiftyFreeSlotsAndNoGames) {
  ASSERT_EQ(132u, kFreeSlot.size());
  std::string expected;
  for (int n = 0; n < 50; ++n) expected += kFreeSlot;
  EXPECT_EQ(expected, dir_.Read("user.nd"));
  // The games file written beside a new registry holds the number 0 as one line.
  EXPECT_EQ(" 0 \r\n", dir_.Read("games.nd"));
}

TEST_F(CallerRegistryTest, EnrolledRecordBytes) {
  EXPECT_EQ(1, Enrol("Jane Doe", "The Jovian Compact"));
  const std::string user = dir_.Read("user.nd");
  EXPECT_EQ("Jane Doe            The Jovian Compact  00/00/0000       0", user.substr(0, 58));
  // Everything from offset 40 onward (date, reserved fields and empty game slots) is still the
  // free text, and record 2 is untouched.
  EXPECT_EQ(kFreeSlot.substr(40), user.substr(40, 92));
  EXPECT_EQ(kFreeSlot, user.substr(132, 132));
}

TEST_F(CallerRegistryTest, GameSlotsBothWays) {
  int n = Enrol("Jane Doe", "Jovians");
  CallerRecord r;
  ASSERT_TRUE(ReadCaller(dir_.path(), n, &r).ok());
  EXPECT_EQ(1, AddGameSlot(&r, 3, 2));
  EXPECT_EQ(2, AddGameSlot(&r, 10, 4));
  ASSERT_TRUE(WriteCaller(dir_.path(), n, r).ok());
  const std::string slot = dir_.Read("user.nd").substr(0, 132);
  // Slot 1 holds game 3 for player 2, slot 2 holds game 10 for player 4, and slot 3 is still
  // empty. Game numbers are right-aligned in 3 bytes.
  EXPECT_EQ("  3 2 10 4  0 0", slot.substr(58, 15));
  CallerRecord back;
  ASSERT_TRUE(ReadCaller(dir_.path(), n, &back).ok());
  EXPECT_EQ(r, back);
  EXPECT_EQ(2, FindGameSlot(back, 10));
  // Fills slots 3..9 of the in-memory copy only; nothing is written back.
  for (int k = 3; k <= 9; ++k) EXPECT_EQ(k, AddGameSlot(&r, 20 + k, 1));
  EXPECT_EQ(0, AddGameSlot(&r, 99, 1));  // nine games at most
  EXPECT_EQ(0, FindGameSlot(r, 99));
}

TEST_F(CallerRegistryTest, FindingCallers) {
  int jane = Enrol("Jane Doe", "Jovians");
  int bob = Enrol("Bob", "Martians");
  EXPECT_EQ(2, bob);
  CallerSearch s;
  ASSERT_TRUE(FindCaller(dir_.path(), "Bob", &s).ok());
  EXPECT_EQ(bob, s.recordNo);
  // "bob" pads to a different 20-byte key, so it is not found. The lowest free record is 3, after
  // Jane (1) and Bob (2).
  ASSERT_TRUE(FindCaller(dir_.path(), "bob", &s).ok());  // keys are case-sensitive
  EXPECT_EQ(0, s.recordNo);
  EXPECT_EQ(3, s.freeRecord);
  // An existing key keeps its record, and the new empire name is ignored.
  EXPECT_EQ(jane, Enrol("Jane Doe", "Other", EnrolOutcome::kFound));
}

TEST_F(CallerRegistryTest, NamesAgreeingInTwentyCharactersShareARecord) {
  // Both names cut to "Bartholomew Jameson-" (11+1+8 = 20 characters), so the second one finds the
  // first's record.
  int first = Enrol("Bartholomew Jameson-Smythe", "A");
  EXPECT_EQ(first, Enrol("Bartholomew Jameson-Brown", "B", EnrolOutcome::kFound));
}

// "Nonesuch" padded to 20 differs from the free text, so the record counts as enrolled. "None"
// alone pads to the free text and is refused.
TEST_F(CallerRegistryTest, CallerWhoseNameBeginsWithNoneKeepsHisRecord) {
  int nonesuch = Enrol("Nonesuch", "Empire of Nowhere");
  int next = Enrol("Alice", "Wonder");
  EXPECT_NE(nonesuch, next);
  CallerRecord r;
  ASSERT_TRUE(ReadCaller(dir_.path(), nonesuch, &r).ok());
  EXPECT_EQ("Nonesuch            ", r.callerName);
  Enrolment e;
  ASSERT_TRUE(EnrolCaller(dir_.path(), "None", "X", &e).ok());
  EXPECT_EQ(EnrolOutcome::kReservedName, e.outcome);
}

TEST_F(CallerRegistryTest, FullRegistry) {
  for (int n = 1; n <= 50; ++n) EXPECT_EQ(n, Enrol("Caller " + std::to_string(n), "E"));
  const std::string before = dir_.Read("user.nd");
  Enrolment e;
  ASSERT_TRUE(EnrolCaller(dir_.path(), "Latecomer", "E", &e).ok());
  EXPECT_EQ(EnrolOutcome::kFull, e.outcome);
  // A failed enrolment leaves the file unchanged, byte for byte.
  EXPECT_EQ(before, dir_.Read("user.nd"));
  CallerSearch s;
  ASSERT_TRUE(FindCaller(dir_.path(), "Latecomer", &s).ok());
  EXPECT_EQ(0, s.recordNo);
  // With every record taken there is no free record to report either.
  EXPECT_EQ(0, s.freeRecord);
}

TEST_F(CallerRegistryTest, BadRecordNumbers) {
  CallerRecord r;
  EXPECT_EQ(ErrorCode::kBadRecordNumber, ReadCaller(dir_.path(), 0, &r).code());
  EXPECT_EQ(ErrorCode::kBadRecordNumber, ReadCaller(dir_.path(), 51, &r).code());
  EXPECT_EQ(ErrorCode::kBadRecordNumber, WriteCaller(dir_.path(), 51, r).code());
}

// Creating the registry replaces an old games file, so its count of 2 goes back to 0. A second
// call finds the file and leaves Jane's enrolment in place.
TEST(CallerRegistryFileTest, CreatedOnceEvenOverAnOldGamesFile) {
  testing::ScratchDir dir;
  dir.Write("games.nd", " 2 \r\n");
  bool created = false;
  ASSERT_TRUE(EnsureCallerRegistry(dir.path(), &created).ok());
  EXPECT_TRUE(created);
  EXPECT_EQ(" 0 \r\n", dir.Read("games.nd"));
  Enrolment e;
  ASSERT_TRUE(EnrolCaller(dir.path(), "Jane", "J", &e).ok());
  ASSERT_TRUE(EnsureCallerRegistry(dir.path(), &created).ok());
  EXPECT_FALSE(created);
  CallerSearch s;
  ASSERT_TRUE(FindCaller(dir.path(), "Jane", &s).ok());
  EXPECT_EQ(1, s.recordNo);
}

// One 131-byte record in an upper-case file name. The remainder equals the record size, so the
// file is accepted, and records 2..50 read as free.
TEST(CallerRegistryFileTest, HandWrittenShortFileInUpperCase) {
  testing::ScratchDir dir;
  // One enrolled caller written by hand, the slot's last byte missing; no
  // other slots at all.
  std::string slot = "Sam" + std::string(17, ' ') + "Saturnians" + std::string(10, ' ') +
                     "00/00/0000       0" + "  4 3  0 0  0 0  0 0  0 0  0 0  0 0  0 0  0 0" +
                     "   0   0" + std::string(20, ' ');
  dir.Write("USER.ND", slot);
  CallerSearch s;
  ASSERT_TRUE(FindCaller(dir.path(), "Sam", &s).ok());
  EXPECT_EQ(1, s.recordNo);
  ASSERT_TRUE(FindCaller(dir.path(), "Tess", &s).ok());
  EXPECT_EQ(0, s.recordNo);
  EXPECT_EQ(2, s.freeRecord);  // slots past the end count as free
  CallerRecord r;
  ASSERT_TRUE(ReadCaller(dir.path(), 1, &r).ok());
  EXPECT_EQ(4, r.slotGame[1]);
  EXPECT_EQ(3, r.slotPlayer[1]);
  Enrolment e;
  ASSERT_TRUE(EnrolCaller(dir.path(), "Tess", "T", &e).ok());
  EXPECT_EQ(2, e.recordNo);
  // The rewrite goes to the existing upper-case file, with no second lower-case file created, and
  // is padded out to all 50 slots.
  EXPECT_EQ((std::set<std::string>{"USER.ND"}), dir.Names());
  EXPECT_EQ(50u * 132, dir.Read("USER.ND").size());
}

TEST(CallerRegistryFileTest, DamagedRegistriesAreErrorsAndStayAsTheyAre) {
  // A registry of 50 records where record 3 is enrolled, for damaging.
  std::string whole;
  for (int n = 1; n <= kCallerSlots; ++n) whole += kFreeSlot;
  // Record 3 starts at 2*132 = 264. Putting a name there makes its game slots get checked and
  // decoded. The garbage case overwrites game slot 1 of that record at offset 264+58.
  whole.replace(2 * 132, 20, TextField("Jane", 20));
  std::string garbage_slot = whole;
  garbage_slot.replace(2 * 132 + 58, 3, "abc");
  struct Case {
    const char* what;
    std::string contents;
    ErrorCode code;
  };
  const Case cases[] = {
      {"empty", "", ErrorCode::kInputPastEnd},
      {"cut inside a record", whole.substr(0, 3 * 132 + 40), ErrorCode::kInputPastEnd},
      {"garbage in a game slot", garbage_slot, ErrorCode::kBadRecordNumber},
      {"NUL-filled", std::string(whole.size(), '\0'), ErrorCode::kBadRecordNumber},
      {"text", std::string(whole.size(), 'x'), ErrorCode::kBadRecordNumber},
  };
  for (const Case& c : cases) {
    testing::ScratchDir dir;
    dir.Write("user.nd", c.contents);
    bool created = true;
    // The file exists, so EnsureCallerRegistry does not recreate it, and each of the following
    // calls hits the damage.
    EXPECT_TRUE(EnsureCallerRegistry(dir.path(), &created).ok()) << c.what;
    EXPECT_FALSE(created) << c.what;
    CallerSearch search;
    EXPECT_EQ(c.code, FindCaller(dir.path(), "Tess", &search).code()) << c.what;
    Enrolment e;
    EXPECT_EQ(c.code, EnrolCaller(dir.path(), "Tess", "T", &e).code()) << c.what;
    CallerRecord r;
    EXPECT_EQ(c.code, ReadCaller(dir.path(), 1, &r).code()) << c.what;
    // No call rewrote the damaged file.
    EXPECT_EQ(c.contents, dir.Read("user.nd")) << c.what;
  }
  // A folder in the registry's place cannot be read either.
  testing::ScratchDir dir;
  ASSERT_EQ(0, mkdir((dir.path() + "/user.nd").c_str(), 0755));
  CallerSearch search;
  EXPECT_FALSE(FindCaller(dir.path(), "Tess", &search).ok());
  rmdir((dir.path() + "/user.nd").c_str());
}

// A missing registry is an error and is not read as an empty table.
TEST(CallerRegistryFileTest, MissingRegistry) {
  testing::ScratchDir dir;
  CallerSearch s;
  EXPECT_EQ(ErrorCode::kFileNotFound, FindCaller(dir.path(), "Jane", &s).code());
}

}  // namespace
}  // namespace game
