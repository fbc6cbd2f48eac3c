// Prepared screens shown from files of the sysop's installation: plain text
// paged for the caller, and ANSI pictures streamed as they are. File names
// are found without regard to case (install_file.h). A missing file is
// reported to the caller ("File not found!") and the call returns; a file
// that is there but cannot be read ends the program in the error trap
// (error 57).
#ifndef NOVADRIFT_DOOR_TEXT_SCREENS_H_
#define NOVADRIFT_DOOR_TEXT_SCREENS_H_

#include <string>
#include <string_view>

// Shows the text file `fileName` (blanks around the name are ignored).
// `clearFirst` 1 clears the screen first, anything else starts at row 1,
// column 1 over what is there. Lines (CP437, ending in CR LF or LF, which
// are taken off) are shown one by one: in bright white on the sysop's
// screen, and to the caller each followed by a zero byte and CR LF. After
// every 21st line the caller is asked to continue or exit: E ends the
// showing, any other key clears the screen for the next 21. A file with a
// line that moves the cursor (see HasCursorMovement) is an animation: it
// goes out whole, its lines joined without line ends, the caller's copy
// followed by one zero byte, and is never paged; the kit's row is then its
// number of lines (at most 23). `pauseAfter` 1 waits for ENTER at the end.
void DoorShowTextFile(std::string fileName, int pauseAfter, int clearFirst);

// Streams the file `fileName` (blanks around the name are ignored)
// unchanged to the caller and to the local screen, whose scrolling window is
// the whole screen meanwhile (the picture may draw over the status bar) and
// rows 1-23 afterwards. It goes in blocks of 256 bytes; before each block,
// unless `noAbort` is non-zero, the caller's Q, X (any case) or blank, or any
// sysop key, ends the showing (other keys of the caller are passed over).
// A caller who is gone is let go between blocks. Afterwards `afterMode` 1
// waits for ENTER; 2 waits for the caller's Q, X or blank or any sysop key,
// minding the carrier and the caller's idle limit as DoorInput does; any
// other value returns at once.
void DoorShowAnsiFile(std::string fileName, int afterMode, int noAbort);

namespace door {

// Places of the text screens in the error log.
constexpr int kPlaceTextFile = 1701;
constexpr int kPlaceAnsiFile = 1702;

// True when `line` holds an ANSI cursor movement without a count: ESC
// followed by "[A", "[B", "[C", "[D" or "[S", in either case.
bool HasCursorMovement(std::string_view line);

}  // namespace door

#endif  // NOVADRIFT_DOOR_TEXT_SCREENS_H_
