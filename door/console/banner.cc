#include "door/console/banner.h"

#include <cstdint>

#include "door/console/banner_font.h"
#include "door/console/console.h"
#include "door/console/screen.h"

namespace door {
namespace {

constexpr uint8_t kSolidBlock = 219;
constexpr int kGlyphSize = 8;

// Puts `ink` on the cells of the set pixels of `glyph`, whose top left
// corner is at (`top`, `left`), that lie on the screen.
void DrawGlyph(Screen& screen, const BannerGlyph& glyph, int top, int left, Cell ink) {
  for (int r = 0; r < kGlyphSize; ++r) {
    int row = top + r;
    if (row < 1 || row > Screen::kRows) continue;
    for (int c = 0; c < kGlyphSize; ++c) {
      int column = left + c;
      bool set = (glyph[r] & (0x80 >> c)) != 0;
      if (set && column >= 1 && column <= Screen::kColumns) screen.Put(row, column, ink);
    }
  }
}

}  // namespace
}  // namespace door

void door::DrawBanner(door::Console& console, const std::string& text, const std::string& fill, int row, int column,
                int attribute) {
  // A banner tells the sysop of a failure: it shows even while the sysop
  // has the mirror off.
  console.SetShown(true);
  uint8_t ch = fill.empty() ? door::kSolidBlock : static_cast<uint8_t>(fill[0]);
  door::Cell ink{ch, static_cast<door::Attribute>(attribute & 0xFF)};
  int left = column;
  for (char c : text) {
    // Everything from here on lies right of the screen.
    if (left > door::Screen::kColumns) break;
    door::DrawGlyph(console.screen(), door::BannerGlyphFor(static_cast<uint8_t>(c)), row, left, ink);
    left += door::kGlyphSize;
  }
  console.Refresh();
}

int DoorAttribute(int foreground, int background) {
  return background * 16 + (foreground >= 16 ? 128 : 0) + foreground % 16;
}
