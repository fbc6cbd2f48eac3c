#include "game/galaxy_codec.h"

#include <algorithm>

#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

// Gives the record padded with blanks to `size` when it was cut short.
std::string_view Padded(std::string_view record, size_t size, std::string* scratch) {
  if (record.size() >= size) return record;
  scratch->assign(record);
  scratch->resize(size, ' ');
  return *scratch;
}

int Field(std::string_view record, size_t offset, size_t width) {
  return ParseNumber(record.substr(offset, width));
}

}  // namespace

void AppendPlanet(std::string* out, const PlanetRecord& p) {
  AppendRightField(out, p.x, 4);
  AppendRightField(out, p.y, 4);
  AppendRightField(out, p.z, 4);
  AppendRightField(out, p.tech, 3);
  AppendRightField(out, p.defenses, 4);
  AppendRightField(out, p.resources, 3);
  AppendLeftField(out, p.owner, 2);
  AppendRightField(out, p.bank, 4);
  AppendTextField(out, p.reserved, kReservedSize);
}

std::string EncodePlanet(const PlanetRecord& planet) {
  std::string s;
  AppendPlanet(&s, planet);
  return s;
}

PlanetRecord DecodePlanet(std::string_view record) {
  std::string scratch;
  std::string_view r = Padded(record, kPlanetRecordSize, &scratch);
  PlanetRecord p;
  p.x = Field(r, 0, 4);
  p.y = Field(r, 4, 4);
  p.z = Field(r, 8, 4);
  p.tech = Field(r, 12, 3);
  p.defenses = Field(r, 15, 4);
  p.resources = Field(r, 19, 3);
  p.owner = Field(r, 22, 2);
  p.bank = Field(r, 24, 4);
  p.reserved = std::string(r.substr(28, kReservedSize));
  return p;
}

void AppendFleet(std::string* out, const FleetRecord& f) {
  AppendRightField(out, f.x, 4);
  AppendRightField(out, f.y, 4);
  AppendRightField(out, f.z, 4);
  AppendRightField(out, f.sensor, 4);
  AppendRightField(out, f.move, 4);
  AppendRightField(out, f.destination, 4);
  AppendRightField(out, f.tech, 4);
  for (int type : kStoredShipOrder) AppendRightField(out, f.ships[type], 4);
  AppendTextField(out, f.reserved, kReservedSize);
}

std::string EncodeFleet(const FleetRecord& fleet) {
  std::string s;
  AppendFleet(&s, fleet);
  return s;
}

FleetRecord DecodeFleet(std::string_view record) {
  std::string scratch;
  std::string_view r = Padded(record, kFleetRecordSize, &scratch);
  FleetRecord f;
  f.x = Field(r, 0, 4);
  f.y = Field(r, 4, 4);
  f.z = Field(r, 8, 4);
  f.sensor = Field(r, 12, 4);
  f.move = Field(r, 16, 4);
  f.destination = Field(r, 20, 4);
  f.tech = Field(r, 24, 4);
  for (int i = 0; i < kShipTypes; ++i) f.ships[kStoredShipOrder[i]] = Field(r, 28 + 4 * i, 4);
  f.reserved = std::string(r.substr(56, kReservedSize));
  return f;
}

void AppendKnowledge(std::string* out, const KnowledgeRecord& record) {
  AppendLeftField(out, record.knowledge, kKnowledgeRecordSize);
}

std::string EncodeKnowledge(const KnowledgeRecord& record) {
  std::string s;
  AppendKnowledge(&s, record);
  return s;
}

KnowledgeRecord DecodeKnowledge(std::string_view record) {
  return KnowledgeRecord{ParseNumber(record.substr(0, kKnowledgeRecordSize))};
}

std::string_view RecordAt(std::string_view file, int n, int size) {
  size_t start = static_cast<size_t>(n - 1) * static_cast<size_t>(size);
  if (n < 1 || start >= file.size()) return {};
  return file.substr(start, static_cast<size_t>(size));
}

std::string EncodeHeader(const GameHeader& h) {
  std::string s;
  AppendNumberLine(&s, h.playerCount);
  AppendNumberLine(&s, h.galaxySize);
  AppendNumberLine(&s, h.fleetsPerPlayer);
  AppendNumberLine(&s, h.planetCount);
  AppendNumberLine(&s, h.gameDay);
  AppendNumberLine(&s, h.victoryType);
  AppendNumberLine(&s, h.victoryTarget);
  AppendTextLine(&s, h.lastPlayed);
  int players = std::clamp(h.playerCount, 0, kMaxPlayers);
  for (int p = 1; p <= players; ++p) {
    AppendTextLine(&s, h.empireName[p]);
    AppendNumberLine(&s, h.turnsPlayed[p]);
  }
  return s;
}

Status DecodeHeader(std::string_view contents, const std::string& name, GameHeader* header) {
  GameHeader h;
  LineReader in(contents, name);
  int* numbers[] = {&h.playerCount, &h.galaxySize,  &h.fleetsPerPlayer, &h.planetCount,
                    &h.gameDay,     &h.victoryType, &h.victoryTarget};
  for (int* n : numbers) {
    Status s = in.ReadNumber(n);
    if (!s.ok()) return s;
  }
  if (h.playerCount < 0 || h.playerCount > kMaxPlayers) {
    return Status::Error(ErrorCode::kBadRecordNumber, name + ": player count");
  }
  Status s = in.ReadText(&h.lastPlayed);
  for (int p = 1; s.ok() && p <= h.playerCount; ++p) {
    s = in.ReadText(&h.empireName[p]);
    if (s.ok()) s = in.ReadNumber(&h.turnsPlayed[p]);
  }
  if (!s.ok()) return s;
  *header = std::move(h);
  return Status::Ok();
}

}  // namespace game
