#include "door/wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "door/caller_output.h"
#include "door/console/console.h"
#include "door/node_watch.h"
#include "door/platform/clock.h"
#include "door/platform/line.h"
#include "door/platform/signals.h"
#include "door/session.h"

namespace door {
namespace {

// Time went by: what the caller typed meanwhile is for the line to look at.
void TellLineItWaited() {
  if (door_session.line != nullptr) door_session.line->Waited();
}

// Sleeps in poll() on `fds` (at most three) and the signal descriptor for
// `max_ms`; on the session clock when there is nothing else to poll (the
// signals are looked at after). The revents of `fds` are filled in.
void PollOrSleep(struct pollfd* fds, int count, int max_ms) {
  if (count == 0) {
    door_session.clock->Sleep(max_ms);
    TakeSignals();
    TellLineItWaited();
    return;
  }
  struct pollfd all[4];
  for (int i = 0; i < count; ++i) all[i] = fds[i];
  int n = count;
  if (SignalWaitFd() >= 0) all[n++] = {SignalWaitFd(), POLLIN, 0};
  const bool woke = poll(all, static_cast<nfds_t>(n), max_ms) > 0;
  for (int i = 0; i < count; ++i) fds[i].revents = woke ? all[i].revents : 0;
  // POLLNVAL too: a descriptor closed by mistake is made again.
  if (woke && n > count && all[count].revents != 0) TakeSignals();
  TellLineItWaited();
}

// The caller's line unless the session is local.
Line* CallerLine() { return door_session.localMode == 1 ? nullptr : door_session.line; }

}  // namespace

void WaitForInput(int max_ms) {
  DoorSession& s = door_session;
  FlushCaller();
  Line* line = CallerLine();
  if ((line != nullptr && (line->HasBuffered() || s.callerKeys.Ready())) ||
      (s.console != nullptr && s.console->HasBuffered())) {
    return;
  }
  if (s.console != nullptr && s.console->WaitLimitMs() >= 0) max_ms = std::min(max_ms, s.console->WaitLimitMs());
  if (line != nullptr) {
    int64_t left = s.callerKeys.WaitLeftMs(s.clock->MonotonicMs());
    if (left >= 0) max_ms = static_cast<int>(std::min<int64_t>(max_ms, left));
  }

  struct pollfd fds[3];
  int count = 0;
  if (line != nullptr && line->WaitFd() >= 0) fds[count++] = {line->WaitFd(), POLLIN, 0};
  if (s.console != nullptr && s.console->WaitFd() >= 0) fds[count++] = {s.console->WaitFd(), POLLIN, 0};
  // A watcher knocking on the node's socket (see node_watch.h).
  const int watch = count;
  if (WatchListenFd() >= 0) fds[count++] = {WatchListenFd(), POLLIN, 0};
  PollOrSleep(fds, count, max_ms);
  if (watch < count && (fds[watch].revents & POLLIN)) AcceptWatcher();
}

void WaitForCaller(int max_ms) {
  FlushCaller();
  Line* line = CallerLine();
  if (line != nullptr && line->HasBuffered()) return;
  struct pollfd fds[1];
  int count = 0;
  if (line != nullptr && line->WaitFd() >= 0) fds[count++] = {line->WaitFd(), POLLIN, 0};
  PollOrSleep(fds, count, max_ms);
}

bool CallerGone() {
  return HangupSignalled() || (door_session.line != nullptr && door_session.line->CarrierLost());
}

void PauseForSysop(int max_ms) {
  DoorSession& s = door_session;
  FlushCaller();
  const int64_t until = s.clock->MonotonicMs() + max_ms;
  for (;;) {
    if (s.console != nullptr && !s.console->ReadKey().empty()) return;
    int64_t left = until - s.clock->MonotonicMs();
    if (left <= 0) return;
    if (s.console != nullptr && s.console->WaitLimitMs() >= 0) left = std::min<int64_t>(left, s.console->WaitLimitMs());
    struct pollfd fds[1];
    int count = 0;
    if (s.console != nullptr && s.console->WaitFd() >= 0) fds[count++] = {s.console->WaitFd(), POLLIN, 0};
    PollOrSleep(fds, count, static_cast<int>(left));
  }
}

}  // namespace door

int door::DelayMs(int units) { return units * 18 * 1000 * 10 / 182; }

void DoorDelay(int units) {
  door::FlushCaller();
  if (units <= 0) return;
  door_session.clock->Sleep(door::DelayMs(units));
  if (door_session.line != nullptr) door_session.line->Waited();
}
