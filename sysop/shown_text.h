// Text read from the game's files (names callers and empires typed, dates,
// a node's status) as the sysop's terminal is given it: a caller's name may
// hold any byte the BBS let through, and an escape sequence in it would
// reach the sysop's terminal as a command.
#ifndef NOVADRIFT_SYSOP_SHOWN_TEXT_H_
#define NOVADRIFT_SYSOP_SHOWN_TEXT_H_

#include <string>
#include <string_view>

namespace sysop {

// `text` with each control byte (0..31) and DEL (127) in caret notation:
// ESC as "^[", CR as "^M", NUL as "^@", DEL as "^?". Every other byte, CP437's
// upper half among them, is kept as it is.
std::string Shown(std::string_view text);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_SHOWN_TEXT_H_
