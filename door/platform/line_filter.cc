/*
 * Incoming bytes go either through a telnet state machine or straight to key normalisation, chosen
 * once by the constructor's flag. The state machine removes IAC sequences and hands each option
 * verb to Negotiate. Negotiate answers only real changes, tracked in the we_will_ and they_will_
 * tables, and Greeting fills those tables ahead so the client's agreement draws no reply. The
 * parser state and the CR flag live in the object, so a command or a CR LF split across two reads
 * is still recognised. OutputFilter translates CP437 to UTF-8 when asked, then doubles 255 on
 * telnet lines.
 */
#include "door/platform/line_filter.h"

#include "door/platform/cp437.h"

namespace door {

using namespace telnet;

namespace {

// Example: Command(kWont, 24) gives the three bytes 255 252 24.
std::string Command(uint8_t verb, uint8_t option) {
  return std::string{static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
}

// Options this door is glad to run: it echoes and never sends go-ahead.
bool WeSupport(uint8_t option) { return option == kEcho || option == kSuppressGoAhead || option == kBinary; }
// Options it lets the caller's client run.
bool TheySupport(uint8_t option) { return option == kSuppressGoAhead || option == kBinary; }

}  // namespace

void InputFilter::Take(std::string_view bytes, std::string& keys, std::string& replies) {
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    // Without telnet every byte, 255 included, is a key.
    if (telnet_) {
      TakeTelnet(byte, keys, replies);
    } else {
      TakeKey(byte, keys);
    }
  }
}

// state_ survives between Take calls, so each byte resumes wherever the previous read stopped.
void InputFilter::TakeTelnet(uint8_t byte, std::string& keys, std::string& replies) {
  switch (state_) {
    case State::kData:
      if (byte == kIac) {
        state_ = State::kIac;
      } else {
        TakeKey(byte, keys);
      }
      return;
    case State::kIac:
      if (byte == kIac) {
        state_ = State::kData;
        TakeKey(byte, keys);
      } else if (byte >= kWill) {
        verb_ = byte;
        state_ = State::kOption;
      } else if (byte == kSb) {
        state_ = State::kSub;
      } else {
        // Every other byte after IAC, SE outside a subnegotiation included, is dropped together
        // with the IAC.
        state_ = State::kData;  // a two-byte command: NOP, AYT, GA, ...
      }
      return;
    case State::kOption:
      Negotiate(verb_, byte, replies);
      state_ = State::kData;
      return;
    // Subnegotiation content is thrown away; only IAC can lead out of it.
    case State::kSub:
      if (byte == kIac) state_ = State::kSubIac;
      return;
    case State::kSubIac:
      // An IAC followed by anything but SE, a doubled 255 included, returns to kSub. Example: 250
      // 24 0 'V' 'T' 255 255 255 240 leaves kSub only at the final 240.
      state_ = byte == kSe ? State::kData : State::kSub;
      return;
  }
}

void InputFilter::TakeKey(uint8_t byte, std::string& keys) {
  // after_cr_ is set from the raw byte before the LF mapping below. So a lone LF turned into CR
  // does not swallow a following LF: LF LF gives two Enters.
  bool after_cr = after_cr_;
  after_cr_ = byte == 13;
  // Example: "\r\n\r\n" emits CR, drops LF, emits CR, drops LF.
  if (after_cr && (byte == 10 || byte == 0)) return;  // CR LF and CR NUL are one Enter
  if (byte == 10) byte = 13;
  if (byte == 127) byte = 8;
  keys.push_back(static_cast<char>(byte));
}

void InputFilter::Negotiate(uint8_t verb, uint8_t option, std::string& replies) {
  // A request for something already in force is the peer's acknowledgement
  // and gets no answer.
  switch (verb) {
    // An unsupported option is refused on every request, because it is never recorded.
    case kDo:
      if (!WeSupport(option)) {
        replies += Command(kWont, option);
      } else if (!we_will_[option]) {
        we_will_[option] = true;
        replies += Command(kWill, option);
      }
      return;
    // DONT for something never agreed to gets no reply.
    case kDont:
      if (we_will_[option]) {
        we_will_[option] = false;
        replies += Command(kWont, option);
      }
      return;
    case kWill:
      if (!TheySupport(option)) {
        replies += Command(kDont, option);
      } else if (!they_will_[option]) {
        they_will_[option] = true;
        replies += Command(kDo, option);
      }
      return;
    case kWont:
      if (they_will_[option]) {
        they_will_[option] = false;
        replies += Command(kDont, option);
      }
      return;
    default:
      return;
  }
}

std::string InputFilter::Greeting() {
  // The tables are marked before the client answers, so its DO ECHO, DO SGA and WILL SGA match
  // what is recorded and draw no reply. Binary is not offered but is accepted when asked for.
  we_will_[kEcho] = true;
  we_will_[kSuppressGoAhead] = true;
  they_will_[kSuppressGoAhead] = true;
  return Command(kWill, kEcho) + Command(kWill, kSuppressGoAhead) + Command(kDo, kSuppressGoAhead);
}

std::string OutputFilter::Apply(std::string_view text) const {
  // Doubling runs on the bytes after translation, since those are what reach the descriptor.
  std::string out = utf8_ ? Cp437StreamToUtf8(text) : std::string(text);
  // Text without a 255 is returned without a second copy.
  if (!telnet_ || out.find('\xff') == std::string::npos) return out;
  std::string doubled;
  doubled.reserve(out.size() + 8);
  for (char c : out) {
    doubled.push_back(c);
    if (static_cast<uint8_t>(c) == kIac) doubled.push_back(c);
  }
  return doubled;
}

}  // namespace door
