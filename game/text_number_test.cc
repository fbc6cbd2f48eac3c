/*
 * Pins each written form and each reading rule of game/text_number.h with fixed cases. It then
 * checks that every value a field of width 2..4 can hold reads back as itself, so any change to
 * writing or reading that breaks the round trip fails here.
 */
#include "game/text_number.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TextNumberTest, NumberTextHasASignPosition) {
  EXPECT_EQ(" 7", NumberText(7));
  EXPECT_EQ(" 0", NumberText(0));
  EXPECT_EQ("-3", NumberText(-3));
  EXPECT_EQ("-32768", NumberText(-32768));
}

// A value past the field is held at its limit, never cut: 12345 in width 4 becomes "9999" where
// keeping the last four characters would give "2345", and -1234 becomes "-999".
TEST(TextNumberTest, RightFieldsAlignAndHoldValuesAtTheirLimits) {
  struct Case {
    int value;
    int width;
    const char* bytes;
  } cases[] = {
      {5, 4, "   5"},     {250, 4, " 250"},   {-12, 4, " -12"},  {0, 4, "   0"},
      {9999, 4, "9999"},  {12345, 4, "9999"}, {-999, 4, "-999"}, {-1234, 4, "-999"},
      {999, 3, "999"},    {1000, 3, "999"},   {-99, 3, "-99"},   {-100, 3, "-99"},
      {5, 2, " 5"},       {99, 2, "99"},      {100, 2, "99"},    {-10, 2, "-9"},
      {32767, 4, "9999"}, {-32768, 3, "-99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, RightField(c.value, c.width)) << c.value << " in " << c.width;
  }
}

TEST(TextNumberTest, LeftFieldsPadOnTheRight) {
  struct Case {
    int value;
    const char* bytes;
  } cases[] = {{1, " 1"}, {0, " 0"}, {-1, "-1"}, {9, " 9"}, {12, " 9"}, {-12, "-9"}};
  for (const Case& c : cases) EXPECT_EQ(c.bytes, LeftField(c.value, 2)) << c.value;
  // A field of one byte holds only the blank sign of 0, and nothing past it
  // is written.
  EXPECT_EQ(" ", LeftField(5, 1));
  // With width 1 both limits are 0 (10^0 - 1), so -7 is held at 0, and only the blank of " 0"
  // fits; the 'b' shows that the byte after the field is left untouched.
  std::string record = "ab";
  WriteLeftField(record.data(), -7, 1);
  EXPECT_EQ(" b", record);
}

TEST(TextNumberTest, TextFieldsArePaddedOrCut) {
  EXPECT_EQ("None                ", TextField("None", 20));
  EXPECT_EQ("A very long name whi", TextField("A very long name which goes on", 20));
  EXPECT_EQ("", TextField("abc", 0));
}

// Rounding goes to even on exact halves only: "2.5" and "2.500" give 2 and "3.5" gives 4, but
// "2.5001" is past the half and gives 3. A sign must touch its digits, so "- 4" reads as 0; "\t3"
// shows a tab skipped like a blank.
TEST(TextNumberTest, ParsesLikeTheFilesAreRead) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"   5", 5},   {"    ", 0},    {"", 0},       {" -12", -12}, {"-999", -999},
      {"9999", 9999}, {" 7 ", 7},    {"12abc", 12}, {"7,8", 7},    {"+4", 4},
      {"- 4", 0},    {"abc", 0},     {"-", 0},      {"2.5", 2},    {"3.5", 4},
      {"-2.5", -2},  {"-3.5", -4},   {"2.51", 3},   {"2.49", 2},   {"0.5", 0},
      {"1.5", 2},    {".5", 0},      {"2.500", 2},  {"2.5001", 3}, {"1.", 1},
      {"99999", 32767}, {"-99999", -32768}, {"\t3", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, ParseNumber(c.text)) << '"' << c.text << '"';
}

// "1 2" is refused because blanks may surround the number but not split it, and "-" and "." hold
// no digit. The two columns differ only for empty and all-blank texts.
TEST(TextNumberTest, TellsANumberFromDamage) {
  struct Case {
    std::string text;
    bool number;       // with blankIsZero false
    bool blankNumber;  // with blankIsZero true
  };
  const Case cases[] = {
      {" 7 ", true, true},       {"-12", true, true},       {"+3", true, true},      {" 2.5 ", true, true},
      {"0", true, true},         {"", false, true},         {"   ", false, true},    {"x", false, false},
      {"7x", false, false},      {"1 2", false, false},     {"-", false, false},     {".", false, false},
      {std::string(3, '\0'), false, false},                 {"\x01" "5", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.number, IsNumberText(c.text, false)) << '"' << c.text << '"';
    EXPECT_EQ(c.blankNumber, IsNumberText(c.text, true)) << '"' << c.text << '"';
  }
}

// The check and the reading done at once must agree with each done alone:
// what is refused, and the value read (which is set even for damage).
TEST(TextNumberTest, ChecksAndParsesInOnePass) {
  struct Case {
    std::string text;
    bool number;       // with blankIsZero false
    bool blankNumber;  // with blankIsZero true
    int value;
  };
  // "12345" has five digits, so ReadPlainNumber refuses it and the full reading takes over, while
  // "   5" and "-9999" take the plain path. "5-" and "12abc" show that the value read before the
  // damage is still set.
  const Case cases[] = {
      {"   5", true, true, 5},         {" -12", true, true, -12},     {"+4", true, true, 4},
      {"9999", true, true, 9999},      {"-9999", true, true, -9999},  {"12345", true, true, 12345},
      {"0", true, true, 0},            {"-0", true, true, 0},         {"  -1", true, true, -1},
      {" 7 ", true, true, 7},          {"\t3\t", true, true, 3},      {"2.5", true, true, 2},
      {"-3.5", true, true, -4},        {".5", true, true, 0},         {"1.", true, true, 1},
      {"99999", true, true, 32767},    {"-99999", true, true, -32768},
      {"123456789012", true, true, 32767},
      {"", false, true, 0},            {"    ", false, true, 0},      {"\t", false, true, 0},
      {"-", false, false, 0},          {"+", false, false, 0},        {" - ", false, false, 0},
      {"- 4", false, false, 0},        {".", false, false, 0},        {"-.", false, false, 0},
      {"--5", false, false, 0},        {"5-", false, false, 5},       {"12abc", false, false, 12},
      {"7,8", false, false, 7},        {"1 2", false, false, 1},      {"1.2.3", false, false, 1},
      {"abc", false, false, 0},        {std::string(3, '\0'), false, false, 0},
      {"\x01" "5", false, false, 0},   {std::string("5\0", 2), false, false, 5},
  };
  for (const Case& c : cases) {
    // Seeded with -1, which no case expects, so a call that left *value unwritten fails the next
    // check; it is reset before the second call for the same reason.
    int value = -1;
    EXPECT_EQ(c.number, ParseCheckedNumber(c.text, false, &value)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value) << '"' << c.text << '"';
    value = -1;
    EXPECT_EQ(c.blankNumber, ParseCheckedNumber(c.text, true, &value)) << '"' << c.text << '"';
    EXPECT_EQ(c.value, value) << '"' << c.text << '"';
  }
}

// Width 4 alone runs -999..9999, over eleven thousand values, so ASSERT stops at the first
// mismatch instead of reporting each one.
TEST(TextNumberTest, EveryFieldValueReadsBackItself) {
  for (int width = 2; width <= 4; ++width) {
    for (int v = RightFieldMin(width); v <= RightFieldMax(width); ++v) {
      ASSERT_EQ(v, ParseNumber(RightField(v, width))) << v << " in " << width;
    }
  }
  for (int v = LeftFieldMin(2); v <= LeftFieldMax(2); ++v) {
    ASSERT_EQ(v, ParseNumber(LeftField(v, 2))) << v;
  }
}

TEST(TextNumberTest, NumberLinesEndInABlankAndCrLf) {
  EXPECT_EQ(" 7 \r\n", NumberLine(7));
  EXPECT_EQ("-3 \r\n", NumberLine(-3));
  EXPECT_EQ(" 0 \r\n", NumberLine(0));
  // A line holds its value at the 16-bit limit, not at any field width: 99999 is written as 32767.
  EXPECT_EQ(" 32767 \r\n", NumberLine(99999));
}

}  // namespace
}  // namespace game
