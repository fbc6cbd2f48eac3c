// What a program hands on when it replaces itself with the other one (the
// lobby with the turn program and back): the caller keeps the minutes
// already used and every change the sysop made. The drop file is read again
// by the new program; these values are laid over it. Beside them go what
// the program start found out about the line and the node's files it made
// (HandOff), so that the next program neither asks nor makes them again.
#ifndef NOVADRIFT_DOOR_CARRY_OVER_H_
#define NOVADRIFT_DOOR_CARRY_OVER_H_

#include <string>

#include "door/platform/clock.h"
#include "door/session.h"

namespace door {

// The environment variable that carries the session.
constexpr char kCarryOverVariable[] = "NOVADRIFT_SESSION";

// Facts and descriptors of this process that stay true across the
// replacement, which runs in the same process with the same descriptors.
struct HandOff {
  bool handedOn = false;          // the text was this process's (all below are then as handed)
  int callerSocket = -1;          // the caller's line: this descriptor, checked to be a socket
  bool noSysopTerminal = false;   // the look for the sysop's terminal found none
  bool greeted = false;           // the caller's telnet client has the door's options
  int serialFd = -1;              // the modem's serial device, open
  int nodeStatusFd = -1;          // node<N>.who, open and locked (see node_watch.h)
  int watchSocketFd = -1;         // node<N>.sock, listening
  long watchSocketInode = 0;      // the inode of the file it is bound to
  int signalFd = -1;              // the signal descriptor (see signals.h); the mask goes along
  ZoneSpan zone;                  // the local time zone, as the clock knew it
};

// The session values to hand on, as text, stamped with the process id: the
// replacement runs in the same process, so a stale value left in the
// environment by anything else is never taken.
std::string EncodeCarryOver(const DoorSession& s, long pid, const HandOff& handOff = {});

// Lays the values of `text` over `s` when it was written by process `pid`,
// and sets `carriedOver`. Returns false (and changes nothing) for another
// process or a damaged text.
bool ApplyCarryOver(const std::string& text, long pid, DoorSession& s);

// The hand-off in `text` when it was written by process `pid`; nothing
// handed on (the defaults) for another process, a damaged text, or a text
// that has none.
HandOff CarriedHandOff(const std::string& text, long pid);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CARRY_OVER_H_
