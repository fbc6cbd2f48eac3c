// `ndsysop watch N`: the sysop's terminal becomes node N's console while
// attached. The door (door/node_watch.h) sends its local screen, drawn for
// a UTF-8 terminal, whole at first and then what changes; every byte the
// sysop types goes to the door, which reads it as the sysop's keys. Before
// anything else the terminal's size is sent as a window-size report
// (ESC [ 8 ; rows ; columns t). Ctrl-] detaches.
//
// The door ends the connection when the caller's session ends or its
// program is replaced (lobby to turn and back): the watcher then tries the
// node's socket again for a few seconds and goes on with the new program,
// or says the session is over.
#ifndef NOVADRIFT_SYSOP_WATCH_H_
#define NOVADRIFT_SYSOP_WATCH_H_

#include <ostream>
#include <string>

namespace sysop {

// The key that detaches: Ctrl-].
inline constexpr char kDetachKey = 0x1d;

// Watches node `node` of the game folder `dir` on standard input and
// output; says why it stopped on `err`. Returns the exit code: 0 detached or
// the session ended, 2 no door to watch or refused.
int WatchNode(const std::string& dir, int node, std::ostream& err);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_WATCH_H_
