#include "game/galaxy_codec.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

// How a field of a fixed record is stored: a number right- or
// left-aligned in its width, or text kept as it is.
enum class FieldKind { kRight, kLeft, kText };

using ReservedText = FixedText<kReservedSize>;

// One field of a record: where it sits and what member holds it. The
// encoder and the decoder both walk a record's table, so each offset is
// written once.
template <typename Record>
struct FieldSpec {
  const char* name;
  int offset;
  int width;
  FieldKind kind;
  int* (*number)(Record*);          // kRight, kLeft
  ReservedText* (*text)(Record*);   // kText
};

template <typename Record>
constexpr FieldSpec<Record> Number(const char* name, int offset, int width, int* (*number)(Record*),
                                   FieldKind kind = FieldKind::kRight) {
  return {name, offset, width, kind, number, nullptr};
}

template <typename Record>
constexpr FieldSpec<Record> Text(const char* name, int offset, int width, ReservedText* (*text)(Record*)) {
  return {name, offset, width, FieldKind::kText, nullptr, text};
}

constexpr FieldSpec<PlanetRecord> kPlanetFields[] = {
    Number<PlanetRecord>("x", 0, 4, [](PlanetRecord* p) { return &p->x; }),
    Number<PlanetRecord>("y", 4, 4, [](PlanetRecord* p) { return &p->y; }),
    Number<PlanetRecord>("z", 8, 4, [](PlanetRecord* p) { return &p->z; }),
    Number<PlanetRecord>("tech", 12, 3, [](PlanetRecord* p) { return &p->tech; }),
    Number<PlanetRecord>("defenses", 15, 4, [](PlanetRecord* p) { return &p->defenses; }),
    Number<PlanetRecord>("resources", 19, 3, [](PlanetRecord* p) { return &p->resources; }),
    Number<PlanetRecord>("owner", 22, 2, [](PlanetRecord* p) { return &p->owner; }, FieldKind::kLeft),
    Number<PlanetRecord>("bank", 24, 4, [](PlanetRecord* p) { return &p->bank; }),
    Text<PlanetRecord>("reserved", 28, kReservedSize, [](PlanetRecord* p) { return &p->reserved; }),
};

// The ship counts go in the stored order 0, 1, 2, 5, 3, 4, 6
// (kStoredShipOrder).
template <int kSlot>
int* StoredShips(FleetRecord* f) {
  return &f->ships[static_cast<size_t>(kStoredShipOrder[kSlot])];
}

constexpr FieldSpec<FleetRecord> kFleetFields[] = {
    Number<FleetRecord>("x", 0, 4, [](FleetRecord* f) { return &f->x; }),
    Number<FleetRecord>("y", 4, 4, [](FleetRecord* f) { return &f->y; }),
    Number<FleetRecord>("z", 8, 4, [](FleetRecord* f) { return &f->z; }),
    Number<FleetRecord>("sensor", 12, 4, [](FleetRecord* f) { return &f->sensor; }),
    Number<FleetRecord>("move", 16, 4, [](FleetRecord* f) { return &f->move; }),
    Number<FleetRecord>("destination", 20, 4, [](FleetRecord* f) { return &f->destination; }),
    Number<FleetRecord>("tech", 24, 4, [](FleetRecord* f) { return &f->tech; }),
    Number<FleetRecord>("ships 0", 28, 4, StoredShips<0>),
    Number<FleetRecord>("ships 1", 32, 4, StoredShips<1>),
    Number<FleetRecord>("ships 2", 36, 4, StoredShips<2>),
    Number<FleetRecord>("ships 5", 40, 4, StoredShips<3>),
    Number<FleetRecord>("ships 3", 44, 4, StoredShips<4>),
    Number<FleetRecord>("ships 4", 48, 4, StoredShips<5>),
    Number<FleetRecord>("ships 6", 52, 4, StoredShips<6>),
    Text<FleetRecord>("reserved", 56, kReservedSize, [](FleetRecord* f) { return &f->reserved; }),
};

// True when the fields follow each other without a gap and fill `size`
// bytes: the encoder appends them in order, the decoder reads them at
// their offsets, and both must agree.
template <typename Record, size_t kCount>
constexpr bool Contiguous(const FieldSpec<Record> (&fields)[kCount], int size) {
  int at = 0;
  for (const FieldSpec<Record>& field : fields) {
    if (field.offset != at) return false;
    at += field.width;
  }
  return at == size;
}

static_assert(Contiguous(kPlanetFields, kPlanetRecordSize));
static_assert(Contiguous(kFleetFields, kFleetRecordSize));

// Encoding and decoding walk a table at compile time, field by field, so
// each field's member and width are known where it is read or written.
template <const auto& kFields, size_t kIndex, typename Record>
void AppendField(std::string* out, Record* r) {
  constexpr const auto& field = kFields[kIndex];
  if constexpr (field.kind == FieldKind::kText) {
    AppendTextField(out, field.text(r)->view(), field.width);
  } else if constexpr (field.kind == FieldKind::kLeft) {
    AppendLeftField(out, *field.number(r), field.width);
  } else {
    AppendRightField(out, *field.number(r), field.width);
  }
}

template <const auto& kFields, typename Record, size_t... kIndex>
void AppendFields(std::string* out, const Record& record, std::index_sequence<kIndex...>) {
  // The accessors only read here.
  Record* r = const_cast<Record*>(&record);
  (AppendField<kFields, kIndex>(out, r), ...);
}

template <const auto& kFields, typename Record>
void AppendRecord(std::string* out, const Record& record) {
  AppendFields<kFields>(out, record, std::make_index_sequence<std::size(kFields)>());
}

template <const auto& kFields, size_t kIndex, typename Record>
void DecodeField(std::string_view bytes, Record* r) {
  constexpr const auto& field = kFields[kIndex];
  std::string_view piece = bytes.substr(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
  if constexpr (field.kind == FieldKind::kText) {
    field.text(r)->Assign(piece);
  } else {
    *field.number(r) = ParseNumber(piece);
  }
}

template <const auto& kFields, typename Record, size_t... kIndex>
void DecodeFields(std::string_view bytes, Record* r, std::index_sequence<kIndex...>) {
  (DecodeField<kFields, kIndex>(bytes, r), ...);
}

template <const auto& kFields, typename Record>
Record DecodeRecord(std::string_view record, int size) {
  std::string scratch;
  std::string_view bytes = Padded(record, static_cast<size_t>(size), &scratch);
  Record r;
  DecodeFields<kFields>(bytes, &r, std::make_index_sequence<std::size(kFields)>());
  return r;
}

// True when every number field of `record` holds a number (blank counts as
// 0); fields past a record cut short are not looked at.
template <const auto& kFields>
bool NumbersReadable(std::string_view record) {
  for (const auto& field : kFields) {
    if (static_cast<size_t>(field.offset) >= record.size()) break;
    if (field.kind == FieldKind::kText) continue;
    std::string_view piece = record.substr(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
    if (!IsNumberText(piece, true)) return false;
  }
  return true;
}

}  // namespace

void AppendPlanet(std::string* out, const PlanetRecord& p) { AppendRecord<kPlanetFields>(out, p); }

std::string EncodePlanet(const PlanetRecord& planet) {
  std::string s;
  AppendPlanet(&s, planet);
  return s;
}

PlanetRecord DecodePlanet(std::string_view record) {
  return DecodeRecord<kPlanetFields, PlanetRecord>(record, kPlanetRecordSize);
}

void AppendFleet(std::string* out, const FleetRecord& f) { AppendRecord<kFleetFields>(out, f); }

std::string EncodeFleet(const FleetRecord& fleet) {
  std::string s;
  AppendFleet(&s, fleet);
  return s;
}

FleetRecord DecodeFleet(std::string_view record) {
  return DecodeRecord<kFleetFields, FleetRecord>(record, kFleetRecordSize);
}

bool PlanetNumbersReadable(std::string_view record) { return NumbersReadable<kPlanetFields>(record); }

bool FleetNumbersReadable(std::string_view record) { return NumbersReadable<kFleetFields>(record); }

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
