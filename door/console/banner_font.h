// The font of the large-letter banner: one 8 x 8 glyph for every printable
// ASCII character, drawn for Nova Drift in a square, heavy sans-serif.
//
// Layout of a glyph: 8 bytes, the top row first; bit 7 of a byte is the
// leftmost pixel of its row. Capitals and digits stand on rows 0-6, the
// small letters' bodies on rows 2-6, descenders reach row 7. A glyph is
// 6 pixels wide (columns 0-5); the wide ones (M, W, m, w, #, %, @, &, _, ~)
// use column 6 as well, and column 7 is always empty, so letters drawn side
// by side never touch. Vertical strokes are two pixels wide and horizontal
// ones one pixel high: a text-mode cell is about twice as tall as it is
// wide, so the strokes look equally heavy on the screen.
#ifndef NOVADRIFT_DOOR_CONSOLE_BANNER_FONT_H_
#define NOVADRIFT_DOOR_CONSOLE_BANNER_FONT_H_

#include <array>
#include <cstdint>

namespace door {

using BannerGlyph = std::array<uint8_t, 8>;

// The characters the font draws: blank (32) to tilde (126).
constexpr uint8_t kFirstBannerChar = 32;
constexpr uint8_t kLastBannerChar = 126;

// The glyph of `ch`; a character outside 32-126 gets the blank glyph.
const BannerGlyph& BannerGlyphFor(uint8_t ch);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_BANNER_FONT_H_
