// The files a node keeps in the game folder while a caller is on it, for
// the sysop's tools:
//
//   node<N>.who   what the node is doing: the caller, the game, where in the
//                 game, the minutes left. The door holds it open with an
//                 flock while the session lives (as a game lock is held), so
//                 a file nobody holds is a node that died, never one playing.
//   node<N>.sock  the Unix-domain socket the sysop's `watch` connects to:
//                 mode 0600, and only the door's own user or root is let in.
//
// The status is one small text of "key=value" lines ending with "end",
// the first "sum=" with the FNV-1a sum (32 bits, in decimal) of the lines
// after it up to and including "end\n". The door rewrites it in place and
// then cuts what is left of a longer text before: whatever follows "end" is
// not the status, and a text read while the door wrote it (no end yet, or
// the new text's start over the old one's rest) does not decode. A text
// without the sum is an older door's, which emptied the file first.
#ifndef NOVADRIFT_DOOR_DROP_NODE_FILES_H_
#define NOVADRIFT_DOOR_DROP_NODE_FILES_H_

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace door {

std::string NodeStatusFileName(int node);
std::string NodeSocketName(int node);
// The node number of a status file's name ("node3.who" is 3), 0 for any
// other name.
int NodeOfStatusFileName(const std::string& name);

struct NodeStatus {
  int node = 0;
  std::string caller;
  int game = 0;            // 0: none yet
  std::string place;       // "lobby" or "turn"; empty before the program says
  int minutesLeft = 0;     // as of `writtenAt`
  int64_t writtenAt = 0;   // epoch seconds
};

std::string EncodeNodeStatus(const NodeStatus& status);
// False for a text cut short or damaged.
bool DecodeNodeStatus(const std::string& text, NodeStatus* status);

// The minutes left at `now` (epoch seconds): those written, less the whole
// minutes gone by since; never below 0.
int MinutesLeftAt(const NodeStatus& status, int64_t now);

// Why a program connecting to the watch socket is let in or not.
enum class WatchAdmission { kAdmitted, kNotAllowed, kAlreadyWatched, kSysopAtTerminal };

// The door's decision for a watcher whose peer credentials say `peer_uid`:
// only the door's own user (`own_uid`) and root may watch; one watcher at a
// time; none while the sysop's own terminal is the console.
WatchAdmission AdmitWatcher(uid_t peer_uid, uid_t own_uid, bool watched, bool sysop_terminal);

// The line a refused watcher is sent before the door closes the connection;
// empty for kAdmitted. It starts with kWatchRefusal.
std::string WatchRefusalText(WatchAdmission admission);
inline constexpr char kWatchRefusal[] = "refused: ";

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_NODE_FILES_H_
