// A text field of a fixed record kept inside the record itself, exactly
// kSize bytes, blanks by default: reading or copying a record allocates
// nothing for it.
#ifndef NOVADRIFT_GAME_FIXED_TEXT_H_
#define NOVADRIFT_GAME_FIXED_TEXT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace game {

template <size_t kSize>
class FixedText {
 public:
  FixedText() { bytes_.fill(' '); }
  // The first kSize bytes of `text`, padded with blanks.
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: a text is one

  void Assign(std::string_view text) {
    size_t n = std::min(text.size(), kSize);
    std::copy_n(text.begin(), n, bytes_.begin());
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), ' ');
  }

  std::string_view view() const { return {bytes_.data(), kSize}; }
  operator std::string_view() const { return view(); }  // NOLINT: reads as its text

  bool operator==(const FixedText&) const = default;
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& t) { return out << t.view(); }

 private:
  std::array<char, kSize> bytes_;
};

}  // namespace game

#endif  // NOVADRIFT_GAME_FIXED_TEXT_H_
