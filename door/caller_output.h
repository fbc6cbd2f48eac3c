// What goes to the caller, on its way to the line: held in the session
// until the door waits for a key, sleeps or ends, so that a screen leaves in
// one write instead of one per print. In ANSI mode a drawing held and then
// wiped by a clear of the whole screen never leaves at all (AnsiShaper):
// the caller has the same screen at every wait, but a slow line no longer
// shows a screen the door replaces before it waits.
#ifndef NOVADRIFT_DOOR_CALLER_OUTPUT_H_
#define NOVADRIFT_DOOR_CALLER_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace door {

// At this much held output the buffer is written out at once.
inline constexpr size_t kCallerBufferBytes = 8192;

// Sends `bytes` to the caller unless the session is local. They may wait in
// the session's buffer until the next FlushCaller.
void SendToCaller(std::string_view bytes);

// The caller's bytes as they leave the kit, appended to `out`: in ANSI mode
// shaped to what changes the caller's screen (AnsiShaper), otherwise as
// they are.
void ShapeForCaller(std::string_view bytes, std::string& out);

// Appends what the shaped stream still owes the caller's terminal (the
// cursor's place, the colours) before it pauses.
void SettleForCaller(std::string& out);

// As SendToCaller, but `bytes` (a picture drawn for terminals of its own
// day) go out exactly as they are; what the caller's screen holds afterwards
// is taken as unknown, and nothing held before them is left out.
void SendToCallerAsIs(std::string_view bytes);

// Writes out what the caller's buffer holds. Every wait for the caller,
// sleep, end of the session and start of another program calls it first.
// A caller gone meanwhile shows at the next look at the carrier, as a
// failed write always has.
void FlushCaller();

}  // namespace door

#endif  // NOVADRIFT_DOOR_CALLER_OUTPUT_H_
