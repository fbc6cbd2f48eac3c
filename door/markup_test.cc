/*
 * Checks the ANSI colour pieces against the PC colour numbers, the removal of dark and blink
 * prefixes, and RenderMarkup's coloured and plain copies byte for byte. `E` stands for the escape
 * byte so each expected sequence reads as text.
 */
#include "door/markup.h"

#include <gtest/gtest.h>

namespace door {
namespace {

const std::string E = "\x1b";

// The intensity digit is 0 for colours 0-7 and 1 for 8-15. An out-of-range foreground (16, -1)
// becomes bright white, and an out-of-range background (8, -3) or 0 becomes "40m", black.
TEST(AnsiColourTest, PiecesFollowThePcColourNumbers) {
  struct Case {
    int fg, bg;
    std::string foreground, background;
  } cases[] = {
      {0, 0, E + "[0;30;", "40m"},  {1, 1, E + "[0;34;", "44m"},  {4, 4, E + "[0;31;", "41m"},
      {6, 6, E + "[0;33;", "43m"},  {7, 7, E + "[0;37;", "47m"},  {8, 0, E + "[1;30;", "40m"},
      {12, 2, E + "[1;31;", "42m"}, {14, 3, E + "[1;33;", "46m"}, {15, 5, E + "[1;37;", "45m"},
      {16, 8, E + "[1;37;", "40m"}, {-1, -3, E + "[1;37;", "40m"},
  };
  for (const Case& c : cases) {
    ColourPieces p = AnsiColourPieces(c.fg, c.bg, true);
    EXPECT_EQ(c.foreground, p.foreground) << c.fg;
    EXPECT_EQ(c.background, p.background) << c.bg;
  }
}

TEST(AnsiColourTest, WithoutColourEverythingIsBrightWhiteOnBlack) {
  ColourPieces p = AnsiColourPieces(4, 2, false);
  EXPECT_EQ(E + "[1;37;", p.foreground);
  EXPECT_EQ("40m", p.background);
}

// Only the one prefix right before a markup character goes: "**@" keeps its first star. "50% off *
// 2" is untouched because no markup character follows either sign.
TEST(StripMarkupTest, RemovesOnlyTheDarkAndBlinkPrefixes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"*{dark{", "{dark{"},
      {"%}ENTER}", "}ENTER}"},
      {"a %*@b@ c", "a @b@ c"},
      {"*%^x^", "^x^"},
      {"50% off * 2", "50% off * 2"},
      {"**@", "*@"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, StripMarkup(c.in)) << c.in;
}

// The whole coloured copy of a few texts, byte for byte.
TEST(RenderMarkupTest, ColouredAndPlainCopies) {
  const std::string white = E + "[1;37;40m";
  const std::string red = E + "[1;31;40m";
  const std::string reset = E + "[0m";
  // Every case renders on background 0 with markup on. In the "*^dark^" row, ^ is 12 and the star
  // takes 8, giving 4, "[0;31;". In the "%*~x~" row, ~ is 9, dark makes it 1, and blinking
  // replaces the intensity digit, giving "[5;34;".
  struct Case {
    std::string text;
    int fg;
    bool blink;
    std::string coloured, plain;
  } cases[] = {
      {"{1{ Credit", 15, false, white + reset + E + "[1;33;40m" + "1" + reset + white + " Credit", "1 Credit"},
      // ENTER blinks in bright white: the prefix twice, the second one blinking.
      {" Press (%}ENTER}) to Continue ", 12, false,
       red + " Press (" + reset + white + E + "[5;37;40m" + "ENTER" + reset + red + ") to Continue ",
       " Press (ENTER) to Continue "},
      {"mail me @ home", 15, false, white + "mail me @ home", "mail me @ home"},
      {"*^dark^", 15, false, white + reset + E + "[0;31;40m" + "dark" + reset + white, "dark"},
      {"%*~x~", 15, false, white + reset + E + "[5;34;40m" + "x" + reset + white, "x"},
      // A blinking dark base colour: the intensity digit becomes 5.
      {"hi", 4, true, E + "[5;31;40m" + "hi", "hi"},
      // A blinking bright base colour keeps its brightness.
      {"hi", 14, true, E + "[1;33;40m" + E + "[5;33;40m" + "hi", "hi"},
      // A span inside a span: after the inner one the base colour returns.
      {"{a ^b^ c{", 15, false,
       white + reset + E + "[1;33;40m" + "a " + reset + E + "[1;31;40m" + "b" + reset + white + " c" + reset + white,
       "a b c"},
  };
  // Each span is opened by a reset and the span's colour, and closed by a reset and the base
  // prefix again. A lone "@" with no partner, as in "mail me @ home", stays an ordinary character
  // in both copies.
  for (const Case& c : cases) {
    MarkedText m = RenderMarkup(c.text, c.fg, 0, c.blink, true, false, true);
    EXPECT_EQ(c.coloured, m.coloured) << c.text;
    EXPECT_EQ(c.plain, m.plain) << c.text;
  }
}

TEST(RenderMarkupTest, MarkupOffOrEchoLeavesSpansAlone) {
  // With markup off, the text follows the base prefix unchanged. With `echo_busy`, even a markup
  // character in a green echo is sent as it is.
  MarkedText off = RenderMarkup("{x{", 15, 0, false, false, false, true);
  EXPECT_EQ(E + "[1;37;40m{x{", off.coloured);
  EXPECT_EQ("{x{", off.plain);
  MarkedText echo = RenderMarkup("{", 10, 0, false, true, true, true);
  EXPECT_EQ(E + "[1;32;40m{", echo.coloured);
}

}  // namespace
}  // namespace door
