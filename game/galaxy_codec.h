// Encoding and decoding of the game's records and header (file_format.h).
// Encoding holds every value at its field's limits (text_number.h); decoding
// reads blanks as 0 and a record cut short as if padded with blanks.
#ifndef NOVADRIFT_GAME_GALAXY_CODEC_H_
#define NOVADRIFT_GAME_GALAXY_CODEC_H_

#include <string>
#include <string_view>

#include "game/galaxy.h"
#include "game/status.h"

namespace game {

// 48 bytes.
void AppendPlanet(std::string* out, const PlanetRecord& planet);
std::string EncodePlanet(const PlanetRecord& planet);
PlanetRecord DecodePlanet(std::string_view record);
// True when every number field of a planet record holds a number (blank is
// 0); the fields past a record cut short are not looked at.
bool PlanetNumbersReadable(std::string_view record);

// 76 bytes; the ship counts in the stored order 0, 1, 2, 5, 3, 4, 6.
void AppendFleet(std::string* out, const FleetRecord& fleet);
std::string EncodeFleet(const FleetRecord& fleet);
FleetRecord DecodeFleet(std::string_view record);
// The same for a fleet record.
bool FleetNumbersReadable(std::string_view record);

// 2 bytes, left-aligned (" 0", " 1", " 2").
void AppendKnowledge(std::string* out, const KnowledgeRecord& record);
std::string EncodeKnowledge(const KnowledgeRecord& record);
KnowledgeRecord DecodeKnowledge(std::string_view record);

// The bytes of record `n` (from 1) of a fixed-record file's contents; shorter
// than `size` (possibly empty) when the file ends first.
std::string_view RecordAt(std::string_view file, int n, int size);

// The whole header file. Player pairs are written for slots
// 1..playerCount (at most 4).
std::string EncodeHeader(const GameHeader& header);
// Reads a header file's contents; `name` is used in error details. A missing
// line is 62 Input Past End; a playerCount outside 0..4 is 63 Bad record
// number (the tables could not hold the game). Empire names and lastPlayed are
// read without leading and trailing blanks.
Status DecodeHeader(std::string_view contents, const std::string& name, GameHeader* header);

}  // namespace game

#endif  // NOVADRIFT_GAME_GALAXY_CODEC_H_
