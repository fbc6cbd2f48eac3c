// `ndsysop who`: the nodes playing now, from the status each node's door
// keeps in the game folder (door/drop/node_files.h). A status file nobody
// holds is a node that died and is never listed; nor is one the door's own
// user (the folder's owner) does not own, whoever holds it: in a folder its
// group may write in, a member could put her own at a node's name.
#ifndef NOVADRIFT_SYSOP_WHO_H_
#define NOVADRIFT_SYSOP_WHO_H_

#include <cstdint>
#include <string>
#include <vector>

#include "door/drop/node_files.h"

namespace sysop {

// The status of every node whose door lives, by node number.
std::vector<door::NodeStatus> ReadLiveNodes(const std::string& dir);

// The listing: one line per node (node, caller, game, where, minutes left
// at `now`, epoch seconds), or a line saying nobody plays. Lines end in LF.
std::string WhoListing(const std::vector<door::NodeStatus>& nodes, int64_t now);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_WHO_H_
