// The PC character set. Callers' BBS terminals and the game's own screens
// speak CP437; a Linux terminal speaks UTF-8.
#ifndef NOVADRIFT_DOOR_PLATFORM_CP437_H_
#define NOVADRIFT_DOOR_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// The Unicode code point shown for CP437 byte `ch`, as on a PC text screen:
// 0 is a blank, 1-31 and 127 are their glyphs (smileys, arrows, ...), 128-255
// the accented letters, box drawing and symbols.
char32_t Cp437ToUnicode(uint8_t ch);

// Appends the UTF-8 form of CP437 byte `ch` to `out`.
void AppendCp437AsUtf8(uint8_t ch, std::string& out);

// Translates a CP437 text for a UTF-8 terminal. Control bytes that a
// terminal acts on (ESC, CR, LF, BS, BEL, TAB, FF) are passed through
// unchanged so that sequences keep working, and so is NUL, which a terminal
// passes over without moving the cursor (the output stage counts it so);
// every other byte is translated.
std::string Cp437StreamToUtf8(std::string_view text);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_CP437_H_
