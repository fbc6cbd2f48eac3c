// The door's own log-on, for a board that serves the door without a BBS
// (`nd1 CONFIG --serve`): the caller gives a name and a password, and a name
// met for the first time sets its password, typed twice. The passwords are
// kept as salted hashes (libsodium's crypto_pwhash_str) in a file of the game
// folder, never in clear and never shown or logged.
//
// Everything here works through three small seams, so the whole exchange is
// tested without a line, a folder or the slow hash: LoginTerminal (what the
// caller sees and types), PasswordBook (the stored hashes) and
// PasswordHasher (making and checking a hash).
#ifndef NOVADRIFT_DOOR_LOGIN_H_
#define NOVADRIFT_DOOR_LOGIN_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// The longest name: what the caller registry keeps of a name (20
// characters); a longer one would share its record with every other name
// that starts alike.
constexpr size_t kLoginNameLength = 20;
constexpr size_t kMinPasswordLength = 6;
constexpr size_t kMaxPasswordLength = 64;
// Wrong passwords (or unmatched new ones, or refused names) before the call
// ends.
constexpr int kLoginTries = 3;

// The file of the game folder that keeps the passwords.
constexpr char kPasswordFileName[] = "passwords.nd";

// Why a typed name is not taken.
enum class NameVerdict { kTaken, kEmpty, kTooLong, kNotPlain, kMarkup, kReserved };

// Judges a typed name and puts the name to use (blanks around it taken off)
// in `*name`. A name is plain printable ASCII: no control byte, no escape
// sequence, no byte above 126, none of the door's colour markup characters
// (which would colour what follows it wherever the name is printed), at most
// kLoginNameLength characters, and not "None" (the registry's mark of a
// free record).
NameVerdict JudgeName(std::string_view typed, std::string* name);

// One answer typed at the log-on, key by key. Fed the caller's bytes as the
// line hands them (telnet commands taken out, Enter as 13, Backspace as 8),
// it says what to echo: the character, a star for a secret answer, or
// nothing. Any byte that is no printable ASCII (an escape sequence's Esc, a
// control byte, a byte above 126) marks the answer refused, whatever follows;
// a NUL is ignored (some clients send one after their Enter).
class TypedAnswer {
 public:
  TypedAnswer(size_t max_length, bool secret) : max_(max_length), secret_(secret) {}

  // Takes one byte; returns the bytes to echo.
  std::string Feed(uint8_t byte);

  bool done() const { return done_; }
  // What was typed, cut at the longest length (`overlong` says so).
  const std::string& text() const { return text_; }
  bool refused() const { return refused_; }
  bool overlong() const { return overlong_; }

 private:
  size_t max_;
  bool secret_;
  bool done_ = false;
  bool refused_ = false;
  bool overlong_ = false;
  size_t typed_ = 0;  // printable keys typed past the field's end count too
  std::string text_;
};

// What the caller sees and types.
class LoginTerminal {
 public:
  virtual ~LoginTerminal() = default;
  virtual void Show(std::string_view text) = 0;
  // Reads one answer ended by Enter; nothing when the caller is gone or let
  // the question wait past the idle limit.
  struct Answer {
    std::string text;
    bool refused = false;   // a byte that is no printable ASCII was typed
    bool overlong = false;  // more than `max_length` characters were typed
  };
  virtual std::optional<Answer> Read(size_t max_length, bool secret) = 0;
};

// The stored hashes, by name.
class PasswordBook {
 public:
  virtual ~PasswordBook() = default;
  // The hash kept for `name`; nothing for a name never seen. A book that
  // cannot be read answers as if empty for no name: `readable` false.
  virtual std::optional<std::string> HashOf(const std::string& name, bool* readable) = 0;
  // Keeps `hash` for a new `name`. kTaken when another call has enrolled
  // the name meanwhile.
  enum class Enrolment { kDone, kTaken, kFailed };
  virtual Enrolment Enrol(const std::string& name, const std::string& hash) = 0;
};

// Makes and checks password hashes.
class PasswordHasher {
 public:
  virtual ~PasswordHasher() = default;
  // The hash text of `password` with a fresh salt; nothing when it cannot
  // be made (memory).
  virtual std::optional<std::string> Hash(std::string_view password) = 0;
  virtual bool Verify(const std::string& hash, std::string_view password) = 0;
};

// libsodium's crypto_pwhash_str (Argon2id) with the given limits.
class SodiumHasher : public PasswordHasher {
 public:
  SodiumHasher(unsigned long long ops_limit, size_t mem_limit);
  // The limits libsodium calls interactive: a log-on takes a fraction of a
  // second and 64 MiB.
  static SodiumHasher Interactive();
  std::optional<std::string> Hash(std::string_view password) override;
  bool Verify(const std::string& hash, std::string_view password) override;

 private:
  unsigned long long ops_;
  size_t mem_;
};

// How a log-on ended.
struct LoginOutcome {
  enum class Kind { kAdmitted, kGone, kRefused, kFailed };
  Kind kind = Kind::kGone;
  std::string name;  // the caller's name when admitted
};

// The whole exchange: the name (asked again after a refused one), then the
// password, or for a new name a password typed twice. kRefused after
// kLoginTries wrong passwords (or refused names, or unmatched new passwords),
// the goodbye shown; kGone when the caller went or let a question wait too
// long; kFailed when the book could not be read or written (the caller is
// told), never taken as a new name.
LoginOutcome RunLogin(LoginTerminal& terminal, PasswordBook& book, PasswordHasher& hasher);

// The password file's text: one line per name, the name, a tab and the hash.
// Lines that are none of these (a comment starting with "#", a line without a
// tab) are passed over when read.
std::map<std::string, std::string> ParsePasswordFile(std::string_view text);
std::string EncodePasswordFile(const std::map<std::string, std::string>& hashes);

// The question a board serving callers of either kind asks: which of two
// lines shows a double bar, the one sent in CP437 or the one in UTF-8.
// Returns true for UTF-8; nothing when the caller went or did not answer.
std::optional<bool> AskEncoding(LoginTerminal& terminal);

}  // namespace door

#endif  // NOVADRIFT_DOOR_LOGIN_H_
