// The caller registry "user.nd": 50 fixed slots, one CallerRecord each
// (layout in file_format.h). The record number 1..50 is a caller's identity.
//
// Every change is made under the folder's DirectoryLock and replaces the whole
// file at once (journal_commit.h), so enrolments on two nodes at the same moment
// never share a record or lose one another.
//
// A record is free when its callerName is exactly "None" and 16 blanks, the
// text a free record is created with. (A caller whose own name merely begins
// with "None" keeps his record.)
#ifndef NOVADRIFT_GAME_CALLER_REGISTRY_H_
#define NOVADRIFT_GAME_CALLER_REGISTRY_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/file_format.h"
#include "game/journal_commit.h"
#include "game/numbered.h"
#include "game/status.h"

namespace game {

struct CallerRecord {
  std::string callerName;  // 20 characters as stored: the caller's key
  std::string empireName;  // 20 characters as stored
  std::string dateText = "00/00/0000";
  std::string reserved1 = "       0";
  // Game slots 1..9: game number (0 = empty) and the caller's player slot in
  // that game. Filled from slot 1 upwards and never emptied.
  Numbered<int, kGameSlots> slotGame{};
  Numbered<int, kGameSlots> slotPlayer{};
  std::string reserved2 = "   0";
  std::string reserved3 = "   0";
  std::string reserved4 = std::string(kNameSize, ' ');

  bool operator==(const CallerRecord&) const = default;
};

using CallerTable = std::array<CallerRecord, kCallerSlots + 1>;  // index 0 unused

// A BBS user name as a registry key: padded with blanks or cut to 20.
std::string CallerKey(std::string_view user_name);

CallerRecord FreeCallerRecord();
// A new caller's record: `key` and `empire` padded or cut to 20, no games.
CallerRecord NewCallerRecord(std::string_view key, std::string_view empire);
bool IsFreeRecord(const CallerRecord& record);

// The slot k (1..9) holding `game_no`, or 0.
int FindGameSlot(const CallerRecord& record, int game_no);
// Puts the game into the lowest empty slot; returns that slot, or 0 (nothing
// changed) when all nine are taken.
int AddGameSlot(CallerRecord* record, int game_no, int player_no);

// One 132-byte slot (the 132nd byte a blank).
std::string EncodeCaller(const CallerRecord& record);
// From a slot's bytes; a slot cut short is padded with blanks.
CallerRecord DecodeCaller(std::string_view slot);

// Writes 50 free records into "user.nd" and "games.nd" holding no games,
// replacing both.
Status CreateCallerRegistry(const std::string& dir);
// Creates the registry as above only if "user.nd" does not exist yet (checked
// under the lock, so two nodes starting together create it once).
// *created tells which happened; may be null.
Status EnsureCallerRegistry(const std::string& dir, bool* created);

struct CallerSearch {
  int recordNo = 0;   // the caller's record, 0 = not found
  int freeRecord = 0;  // the lowest free record, 0 = none
};
// Looks `key` (20 characters, compared exactly) up among the enrolled records.
Status FindCaller(const std::string& dir, std::string_view key, CallerSearch* result);

enum class EnrolOutcome {
  kFound,         // the key was already enrolled (perhaps by another node)
  kEnrolled,      // a new record was written
  kFull,          // no free record: the registry is full
  kReservedName,  // the key is the free-record text "None"; nothing written
};
struct Enrolment {
  EnrolOutcome outcome = EnrolOutcome::kFull;
  int recordNo = 0;  // the caller's record for kFound and kEnrolled
};
// Finds or enrols the caller in one step under the lock: the key's record if
// it is there, else a new record in the lowest free slot.
Status EnrolCaller(const std::string& dir, std::string_view key, std::string_view empire,
                   Enrolment* result);

// Record `record_no` (1..50; otherwise 63 Bad record number).
Status ReadCaller(const std::string& dir, int record_no, CallerRecord* record);
// Replaces record `record_no` (1..50), leaving the others as they are on disk.
Status WriteCaller(const std::string& dir, int record_no, const CallerRecord& record);

// ---- For the game registry. REQUIRES: the DirectoryLock of `dir` is held.

// The whole registry; slots past the end of a short file read as free.
Status ReadCallerTableLocked(const std::string& dir, CallerTable* table);
void AppendCallerFile(const CallerTable& table, std::vector<FileUpdate>* updates);

}  // namespace game

#endif  // NOVADRIFT_GAME_CALLER_REGISTRY_H_
