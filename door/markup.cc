#include "door/markup.h"

namespace door {
namespace {

constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kMarkupCharacters = "@^|{}~`";

// Foreground pieces after ESC, by PC colour number.
constexpr std::string_view kForeground[16] = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;",
};
constexpr std::string_view kBackground[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};

bool IsMarkup(char ch) { return kMarkupCharacters.find(ch) != std::string_view::npos; }

// The colour prefix of `foreground`, made to blink. SGR 5 replaces the
// intensity digit; a bright colour keeps its intensity by sending the prefix
// twice and making only the second one blink.
std::string BlinkingPrefix(int foreground, int background, bool colour_allowed) {
  std::string prefix = ColourPrefix(foreground, background, colour_allowed);
  if (foreground > 7) {
    std::string twice = prefix + prefix;
    twice[12] = '5';
    return twice;
  }
  prefix[2] = '5';
  return prefix;
}

std::string Prefix(int foreground, int background, bool blink, bool colour_allowed) {
  return blink ? BlinkingPrefix(foreground, background, colour_allowed)
               : ColourPrefix(foreground, background, colour_allowed);
}

// Deletes the first two occurrences of `ch` from `text`.
void EraseFirstTwo(std::string& text, char ch) {
  for (int i = 0; i < 2; ++i) {
    size_t at = text.find(ch);
    if (at != std::string::npos) text.erase(at, 1);
  }
}

}  // namespace

ColourPieces AnsiColourPieces(int foreground, int background, bool colour_allowed) {
  if (!colour_allowed) return {std::string(kEsc) + "[1;37;", "40m"};
  std::string_view fg = foreground >= 0 && foreground <= 15 ? kForeground[foreground] : kForeground[15];
  std::string_view bg = background >= 1 && background <= 7 ? kBackground[background] : kBackground[0];
  return {std::string(kEsc) + std::string(fg), std::string(bg)};
}

std::string ColourPrefix(int foreground, int background, bool colour_allowed) {
  ColourPieces pieces = AnsiColourPieces(foreground, background, colour_allowed);
  return pieces.foreground + pieces.background;
}

int MarkupColour(char ch) {
  switch (ch) {
    case '@': return 11;
    case '^': return 12;
    case '|': return 13;
    case '{': return 14;
    case '}': return 15;
    case '~': return 9;
    case '`': return 10;
    default: return -1;
  }
}

std::string StripMarkup(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    if (i + 2 < out.size() && ((out[i] == '%' && out[i + 1] == '*') || (out[i] == '*' && out[i + 1] == '%')) &&
        IsMarkup(out[i + 2])) {
      out.erase(i, 2);
    }
    if (i + 1 < out.size() && (out[i] == '*' || out[i] == '%') && IsMarkup(out[i + 1])) {
      out.erase(i, 1);
    }
  }
  return out;
}

MarkedText RenderMarkup(std::string_view text, int foreground, int background, bool blink, bool markup,
                        bool echo_busy, bool colour_allowed) {
  const std::string base = Prefix(foreground, background, blink, colour_allowed);
  MarkedText out{base + std::string(text), std::string(text)};
  if (!markup) return out;

  out.plain = StripMarkup(out.plain);
  if (echo_busy) return out;

  std::string& coloured = out.coloured;
  for (size_t scan = 0; scan < coloured.size(); ++scan) {
    char ch = coloured[scan];
    if (!IsMarkup(ch)) continue;
    size_t close = coloured.find(ch, scan + 1);
    if (close == std::string::npos) continue;  // no partner: an ordinary character

    int colour = MarkupColour(ch);
    EraseFirstTwo(out.plain, ch);

    // The prefix characters in front of the opening one.
    size_t prefix_start = scan;
    bool dark = false;
    bool span_blink = false;
    auto before = [&](size_t back) { return scan >= back ? coloured[scan - back] : '\0'; };
    if ((before(2) == '%' && before(1) == '*') || (before(2) == '*' && before(1) == '%')) {
      prefix_start = scan - 2;
      dark = span_blink = true;
    } else if (before(1) == '*') {
      prefix_start = scan - 1;
      dark = true;
    } else if (before(1) == '%') {
      prefix_start = scan - 1;
      span_blink = true;
    }
    if (dark) colour -= 8;

    std::string rebuilt = coloured.substr(0, prefix_start);
    rebuilt += kReset;
    rebuilt += Prefix(colour, background, span_blink, colour_allowed);
    rebuilt += coloured.substr(scan + 1, close - scan - 1);
    rebuilt += kReset;
    rebuilt += base;
    rebuilt += coloured.substr(close + 1);
    coloured = std::move(rebuilt);
    // The scan goes on one place after where the opening character stood,
    // so spans nested inside this one are found too.
  }
  return out;
}

}  // namespace door
