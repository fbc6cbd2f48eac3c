// Whole-file reads of a game folder's files. Every file of the game is small
// and read whole; within a hold of the folder's lock a file read once is
// read from memory the next time (folder_view.h).
#ifndef NOVADRIFT_GAME_FILE_READ_H_
#define NOVADRIFT_GAME_FILE_READ_H_

#include <string>
#include <string_view>

#include "game/status.h"

namespace game {

// Reads the whole file `name` (found without regard to case). A missing file
// is 53 File not found, a missing folder 76 Path not found; anything but a
// regular file (a pipe, a device, a folder) 75.
Status ReadWholeFile(const std::string& dir, std::string_view name, std::string* contents);

}  // namespace game

#endif  // NOVADRIFT_GAME_FILE_READ_H_
