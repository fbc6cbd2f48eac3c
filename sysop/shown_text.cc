/*
 * Replaces each control byte or DEL with '^' followed by the byte with bit 0x40 flipped, so 0x1B
 * becomes '^' '['.
 */
#include "sysop/shown_text.h"

namespace sysop {

std::string Shown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      shown += '^';
      shown += static_cast<char>(u ^ 0x40);
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace sysop
