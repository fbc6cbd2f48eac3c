// Serving the door without a BBS (`--serve`): the door itself is the board's
// front door. The caller's line is opened at once, the caller logs on with a
// name and a password (door/login.h), a free node is claimed, and the node's
// DOOR.SYS and configuration file are written into the game folder's
// node<N>/ as a BBS would write them. The session then goes on as a caller
// from that drop file does; the program started next (the turn program and
// back) is handed the node's configuration file, never --serve again.
#ifndef NOVADRIFT_DOOR_SERVE_H_
#define NOVADRIFT_DOOR_SERVE_H_

#include "door/drop/command_line.h"
#include "door/drop/drop_format.h"
#include "door/login.h"
#include "door/platform/clock.h"

namespace door {

// The highest node number a served caller is given.
constexpr int kServeNodes = 99;

// What the program gives the log-on: the stored hashes and the hasher. The
// lobby sets them before DoorStart; a program that sets none cannot serve.
void SetLoginSeams(PasswordBook* book, PasswordHasher* hasher);

// The DOOR.SYS a served caller's node gets: caller `name` on node `node`,
// `minutes` for the call, the game folder `folder` (ending in "/"), dates
// and times from `now`. CR LF line ends.
std::string ServedDoorSys(const std::string& name, int node, int minutes, const std::string& folder,
                          const ClockTime& now);

// The words a served session hands on: `words` with the configuration's path
// replaced by `node_config`, --serve, --minutes= and --cp437 left out, and
// --utf8 when `utf8`.
std::vector<std::string> ServedWords(const std::vector<std::string>& words, const std::string& config_path,
                                     const std::string& node_config, bool utf8);

// The log-on and the node's files, as above. On return `*command_line` names
// the node's configuration file (as does the session's commandLine), and
// `*status_fd` is the node's status file, claimed (node_watch.h). A caller
// who does not log on, or for whom no node is free, ends the program here.
DropResult ServeCaller(CommandLine* command_line, const ClockTime& now, int* status_fd);

}  // namespace door

#endif  // NOVADRIFT_DOOR_SERVE_H_
