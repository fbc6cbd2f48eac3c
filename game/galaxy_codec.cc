#include "game/galaxy_codec.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <utility>

#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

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
    Number<FleetRecord>("ships 0", 28, kShipCountWidth, StoredShips<0>),
    Number<FleetRecord>("ships 1", 32, kShipCountWidth, StoredShips<1>),
    Number<FleetRecord>("ships 2", 36, kShipCountWidth, StoredShips<2>),
    Number<FleetRecord>("ships 5", 40, kShipCountWidth, StoredShips<3>),
    Number<FleetRecord>("ships 3", 44, kShipCountWidth, StoredShips<4>),
    Number<FleetRecord>("ships 4", 48, kShipCountWidth, StoredShips<5>),
    Number<FleetRecord>("ships 6", 52, kShipCountWidth, StoredShips<6>),
    Text<FleetRecord>("reserved", 56, kReservedSize, [](FleetRecord* f) { return &f->reserved; }),
};

// True when the fields follow each other without a gap and fill `size`
// bytes: every byte of a record is written, and read as one field.
template <typename Record, size_t kCount>
constexpr bool Contiguous(const FieldSpec<Record> (&fields)[kCount], int size) {
  int at = 0;
  for (const FieldSpec<Record>& field : fields) {
    if (field.offset != at) return false;
    at += field.width;
  }
  return at == size;
}

// A table's record size: where its last field ends.
template <typename Record, size_t kCount>
constexpr size_t RecordSize(const FieldSpec<Record> (&fields)[kCount]) {
  return static_cast<size_t>(fields[kCount - 1].offset + fields[kCount - 1].width);
}

static_assert(Contiguous(kPlanetFields, kPlanetRecordSize));
static_assert(Contiguous(kFleetFields, kFleetRecordSize));

// Encoding and decoding walk a table at compile time, field by field, so
// each field's member and width are known where it is read or written.
template <const auto& kFields, size_t kIndex, typename Record>
void WriteField(char* record, Record* r) {
  constexpr const auto& field = kFields[kIndex];
  char* at = record + field.offset;
  if constexpr (field.kind == FieldKind::kText) {
    WriteTextField(at, field.text(r)->view(), field.width);
  } else if constexpr (field.kind == FieldKind::kLeft) {
    WriteLeftField(at, *field.number(r), field.width);
  } else {
    WriteRightField(at, *field.number(r), field.width);
  }
}

template <const auto& kFields, typename Record, size_t... kIndex>
void WriteFields(char* record, const Record& from, std::index_sequence<kIndex...>) {
  // The accessors only read here.
  Record* r = const_cast<Record*>(&from);
  (WriteField<kFields, kIndex>(record, r), ...);
}

template <const auto& kFields, typename Record>
void AppendRecord(std::string* out, const Record& record) {
  size_t at = out->size();
  out->resize(at + RecordSize(kFields));
  WriteFields<kFields>(out->data() + at, record, std::make_index_sequence<std::size(kFields)>());
}

// Reads one field of `record` (the whole record's bytes) into *r; false for
// a number field that holds no number.
template <const auto& kFields, size_t kIndex, typename Record>
bool ReadField(const char* record, Record* r) {
  constexpr const auto& field = kFields[kIndex];
  std::string_view piece(record + field.offset, static_cast<size_t>(field.width));
  if constexpr (field.kind == FieldKind::kText) {
    field.text(r)->Assign(piece);
    return true;
  } else {
    return ParseCheckedNumber(piece, true, field.number(r));
  }
}

template <const auto& kFields, typename Record, size_t... kIndex>
bool ReadFields(const char* record, Record* r, std::index_sequence<kIndex...>) {
  // Every field is read, those after a damaged one too.
  const bool readable[] = {ReadField<kFields, kIndex>(record, r)...};
  return std::all_of(std::begin(readable), std::end(readable), [](bool ok) { return ok; });
}

template <const auto& kFields, typename Record>
bool ReadRecord(std::string_view record, Record* r) {
  constexpr size_t kSize = RecordSize(kFields);
  const char* bytes = record.data();
  char padded[kSize];
  if (record.size() < kSize) {
    std::fill(std::copy(record.begin(), record.end(), padded), std::end(padded), ' ');
    bytes = padded;
  }
  return ReadFields<kFields>(bytes, r, std::make_index_sequence<std::size(kFields)>());
}

}  // namespace

void AppendPlanet(std::string* out, const PlanetRecord& p) { AppendRecord<kPlanetFields>(out, p); }

std::string EncodePlanet(const PlanetRecord& planet) {
  std::string s;
  AppendPlanet(&s, planet);
  return s;
}

bool ReadPlanet(std::string_view record, PlanetRecord* planet) { return ReadRecord<kPlanetFields>(record, planet); }

PlanetRecord DecodePlanet(std::string_view record) {
  PlanetRecord p;
  ReadPlanet(record, &p);
  return p;
}

void AppendFleet(std::string* out, const FleetRecord& f) { AppendRecord<kFleetFields>(out, f); }

std::string EncodeFleet(const FleetRecord& fleet) {
  std::string s;
  AppendFleet(&s, fleet);
  return s;
}

bool ReadFleet(std::string_view record, FleetRecord* fleet) { return ReadRecord<kFleetFields>(record, fleet); }

FleetRecord DecodeFleet(std::string_view record) {
  FleetRecord f;
  ReadFleet(record, &f);
  return f;
}

void AppendKnowledge(std::string* out, std::span<const int> knowledge) {
  size_t at = out->size();
  out->resize(at + knowledge.size() * kKnowledgeRecordSize);
  char* record = out->data() + at;
  for (int k : knowledge) {
    // 0..9 (the game keeps 0..2) are a blank sign and one digit.
    if (k >= 0 && k <= 9) {
      record[0] = ' ';
      record[1] = static_cast<char>('0' + k);
    } else {
      WriteLeftField(record, k, kKnowledgeRecordSize);
    }
    record += kKnowledgeRecordSize;
  }
}

std::string EncodeKnowledge(const KnowledgeRecord& record) {
  std::string s;
  AppendKnowledge(&s, std::span<const int>(&record.knowledge, 1));
  return s;
}

bool ReadKnowledge(std::string_view record, int* knowledge) {
  // As the game writes them: a blank sign and one digit.
  if (record.size() == kKnowledgeRecordSize && record[0] == ' ' && record[1] >= '0' && record[1] <= '9') {
    *knowledge = record[1] - '0';
    return true;
  }
  return ParseCheckedNumber(record.substr(0, kKnowledgeRecordSize), true, knowledge);
}

KnowledgeRecord DecodeKnowledge(std::string_view record) {
  KnowledgeRecord k;
  ReadKnowledge(record, &k.knowledge);
  return k;
}

bool ReadNumberItem(std::string_view item, int* value) {
  *value = ParseNumber(item);
  std::string_view t = TrimLeft(item);
  if (t.empty()) return true;
  if (t[0] == '-' || t[0] == '+') t.remove_prefix(1);
  auto digit = [&t](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  return digit(0) || (!t.empty() && t[0] == '.' && digit(1));
}

namespace {

// The next line of `in` as a number item; 62 past the last line. A line
// that holds no number sets *damaged: a header both cut and damaged is told
// as cut.
Status ReadHeaderNumber(LineReader* in, const std::string& name, int* value, bool* damaged) {
  std::string_view line;
  if (!in->NextLine(&line)) return Status::Error(ErrorCode::kInputPastEnd, name);
  if (!ReadNumberItem(line, value)) *damaged = true;
  return Status::Ok();
}

}  // namespace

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
  bool damaged = false;
  for (int* n : numbers) {
    Status s = ReadHeaderNumber(&in, name, n, &damaged);
    if (!s.ok()) return s;
  }
  if (h.playerCount < 0 || h.playerCount > kMaxPlayers) {
    return Status::Error(ErrorCode::kBadRecordNumber, name + ": player count");
  }
  Status s = in.ReadText(&h.lastPlayed);
  for (int p = 1; s.ok() && p <= h.playerCount; ++p) {
    s = in.ReadText(&h.empireName[p]);
    if (s.ok()) s = ReadHeaderNumber(&in, name, &h.turnsPlayed[p], &damaged);
  }
  if (!s.ok()) return s;
  if (damaged) return Status::Error(ErrorCode::kBadRecordNumber, name + ": not a number");
  *header = std::move(h);
  return Status::Ok();
}

}  // namespace game
