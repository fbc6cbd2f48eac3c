// The door's configuration file, named by the first word of the command
// line. Its lines:
//   1  path of the drop file; "%PCBDRIVE%", "%PCBDIR%", "%PCBNODE%" and
//      "%WCNODEID%" are each replaced (first occurrence) by the environment
//      variable of that name
//   2  name of the BBS
//   3  sysop's first name
//   4  sysop's last name
//   5  GTUSER.BBS only: COM port (missing or below 1: 1)
//   6  GTUSER.BBS only: node number (missing or below 1: 1)
//   then the game programs' own lines (the lobby's games-per-caller limit)
// Lines 1-4 are trimmed of blanks. The drop-file path is put in upper case
// before the substitution, as DOS BBSes name their files; the file itself
// is then found without regard to case (door/platform/files.h).
#ifndef NOVADRIFT_DOOR_DROP_CONFIG_FILE_H_
#define NOVADRIFT_DOOR_DROP_CONFIG_FILE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/drop/drop_format.h"

namespace door {

class Host;

// The environment of `host`. `host` must outlive the returned lookup.
EnvLookup EnvOf(Host& host);

struct ConfigFile {
  std::string dropFilePath;        // line 1, upper case, variables substituted
  std::string dropFileAsWritten;   // line 1 in its own case, variables substituted
  std::string bbsName;             // line 2
  std::string sysopName;           // lines 3 and 4 joined with a blank
  int gtuserComPort = 1;           // line 5
  int gtuserNode = 1;              // line 6
  std::vector<std::string> lines;  // every line as read, untrimmed
  // The next line the game programs read: after line 4, or after line 6
  // once the GTUSER.BBS reader has taken lines 5 and 6.
  size_t nextLine = 4;
};

// The configuration file's text, as a configuration. `env` gives the
// values substituted into the drop-file path (an unset variable gives "").
ConfigFile ParseConfigText(std::string_view text, const EnvLookup& env);

// Reads the configuration file at `path` (trimmed; found without regard to
// case) into `*config`. Failures: kNoConfigPath for an empty path,
// kConfigMissing (53) when there is no such file, kFileError for any other
// read failure; all at place 10.
DropResult ReadConfigFile(const std::string& path, const EnvLookup& env, ConfigFile* config);

// The next game line of the configuration, as read (not trimmed), or
// nothing at the end of the file: the caller then traps error 62.
std::optional<std::string> NextConfigLine(ConfigFile& config);

// The largest configuration file read; anything beyond is ignored.
constexpr size_t kMaxConfigBytes = 64 * 1024;

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_CONFIG_FILE_H_
