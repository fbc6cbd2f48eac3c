/*
 * Runs a caller's login. RunLogin asks for a name and judges it; a known name must give a password
 * that matches the hash in the PasswordBook, while a new name chooses a password twice, which is
 * then hashed and enrolled. Bad names, wrong passwords and rejected new passwords all count
 * against one shared limit, kLoginTries. TypedAnswer edits an answer one byte at a time and
 * returns what to echo. SodiumHasher uses libsodium's password-hash strings, and the password file
 * holds one name-tab-hash line per caller.
 */
#include "door/login.h"

#include <sodium.h>

#include <cstring>

#include "door/drop/drop_text.h"
#include "door/markup.h"

namespace door {
namespace {

bool Printable(uint8_t byte) { return byte >= 32 && byte <= 126; }

constexpr char kNameRule[] =
    "A name is letters, digits, blanks and plain punctuation, 20 characters at most\r\n"
    "(no colour marks: @ ^ | { } ~ `).\r\n";

// Empty and taken verdicts have no message: an empty name is simply asked again, and a taken one
// is accepted.
std::string NameProblemText(NameVerdict verdict) {
  switch (verdict) {
    case NameVerdict::kTooLong:
      return "That name is too long.\r\n" + std::string(kNameRule);
    case NameVerdict::kNotPlain:
    case NameVerdict::kMarkup:
      return "That name cannot be taken.\r\n" + std::string(kNameRule);
    case NameVerdict::kReserved:
      return "That name is the game's own; choose another.\r\n";
    case NameVerdict::kEmpty:
    case NameVerdict::kTaken:
      break;
  }
  return "";
}

// A password asked for: typed keys shown as stars.
std::optional<LoginTerminal::Answer> AskSecret(LoginTerminal& terminal, const std::string& prompt) {
  terminal.Show(prompt);
  return terminal.Read(kMaxPasswordLength, true);
}

// An answer counts only when no key was refused and none ran past the field.
bool PlainPassword(const LoginTerminal::Answer& answer) { return !answer.refused && !answer.overlong; }

constexpr char kPasswordRule[] =
    "A password is 6 to 64 letters, digits, blanks or punctuation.\r\n";

// A new name's password, typed twice. Nothing when the caller went;
// `*tries` counts the failed attempts.
std::optional<std::string> NewPassword(LoginTerminal& terminal, int* tries) {
  while (*tries < kLoginTries) {
    std::optional<LoginTerminal::Answer> first = AskSecret(terminal, "Choose a password: ");
    if (!first) return std::nullopt;
    // A rejected first entry costs a try and repeats the rule before asking again.
    if (!PlainPassword(*first) || first->text.size() < kMinPasswordLength) {
      ++*tries;
      terminal.Show(kPasswordRule);
      continue;
    }
    std::optional<LoginTerminal::Answer> again = AskSecret(terminal, "The same again: ");
    if (!again) return std::nullopt;
    // A mismatch also costs a try, and the caller starts over with the first entry.
    if (again->text != first->text || !PlainPassword(*again)) {
      ++*tries;
      terminal.Show("The two did not match.\r\n");
      continue;
    }
    return first->text;
  }
  // The empty string, unlike nullopt, tells RunLogin that the tries ran out.
  return std::string();
}

LoginOutcome Ended(LoginOutcome::Kind kind) { return {kind, ""}; }

LoginOutcome TooManyTries(LoginTerminal& terminal) {
  terminal.Show("\r\nThree tries are all a call gets. Goodbye.\r\n");
  return Ended(LoginOutcome::Kind::kRefused);
}

LoginOutcome BookFailed(LoginTerminal& terminal) {
  terminal.Show("\r\nThe door cannot reach its list of callers now; please call again later.\r\n");
  return Ended(LoginOutcome::Kind::kFailed);
}

}  // namespace

// Checks run in order, so a name with both a control byte and a colour mark is kNotPlain. Length
// and the reserved word are tested after Trim, so "  Ann  " is taken as "Ann".
NameVerdict JudgeName(std::string_view typed, std::string* name) {
  name->clear();
  for (char c : typed) {
    auto byte = static_cast<uint8_t>(c);
    if (!Printable(byte)) return NameVerdict::kNotPlain;
  }
  for (char c : typed) {
    if (MarkupColour(c) >= 0) return NameVerdict::kMarkup;
  }
  std::string trimmed = Trim(typed);
  if (trimmed.empty()) return NameVerdict::kEmpty;
  if (trimmed.size() > kLoginNameLength) return NameVerdict::kTooLong;
  if (trimmed == "None") return NameVerdict::kReserved;
  *name = trimmed;
  return NameVerdict::kTaken;
}

// typed_ counts every printable key, while text_ keeps at most max_ of them, so a backspace first
// undoes keys that were never shown. Worked example with max_ 3: typing ABCD leaves text "ABC",
// typed_ 4 and overlong_ set. One backspace then gives typed_ 3, clears overlong_, keeps "ABC" and
// echoes nothing.
std::string TypedAnswer::Feed(uint8_t byte) {
  if (done_) return "";
  if (byte == 13) {
    done_ = true;
    return "\r\n";
  }
  if (byte == 0) return "";
  if (byte == 8) {
    if (typed_ == 0) return "";
    --typed_;
    overlong_ = typed_ > max_;
    if (text_.size() <= typed_) return "";  // a key past the field's end, never shown
    text_.pop_back();
    return "\b \b";
  }
  // Any other control or non-ASCII byte marks the whole answer refused and is dropped; later keys
  // are still taken.
  if (!Printable(byte)) {
    refused_ = true;
    return "";
  }
  ++typed_;
  if (text_.size() >= max_) {
    overlong_ = true;
    return "";
  }
  text_.push_back(static_cast<char>(byte));
  return secret_ ? "*" : std::string(1, static_cast<char>(byte));
}

SodiumHasher::SodiumHasher(unsigned long long ops_limit, size_t mem_limit) : ops_(ops_limit), mem_(mem_limit) {
  if (sodium_init() < 0) ops_ = 0;  // no hash can be made: every Hash fails
}

SodiumHasher SodiumHasher::Interactive() {
  return SodiumHasher(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

std::optional<std::string> SodiumHasher::Hash(std::string_view password) {
  if (ops_ == 0) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), ops_, mem_) != 0) return std::nullopt;
  return std::string(out);
}

bool SodiumHasher::Verify(const std::string& hash, std::string_view password) {
  // A hash this long cannot fit with its terminating zero in crypto_pwhash_STRBYTES, so it is
  // refused before it is verified.
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

LoginOutcome RunLogin(LoginTerminal& terminal, PasswordBook& book, PasswordHasher& hasher) {
  int tries = 0;
  for (;;) {
    // The limit is checked at the top of each round, so the last failure's message is shown before
    // the goodbye.
    if (tries >= kLoginTries) return TooManyTries(terminal);
    terminal.Show("Your name: ");
    // One character more than a name holds, to tell a name that is too long.
    std::optional<LoginTerminal::Answer> typed = terminal.Read(kLoginNameLength + 1, false);
    if (!typed) return Ended(LoginOutcome::Kind::kGone);
    std::string name;
    NameVerdict verdict = typed->refused ? NameVerdict::kNotPlain : JudgeName(typed->text, &name);
    // Keys past the field are missing from the text, and trimming could make what is left fit; the
    // overlong flag still makes the name too long.
    if (verdict == NameVerdict::kTaken && typed->overlong) verdict = NameVerdict::kTooLong;
    // An empty name asks again without costing a try.
    if (verdict == NameVerdict::kEmpty) continue;
    if (verdict != NameVerdict::kTaken) {
      ++tries;
      terminal.Show(NameProblemText(verdict));
      continue;
    }
    bool readable = true;
    std::optional<std::string> hash = book.HashOf(name, &readable);
    // An unreadable book ends the login rather than treating the name as new.
    if (!readable) return BookFailed(terminal);
    if (hash) {
      std::optional<LoginTerminal::Answer> password = AskSecret(terminal, "Password: ");
      if (!password) return Ended(LoginOutcome::Kind::kGone);
      if (PlainPassword(*password) && hasher.Verify(*hash, password->text)) {
        return {LoginOutcome::Kind::kAdmitted, name};
      }
      ++tries;
      terminal.Show("That is not the password for " + name + ".\r\n");
      continue;
    }
    terminal.Show("Welcome, " + name + ": a new name on this board.\r\n");
    std::optional<std::string> password = NewPassword(terminal, &tries);
    if (!password) return Ended(LoginOutcome::Kind::kGone);
    if (password->empty()) continue;  // the tries are used up
    std::optional<std::string> made = hasher.Hash(*password);
    if (!made) return BookFailed(terminal);
    // kTaken means someone enrolled the name between HashOf and Enrol; the loop asks for a name
    // again without charging a try.
    switch (book.Enrol(name, *made)) {
      case PasswordBook::Enrolment::kDone:
        return {LoginOutcome::Kind::kAdmitted, name};
      case PasswordBook::Enrolment::kTaken:
        terminal.Show("Another caller took that name a moment ago; choose another.\r\n");
        continue;
      case PasswordBook::Enrolment::kFailed:
        return BookFailed(terminal);
    }
  }
}

// Each line is split at its last tab. Lines that are empty, start with '#', have no tab, or have
// nothing on one side of it are skipped, and a later line for the same name wins. For example,
// "Ann\tx\ty" gives the name "Ann\tx" and the hash "y".
std::map<std::string, std::string> ParsePasswordFile(std::string_view text) {
  std::map<std::string, std::string> hashes;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size()) continue;
    hashes[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
  }
  return hashes;
}

// ParsePasswordFile skips the leading '#' line, and the map writes the names sorted by byte value.
std::string EncodePasswordFile(const std::map<std::string, std::string>& hashes) {
  std::string text = "# Nova Drift: the callers' password hashes (name, a tab, the hash)\n";
  for (const auto& [name, hash] : hashes) text += name + "\t" + hash + "\n";
  return text;
}

// Returns true for answer 2, false for answer 1, and nothing when the caller goes or gives no
// valid answer within kLoginTries attempts.
std::optional<bool> AskEncoding(LoginTerminal& terminal) {
  // The same double bar twice: CP437's byte 205 three times, and U+2550 in
  // UTF-8 three times. Each terminal draws only its own right.
  terminal.Show("Which line shows a double bar?\r\n"
                "  1  \xcd\xcd\xcd\r\n"
                "  2  \xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\r\n");
  for (int asked = 0; asked < kLoginTries; ++asked) {
    terminal.Show("1 or 2: ");
    std::optional<LoginTerminal::Answer> answer = terminal.Read(1, false);
    if (!answer) return std::nullopt;
    if (answer->text == "1") return false;
    if (answer->text == "2") return true;
  }
  return std::nullopt;
}

}  // namespace door
