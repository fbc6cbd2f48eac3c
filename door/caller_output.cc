/*
 * Gathers the caller's output in the session's pending buffer, shaped on the way in, and hands it
 * to the line as one Send at FlushCaller or once it reaches kCallerBufferBytes; a local session or
 * one with no line sends nothing.
 */
#include "door/caller_output.h"

#include <string>

#include "door/platform/line.h"
#include "door/session.h"

namespace door {

void SendToCaller(std::string_view bytes) {
  DoorSession& s = door_session;
  if (s.localMode != 0 || s.line == nullptr) return;
  ShapeForCaller(bytes, s.callerPending);
  if (s.callerPending.size() >= kCallerBufferBytes) FlushCaller();
}

void SendToCallerAsIs(std::string_view bytes) {
  DoorSession& s = door_session;
  if (s.localMode != 0 || s.line == nullptr) return;
  // Settled first, so the cursor and colours the shaped stream still owes go out before the raw
  // picture; Forget then drops the shaper's idea of the screen.
  SettleForCaller(s.callerPending);
  s.callerPending.append(bytes);
  s.callerShaper.Forget();
  if (s.callerPending.size() >= kCallerBufferBytes) FlushCaller();
}

void FlushCaller() {
  DoorSession& s = door_session;
  if (s.localMode != 0 || s.line == nullptr) return;
  SettleForCaller(s.callerPending);
  // From here the caller has it: no later clear takes it back.
  s.callerShaper.Sent();
  if (s.callerPending.empty()) return;
  std::string bytes;
  bytes.swap(s.callerPending);
  if (s.line != nullptr) s.line->Send(bytes);
}

}  // namespace door
