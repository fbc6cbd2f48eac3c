/*
 * Tests DoorBanner's large letters on the fixture's console screen, DoorAttribute's arithmetic and
 * the font table itself. Block renders an 8 x 8 patch as text so that a glyph can be compared
 * picture to picture. CountCells counts matching cells over the whole screen, which checks
 * clipping and shows that no stray cells were drawn. The font tests walk every character from 32
 * to 126.
 */
#include "door/console/banner.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "door/console/banner_font.h"
#include "door/display.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// 31 on 4 through DoorAttribute: 4 x 16 + 128 + 15 = 207.
constexpr Attribute kRedAlert = 207;  // blinking bright white on red

class BannerTest : public SessionTest {
 protected:
  // The 8 x 8 cells from (`top`, `left`) as text: the fill character where
  // it stands in `attr`, '.' for a cell that holds `background`, '?' for
  // anything else.
  std::string Block(int top, int left, char fill, Attribute attr, Cell background = Cell{}) const {
    std::string text;
    for (int r = top; r < top + 8; ++r) {
      for (int c = left; c < left + 8; ++c) {
        const Cell& cell = console.screen().at(r, c);
        // Fill character and attribute must both match; the right character in another attribute
        // shows as '?'.
        if (cell == Cell{static_cast<uint8_t>(fill), attr}) {
          text += fill;
        } else {
          text += cell == background ? '.' : '?';
        }
      }
      text += '\n';
    }
    return text;
  }
  int CountCells(Cell wanted) const {
    int n = 0;
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int c = 1; c <= Screen::kColumns; ++c) n += console.screen().at(r, c) == wanted;
    }
    return n;
  }
};

TEST_F(BannerTest, DrawsErrorInLargeLetters) {
  DoorBanner("ERROR!", "#", 8, 20, kRedAlert);
  // Letters stand eight columns apart: E at 20, R at 28, then R, O, R, and ! at 60.
  EXPECT_EQ(
      "######..\n"
      "##......\n"
      "##......\n"
      "#####...\n"
      "##......\n"
      "##......\n"
      "######..\n"
      "........\n",
      Block(8, 20, '#', kRedAlert));
  EXPECT_EQ(
      "######..\n"
      "##..##..\n"
      "##..##..\n"
      "#####...\n"
      "##.##...\n"
      "##..##..\n"
      "##..##..\n"
      "........\n",
      Block(8, 28, '#', kRedAlert));
  EXPECT_EQ(
      "..##....\n"
      "..##....\n"
      "..##....\n"
      "..##....\n"
      "..##....\n"
      "........\n"
      "..##....\n"
      "........\n",
      Block(8, 60, '#', kRedAlert));
  // The whole picture, row by row.
  const std::string lead(19, ' ');
  EXPECT_EQ(lead + "######  ######  ######  ######  ######    ##", LocalRow(8));
  EXPECT_EQ(lead + "##      ##  ##  ##  ##  ##  ##  ##  ##    ##", LocalRow(9));
  EXPECT_EQ(lead + "#####   #####   #####   ##  ##  #####     ##", LocalRow(11));
  EXPECT_EQ(lead + "##      ##  ##  ##  ##  ##  ##  ##  ##", LocalRow(13));
  EXPECT_EQ(lead + "######  ##  ##  ##  ##  ######  ##  ##    ##", LocalRow(14));
  // Row 15 is every glyph's empty bottom row and row 7 lies above the banner, so both stay blank.
  EXPECT_EQ("", LocalRow(15));
  EXPECT_EQ("", LocalRow(7));
}

// An error's banner reaches the sysop with the mirror off too, over the
// caller's screen as it stood.
TEST_F(BannerTest, ShowsWhileTheMirrorIsOff) {
  DoorPrint("caller's screen", 15, 0, 0, 0, 2, 1, 0, 0, 0, 0);
  // Hidden first, so the check below shows that DoorBanner itself turns the mirror back on.
  console.SetShown(false);
  DoorBanner("!", "#", 8, 20, kRedAlert);
  EXPECT_TRUE(console.shown());
  // The banner draws over the caller's screen without clearing it: row 2 keeps its text.
  EXPECT_EQ("caller's screen", LocalRow(2));
  // The ! drawn at column 20 puts its two-pixel stroke in glyph columns 2-3, that is screen
  // columns 22-23, after 21 blanks.
  EXPECT_EQ(std::string(21, ' ') + "##", LocalRow(8));
}

TEST_F(BannerTest, LeavesTheCellsOfUnsetPixelsAlone) {
  const Cell backdrop{'x', MakeAttribute(2, 1)};
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) console.screen().Put(r, c, backdrop);
  }
  DoorBanner("L", "+", 3, 5, kRedAlert);
  EXPECT_EQ(
      "++......\n"
      "++......\n"
      "++......\n"
      "++......\n"
      "++......\n"
      "++......\n"
      "++++++..\n"
      "........\n",
      Block(3, 5, '+', kRedAlert, backdrop));
  // L has 6 rows of 2 pixels plus a bottom bar of 6, giving 18 cells, and no '+' lands anywhere
  // else.
  EXPECT_EQ(18, CountCells(Cell{'+', kRedAlert}));
}

TEST_F(BannerTest, ClipsAtTheEdgesOfTheScreen) {
  struct Case {
    const char* text;
    int row, column;
    int cells;  // fill cells that land on the screen
    int firstRow, lastRow, firstColumn, lastColumn;  // where they all are
  } cases[] = {
      // A's top four rows in columns 75-80; B lies wholly to the right.
      {"AB", 22, 75, 6 + 4 + 4 + 6, 22, 25, 75, 80},
      // H's rows 2-6 and columns 3-5: its right stem and the end of its bar.
      {"H", -1, -2, 5 * 2 + 1, 1, 5, 1, 3},
      {"H", 26, 1, 0, 0, 0, 0, 0},
      {"H", 1, 81, 0, 0, 0, 0, 0},
      {"HH", -20, -20, 0, 0, 0, 0, 0},
  };
  // Each case starts from a cleared screen, so only this banner's '*' cells count. For AB at
  // 22,75, glyph rows 0-3 land on rows 22-25, and B's left edge, 83, is past column 80, so drawing
  // stops. For H at -1,-2, only glyph rows 2-6 and columns 3-5 land on the screen. For HH at
  // -20,-20, the second H starts at -12, still left of column 1.
  for (const Case& c : cases) {
    console.screen().ClearRows(1, Screen::kRows, 0x07);
    DoorBanner(c.text, "*", c.row, c.column, kRedAlert);
    const Cell ink{'*', kRedAlert};
    EXPECT_EQ(c.cells, CountCells(ink)) << c.text << " at " << c.row << "," << c.column;
    for (int r = 1; r <= Screen::kRows; ++r) {
      for (int col = 1; col <= Screen::kColumns; ++col) {
        if (!(console.screen().at(r, col) == ink)) continue;
        EXPECT_TRUE(r >= c.firstRow && r <= c.lastRow && col >= c.firstColumn && col <= c.lastColumn)
            << c.text << " at " << c.row << "," << c.column << ": cell " << r << "," << col;
      }
    }
  }
}

TEST_F(BannerTest, EmptyFillIsASolidBlock) {
  DoorBanner(".", "", 1, 1, MakeAttribute(14, 0));
  // The dot is a 2 x 2 square at glyph rows 5-6 and columns 2-3: 4 cells, from (6, 3) to (7, 4).
  EXPECT_EQ(4, CountCells(Cell{219, MakeAttribute(14, 0)}));
  EXPECT_EQ((Cell{219, MakeAttribute(14, 0)}), console.screen().at(6, 3));
  EXPECT_EQ((Cell{219, MakeAttribute(14, 0)}), console.screen().at(7, 4));
}

TEST_F(BannerTest, OnlyTheFirstByteOfTheFillCounts) {
  DoorBanner("-", "=>", 1, 1, kRedAlert);
  // The minus sign's bar is glyph row 3, six cells wide, all drawn with '=' only.
  EXPECT_EQ("======", LocalRow(4));
}

TEST_F(BannerTest, CharactersWithoutAGlyphKeepTheirPlace) {
  DoorBanner(std::string("\x01") + "I\xDB", "#", 1, 1, kRedAlert);
  EXPECT_EQ("        ######", LocalRow(1));
  EXPECT_EQ("          ##", LocalRow(2));
  EXPECT_EQ(6 + 5 * 2 + 6, CountCells(Cell{'#', kRedAlert}));
}

TEST_F(BannerTest, NothingGoesToTheCaller) {
  int row = console.screen().row();
  int column = console.screen().column();
  DoorBanner("ERROR!", "#", 8, 20, kRedAlert);
  // Neither the line nor the screen's cursor changes: the banner only writes cells.
  EXPECT_EQ("", line.sent());
  EXPECT_EQ(row, console.screen().row());
  EXPECT_EQ(column, console.screen().column());
}

TEST_F(BannerTest, AttributeOfAColourOnABackground) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {
      {31, 4, 207},  // blinking bright white on red
      {28, 0, 140},  // blinking bright red on black
      {15, 0, 15},   {7, 1, 23}, {16, 0, 128}, {12, 7, 124}, {0, 0, 0}, {20, 2, 164},
  };
  // Worked: 28 on 0 gives 0 + 128 + 12 = 140, 20 on 2 gives 32 + 128 + 4 = 164, and 16 on 0 is
  // blinking black, 128.
  for (const Case& c : cases) {
    EXPECT_EQ(c.attribute, DoorAttribute(c.foreground, c.background)) << c.foreground << " on " << c.background;
  }
  EXPECT_EQ(MakeAttribute(15, 4, true), DoorAttribute(31, 4));
}

TEST(BannerFontTest, EveryPrintableCharacterButTheBlankHasPixels) {
  for (int ch = kFirstBannerChar; ch <= kLastBannerChar; ++ch) {
    const BannerGlyph& glyph = BannerGlyphFor(static_cast<uint8_t>(ch));
    int pixels = 0;
    for (uint8_t row : glyph) pixels += std::popcount(row);
    if (ch == ' ') {
      EXPECT_EQ(0, pixels);
    } else {
      EXPECT_GT(pixels, 0) << "character " << static_cast<char>(ch);
    }
  }
}

TEST(BannerFontTest, TheRightmostColumnStaysFreeSoLettersNeverTouch) {
  for (int ch = kFirstBannerChar; ch <= kLastBannerChar; ++ch) {
    for (uint8_t row : BannerGlyphFor(static_cast<uint8_t>(ch))) {
      // Bit 0 is glyph column 7, which must be empty in every row.
      EXPECT_EQ(0, row & 1) << "character " << static_cast<char>(ch);
    }
  }
}

TEST(BannerFontTest, NoTwoCharactersShareAGlyph) {
  for (int a = kFirstBannerChar; a <= kLastBannerChar; ++a) {
    for (int b = a + 1; b <= kLastBannerChar; ++b) {
      // Each of the 95 glyphs is compared with every later one, so no two characters look alike.
      EXPECT_NE(BannerGlyphFor(static_cast<uint8_t>(a)), BannerGlyphFor(static_cast<uint8_t>(b)))
          << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
  }
}

TEST(BannerFontTest, CharactersOutsideTheFontAreBlank) {
  // Control bytes, DEL and bytes of the upper half all get the blank glyph.
  for (int ch : {0, 13, 27, 31, 127, 128, 219, 255}) {
    EXPECT_EQ(BannerGlyphFor(' '), BannerGlyphFor(static_cast<uint8_t>(ch))) << ch;
  }
}

}  // namespace
}  // namespace door
