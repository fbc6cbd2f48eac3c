// Text helpers for every layer of the door and for the game's files.
#ifndef NOVADRIFT_DOOR_PLATFORM_TEXT_H_
#define NOVADRIFT_DOOR_PLATFORM_TEXT_H_

#include <cstddef>
#include <string>

namespace door {

// `count` blanks, the filler of every screen's columns and wipes; none for a
// count below 1.
inline std::string Blanks(int count) { return std::string(count > 0 ? static_cast<size_t>(count) : 0, ' '); }

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_TEXT_H_
