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
}

TEST(TextNumberTest, TextFieldsArePaddedOrCut) {
  EXPECT_EQ("None                ", TextField("None", 20));
  EXPECT_EQ("A very long name whi", TextField("A very long name which goes on", 20));
  EXPECT_EQ("", TextField("abc", 0));
}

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
  EXPECT_EQ(" 32767 \r\n", NumberLine(99999));
}

}  // namespace
}  // namespace game
