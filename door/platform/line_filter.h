// What a line does to the bytes between the descriptor and the game:
// telnet commands taken out of the caller's input (and answered), the many
// forms of Enter and Backspace made one, and on the way out a 255 doubled
// for telnet and CP437 translated for callers on UTF-8 terminals.
#ifndef NOVADRIFT_DOOR_PLATFORM_LINE_FILTER_H_
#define NOVADRIFT_DOOR_PLATFORM_LINE_FILTER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace door {

namespace telnet {
constexpr uint8_t kSe = 240;
constexpr uint8_t kNop = 241;
constexpr uint8_t kSb = 250;
constexpr uint8_t kWill = 251;
constexpr uint8_t kWont = 252;
constexpr uint8_t kDo = 253;
constexpr uint8_t kDont = 254;
constexpr uint8_t kIac = 255;
constexpr uint8_t kBinary = 0;
constexpr uint8_t kEcho = 1;
constexpr uint8_t kSuppressGoAhead = 3;
}  // namespace telnet

class InputFilter {
 public:
  explicit InputFilter(bool telnet) : telnet_(telnet) {}

  // Takes bytes as they came off the descriptor and appends the caller's
  // keys to `keys`: telnet commands, options and sub-negotiations removed
  // (IAC IAC is one 255), CR LF, CR NUL and a lone LF made one CR, DEL made
  // BS. Answers the telnet peer owes are appended to `replies`.
  void Take(std::string_view bytes, std::string& keys, std::string& replies);

  // The greeting a door sends on a raw telnet socket so the caller's client
  // stops echoing and sends each key at once: WILL ECHO, WILL SUPPRESS-GO-
  // AHEAD, DO SUPPRESS-GO-AHEAD. Marks those options as asked for.
  std::string Greeting();

 private:
  enum class State { kData, kIac, kOption, kSub, kSubIac };

  void TakeTelnet(uint8_t byte, std::string& keys, std::string& replies);
  void TakeKey(uint8_t byte, std::string& keys);
  void Negotiate(uint8_t verb, uint8_t option, std::string& replies);

  bool telnet_;
  State state_ = State::kData;
  uint8_t verb_ = 0;
  bool after_cr_ = false;
  // Options we have agreed to do ourselves (WILL sent) and asked the peer to
  // do (DO sent); answering only changes keeps negotiation from looping.
  std::array<bool, 256> we_will_{};
  std::array<bool, 256> they_will_{};
};

class OutputFilter {
 public:
  OutputFilter(bool telnet, bool utf8) : telnet_(telnet), utf8_(utf8) {}

  // The bytes to put on the descriptor for the game's `text`.
  std::string Apply(std::string_view text) const;

 private:
  bool telnet_;
  bool utf8_;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_LINE_FILTER_H_
