// BBSDEV.DRP, the drop file newer boards write instead of the older ones:
// 19 lines of UTF-8 (CR LF or LF), its path in the environment variable
// BBSDEV_DRP (or named by the configuration file's first line). Lines:
//   1 format version ("1.0"; any 1.x is taken)
//   2 how the caller is connected: stdio, socket, local or fossil
//   3 its parameter: empty for stdio and local, the socket's descriptor
//     for socket, the COM port for fossil
//   4 the caller's alias -> userName
//   5 a key for the caller that stays when the alias changes (kept, see
//     BbsdevState::callerKey)
//   6, 7 the caller's screen: width and height (height -> pageLength)
//   8 ANSI Y/N -> ansi and colour
//   9 RIP Y/N (checked, not used)
//   10 CTerm version (may be empty)
//   11 forced log-off as an RFC 3339 timestamp -> timeAllowed (minutes from
//      now); empty: no forced log-off (999 minutes, as a LOCAL session)
//   12 character encoding by its IANA name: UTF-8 sends CP437 as UTF-8,
//      anything else CP437 as it is
//   13 language tag, 14 BBS software (kept)
//   15 the board's name -> bbsName
//   16 the sysop's alias -> sysopName
//   17 access level (a number, or "sysop": 255) -> securityLevel
//   18 node number -> nodeNumber
//   19 local display Y/N -> localDisplay
// The board deletes the file after the call: nothing is written back.
//
// A file that is not whole is refused, line by line: a missing line, a
// number that is not one, a Y/N that is neither, a timestamp that is no
// RFC 3339 time, an unknown connection type or a version other than 1.x.
#ifndef NOVADRIFT_DOOR_DROP_BBSDEV_H_
#define NOVADRIFT_DOOR_DROP_BBSDEV_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/drop/drop_format.h"
#include "door/drop/session_facts.h"
#include "door/platform/clock.h"

namespace door {

constexpr char kBbsdevVariable[] = "BBSDEV_DRP";
constexpr size_t kBbsdevLines = 19;

// Error numbers of a damaged file (the door's error table).
constexpr int kBbsdevLineMissing = 62;  // "Input Past End"
constexpr int kBbsdevBadValue = 13;     // "Type Mismatch"

struct BbsdevState {
  enum class Comm { kStdio, kSocket, kLocal, kFossil };
  Comm comm = Comm::kStdio;
  int socketFd = -1;      // kSocket: line 3
  bool utf8 = false;      // line 12 is UTF-8
  std::string callerKey;  // line 5: kept for the session, not the registry's key
  int screenWidth = 80;   // line 6
  int screenHeight = 24;  // line 7
};

// The moment of an RFC 3339 timestamp ("2026-12-15T16:30:00Z",
// "2026-12-15t17:30:00.5+01:00", a blank for the T), as seconds since 1970
// UTC; nothing when it is not one.
std::optional<int64_t> ParseRfc3339(std::string_view text);

// Reads the text of a BBSDEV.DRP into `session` and `*state`. `epoch_now`
// (seconds since 1970 UTC) and `now` (local) give the minutes left and the
// log-on. A damaged file is kFileError at kPlaceBbsdev (drop_format.h) +
// its line number, with kBbsdevLineMissing or kBbsdevBadValue; `session`
// may be half filled then.
DropResult ReadBbsdevText(std::string_view text, const ClockTime& now, int64_t epoch_now, SessionFacts& session,
                          BbsdevState* state);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_BBSDEV_H_
