#include "door/console/key_decoder.h"

#include "door/platform/cp437.h"

namespace door {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Longer than any key a terminal sends; past it the sequence is junk that
// is still consumed up to its final byte, then dropped.
constexpr size_t kMaxHeld = 24;

// PC scan codes.
constexpr int kF1 = 59;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;

// Scan codes of the letter keys, A to Z.
constexpr int kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};

// A plain key: one byte.
std::string Key(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }

bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsParameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsLetter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

int LetterScanCode(uint8_t letter) {
  return kLetterScanCodes[(letter >= 'a' ? letter - 'a' : letter - 'A')];
}

// Keys of the ESC [ n ~ form (vt220, xterm, linux console, rxvt), by n.
int TildeKeyScanCode(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + (n - 11);  // F1-F5
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF1 + 5 + (n - 17);  // F6-F10
    default:
      return 0;
  }
}

// Keys of the ESC [ X and ESC O X forms, by final byte X.
int LetterKeyScanCode(char final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + (final_byte - 'P');  // F1-F4
    default:
      return 0;
  }
}

// The CP437 byte for a character typed on the terminal, or -1. Only the
// upper half is looked up: a byte below 32 would arrive as a control key,
// so a typed smiley must not become Ctrl-A.
int UnicodeToCp437(char32_t cp) {
  for (int b = 128; b < 256; ++b) {
    if (Cp437ToUnicode(static_cast<uint8_t>(b)) == cp) return b;
  }
  return -1;
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // not a lead byte
}

// The code point of a complete UTF-8 sequence, or 0 when it is malformed
// (overlong, a surrogate).
char32_t DecodeUtf8(const std::string& s) {
  static constexpr char32_t kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t cp = static_cast<uint8_t>(s[0]) & kLeadMask[s.size()];
  for (size_t i = 1; i < s.size(); ++i) cp = (cp << 6) | (static_cast<uint8_t>(s[i]) & 0x3F);
  if (cp < kSmallest[s.size()] || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp;
}

}  // namespace

void KeyDecoder::Feed(uint8_t byte, int64_t now_ms) {
  Tick(now_ms);
  Take(byte, now_ms);
}

// An Esc waits escape_wait_ms_ for the rest of a sequence, counted from the
// last byte received; at exactly escape_wait_ms_ the wait is over. What is
// held then: a lone Esc is the Esc key; ESC O is Alt-O (the same bytes
// begin F1-F4 on many terminals, only the pause tells them apart); the
// beginning of anything else is dropped.
void KeyDecoder::Tick(int64_t now_ms) {
  if (held_.empty() || now_ms - held_since_ms_ < escape_wait_ms_) return;
  if (held_.size() == 1 && static_cast<uint8_t>(held_[0]) == kEsc) {
    Emit(Key(kEsc));
  } else if (held_ == "\x1bO") {
    EmitExtended(LetterScanCode('O'));
  }
  held_.clear();
  alt_character_ = false;
}

bool KeyDecoder::Pending() const { return !held_.empty(); }

int64_t KeyDecoder::WaitLeftMs(int64_t now_ms) const {
  if (held_.empty()) return -1;
  int64_t left = held_since_ms_ + escape_wait_ms_ - now_ms;
  return left > 0 ? left : 0;
}

std::string KeyDecoder::Next() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::EmitExtended(int scan_code) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scan_code);
  Emit(std::move(key));
}

void KeyDecoder::Take(uint8_t byte, int64_t now_ms) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (!held_.empty()) {
    if (static_cast<uint8_t>(held_[0]) == kEsc) {
      TakeEscaped(byte, now_ms);
    } else {
      TakeUtf8(byte, now_ms);
    }
    return;
  }
  if (byte == kEsc || Utf8Length(byte) != 0) {
    held_.assign(1, static_cast<char>(byte));
    held_since_ms_ = now_ms;
  } else if (byte == '\r') {
    Emit("\r");
    after_cr_ = true;
  } else if (byte == '\n') {
    if (!after_cr) Emit("\r");
  } else if (byte == 0x7F) {
    Emit("\b");
  } else if (byte == 0 || byte >= 0x80) {
    // NUL would read as the first half of an extended key; a stray UTF-8
    // byte is not a character.
  } else {
    Emit(Key(byte));
  }
}

void KeyDecoder::TakeEscaped(uint8_t byte, int64_t now_ms) {
  if (held_.size() == 1) {
    if (byte == kEsc) {
      Emit(Key(kEsc));  // the new Esc waits in turn
      held_since_ms_ = now_ms;
    } else if (byte == '[' || byte == 'O') {
      held_ += static_cast<char>(byte);
      held_since_ms_ = now_ms;
    } else if (IsLetter(byte)) {
      held_.clear();
      EmitExtended(LetterScanCode(byte));
    } else if (byte >= 0x20 && byte < 0x7F) {
      held_.clear();  // Alt and a digit, a blank or a punctuation key: no key
    } else if (Utf8Length(byte) != 0) {
      // Alt and a character of the upper half: read whole, then dropped.
      held_.assign(1, static_cast<char>(byte));
      held_since_ms_ = now_ms;
      alt_character_ = true;
    } else {
      // Esc, then another key before the wait was over.
      held_.clear();
      Emit(Key(kEsc));
      Take(byte, now_ms);
    }
    return;
  }

  const bool introducer_only = held_.size() == 2;
  const bool csi = held_[1] == '[';
  const bool linux_function_key = csi && held_.size() == 3 && held_[2] == '[';
  const bool continues = !linux_function_key &&
                         ((csi && introducer_only && byte == '[') || IsParameter(byte) ||
                          (csi && IsIntermediate(byte)));
  if (continues) {
    // Junk longer than any key: keep consuming to its final byte, but make
    // sure it can no longer match.
    if (held_.size() >= kMaxHeld) held_ = held_.substr(0, 2) + "!";
    held_ += static_cast<char>(byte);
    held_since_ms_ = now_ms;
    return;
  }
  if (IsFinal(byte)) {
    held_ += static_cast<char>(byte);
    DecodeSequence();
    held_.clear();
    return;
  }
  // Not a sequence after all: ESC O was Alt-O; anything longer is dropped.
  if (!csi && introducer_only) EmitExtended(LetterScanCode('O'));
  held_.clear();
  Take(byte, now_ms);
}

void KeyDecoder::TakeUtf8(uint8_t byte, int64_t now_ms) {
  if ((byte & 0xC0) != 0x80) {
    held_.clear();  // cut short: drop it, the new byte counts on its own
    alt_character_ = false;
    Take(byte, now_ms);
    return;
  }
  held_ += static_cast<char>(byte);
  if (held_.size() < Utf8Length(static_cast<uint8_t>(held_[0]))) return;
  const int cp437 = UnicodeToCp437(DecodeUtf8(held_));
  held_.clear();
  const bool alt = alt_character_;
  alt_character_ = false;
  if (cp437 > 0 && !alt) Emit(Key(static_cast<uint8_t>(cp437)));
}

// held_ is ESC [ [ X (linux console F1-F5), or ESC [ or ESC O, then
// parameters and a final byte. Modifiers (ESC [ 1 ; 5 A is Ctrl-Up) are
// ignored: the key is taken as plain.
void KeyDecoder::DecodeSequence() {
  const char final_byte = held_.back();
  if (held_.size() == 4 && held_[2] == '[') {
    if (final_byte >= 'A' && final_byte <= 'E') EmitExtended(kF1 + (final_byte - 'A'));
    return;
  }
  int first = 0;
  int second = 0;
  int fields = 1;
  for (size_t i = 2; i + 1 < held_.size(); ++i) {
    const char c = held_[i];
    if (c == ';') {
      ++fields;
    } else if (c >= '0' && c <= '9') {
      if (fields == 1) first = first * 10 + (c - '0');
      if (fields == 2 && second <= 9999) second = second * 10 + (c - '0');
    } else {
      return;  // private or unknown form
    }
    if (first > 99) return;
  }
  if (final_byte == 't' && held_[1] == '[') {
    if (first == 8 && fields == 3 && second > 0) reported_rows_ = second;
    return;
  }
  const bool tilde = final_byte == '~' && held_[1] == '[';
  const int scan_code = tilde ? TildeKeyScanCode(first) : LetterKeyScanCode(final_byte);
  if (scan_code != 0) EmitExtended(scan_code);
}

int KeyDecoder::TakeReportedRows() {
  int rows = reported_rows_;
  reported_rows_ = 0;
  return rows;
}

}  // namespace door
