/*
 * Keeps a table of 50 fixed-size caller records in one file, each encoded as a 132-byte slot of
 * fixed-width text fields. Each public call takes the folder's DirectoryLock, reads and checks the
 * whole file with ReadCallerTableLocked, and works on the in-memory CallerTable. Calls that change
 * anything re-encode all 50 records and pass the result to CommitFiles as one update. A record is
 * free when its name field equals FreeNameField. Search returns both the caller's record and the
 * lowest free one, so enrolment needs only one read under the lock.
 */
#include "game/caller_registry.h"

#include "game/directory_lock.h"
#include "game/file_read.h"
#include "game/folder_view.h"
#include "game/galaxy_codec.h"
#include "game/text_number.h"

namespace game {
namespace {

// Built once on first use and shared: the 20-byte padded free-record text that both IsFreeRecord
// and EnrolCaller compare against.
const std::string& FreeNameField() {
  static const std::string field = TextField(kFreeName, kNameSize);
  return field;
}

// Game slots start after the name (20), empire (20), date (10) and reserved1 (8) fields:
// 20+20+10+8 = 58. Each slot is a 3-byte game number followed by a 2-byte player number. So slot 2
// starts at 63, and slot 9 ends at 103, where reserved2 begins.
constexpr int kSlotOffset = 58;
constexpr int kSlotStride = 5;

// Record numbers run from 1 to kCallerSlots, and index 0 of a CallerTable is never used. Both 0
// and 51 are rejected here, before any lock is taken or the file is read.
Status CheckRecordNumber(int record_no) {
  if (record_no < 1 || record_no > kCallerSlots) {
    return Status::Error(ErrorCode::kBadRecordNumber,
                         std::string(kCallerFile) + " record " + std::to_string(record_no));
  }
  return Status::Ok();
}

// Whether the game slots of a stored record hold numbers (blank fields
// read as 0): garbage or NUL bytes there mean a damaged record.
bool HasNumberSlots(std::string_view slot) {
  // A slot shorter than a full record cannot be judged, so it counts as damaged. A cut file has
  // already been rejected by the tail check in ReadCallerTableLocked.
  if (slot.size() < static_cast<size_t>(kCallerRecordSize)) return false;
  for (int k = 1; k <= kGameSlots; ++k) {
    size_t at = kSlotOffset + kSlotStride * (k - 1);
    if (!IsNumberText(slot.substr(at, 3), true) || !IsNumberText(slot.substr(at + 3, 2), true)) return false;
  }
  return true;
}

// Encodes records 1..kCallerSlots in order and skips index 0, so the file always comes out whole,
// even when it was read from a short hand-written one.
std::string EncodeTable(const CallerTable& table) {
  std::string s;
  s.reserve(kCallerSlots * kCallerSlotSize);
  for (int n = 1; n <= kCallerSlots; ++n) s += EncodeCaller(table[n]);
  return s;
}

// Writes the free registry and a games file holding the number 0 in a single commit, so a fresh
// registry never sits beside an old game count.
void AppendNewRegistry(std::vector<FileUpdate>* updates) {
  CallerTable table;
  table.fill(FreeCallerRecord());
  AppendCallerFile(table, updates);
  updates->push_back({kGamesFile, NumberLine(0), kGamesTempFile});
}

}  // namespace

std::string CallerKey(std::string_view user_name) { return TextField(user_name, kNameSize); }

CallerRecord FreeCallerRecord() {
  CallerRecord r;
  r.callerName = FreeNameField();
  r.empireName = FreeNameField();
  return r;
}

CallerRecord NewCallerRecord(std::string_view key, std::string_view empire) {
  CallerRecord r;
  r.callerName = TextField(key, kNameSize);
  r.empireName = TextField(empire, kNameSize);
  return r;
}

bool IsFreeRecord(const CallerRecord& record) { return record.callerName == FreeNameField(); }

// A game_no of 0 finds the lowest empty slot, which is how AddGameSlot uses it. The return value 0
// cannot clash with a real slot, because slots are numbered 1..9.
int FindGameSlot(const CallerRecord& record, int game_no) {
  for (int k = 1; k <= kGameSlots; ++k) {
    if (record.slotGame[k] == game_no) return k;
  }
  return 0;
}

int AddGameSlot(CallerRecord* record, int game_no, int player_no) {
  int k = FindGameSlot(*record, 0);
  if (k != 0) {
    record->slotGame[k] = game_no;
    record->slotPlayer[k] = player_no;
  }
  return k;
}

std::string EncodeCaller(const CallerRecord& r) {
  std::string s;
  s.reserve(kCallerSlotSize);
  AppendTextField(&s, r.callerName, kNameSize);
  AppendTextField(&s, r.empireName, kNameSize);
  AppendTextField(&s, r.dateText, 10);
  AppendTextField(&s, r.reserved1, 8);
  for (int k = 1; k <= kGameSlots; ++k) {
    AppendRightField(&s, r.slotGame[k], 3);
    AppendLeftField(&s, r.slotPlayer[k], 2);
  }
  AppendTextField(&s, r.reserved2, 4);
  AppendTextField(&s, r.reserved3, 4);
  AppendTextField(&s, r.reserved4, kNameSize);
  s += ' ';  // the 132nd byte of the slot
  return s;
}

// Padding a short slot with blanks to kCallerRecordSize keeps every substr below in range. This
// covers a last record stored without its 132nd byte. Number fields go through ParseNumber, and
// blank fields read as 0.
CallerRecord DecodeCaller(std::string_view slot) {
  std::string padded(slot.substr(0, kCallerRecordSize));
  padded.resize(kCallerRecordSize, ' ');
  std::string_view r = padded;
  CallerRecord c;
  c.callerName = std::string(r.substr(0, kNameSize));
  c.empireName = std::string(r.substr(20, kNameSize));
  c.dateText = std::string(r.substr(40, 10));
  c.reserved1 = std::string(r.substr(50, 8));
  for (int k = 1; k <= kGameSlots; ++k) {
    size_t at = kSlotOffset + kSlotStride * (k - 1);
    c.slotGame[k] = ParseNumber(r.substr(at, 3));
    c.slotPlayer[k] = ParseNumber(r.substr(at + 3, 2));
  }
  c.reserved2 = std::string(r.substr(103, 4));
  c.reserved3 = std::string(r.substr(107, 4));
  c.reserved4 = std::string(r.substr(111, kNameSize));
  return c;
}

Status ReadCallerTableLocked(const std::string& dir, CallerTable* table) {
  std::string contents;
  Status s = ReadWholeFile(dir, kCallerFile, &contents);
  if (!s.ok()) return s;
  // The registry is written whole, 50 records. An empty file or one that
  // ends inside a record was cut: reading the records it lost as free would
  // enrol callers over them. A file of whole records (the last one's unused
  // 132nd byte may be missing) may be shorter: one written by hand, whose
  // records past its end are free.
  const size_t tail = contents.size() % static_cast<size_t>(kCallerSlotSize);
  // Worked example: 50 full slots give a remainder of 0, and a lone 131-byte record gives a
  // remainder of kCallerRecordSize; both are accepted. A file of 3*132+40 bytes leaves a remainder
  // of 40 and is rejected.
  if (contents.empty() || (tail != 0 && tail != static_cast<size_t>(kCallerRecordSize))) {
    return Status::Error(ErrorCode::kInputPastEnd, std::string(kCallerFile) + ": cut short");
  }
  for (int n = 1; n <= kCallerSlots; ++n) {
    std::string_view slot = RecordAt(contents, n, kCallerSlotSize);
    // An empty view means the record lies past the end of a short file, so it reads as free.
    if (slot.empty()) {
      (*table)[n] = FreeCallerRecord();
      continue;
    }
    // One bad record fails the whole read, so no caller is ever enrolled or written on top of a
    // damaged file.
    if (!HasNumberSlots(slot)) {
      return Status::Error(ErrorCode::kBadRecordNumber, std::string(kCallerFile) + " record " + std::to_string(n));
    }
    (*table)[n] = DecodeCaller(slot);
  }
  return Status::Ok();
}

void AppendCallerFile(const CallerTable& table, std::vector<FileUpdate>* updates) {
  updates->push_back({kCallerFile, EncodeTable(table), ""});
}

Status CreateCallerRegistry(const std::string& dir) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  std::vector<FileUpdate> updates;
  AppendNewRegistry(&updates);
  return CommitFiles(dir, updates);
}

Status EnsureCallerRegistry(const std::string& dir, bool* created) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  // The existence check runs under the lock. A file that exists but is damaged is left alone here;
  // the error only shows up on the next read.
  bool create = !FileExists(dir, kCallerFile);
  if (created != nullptr) *created = create;
  if (!create) return Status::Ok();
  std::vector<FileUpdate> updates;
  AppendNewRegistry(&updates);
  return CommitFiles(dir, updates);
}

namespace {

CallerSearch Search(const CallerTable& table, std::string_view key) {
  CallerSearch result;
  for (int n = 1; n <= kCallerSlots; ++n) {
    // Free records are tested first, so a key can never match the free text. The loop stops at the
    // first match, so freeRecord is set only if a free record lies before the caller's own.
    if (IsFreeRecord(table[n])) {
      if (result.freeRecord == 0) result.freeRecord = n;
    } else if (table[n].callerName == key) {
      result.recordNo = n;
      break;
    }
  }
  return result;
}

}  // namespace

Status FindCaller(const std::string& dir, std::string_view key, CallerSearch* result) {
  DirectoryLock lock;
  CallerTable table;
  Status s = lock.Acquire(dir);
  if (s.ok()) s = ReadCallerTableLocked(dir, &table);
  if (!s.ok()) return s;
  *result = Search(table, CallerKey(key));
  return Status::Ok();
}

Status EnrolCaller(const std::string& dir, std::string_view key, std::string_view empire,
                   Enrolment* result) {
  const std::string k = CallerKey(key);
  // This check needs no file access, so it runs before the lock. Any key that pads out to the free
  // text is refused, because enrolling it would create a record that reads as free.
  if (k == FreeNameField()) {
    *result = {EnrolOutcome::kReservedName, 0};
    return Status::Ok();
  }
  DirectoryLock lock;
  CallerTable table;
  Status s = lock.Acquire(dir);
  if (s.ok()) s = ReadCallerTableLocked(dir, &table);
  if (!s.ok()) return s;
  CallerSearch found = Search(table, k);
  if (found.recordNo != 0) {
    *result = {EnrolOutcome::kFound, found.recordNo};
    return Status::Ok();
  }
  // With no free record the table is not written, and the file stays exactly as it was.
  if (found.freeRecord == 0) {
    *result = {EnrolOutcome::kFull, 0};
    return Status::Ok();
  }
  table[found.freeRecord] = NewCallerRecord(k, empire);
  std::vector<FileUpdate> updates;
  AppendCallerFile(table, &updates);
  s = CommitFiles(dir, updates);
  if (!s.ok()) return s;
  *result = {EnrolOutcome::kEnrolled, found.freeRecord};
  return Status::Ok();
}

Status ReadCaller(const std::string& dir, int record_no, CallerRecord* record) {
  Status s = CheckRecordNumber(record_no);
  DirectoryLock lock;
  CallerTable table;
  // The lock is taken only for a valid record number.
  if (s.ok()) s = lock.Acquire(dir);
  if (s.ok()) s = ReadCallerTableLocked(dir, &table);
  if (!s.ok()) return s;
  *record = table[record_no];
  return Status::Ok();
}

Status WriteCaller(const std::string& dir, int record_no, const CallerRecord& record) {
  Status s = CheckRecordNumber(record_no);
  DirectoryLock lock;
  CallerTable table;
  if (s.ok()) s = lock.Acquire(dir);
  // The rest of the table is read fresh from disk under the lock. Only `record_no` is replaced, so
  // changes other nodes made to other records are kept.
  if (s.ok()) s = ReadCallerTableLocked(dir, &table);
  if (!s.ok()) return s;
  table[record_no] = record;
  std::vector<FileUpdate> updates;
  AppendCallerFile(table, &updates);
  return CommitFiles(dir, updates);
}

}  // namespace game
