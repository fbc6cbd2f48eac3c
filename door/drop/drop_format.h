// What the configuration file, the drop-file readers and the write-back
// share: the drop-file types, the check numbers that tell the error trap
// which file failed, and the results that DoorStart and DoorExit act on.
// The readers and writers show nothing themselves; the caller of them shows
// the messages and ends the program.
#ifndef NOVADRIFT_DOOR_DROP_DROP_FORMAT_H_
#define NOVADRIFT_DOOR_DROP_DROP_FORMAT_H_

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "door/platform/files.h"

namespace door {

// The value of an environment variable, if set. Readers take one of these
// instead of the process environment so tests can hand in their own.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// `dropFileType`, chosen by the end of the drop-file path. 5 is not used.
enum DropFileType : int {
  kNoDropFile = 0,
  kPcboardSys = 1,   // PCBOARD.SYS with PCBOARD.DAT and the user file
  kUsersSys = 2,     // USERS.SYS with PCBOARD.SYS, PCBOARD.DAT and the user file
  kDoorSys = 3,      // DOOR.SYS, 52 lines
  kCallinfoBbs = 4,  // CALLINFO.BBS, 36 lines
  kDorinfoDef = 6,   // DORINFOx.DEF, 13 lines
  kSfdoorsDat = 7,   // SFDOORS.DAT, 33 lines
  kUserinfoDat = 8,  // USERINFO.DAT, 19 lines, read after the DOOR.SYS beside it
  kGtuserBbs = 9,    // GTUSER.BBS, one line; never written back
  kTribbsSys = 10,   // TRIBBS.SYS, 18 lines
  kDoor32Sys = 11,   // DOOR32.SYS, 11 lines; never written back
  kBbsdevDrp = 12,   // BBSDEV.DRP, 19 lines (bbsdev.h); never written back
};

// Place numbers handed to the error trap with an error number. The readers'
// check numbers double as the places of their other read errors.
enum DropPlace : int {
  kPlaceCommandLine = 5,  // a switch whose value was refused (logged, not trapped)
  kPlaceConfigFile = 10,
  kPlaceCallinfo = 20,
  kPlaceDoorSys = 30,
  kPlaceDoor32 = 32,
  kPlaceDorinfo = 40,
  kPlaceGtuser = 45,
  kPlacePcboardSys = 50,
  kPlacePcboardDat = 51,
  kPlaceUserFile = 52,
  kPlaceUsersSys = 55,
  kPlaceTribbs = 73,
  kPlaceUserinfo = 75,
  kPlaceNodeStatus = 80,  // a link where the node's status file belongs (logged, not trapped)
  // Another user's live status or socket at the node's names: the node is
  // not watched this session (logged, not trapped).
  kPlaceNodeTaken = 81,
  kPlaceSfdoors = 120,
  // BBSDEV.DRP: this + the number of the line at fault (1911: line 11); this
  // alone for the file itself.
  kPlaceBbsdev = 1900,
  // The write-back: 300 + the type of the file written, and the two
  // PCBoard files shared by all nodes.
  kPlaceWritePcboardSys = 301,
  kPlaceWriteUsersSys = 302,
  kPlaceWriteDoorSys = 303,
  kPlaceWriteCallinfo = 304,
  kPlaceWriteDorinfo = 306,
  kPlaceWriteSfdoors = 307,
  kPlaceWriteUserinfo = 308,
  kPlaceWriteTribbs = 310,
  kPlaceWriteUserFile = 311,
  kPlaceWriteCallerLog = 312,
};

enum class DropFailure {
  kNone,
  kNoConfigPath,     // "No Configuration file has been specified!"
  kConfigMissing,    // the configuration file does not exist (53, place 10)
  kUnknownDropFile,  // "Configuration error!  You must specify ..."
  kDropFileMissing,  // "Error reading System File!!", then trap 53 at the check number
  kPcboardSysShort,  // PCBOARD.SYS beside USERS.SYS under 128 bytes: "Error reading PCBOARD.SYS"
  kEmptySpeed,       // PCBOARD.SYS has no connect speed: the program ends at once
  kFileError,        // any other failure: trap `errorNumber` at `place`
};

// The outcome of reading the configuration or the drop file.
struct DropResult {
  DropFailure failure = DropFailure::kNone;
  int errorNumber = 0;  // error table number for kConfigMissing, kDropFileMissing, kFileError
  int place = 0;        // the check number or place that goes with it
  std::string path;     // the file concerned, for the sysop

  bool ok() const { return failure == DropFailure::kNone; }

  static DropResult Fail(DropFailure failure, int error_number, int place, std::string path) {
    return DropResult{failure, error_number, place, std::move(path)};
  }
};

// The outcome of the write-back.
struct WriteResult {
  enum Outcome {
    kWritten,         // every file of the type was written
    kNothingToWrite,  // GTUSER.BBS, DOOR32.SYS, BBSDEV.DRP and type 5 have no write-back
    kUnknownType,     // `dropFileType` outside 1-12: "Error writing System File!!"
    kFileError,       // trap `errorNumber` at `place`
  };
  Outcome outcome = kWritten;
  int errorNumber = 0;
  int place = 0;
  std::string path;

  bool ok() const { return outcome == kWritten || outcome == kNothingToWrite; }
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_DROP_FORMAT_H_
