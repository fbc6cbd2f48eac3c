#include "door/ansi_shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

const std::string E = "\x1b";

// A shaper after a screen cleared in the terminal's own colours: colours
// and cells known, the cursor not.
AnsiShaper Cleared() {
  AnsiShaper shaper;
  std::string ignored;
  shaper.Shape(E + "[0m" + E + "[2J", ignored);
  shaper.Sent();
  return shaper;
}

// `in` shaped and written to the terminal.
std::string Shaped(AnsiShaper& shaper, const std::string& in) {
  std::string out;
  shaper.Shape(in, out);
  shaper.Sent();
  return out;
}

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

TEST(AnsiShaperTest, LeavesOutWhatChangesNothing) {
  const Case cases[] = {
      {"a colour replaced before use", E + "[1;1H" + E + "[1;33;40m" + E + "[0m" + E + "[1;31;40mA",
       E + "[H" + E + "[1;31;40mA"},
      {"a move to where the cursor is", E + "[1;1HA" + E + "[1;2HB", E + "[HAB"},
      {"a dot drawn again on its cell", E + "[5;5H." + E + "[5;5H." + E + "[5;5H.", E + "[5;5H.\b.\b."},
      {"blanks on blank cells", E + "[2;1HAB   ", E + "[2HAB"},
      {"reset, full code, reset, base code",
       E + "[3;1H" + E + "[1;37;40mx" + E + "[0m" + E + "[1;33;40my" + E + "[0m" + E + "[1;37;40mz",
       E + "[3H" + E + "[1;37;40mx" + E + "[33my" + E + "[37mz"},
      {"bold off takes a reset", E + "[1;1H" + E + "[1;33;40mA" + E + "[0;33;40mB",
       E + "[H" + E + "[1;33;40mA" + E + "[0;33;40mB"},
      {"a line end as a short move", E + "[1;1HA\r\nB", E + "[HA\n\rB"},
      {"text drawn again", E + "[6;1HA B" + E + "[6;1HA" + E + "[6;4HC", E + "[6HA B\rA BC"},
      {"a short gap drawn again", E + "[8;1HA B" + E + "[8;5HC", E + "[8HA B C"},
      {"a long gap jumped", E + "[7;1HA" + E + "[7;30HB", E + "[7HA" + E + "[28CB"},
      {"a clear to the end over blanks", E + "[4;1H" + E + "[0K", ""},
      {"a clear to the end over text", E + "[4;1HABC" + E + "[4;2H" + E + "[0K", E + "[4HABC\b\b" + E + "[K"},
      {"questions and bells", E + "[6n\a", E + "[6n\a"},
      {"the last column is always drawn", E + "[1;80HA" + E + "[1;80HA", E + "[1;80HA" + E + "[1;80HA"},
      {"a line end off the bottom row", E + "[23;1HA\r\n" + E + "[23;1HA", E + "[23HA\r\n" + E + "[23HA"},
      {"a sequence not followed goes as it is",
       E + "[1;1HA" + E + "[s" + E + "[1;1HA", E + "[HA" + E + "[s" + E + "[HA"},
      {"a colour code not followed", E + "[1;1H" + E + "[38;5;200mA", E + "[H" + E + "[38;5;200mA"},
  };
  for (const Case& c : cases) {
    AnsiShaper shaper = Cleared();
    EXPECT_EQ(c.out, Shaped(shaper, c.in)) << c.what;
  }
}

// What a clear of the whole screen takes out of the output not yet
// written. One string of output throughout: `written` is shaped and sent,
// `held` shaped; `raw` (if any) goes after it past the shaper; `then` is
// shaped last.
struct HeldCase {
  const char* what;
  std::string written;
  std::string held;
  std::string raw;
  std::string then;
  std::string out;
};

TEST(AnsiShaperTest, AClearTakesOutTheDrawingItWipesBeforeItIsWritten) {
  const std::string pic = E + "[1;1H" + E + "[1;34mART";
  const HeldCase cases[] = {
      {"text held, then a clear", "", E + "[5;1HLoading" + E + "[5;20H..", "", E + "[2J", E + "[2J"},
      {"text written, then a clear", E + "[5;1HLoading", "", "", E + "[2J", E + "[5HLoading" + E + "[2J"},
      {"only what followed the writing goes", E + "[5;1HA", E + "[6;1HB", "", E + "[2J", E + "[5HA" + E + "[2J"},
      {"a clear held, then another", "", E + "[44m" + E + "[2J" + E + "[1;1HA", "", E + "[2J",
       E + "[44m" + E + "[2J"},
      {"the colour in force at the clear, set in what goes", E + "[1;1HA", E + "[44mB", "", E + "[2J",
       E + "[HA" + E + "[44m" + E + "[2J"},
      {"the colour in force at the clear, written before", E + "[1;1H" + E + "[44mA", E + "[0mB", "",
       E + "[44m" + E + "[2J", E + "[H" + E + "[44mA" + E + "[2J"},
      {"raw bytes between", "", E + "[5;1HA", pic, E + "[0m" + E + "[2J", E + "[5HA" + pic + E + "[0m" + E + "[2J"},
      {"text after raw bytes", "", E + "[5;1HA", pic, E + "[0m" + E + "[6;1HB" + E + "[2J",
       E + "[5HA" + pic + E + "[0m" + E + "[2J"},
      {"a bell", "", E + "[5;1HA", "", E + "[2J", E + "[5HA" + E + "[2J"},
      {"text after a bell", "", "" + E + "[5;1HA", "", E + "[2J", "" + E + "[2J"},
      {"a question to the terminal", "", E + "[5;1HA" + E + "[6n", "", E + "[2J",
       E + "[5HA" + E + "[6n" + E + "[2J"},
      {"a mode set: the cursor hidden", "", E + "[5;1HA" + E + "[?25l", "", E + "[2J",
       E + "[5HA" + E + "[?25l" + E + "[2J"},
      {"a line end that scrolls", "", E + "[23;1HA\r\n", "", E + "[2J", E + "[23HA\r\n" + E + "[2J"},
      {"a clear of part of the screen keeps", "", E + "[5;1HA", "", E + "[1J", E + "[5HA" + E + "[1J"},
  };
  for (const HeldCase& c : cases) {
    AnsiShaper shaper = Cleared();
    std::string out;
    shaper.Shape(c.written, out);
    shaper.Sent();
    shaper.Shape(c.held, out);
    if (!c.raw.empty()) {
      out += c.raw;
      shaper.Forget();
    }
    shaper.Shape(c.then, out);
    EXPECT_EQ(c.out, out) << c.what;
  }
}

TEST(AnsiShaperTest, NothingKnownAtFirst) {
  AnsiShaper shaper;
  // Colours added to colours not known go as they came; a reset makes them
  // known, and only what a character uses is sent.
  EXPECT_EQ(E + "[1;33m" + E + "[5;5HA",
            Shaped(shaper, E + "[1;33m" + E + "[5;5HA"));
  EXPECT_EQ(E + "[0;31mB", Shaped(shaper, E + "[0m" + E + "[0;32m" + E + "[0;31mB"));
}

TEST(AnsiShaperTest, ASequenceCutBetweenCallsIsWhole) {
  AnsiShaper shaper = Cleared();
  EXPECT_EQ("", Shaped(shaper, E + "[1;"));
  EXPECT_EQ(E + "[1;5HA", Shaped(shaper, "5HA"));
}

TEST(AnsiShaperTest, SettlingPutsTheCursorWhereTheStreamLeftIt) {
  AnsiShaper shaper = Cleared();
  EXPECT_EQ(E + "[9HPrompt:", Shaped(shaper, E + "[9;1HPrompt: " + E + "[0m" + E + "[9;20H"));
  std::string out;
  shaper.Settle(out);
  EXPECT_EQ(E + "[12C", out);
  out.clear();
  shaper.Settle(out);
  EXPECT_EQ("", out);
}

TEST(AnsiShaperTest, ForgetMakesEverythingUnknownAgain) {
  AnsiShaper shaper = Cleared();
  Shaped(shaper, E + "[5;5H ");
  shaper.Forget();
  EXPECT_EQ(E + "[5;5H ", Shaped(shaper, E + "[5;5H "));
}

}  // namespace
}  // namespace door
