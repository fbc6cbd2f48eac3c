// What a program hands on when it replaces itself with the other one (the
// lobby with the turn program and back): the caller keeps the minutes
// already used and every change the sysop made. The drop file is read again
// by the new program; these values are laid over it.
#ifndef NOVADRIFT_DOOR_CARRY_OVER_H_
#define NOVADRIFT_DOOR_CARRY_OVER_H_

#include <string>

#include "door/session.h"

namespace door {

// The environment variable that carries the session.
constexpr char kCarryOverVariable[] = "NOVADRIFT_SESSION";

// The session values to hand on, as text, stamped with the process id: the
// replacement runs in the same process, so a stale value left in the
// environment by anything else is never taken.
std::string EncodeCarryOver(const DoorSession& s, long pid);

// Lays the values of `text` over `s` when it was written by process `pid`,
// and sets `carriedOver`. Returns false (and changes nothing) for another
// process or a damaged text.
bool ApplyCarryOver(const std::string& text, long pid, DoorSession& s);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CARRY_OVER_H_
