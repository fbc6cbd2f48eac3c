// Encoding and decoding of the game's records and header (file_format.h).
// Encoding holds every value at its field's limits (text_number.h); decoding
// reads blanks as 0 and a record cut short as if padded with blanks.
#ifndef NOVADRIFT_GAME_GALAXY_CODEC_H_
#define NOVADRIFT_GAME_GALAXY_CODEC_H_

#include <span>
#include <string>
#include <string_view>

#include "game/galaxy.h"
#include "game/status.h"

namespace game {

// Reading a record sets every field of it: a record cut short reads as if
// padded with blanks, a number field of blanks as 0. The Read functions also
// tell whether every number field holds a number (IsNumberText with blanks
// as 0): false for a damaged record, whose fields are still set as
// ParseNumber reads them. The Decode functions read the same, damage and all.

// 48 bytes.
void AppendPlanet(std::string* out, const PlanetRecord& planet);
std::string EncodePlanet(const PlanetRecord& planet);
bool ReadPlanet(std::string_view record, PlanetRecord* planet);
PlanetRecord DecodePlanet(std::string_view record);

// 76 bytes; the ship counts in the stored order 0, 1, 2, 5, 3, 4, 6.
void AppendFleet(std::string* out, const FleetRecord& fleet);
std::string EncodeFleet(const FleetRecord& fleet);
bool ReadFleet(std::string_view record, FleetRecord* fleet);
FleetRecord DecodeFleet(std::string_view record);

// 2 bytes, left-aligned (" 0", " 1", " 2"). AppendKnowledge appends one
// record per value, in order.
void AppendKnowledge(std::string* out, std::span<const int> knowledge);
std::string EncodeKnowledge(const KnowledgeRecord& record);
bool ReadKnowledge(std::string_view record, int* knowledge);
KnowledgeRecord DecodeKnowledge(std::string_view record);

// The bytes of record `n` (from 1) of a fixed-record file's contents; shorter
// than `size` (possibly empty) when the file ends first.
inline std::string_view RecordAt(std::string_view file, int n, int size) {
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(size);
  if (n < 1 || start >= file.size()) return {};
  return file.substr(start, static_cast<size_t>(size));
}

// Reads a number item of a line or item file (a header line, a ship table
// item) as text_number.h reads numbers. False when the item holds something
// other than blanks but no number where it starts (text, NUL bytes, a sign
// alone): a damaged file, whose value read as 0 would be saved back for good.
// *value is set either way.
bool ReadNumberItem(std::string_view item, int* value);

// The whole header file. Player pairs are written for slots
// 1..playerCount (at most 4).
std::string EncodeHeader(const GameHeader& header);
// Reads a header file's contents; `name` is used in error details. A missing
// line is 62 Input Past End; otherwise a number line that holds no number
// (ReadNumberItem; a blank line reads as 0) or a playerCount outside 0..4 is
// 63 Bad record number (the tables could not hold the game). Empire names and
// lastPlayed are
// read without leading and trailing blanks.
Status DecodeHeader(std::string_view contents, const std::string& name, GameHeader* header);

}  // namespace game

#endif  // NOVADRIFT_GAME_GALAXY_CODEC_H_
