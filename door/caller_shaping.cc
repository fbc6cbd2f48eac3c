// The shaping step of the caller's output, on its own: the screen tests
// link the programs with an unshaped one in its place to compare.
#include "door/caller_output.h"
#include "door/session.h"

namespace door {

void ShapeForCaller(std::string_view bytes, std::string& out) {
  DoorSession& s = door_session;
  if (s.ansi != -1) {
    s.callerShaper.Forget();
    out.append(bytes);
    return;
  }
  s.callerShaper.Shape(bytes, out);
}

void SettleForCaller(std::string& out) {
  if (door_session.ansi == -1) door_session.callerShaper.Settle(out);
}

}  // namespace door
