// The door's command line: the configuration file's path first, then the
// switches. Every word is looked at on its own; a switch is matched without
// regard to case.
//   LOCAL          the sysop plays at the console: no configuration file,
//                  no drop file, no caller's line
//   /FD            kept from FOSSIL days: a received "*" is ignored
//   /nn            the UART's interrupt line, kept as a value only
//   %IRQ%          (with a "/" or "*" word present) the interrupt line from
//                  the environment variable IRQ
//   --idle=SECONDS how long a question waits for the caller's answer
//                  (see IdleLimits); a value that is not a whole number of
//                  seconds from kMinIdleSeconds to kMaxIdleSeconds is
//                  refused and the default kept
//   --serve        no BBS: the door asks the caller's name and password
//                  itself (door/serve.h); the configuration file's folder
//                  is the game folder
//   --minutes=N    with --serve, the minutes of each call (1 to 999; 60
//                  without it)
//   --cp437        with --serve, the caller's terminal takes CP437: the
//                  door does not ask (nor with --utf8)
// and the Linux line switches of line_options.h.
// A switch rather than a line of the configuration file: those lines are
// taken by position, and GTUSER.BBS already moves the games limit.
#ifndef NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_
#define NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "door/drop/drop_format.h"
#include "door/platform/line_options.h"

namespace door {

// The idle switch's range and default, in seconds.
constexpr int kDefaultIdleSeconds = 180;
constexpr int kMinIdleSeconds = 30;
constexpr int kMaxIdleSeconds = 3600;
// The minutes of a call served without a BBS.
constexpr int kDefaultServeMinutes = 60;
constexpr int kMaxServeMinutes = 999;

struct CommandLine {
  std::vector<std::string> words;  // as given, for the hand-off to the other program
  std::string configPath;          // the first word that is not a line switch
  bool local = false;
  bool fossil = false;
  int irq = 0;
  int idleSeconds = kDefaultIdleSeconds;  // from --idle=, when its value was taken
  bool idleRefused = false;               // an --idle= value out of range or not a number
  bool serve = false;
  int serveMinutes = kDefaultServeMinutes;
  bool cp437 = false;
  LineOptions line;
};

CommandLine ParseCommandLine(const std::vector<std::string>& words, const EnvLookup& env);

// The session's two idle limits for an --idle= of `idle_seconds`: a
// question gives up after `answer` seconds without its answer (the
// program then goes on its own way: a turn is saved, the lobby says
// goodbye), and a wait that asks nothing (a "Press (ENTER)" stop) ends the
// call after `keyboard` seconds without a key. The keyboard's is a third
// longer, as 4 minutes to the default 3, so a question's own time-out
// always comes first.
struct IdleLimits {
  int answer = kDefaultIdleSeconds;
  int keyboard = kDefaultIdleSeconds + kDefaultIdleSeconds / 3;
};
IdleLimits IdleLimitsOf(int idle_seconds);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_COMMAND_LINE_H_
