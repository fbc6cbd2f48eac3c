// Text helpers for every layer of the door and for the game's files.
#ifndef NOVADRIFT_DOOR_PLATFORM_TEXT_H_
#define NOVADRIFT_DOOR_PLATFORM_TEXT_H_

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// `count` blanks, the filler of every screen's columns and wipes; none for a
// count below 1.
inline std::string Blanks(int count) { return std::string(count > 0 ? static_cast<size_t>(count) : 0, ' '); }

// True when all of `text` is one decimal number (an optional minus, digits,
// nothing else, in range), stored in *value.
bool ParseWholeNumber(std::string_view text, long* value);

using NamedNumbers = std::map<std::string, long, std::less<>>;

// The "name=number" items of `text`, separated by ';' (the form in which a
// program hands its state on to the one replacing it). Nothing when any item
// is not of that form; a name given twice keeps its last number.
std::optional<NamedNumbers> ParseNamedNumbers(std::string_view text);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_TEXT_H_
