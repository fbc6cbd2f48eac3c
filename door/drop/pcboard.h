// PCBoard's files: the drop-file types 1 (PCBOARD.SYS) and 2 (USERS.SYS),
// with the BBS's configuration PCBOARD.DAT, the caller's record in the BBS
// user file and, at a log-off, the BBS caller log.
//
// Record layouts. Offsets count from 0; text fields are single-byte
// characters padded with blanks; two-byte numbers are little-endian; a
// "byte" field holds a number as one byte; a switch is the two-character
// text "-1" (on) or " 0" (off). Fields not listed are carried through the
// write-back byte for byte, as are the bytes of each file beyond its record.
//
// PCBOARD.SYS, one 128-byte record (type 1: the drop file; type 2: the one
// in the directory of USERS.SYS):
//   0  2  switch: local display      -> localDisplay           (written back)
//   2  2  switch: printer log        -> printFlag              (written back)
//   4  2  switch: page bell          -> pageFlag               (written back)
//   6  2  switch: caller alarm       -> alarm                  (written back)
//   8  1  sysop's next action " ", "N", "X" -> sysopNext        (written back)
//   9  2  switch: error-correcting   -> errorCorrecting 1
//  11  1  graphics "Y" -> colour -1; held as "Y", else as "N"   (written back)
//  12  1  held                                                  (written back)
//  13  5  port speed                 -> lockedRate
//  18  5  connect speed              -> baudText (upper case); empty: the door ends
//  23  2  record number in the user file -> userRecord
//  25 15  first name                 -> firstName
//  40 12  password (type 1)
//  52  2  log-on minute after midnight -> loginMinute
//  54  2  minutes used before the door; written back: minutesUsed
//  56  5  log-on time hh:mm          -> loginTimeText
//  61  2  held
//  63  2  held; kept times 1024, written back divided by 1024
//  65  1  held
//  80  4  held (type 1); written back trimmed
//  84 25  full name (type 1)         -> userName
// 109  2  minutes allowed -> timeAllowed; written back: minutesLeft
// 111  1  byte: node                 -> nodeNumber
// 125  1  COM port digit             -> comPort
// At a hang-up the record is written fresh instead: offsets 0-8 as above,
// 9-127 blanks.
//
// PCBOARD.DAT, text: line 29 the user file (usersFilePath), line 30 the
// caller log (callerLogPath); line 78 reading as -1 turns a blank sysopNext
// into "X". Found by the environment variable PCBDAT, else beside the drop
// file (type 1: the drop-file path ending in "DAT" instead of "SYS"; type 2:
// PCBOARD.DAT in the directory of USERS.SYS).
//
// The user file, 400-byte records numbered from 1; record userRecord.
// Type 1 takes every field below; type 2 only 87, 101 and 185 (the others
// come from USERS.SYS).
//  25 24  location                  held, written back
//  61 13  data phone                held, written back
//  74 13  home phone                held, written back
//  87  6  last call yymmdd -> lastCallDate mm-dd-yy; written back as yymmdd
//  98  1  expert mode               held, written back
//  99  1  protocol                  held, written back
// 101  6  held, written back
// 107  1  byte: security level      -> securityLevel (written back)
// 108  2  times on                  -> timesOn (written back)
// 110  1  byte: page length         -> pageLength (written back)
// 111  2  uploads                   -> uploads (written back)
// 113  2  downloads                 -> downloads (written back)
// 123 30  comment                   held, written back
// 183  2  held
// 185  6  expiry date yymmdd        held, written back
//
// USERS.SYS record 1: 258 bytes, or 285 bytes when the version word at
// offset 0 is 1500 or more. Zero bytes in the texts marked (z) read as
// blanks.
//   0  2  version                   -> usersSysVersion
//  39  1  written back as byte 1
//  40 26  full name (z, trimmed)    -> userName
//  66 25  location (z)              held; goes to the user file's location
//  91 13  password (z)              held
// 104 14  data phone (trimmed)      held; goes to the user file
// 118 14  home phone (trimmed)      held; goes to the user file
// 132  2  at a hang-up: day number of today
// 134  6  held; written back: the time now, hh:mm
// 140  1  expert mode, byte 1 = "Y", else "N"; goes to the user file's 98
// 141  1  protocol                  held; goes to the user file's 99
// 145  2  security level            -> securityLevel (written back)
// 147  2  times on                  -> timesOn
// 149  1  byte: page length         -> pageLength (written back)
// 150  2  uploads                   -> uploads (written back)
// 152  2  downloads                 -> downloads (written back)
// 154  4  held
// 158 31  comment (z)               held; goes to the user file
// 220  2  minutes credit, signed: written back + timeAdjust
//         (+ minutesUsed at a hang-up)
// 222  2  written back: day number of the user file's expiry date
// 224  2, 226 2, 228 4, 232 4, 236 1, 250 4, 254 4: held
// 258  1  285-byte layout: alias flag, "0" = no alias
// 259 26  285-byte layout: alias (z, trimmed), held, written back
//
// The caller log (callerLogPath, followed by nodeNumber when it is above 0)
// takes four 64-byte records at a log-off: 62 characters and CR LF each,
// from record (length / 64) + 1 on: "Logged off from (title)", "Minutes
// Used: n", "mm-dd-yy (hh:mm) (node) name Off Normally" and 62 asterisks.
#ifndef NOVADRIFT_DOOR_DROP_PCBOARD_H_
#define NOVADRIFT_DOOR_DROP_PCBOARD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "door/drop/drop_format.h"
#include "door/drop/session_facts.h"
#include "door/platform/clock.h"

namespace door {

constexpr size_t kPcboardSysSize = 128;
constexpr size_t kUserRecordSize = 400;
constexpr size_t kUsersSysSize = 258;
constexpr size_t kUsersSysAliasSize = 285;
constexpr int kUsersSysAliasVersion = 1500;
constexpr size_t kCallerLogRecordSize = 64;

// What the PCBoard readers keep for the write-back.
struct PcboardState {
  std::string pcboardSysPath;  // the PCBOARD.SYS read, as found on disk
  std::string pcboardSys;      // its bytes (at least 128)
  std::string userFilePath;    // the user file, as found on disk
  std::string userRecord;      // record userRecord, 400 bytes
  std::string usersSysPath;    // type 2: USERS.SYS as found on disk
  std::string usersSys;        // type 2: its bytes (at least one record)
  size_t usersSysRecordSize = kUsersSysSize;

  char graphics = 'N';  // PCBOARD.SYS 11, "Y" or "N"
  int32_t held63 = 0;   // PCBOARD.SYS 63, times 1024
  std::string held80;   // PCBOARD.SYS 80, trimmed (type 1)
  // The user file's held fields, from the user file (type 1) or from
  // USERS.SYS (type 2).
  std::string location;
  std::string dataPhone;
  std::string homePhone;
  char expert = 'N';
  char protocol = ' ';
  std::string held101;
  std::string comment;
  std::string expiry;  // yymmdd
  // USERS.SYS.
  int held220 = 0;
  bool hasAlias = false;
  std::string alias;
};

// The largest PCBOARD.SYS or USERS.SYS read; a longer file is an error.
constexpr size_t kMaxPcboardFileBytes = 1 << 20;

// Reads the PCBoard files of drop-file type 1 or 2 from `drop_path` (the
// drop file as found on disk) into `session` and `*state`: sets userName,
// firstName, the switches, speeds, times, counts, usersFilePath,
// callerLogPath and (type 2) usersSysVersion. Failures: a missing
// PCBOARD.SYS of type 1 is kDropFileMissing (53 at 50); a PCBOARD.SYS of
// type 2 under 128 bytes or missing is kPcboardSysShort; an empty speed
// field is kEmptySpeed; everything else is kFileError at 50 (PCBOARD.SYS),
// 51 (PCBOARD.DAT), 52 (user file: 63 for a record number below 1, 62 for
// a record past the end) or 55 (USERS.SYS).
DropResult ReadPcboardFiles(int type, const std::string& drop_path, const EnvLookup& env, SessionFacts& session,
                            PcboardState* state);

// Writes the PCBoard files back in this order: the user-file record, then
// PCBOARD.SYS, the caller log at a hang-up (type 1 always, type 2 only when
// the call is not local), and USERS.SYS (type 2). `minutes_used` and
// `minutes_left` are the session's time fields at `now`. Stops at the
// first failure.
WriteResult WritePcboardFiles(int type, const SessionFacts& session, const PcboardState& state, const ClockTime& now,
                              int minutes_used, int minutes_left);

// PCBoard's day number of a date: ((year - 1900) * 36525) / 100 + day +
// the days before `month` in a year without 29 February; a month outside
// 1-12 adds nothing. 1 January 1900 is 1.
int PcbDayNumber(int year, int month, int day);

// The day number of a yymmdd date of the twentieth century.
int PcbDayNumberOfYymmdd(const std::string& yymmdd);

// The four 64-byte caller-log records of a log-off at `now`.
std::string CallerLogRecords(const SessionFacts& session, const ClockTime& now, int minutes_used);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_PCBOARD_H_
