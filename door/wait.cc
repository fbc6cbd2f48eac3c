#include "door/wait.h"

#include <poll.h>

#include <cerrno>

#include "door/clock.h"
#include "door/console.h"
#include "door/line.h"
#include "door/session.h"
#include "door/signals.h"

namespace door {

void WaitForInput(int max_ms) {
  DoorSession& s = door_session;
  Line* line = s.localMode == 1 ? nullptr : s.line;
  if ((line != nullptr && line->HasBuffered()) || (s.console != nullptr && s.console->HasBuffered())) {
    return;
  }
  if (s.console != nullptr && s.console->WaitLimitMs() >= 0 && s.console->WaitLimitMs() < max_ms) {
    max_ms = s.console->WaitLimitMs();
  }

  struct pollfd fds[2];
  int count = 0;
  if (line != nullptr && line->WaitFd() >= 0) fds[count++] = {line->WaitFd(), POLLIN, 0};
  if (s.console != nullptr && s.console->WaitFd() >= 0) fds[count++] = {s.console->WaitFd(), POLLIN, 0};
  if (count == 0) {
    s.clock->Sleep(max_ms);
    return;
  }
  struct pollfd all[3];
  for (int i = 0; i < count; ++i) all[i] = fds[i];
  int n = count;
  if (SignalWaitFd() >= 0) all[n++] = {SignalWaitFd(), POLLIN, 0};
  if (poll(all, static_cast<nfds_t>(n), max_ms) > 0 && n > count && (all[count].revents & POLLIN)) {
    DrainSignalPipe();
  }
}

}  // namespace door
