/*
 * Table-driven tests of the text helpers. They cover line splitting with every line end and the
 * Ctrl-Z end, line-end detection, blank-only trimming, number reading with its rounding and
 * clamping, and time, date and substring formatting.
 */
#include "door/drop/drop_text.h"

#include <gtest/gtest.h>

namespace door {
namespace {

using Lines = std::vector<std::string>;

// A CR followed by CR LF ends "a" and then an empty line, and LF followed by CR does the same. A
// max of 2 drops the third line, and anything after a Ctrl-Z is lost. An embedded NUL is kept
// because that string is built with an explicit length.
TEST(DropTextSplitLinesTest, EveryKindOfLineEnd) {
  struct Case {
    std::string text;
    size_t max;
    Lines lines;
  } cases[] = {
      {"", 10, {}},
      {"a\r\nb\r\n", 10, {"a", "b"}},
      {"a\nb\n", 10, {"a", "b"}},
      {"a\rb\r", 10, {"a", "b"}},
      {"a\r\n\r\nb", 10, {"a", "", "b"}},
      {"a\r\r\nb", 10, {"a", "", "b"}},
      {"a\n\rb", 10, {"a", "", "b"}},
      {"last line without end", 10, {"last line without end"}},
      {"a\r\nb\r\nc\r\n", 2, {"a", "b"}},
      {"a\r\n\x1a"
       "after the end\r\n",
       10,
       {"a"}},
      {"a\x1a", 10, {"a"}},
      {std::string("nul\0inside\r\n", 12), 10, {std::string("nul\0inside", 10)}},
      {"\r\n", 10, {""}},
  };
  // The text is streamed on failure so the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(c.lines, SplitLines(c.text, c.max)) << c.text;
}

TEST(DropTextSplitLinesTest, JoinCrLfEndsEveryLine) {
  EXPECT_EQ("a\r\n\r\nb\r\n", JoinCrLf({"a", "", "b"}));
  EXPECT_EQ("", JoinCrLf({}));
  EXPECT_EQ("a\nb\n", JoinLines({"a", "b"}, "\n"));
}

// The first line's end is the file's; a file without one goes back with CR LF.
TEST(DropTextSplitLinesTest, LineEndOfTheFirstLine) {
  struct Case {
    std::string text, end;
  } cases[] = {
      {"a\r\nb\n", "\r\n"}, {"a\nb\r\n", "\n"}, {"a\rb", "\r"}, {"\n", "\n"},
      {"", "\r\n"},         {"one line", "\r\n"}, {"a\x1a\n", "\r\n"}, {"a\r", "\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.end, LineEndOf(c.text)) << c.text;
}

TEST(DropTextTrimTest, OnlyBlanks) {
  EXPECT_EQ("a b", Trim("  a b  "));
  // A tab between blanks survives, because only the outer blanks are removed.
  EXPECT_EQ("\ta\t", Trim(" \ta\t "));
  EXPECT_EQ("", Trim("    "));
  EXPECT_EQ("a  ", TrimLeft("  a  "));
  EXPECT_EQ("  a", TrimRight("  a  "));
}

// Reading stops at the first character outside a number, so "COM2:" reads 0 and "1 2" reads 1.
// Halves round to the even neighbour by magnitude, so -2.5 reads -2 and -3.5 reads -4.
TEST(ReadNumberTest, TheUsualDecimalReading) {
  struct Case {
    std::string text;
    int32_t value;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"42", 42},
      {"  42", 42},
      {"\t7", 7},
      {"-12", -12},
      {"+12", 12},
      {"12abc", 12},
      {"1 2", 1},
      {"COM2:", 0},
      {"2:", 2},
      {"-", 0},
      {"0005", 5},
      {"12.4", 12},
      {"12.5", 12},
      {"13.5", 14},
      {"12.51", 13},
      {"-2.5", -2},
      {"-3.5", -4},
      {".7", 1},
      {"99999999999999999999999", 2147483647},
      {"-99999999999999999999999", -2147483648},
      {"2147483648", 2147483647},
      {"Y", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, ReadNumber(c.text)) << '"' << c.text << '"';
}

TEST(DecimalTextTest, WithAndWithoutTheSignBlank) {
  EXPECT_EQ("25", DecimalText(25));
  EXPECT_EQ("-3", DecimalText(-3));
  EXPECT_EQ(" 25", SignedDecimalText(25));
  // Zero counts as non-negative and so gets the blank.
  EXPECT_EQ(" 0", SignedDecimalText(0));
  EXPECT_EQ("-3", SignedDecimalText(-3));
}

TEST(DropTimeTextTest, MinutesOfTheDay) {
  EXPECT_EQ(11 * 60 + 30, MinuteOfTimeText("11:30"));
  EXPECT_EQ(9 * 60 + 5, MinuteOfTimeText("9:5"));
  EXPECT_EQ(0, MinuteOfTimeText(""));
  EXPECT_EQ(14 * 60, MinuteOfTimeText("14"));
  // 99999 hours is far past 16 bits and is held at 32767.
  EXPECT_EQ(32767, MinuteOfTimeText("99999:00"));
  EXPECT_EQ("09:05", TimeText(ClockTime{2026, 1, 2, 9, 5, 7}));
  // The year 2026 is written as its last two digits.
  EXPECT_EQ("01-02-26", DateText(ClockTime{2026, 1, 2, 9, 5, 7}));
  EXPECT_EQ("12-31-99", DateText(ClockTime{1999, 12, 31, 0, 0, 0}));
}

TEST(DropTextSubstringTest, SafeSubstrings) {
  // Neither call throws: a start past the end gives empty, and a count past the end is cut short.
  EXPECT_EQ("", Mid("abc", 5, 2));
  EXPECT_EQ("bc", Mid("abc", 1, 9));
  EXPECT_EQ("abc", Right("abc", 12));
  EXPECT_EQ("bc", Right("abc", 2));
  EXPECT_TRUE(EqualsNoCase("local", "LOCAL"));
  EXPECT_EQ("DOOR.SYS", ToUpper("door.Sys"));
}

}  // namespace
}  // namespace door
