/*
 * Reads PCBoard drop files into SessionFacts and PcboardState, and writes them back after the
 * door. Reading goes in order: PCBOARD.SYS, then PCBOARD.DAT for the user-file and caller-log
 * paths, then the user record whose number PCBOARD.SYS gives, then USERS.SYS for type 2, whose
 * fields overwrite those taken from the user file. Each step needs the results of the ones before
 * it. The state keeps the raw bytes of every record read, so the write-back patches only the
 * listed fields and leaves all other bytes as read. Writing goes user record, PCBOARD.SYS, caller
 * log, USERS.SYS, and stops at the first failure.
 */
#include "door/drop/pcboard.h"

#include <algorithm>
#include <vector>

#include "door/platform/files.h"
#include "door/drop/drop_text.h"
#include "door/drop/shared_file.h"

namespace door {

namespace {

// --- Field access on record buffers (the layouts are in pcboard.h). ---

std::string Text(const std::string& record, size_t offset, size_t width) { return Mid(record, offset, width); }

// A text field whose zero bytes read as blanks.
std::string ZeroAsBlank(const std::string& record, size_t offset, size_t width) {
  std::string text = Text(record, offset, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// An offset past the end reads as 0, so a short record gives zeros instead of reading out of
// range.
int Byte(const std::string& record, size_t offset) {
  return offset < record.size() ? static_cast<unsigned char>(record[offset]) : 0;
}

// Little-endian: bytes 0x2A 0x01 give 0x012A = 298.
int U16(const std::string& record, size_t offset) { return Byte(record, offset) | Byte(record, offset + 1) << 8; }

// Reinterprets the word as signed: bytes 0xFB 0xFF give 65531, which reads as -5.
int S16(const std::string& record, size_t offset) { return static_cast<int16_t>(U16(record, offset)); }

// Only the exact text "-1" counts as on; " 0", "0 " or anything else is off.
bool SwitchOn(const std::string& record, size_t offset) { return Text(record, offset, 2) == "-1"; }

// The text is cut or blank-padded to exactly width bytes, so the record length stays the same:
// "AB" in width 4 becomes "AB  ".
void PutText(std::string& record, size_t offset, size_t width, std::string_view text) {
  std::string field(text.substr(0, std::min(width, text.size())));
  field.resize(width, ' ');
  record.replace(offset, width, field);
}

void PutByte(std::string& record, size_t offset, int64_t value) {
  // Out-of-range values clamp instead of wrapping: 300 writes 255 and -1 writes 0.
  record[offset] = static_cast<char>(std::clamp<int64_t>(value, 0, 255));
}

void PutU16(std::string& record, size_t offset, int64_t value) {
  // For example, 70000 clamps to 65535 and writes 0xFF 0xFF, low byte first.
  int v = static_cast<int>(std::clamp<int64_t>(value, 0, 65535));
  record[offset] = static_cast<char>(v & 0xff);
  record[offset + 1] = static_cast<char>(v >> 8);
}

void PutS16(std::string& record, size_t offset, int64_t value) {
  // Clamps to the signed range, then the cast to uint16_t gives the two's-complement bits: -5
  // becomes 65531, written as 0xFB 0xFF.
  PutU16(record, offset, static_cast<uint16_t>(std::clamp<int64_t>(value, -32768, 32767)));
}

// Any flag other than -1, including 1, writes off.
void PutSwitch(std::string& record, size_t offset, int flag) { PutText(record, offset, 2, flag == -1 ? "-1" : " 0"); }

// mm-dd-yy from a yymmdd field, and back.
std::string DateFromYymmdd(const std::string& yymmdd) {
  // "940314" becomes "03-14-94".
  return Mid(yymmdd, 2, 2) + "-" + Mid(yymmdd, 4, 2) + "-" + Mid(yymmdd, 0, 2);
}

std::string YymmddFromDate(const std::string& mm_dd_yy) {
  // The inverse of DateFromYymmdd: "03-14-94" becomes "940314".
  return Mid(mm_dd_yy, 6, 2) + Mid(mm_dd_yy, 0, 2) + Mid(mm_dd_yy, 3, 2);
}

// --- Reading. ---

DropResult FileError(int error, int place, const std::string& path) {
  return DropResult::Fail(DropFailure::kFileError, error, place, path);
}

// The PCBOARD.SYS fields both types take.
void TakePcboardSys(const std::string& r, SessionFacts& s, PcboardState* state) {
  s.localDisplay = SwitchOn(r, 0) ? -1 : 0;
  s.printFlag = SwitchOn(r, 2) ? -1 : 0;
  s.pageFlag = SwitchOn(r, 4) ? -1 : 0;
  s.alarm = SwitchOn(r, 6) ? -1 : 0;
  s.sysopNext = Trim(Text(r, 8, 1));
  // A blank action is kept as a single space, the exact value ReadPcboardDat tests before it turns
  // the action into "X".
  if (s.sysopNext.empty()) s.sysopNext = " ";
  // Unlike the other switches, errorCorrecting takes 1, not -1, when on.
  s.errorCorrecting = SwitchOn(r, 9) ? 1 : 0;
  // Anything but "Y" is held as 'N', so the write-back stores one of only two values.
  state->graphics = Text(r, 11, 1) == "Y" ? 'Y' : 'N';
  s.colour = state->graphics == 'Y' ? -1 : 0;
  s.lockedRate = Trim(Text(r, 13, 5));
  s.baudText = ToUpper(Trim(Text(r, 18, 5)));
  s.userRecord = U16(r, 23);
  s.firstName = Trim(Text(r, 25, 15));
  s.loginMinute = S16(r, 52);
  s.loginTimeText = Text(r, 56, 5);
  // Multiplied here and divided by 1024 on write, so any word from 0 to 65535 goes back unchanged.
  state->held63 = U16(r, 63) * 1024;
  s.timeAllowed = S16(r, 109);
  s.nodeNumber = Byte(r, 111);
  s.comPort = ReadNumber(Text(r, 125, 1));
}

DropResult ReadPcboardDat(const std::string& path, SessionFacts& s) {
  std::string text;
  if (int error = ReadWholeFile(path, 1 << 20, &text)) return FileError(error, kPlacePcboardDat, path);
  std::vector<std::string> lines = SplitLines(text, 78);
  // Lines count from 1 and are trimmed; a line past the end of the file reads as empty, so a short
  // PCBOARD.DAT gives empty paths instead of a failure.
  auto line = [&lines](size_t n) { return n <= lines.size() ? Trim(lines[n - 1]) : std::string(); };
  s.usersFilePath = line(29);
  s.callerLogPath = line(30);
  // The trim lets " -1" count too; a next action that is already set, such as "N", stays as it is.
  if (s.sysopNext == " " && ReadNumber(line(78)) == -1) s.sysopNext = "X";
  return DropResult{};
}

DropResult ReadUserRecord(const SessionFacts& s, PcboardState* state) {
  state->userFilePath = ResolvePathNoCase(s.usersFilePath);
  // Record numbers count from 1, and 0 would give a negative offset, so it fails before any read.
  if (s.userRecord < 1) return FileError(kErrBadRecordNumber, kPlaceUserFile, state->userFilePath);
  // Record 2 starts at byte 400; the product is computed in off_t.
  off_t offset = static_cast<off_t>(s.userRecord - 1) * static_cast<off_t>(kUserRecordSize);
  if (int error = ReadRecordLocked(state->userFilePath, offset, kUserRecordSize, &state->userRecord)) {
    return FileError(error, kPlaceUserFile, state->userFilePath);
  }
  return DropResult{};
}

void TakeUserRecordHeld(const std::string& u, PcboardState* state) {
  // These two fields come from the user file for both types; type 2 takes the rest from USERS.SYS.
  state->held101 = Text(u, 101, 6);
  state->expiry = Text(u, 185, 6);
}

void TakeUserRecord(const std::string& u, SessionFacts& s, PcboardState* state) {
  state->location = Text(u, 25, 24);
  state->dataPhone = Text(u, 61, 13);
  state->homePhone = Text(u, 74, 13);
  state->expert = u[98];
  state->protocol = u[99];
  s.securityLevel = Byte(u, 107);
  s.timesOn = U16(u, 108);
  s.pageLength = Byte(u, 110);
  s.uploads = U16(u, 111);
  s.downloads = U16(u, 113);
  state->comment = Text(u, 123, 30);
}

DropResult ReadUsersSys(const std::string& path, SessionFacts& s, PcboardState* state) {
  state->usersSysPath = path;
  std::string& u = state->usersSys;
  // Reading up to one byte more than the limit lets a file that is too long be told apart from one
  // exactly at the limit.
  if (int error = ReadWholeFile(path, kMaxPcboardFileBytes + 1, &u)) return FileError(error, kPlaceUsersSys, path);
  if (u.size() > kMaxPcboardFileBytes) return FileError(kErrPathFileAccess, kPlaceUsersSys, path);
  if (u.size() < kUsersSysSize) return FileError(kErrInputPastEnd, kPlaceUsersSys, path);
  s.usersSysVersion = U16(u, 0);
  // A version of 1500 or more needs the 285-byte layout, so a version-1500 file cut to 258 bytes
  // fails on the next line.
  state->usersSysRecordSize = s.usersSysVersion >= kUsersSysAliasVersion ? kUsersSysAliasSize : kUsersSysSize;
  if (u.size() < state->usersSysRecordSize) return FileError(kErrInputPastEnd, kPlaceUsersSys, path);
  s.userName = Trim(ZeroAsBlank(u, 40, 26));
  state->location = ZeroAsBlank(u, 66, 25);
  state->dataPhone = Trim(Text(u, 104, 14));
  state->homePhone = Trim(Text(u, 118, 14));
  // Only the byte value 1 means expert; any other value is held as 'N'.
  state->expert = Byte(u, 140) == 1 ? 'Y' : 'N';
  state->protocol = u[141];
  s.securityLevel = U16(u, 145);
  s.timesOn = U16(u, 147);
  s.pageLength = Byte(u, 149);
  s.uploads = U16(u, 150);
  s.downloads = U16(u, 152);
  state->comment = ZeroAsBlank(u, 158, 31);
  // Signed: bytes 0xFB 0xFF hold -5 minutes.
  state->held220 = S16(u, 220);
  // The alias is taken only from the 285-byte layout, and only when the flag byte isn't "0".
  state->hasAlias = state->usersSysRecordSize == kUsersSysAliasSize && Text(u, 258, 1) != "0";
  if (state->hasAlias) state->alias = Trim(ZeroAsBlank(u, 259, 26));
  return DropResult{};
}

std::string PcboardDatPath(int type, const std::string& drop_path, const EnvLookup& env) {
  std::optional<std::string> pcbdat = env ? env("PCBDAT") : std::nullopt;
  // A non-empty PCBDAT wins over any path beside the drop file.
  if (pcbdat && !pcbdat->empty()) return ResolvePathNoCase(*pcbdat);
  if (type == kPcboardSys) {
    // Swaps the last three characters for "DAT", so ".../PCBOARD.SYS" becomes ".../PCBOARD.DAT"; a
    // path shorter than three characters is replaced entirely.
    return ResolvePathNoCase(drop_path.substr(0, drop_path.size() - std::min<size_t>(3, drop_path.size())) + "DAT");
  }
  return ResolvePathNoCase(DirectoryOf(drop_path) + "PCBOARD.DAT");
}

}  // namespace

// The state is reset first so no field of an earlier read carries into this one.
DropResult ReadPcboardFiles(int type, const std::string& drop_path, const EnvLookup& env, SessionFacts& s,
                            PcboardState* state) {
  *state = PcboardState{};
  bool users = type == kUsersSys;
  // For type 2 the drop path names USERS.SYS, so PCBOARD.SYS is looked for in the same directory.
  state->pcboardSysPath = users ? ResolvePathNoCase(DirectoryOf(drop_path) + "PCBOARD.SYS") : drop_path;
  std::string& p = state->pcboardSys;
  int error = ReadWholeFile(state->pcboardSysPath, kMaxPcboardFileBytes + 1, &p);
  // For type 2, a missing or short PCBOARD.SYS gets its own failure, with error 0 when the file is
  // short, before the general checks below.
  if (users && (error == kErrFileNotFound || (error == 0 && p.size() < kPcboardSysSize))) {
    return DropResult::Fail(DropFailure::kPcboardSysShort, error, kPlacePcboardSys, state->pcboardSysPath);
  }
  // Only type 1 can reach this point with a missing file.
  if (error == kErrFileNotFound) {
    return DropResult::Fail(DropFailure::kDropFileMissing, error, kPlacePcboardSys, state->pcboardSysPath);
  }
  if (error != 0) return FileError(error, kPlacePcboardSys, state->pcboardSysPath);
  if (p.size() > kMaxPcboardFileBytes) return FileError(kErrPathFileAccess, kPlacePcboardSys, state->pcboardSysPath);
  if (p.size() < kPcboardSysSize) return FileError(kErrInputPastEnd, kPlacePcboardSys, state->pcboardSysPath);

  TakePcboardSys(p, s, state);
  // Checked before PCBOARD.DAT is read, so an empty speed ends the read without touching any other
  // file.
  if (s.baudText.empty()) return DropResult::Fail(DropFailure::kEmptySpeed, 0, kPlacePcboardSys, state->pcboardSysPath);
  if (!users) {
    // Field 80 and the full name exist only in type 1's layout.
    state->held80 = Trim(Text(p, 80, 4));
    s.userName = Trim(Text(p, 84, 25));
  }

  // This must follow TakePcboardSys: ReadPcboardDat tests sysopNext, and ReadUserRecord needs both
  // the usersFilePath set here and the record number from PCBOARD.SYS.
  if (DropResult r = ReadPcboardDat(PcboardDatPath(type, drop_path, env), s); !r.ok()) return r;
  if (DropResult r = ReadUserRecord(s, state); !r.ok()) return r;
  const std::string& u = state->userRecord;
  // The last call date comes from the user file for both types.
  s.lastCallDate = DateFromYymmdd(Text(u, 87, 6));
  TakeUserRecordHeld(u, state);
  if (!users) {
    TakeUserRecord(u, s, state);
    return DropResult{};
  }
  // Type 2 then reads USERS.SYS, which overwrites userName, the counts and the held fields taken
  // so far.
  return ReadUsersSys(drop_path, s, state);
}

// --- Writing. ---

namespace {

WriteResult WriteError(int error, int place, const std::string& path) {
  return WriteResult{WriteResult::kFileError, error, place, path};
}

std::string UpdatedUserRecord(const SessionFacts& s, const PcboardState& state) {
  // Starts from the bytes that were read, so fields not patched below go back unchanged.
  std::string u = state.userRecord;
  PutText(u, 25, 24, state.location);
  PutText(u, 61, 13, state.dataPhone);
  PutText(u, 74, 13, state.homePhone);
  PutText(u, 87, 6, YymmddFromDate(s.lastCallDate));
  u[98] = state.expert;
  u[99] = state.protocol;
  PutText(u, 101, 6, state.held101);
  PutByte(u, 107, s.securityLevel);
  PutU16(u, 108, s.timesOn);
  PutByte(u, 110, s.pageLength);
  PutU16(u, 111, s.uploads);
  PutU16(u, 113, s.downloads);
  PutText(u, 123, 30, state.comment);
  PutText(u, 185, 6, state.expiry);
  return u;
}

void PutSwitchesAndNext(std::string& p, const SessionFacts& s) {
  PutSwitch(p, 0, s.localDisplay);
  PutSwitch(p, 2, s.printFlag);
  PutSwitch(p, 4, s.pageFlag);
  PutSwitch(p, 6, s.alarm);
  PutText(p, 8, 1, s.sysopNext);
}

std::string UpdatedPcboardSys(int type, const SessionFacts& s, const PcboardState& state, int minutes_used,
                              int minutes_left) {
  std::string p = state.pcboardSys;
  // At a hang-up the first 128 bytes are blanked and only the switches and the next action are
  // written; any bytes past 128 stay as read.
  if (s.hangUp == 1) {
    p.replace(0, kPcboardSysSize, std::string(kPcboardSysSize, ' '));
    PutSwitchesAndNext(p, s);
    return p;
  }
  PutSwitchesAndNext(p, s);
  p[11] = state.graphics;
  PutS16(p, 54, minutes_used);
  PutU16(p, 63, state.held63 / 1024);
  PutS16(p, 109, minutes_left);
  // Only type 1's layout has field 80, which goes back trimmed and blank-padded.
  if (type == kPcboardSys) PutText(p, 80, 4, state.held80);
  return p;
}

std::string UpdatedUsersSys(const SessionFacts& s, const PcboardState& state, const ClockTime& now, int minutes_used) {
  std::string u = state.usersSys;
  // Byte 39 is set to 1 whatever it held.
  u[39] = 1;
  // The field is 6 wide, so "12:00" is stored as "12:00 ".
  PutText(u, 134, 6, TimeText(now));
  PutU16(u, 145, s.securityLevel);
  PutByte(u, 149, s.pageLength);
  PutU16(u, 150, s.uploads);
  PutU16(u, 152, s.downloads);
  // Summed in int64_t before PutS16 clamps: a held -5 plus a timeAdjust of 10 gives 5; at a
  // hang-up with 30 minutes used and no adjustment, -5 + 30 = 25.
  PutS16(u, 220, int64_t{s.timeAdjust} + state.held220 + (s.hangUp == 1 ? minutes_used : 0));
  if (s.hangUp == 1) PutU16(u, 132, PcbDayNumber(now.year, now.month, now.day));
  // Rewritten on every write from the expiry kept from the user file; "991231" gives 36524.
  PutU16(u, 222, PcbDayNumberOfYymmdd(state.expiry));
  // Checks the layout as well as hasAlias, so a 258-byte record never gets bytes 259 to 284
  // written here.
  if (state.usersSysRecordSize == kUsersSysAliasSize && state.hasAlias) PutText(u, 259, 26, state.alias);
  return u;
}

std::string LogRecord(std::string text) {
  // Cut or blank-padded to 62 characters; the CR LF then makes every record exactly
  // kCallerLogRecordSize bytes.
  text.resize(kCallerLogRecordSize - 2, ' ');
  return text + "\r\n";
}

}  // namespace

std::string CallerLogRecords(const SessionFacts& s, const ClockTime& now, int minutes_used) {
  // Four records, 256 bytes in total.
  return LogRecord("      Logged off from (" + s.doorTitle + ")") +
         LogRecord("      Minutes Used:" + SignedDecimalText(minutes_used)) +
         LogRecord(DateText(now) + " (" + TimeText(now) + ") (" + DecimalText(s.nodeNumber) + ") " + Trim(s.userName) +
                   " Off Normally") +
         LogRecord(std::string(kCallerLogRecordSize - 2, '*'));
}

WriteResult WritePcboardFiles(int type, const SessionFacts& s, const PcboardState& state, const ClockTime& now,
                              int minutes_used, int minutes_left) {
  // Refuses a state that no successful read filled: a record number below 1, or a user record that
  // isn't 400 bytes, stops the write before any file is touched.
  if (s.userRecord < 1 || state.userRecord.size() != kUserRecordSize) {
    return WriteError(kErrBadRecordNumber, kPlaceWriteUserFile, state.userFilePath);
  }
  // Short buffers are also refused before any write, with an empty path.
  if (state.pcboardSys.size() < kPcboardSysSize ||
      (type == kUsersSys && state.usersSys.size() < state.usersSysRecordSize)) {
    return WriteError(kErrInputPastEnd, type == kUsersSys ? kPlaceWriteUsersSys : kPlaceWritePcboardSys, "");
  }
  off_t offset = static_cast<off_t>(s.userRecord - 1) * static_cast<off_t>(kUserRecordSize);
  // Same offset as the read, (userRecord - 1) * 400.
  if (int error = WriteRecordLocked(state.userFilePath, offset, UpdatedUserRecord(s, state))) {
    return WriteError(error, kPlaceWriteUserFile, state.userFilePath);
  }
  if (int error = ReplaceFile(state.pcboardSysPath, UpdatedPcboardSys(type, s, state, minutes_used, minutes_left))) {
    return WriteError(error, kPlaceWritePcboardSys, state.pcboardSysPath);
  }
  // A BBS without a caller log leaves line 30 of PCBOARD.DAT empty.
  if (s.hangUp == 1 && (type == kPcboardSys || s.localMode == 0) && !Trim(s.callerLogPath).empty()) {
    // For node 3, CALLER becomes CALLER3; node 0 uses the name as it stands.
    std::string log = s.callerLogPath + (s.nodeNumber > 0 ? DecimalText(s.nodeNumber) : "");
    log = ResolvePathNoCase(log);
    if (int error = AppendRecordsLocked(log, kCallerLogRecordSize, CallerLogRecords(s, now, minutes_used))) {
      return WriteError(error, kPlaceWriteCallerLog, log);
    }
  }
  // USERS.SYS is written last, and only for type 2.
  if (type == kUsersSys) {
    if (int error = ReplaceFile(state.usersSysPath, UpdatedUsersSys(s, state, now, minutes_used))) {
      return WriteError(error, kPlaceWriteUsersSys, state.usersSysPath);
    }
  }
  return WriteResult{};
}

int PcbDayNumber(int year, int month, int day) {
  static const int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // A month outside 1 to 12 adds no days.
  int before = month >= 1 && month <= 12 ? kDaysBefore[month - 1] : 0;
  // In integer math each year adds 365.25 days, and no leap day falls within a year: 1904, 3, 1
  // gives 4 * 36525 / 100 = 1461, plus 1, plus 59, = 1521.
  return (year - 1900) * 36525 / 100 + day + before;
}

int PcbDayNumberOfYymmdd(const std::string& yymmdd) {
  // The two-digit year is always taken as 19yy.
  return PcbDayNumber(1900 + ReadNumber(Mid(yymmdd, 0, 2)), ReadNumber(Mid(yymmdd, 2, 2)),
                      ReadNumber(Mid(yymmdd, 4, 2)));
}

}  // namespace door
