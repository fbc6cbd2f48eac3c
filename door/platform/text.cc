/*
 * Parses whole decimal numbers and the ';'-separated name=number lists built on them.
 * ParseNamedNumbers checks each item's number with ParseWholeNumber and gives up at the first bad
 * item.
 */
#include "door/platform/text.h"

#include <charconv>

namespace door {

// std::from_chars skips no blanks, takes no '+' and reports an out-of-range number as an error, so
// " 1", "+1" and twenty nines all fail; requiring it to stop at the end rejects "1x".
bool ParseWholeNumber(std::string_view text, long* value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, *value);
  return !text.empty() && error == std::errc() && at == end;
}

// Each item is split at its first '=', so "a=b=1" fails on "b=1". A trailing ';' leaves an empty
// rest that ends the loop, while ";;" yields an empty item with no '=' and fails.
std::optional<NamedNumbers> ParseNamedNumbers(std::string_view text) {
  NamedNumbers values;
  while (!text.empty()) {
    size_t semicolon = text.find(';');
    std::string_view item = text.substr(0, semicolon);
    text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    size_t equals = item.find('=');
    long value = 0;
    if (equals == std::string_view::npos || !ParseWholeNumber(item.substr(equals + 1), &value)) return std::nullopt;
    values[std::string(item.substr(0, equals))] = value;
  }
  return values;
}

}  // namespace door
