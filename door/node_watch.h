// What a node offers the sysop's tools while its session lives (the files
// of door/drop/node_files.h, in the game folder, the current directory):
// its status for `ndsysop who`, and its console for `ndsysop watch`.
//
// Nothing here runs on a timer or a thread: the status is rewritten when the
// door already works (the status bar's figures change, the program says
// where the caller is), and the watch socket is one more descriptor in the
// waits the door already does (WaitForInput). The replacement of the program
// (the lobby and the turn program) takes them over (HandOnNodeFiles, then
// OpenNodeFiles with the descriptors handed on): the status stays held and
// the socket listening throughout. A watcher attached then sees its
// connection end and connects again. They are made close-on-exec and stay
// open on exec from the first hand-off on; the only other program the door
// starts, the sysop's shell, closes every descriptor above 2 itself.
#ifndef NOVADRIFT_DOOR_NODE_WATCH_H_
#define NOVADRIFT_DOOR_NODE_WATCH_H_

#include <sys/types.h>

#include <string>

namespace door {

// Publishes the node's status (held with an flock) and opens its watch
// socket, replacing a stale one. Quietly does without either when it cannot
// be made (a read-only folder, another process on the same node number).
// Another user's file at either name is never written into: one alive (a
// status held, a socket listened on) leaves the node unwatched this session
// and is logged in HATCH.ERR (error 70 at place 81), a dead one is replaced
// where the folder lets the door remove it.
// `status_fd` and `watch_fd`, handed on by the program this one replaced,
// are taken over instead when they are what they claim to be: the node's
// status file, and a socket bound to the node's socket name (`watch_inode`
// is the inode of its file as the program before knew it; 0: looked up).
// A socket handed on with the status taken over and its inode is the
// one this process bound: it is not asked what it is bound to.
// The status is then rewritten only once the program says where the caller
// is. A status text the same as the one last written is not written again.
void OpenNodeFiles(int status_fd = -1, int watch_fd = -1, ino_t watch_inode = 0);

// For a caller served without a BBS: the lowest node number from 1 to `last`
// whose status file no living door holds, claimed by taking that file's
// flock (created when missing, emptied of a killed door's text). Returns the
// node, its status file's descriptor in `*status_fd` for OpenNodeFiles to
// take over; 0 when every node is held. Another user's file, or a link, at a
// node's name is passed over.
int ClaimFreeNode(int last, int* status_fd);

// What the program that replaces this one takes over (both stay open on
// exec): their descriptors in `status_fd` and `watch_fd` (-1 for none) and
// the socket file's inode in `watch_inode`.
void HandOnNodeFiles(int* status_fd, int* watch_fd, long* watch_inode);

// Where the caller is ("lobby", "turn") and in which game (0: none); the
// status is rewritten.
void SetNodePlace(const std::string& place, int game);

// Rewrites the status when the minutes left have changed since it was last
// written (DoorStatusLine calls it with the figures it has just computed).
void UpdateNodeStatus();

// The listening socket to poll for a watcher, -1 when there is none.
int WatchListenFd();

// Takes a waiting watcher: refused and closed unless its peer credentials
// are the door's own user or root, nobody watches yet and the sysop's own
// terminal is not the console; otherwise it becomes the console's terminal.
void AcceptWatcher();

// Removes the socket and the status (only the ones this process made) at
// the end of the session.
void CloseNodeFiles();

}  // namespace door

#endif  // NOVADRIFT_DOOR_NODE_WATCH_H_
