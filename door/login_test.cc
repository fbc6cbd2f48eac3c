/*
 * Runs the door's log-on against three seams kept in memory: a scripted caller whose every line
 * goes through TypedAnswer, a map for a book that can fail or lose a name to another call, and a
 * fake hasher, so RunLogin's whole exchange runs without a line, a file or the slow hash. Separate
 * tables check how names are judged and how keys are handled, the encoding question and the
 * password file's round trip. They also check the real libsodium hasher at its smallest limits,
 * and the drop file and words a served node is handed.
 */
#include "door/login.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <deque>

#include "door/drop/config_file.h"
#include "door/drop/drop_file.h"
#include "door/serve.h"
#include "door/session.h"

namespace door {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LoginNameTest, WhatANameMayBe) {
  // The length limit shows in two rows: "Twenty Characters Ok" is exactly kLoginNameLength (20)
  // and is taken, while "Twenty-one characters" is 21 and refused. "Nonesuch" shows that only the
  // whole word "None" is reserved, not a name starting with it.
  struct Case {
    std::string typed;
    NameVerdict verdict;
    std::string name;
  } cases[] = {
      {"Ann Caller", NameVerdict::kTaken, "Ann Caller"},
      {"  Ann Caller  ", NameVerdict::kTaken, "Ann Caller"},  // the blanks around go
      {"O'Brien-Smith, Jr.", NameVerdict::kTaken, "O'Brien-Smith, Jr."},
      {"", NameVerdict::kEmpty, ""},
      {"   ", NameVerdict::kEmpty, ""},
      {"Twenty Characters Ok", NameVerdict::kTaken, "Twenty Characters Ok"},
      {"Twenty-one characters", NameVerdict::kTooLong, ""},
      {"Ev\x1b[2Jil", NameVerdict::kNotPlain, ""},
      {"Bell\a", NameVerdict::kNotPlain, ""},
      {"Tab\tName", NameVerdict::kNotPlain, ""},
      {"Caf\xe9", NameVerdict::kNotPlain, ""},
      {"Del\x7f", NameVerdict::kNotPlain, ""},
      {"{Gold}", NameVerdict::kMarkup, ""},
      {"Ann ^Red^", NameVerdict::kMarkup, ""},
      {"a@b", NameVerdict::kMarkup, ""},
      {"None", NameVerdict::kReserved, ""},
      {"Nonesuch", NameVerdict::kTaken, "Nonesuch"},
  };
  for (const Case& c : cases) {
    // The name starts as "left over" so that each refused case must clear it to "" rather than
    // leave it unchanged.
    std::string name = "left over";
    EXPECT_EQ(c.verdict, JudgeName(c.typed, &name)) << c.typed;
    EXPECT_EQ(c.name, name) << c.typed;
  }
}

// The bytes fed one by one; the echo of all of them.
std::string FeedAll(TypedAnswer& answer, const std::string& bytes) {
  // Every byte is fed, even after Enter. The "keys after Enter" case relies on Feed echoing
  // nothing and keeping nothing once done, so "Ann\rBob" echoes only "Ann\r\n".
  std::string echo;
  for (char c : bytes) echo += answer.Feed(static_cast<uint8_t>(c));
  return echo;
}

// A refused byte is neither kept nor echoed, but the answer still ends at Enter with `refused`
// set. A Backspace with nothing typed echoes nothing, and one with text echoes "\b \b" to rub out
// the shown character.
TEST(TypedAnswerTest, KeysAsTheLineHandsThem) {
  struct Case {
    std::string what, bytes;
    size_t max;
    bool secret;
    std::string text, echo;
    bool done, refused, overlong;
  } cases[] = {
      {"Enter ends it", "Ann\r", 20, false, "Ann", "Ann\r\n", true, false, false},
      {"nothing yet without Enter", "Ann", 20, false, "Ann", "Ann", false, false, false},
      {"a NUL after Enter is nothing", "Ann\r\0", 20, false, "Ann", "Ann\r\n", true, false, false},
      {"keys after Enter belong to the next answer", "Ann\rBob", 20, false, "Ann", "Ann\r\n", true, false, false},
      {"Backspace rubs out", "Anx\bn\r", 20, false, "Ann", "Anx\b \bn\r\n", true, false, false},
      {"Backspace at the start", "\b\bA\r", 20, false, "A", "A\r\n", true, false, false},
      {"a secret shows stars", "pass\r", 20, true, "pass", "****\r\n", true, false, false},
      {"an escape sequence refuses", "Ev\x1b[2Jil\r", 20, false, "Ev[2Jil", "Ev[2Jil\r\n", true, true, false},
      {"a control byte refuses", "A\x01" "B\r", 20, false, "AB", "AB\r\n", true, true, false},
      {"a byte above 126 refuses", "Caf\xc3\xa9\r", 20, false, "Caf", "Caf\r\n", true, true, false},
      {"too many keys", "abcdef\r", 4, false, "abcd", "abcd\r\n", true, false, true},
      {"too many, then rubbed out", "abcdef\b\b\r", 4, false, "abcd", "abcd\r\n", true, false, false},
      {"rubbed out into the field", "abcdef\b\b\b\r", 4, false, "abc", "abcd\b \b\r\n", true, false, false},
  };
  // Keys typed past the field's end are counted but not kept: "abcdef" at max 4 keeps "abcd" and
  // is overlong. Two Backspaces bring the count from 6 back to 4, which clears overlong without
  // touching the text or the echo. A third rubs "d" out of the text and echoes one "\b \b".
  for (const Case& c : cases) {
    TypedAnswer answer(c.max, c.secret);
    EXPECT_EQ(c.echo, FeedAll(answer, c.bytes)) << c.what;
    EXPECT_EQ(c.text, answer.text()) << c.what;
    EXPECT_EQ(c.done, answer.done()) << c.what;
    EXPECT_EQ(c.refused, answer.refused()) << c.what;
    EXPECT_EQ(c.overlong, answer.overlong()) << c.what;
  }
}

// A caller who types the given lines, one per question; none left is a
// caller gone. Every line is run through TypedAnswer as the door's line
// would.
class ScriptedTerminal : public LoginTerminal {
 public:
  explicit ScriptedTerminal(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  void Show(std::string_view text) override { shown += text; }
  // No line left answers nothing, as a caller gone or idle would. Each line gets a "\r" so its
  // answer always completes, and its echo goes into `shown` after whatever Show printed before it.
  std::optional<Answer> Read(size_t max_length, bool secret) override {
    if (lines_.empty()) return std::nullopt;
    TypedAnswer answer(max_length, secret);
    shown += FeedAll(answer, lines_.front() + "\r");
    lines_.pop_front();
    return Answer{answer.text(), answer.refused(), answer.overlong()};
  }
  // Questions and echoes land here in the order they happened, so a substring such as "Password:
  // *******\r\n" proves the stars followed the question.
  std::string shown;
  // The lines never asked for; the refused cases use this to prove that no question came after the
  // third failure.
  size_t left() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
};

class MapBook : public PasswordBook {
 public:
  // The lookup still answers from the map when `readable_` is false. The unreadable-book case
  // therefore depends on RunLogin heeding the flag, not on the empty answer.
  std::optional<std::string> HashOf(const std::string& name, bool* readable) override {
    *readable = readable_;
    auto found = hashes.find(name);
    if (found == hashes.end()) return std::nullopt;
    return found->second;
  }
  Enrolment Enrol(const std::string& name, const std::string& hash) override {
    if (fail_enrol) return Enrolment::kFailed;
    // The rival enrolment lands just before this call's own check, and only once. In the race case
    // Ann is lost to "someone else's", and Bea then enrols normally.
    if (!taken_meanwhile.empty()) {
      hashes[taken_meanwhile] = "someone else's";
      taken_meanwhile.clear();
    }
    if (hashes.count(name)) return Enrolment::kTaken;
    hashes[name] = hash;
    return Enrolment::kDone;
  }
  std::map<std::string, std::string> hashes;
  bool readable_ = true;
  bool fail_enrol = false;
  std::string taken_meanwhile;  // enrolled by another call just before ours
};

// Fast and plainly not the real thing: the test-only hash is the password
// with its letters' case turned and a mark in front.
class FakeHasher : public PasswordHasher {
 public:
  // The hash has no salt and is the same every time: "secret1" becomes "fake$SECRET1". Tests can
  // therefore state the stored hash exactly, and Verify just recomputes it.
  std::optional<std::string> Hash(std::string_view password) override { return "fake$" + Turned(password); }
  bool Verify(const std::string& hash, std::string_view password) override { return hash == "fake$" + Turned(password); }

 private:
  static std::string Turned(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    return out;
  }
};

struct LoginRun {
  LoginOutcome outcome;
  std::string shown;
  size_t left;
};

// Each run gets a fresh terminal and hasher, but the book is passed by reference so the caller can
// inspect what was enrolled. `left` is the count of scripted lines never read.
LoginRun LogOn(std::deque<std::string> lines, MapBook& book) {
  ScriptedTerminal terminal(std::move(lines));
  FakeHasher hasher;
  LoginOutcome outcome = RunLogin(terminal, book, hasher);
  return {outcome, terminal.shown, terminal.left()};
}

TEST(LoginTest, ANewNameSetsItsPasswordTypedTwice) {
  MapBook book;
  LoginRun run = LogOn({"Ann Caller", "secret1", "secret1"}, book);
  EXPECT_EQ(LoginOutcome::Kind::kAdmitted, run.outcome.kind);
  EXPECT_EQ("Ann Caller", run.outcome.name);
  EXPECT_EQ("fake$SECRET1", book.hashes["Ann Caller"]);
  // Never shown: the password's keys are stars.
  EXPECT_THAT(run.shown, Not(HasSubstr("secret1")));
  EXPECT_THAT(run.shown, HasSubstr("Choose a password: *******\r\nThe same again: *******"));
}

TEST(LoginTest, AKnownNameNeedsItsPassword) {
  MapBook book;
  book.hashes["Ann Caller"] = "fake$SECRET1";
  struct Case {
    std::deque<std::string> lines;
    LoginOutcome::Kind kind;
    std::string shown;
  } cases[] = {
      {{"Ann Caller", "secret1"}, LoginOutcome::Kind::kAdmitted, "Password: *******\r\n"},
      {{"Ann Caller", "wrong", "Ann Caller", "secret1"}, LoginOutcome::Kind::kAdmitted,
       "That is not the password for Ann Caller."},
      // Three wrong tries end the call, whatever the fourth would be.
      {{"Ann Caller", "a", "Ann Caller", "b", "Ann Caller", "c", "Ann Caller", "secret1"},
       LoginOutcome::Kind::kRefused, "Three tries are all a call gets. Goodbye."},
      // A name in another case is another name, and has no password yet.
      {{"ann caller", "secret1", "secret1"}, LoginOutcome::Kind::kAdmitted, "a new name on this board"},
      // The caller hangs up at the password.
      {{"Ann Caller"}, LoginOutcome::Kind::kGone, "Password: "},
  };
  for (const Case& c : cases) {
    // Each case gets its own copy of the book, so a name enrolled by one row (the "ann caller"
    // one) cannot change the next row's outcome.
    MapBook copy = book;
    LoginRun run = LogOn(c.lines, copy);
    EXPECT_EQ(c.kind, run.outcome.kind) << c.lines.size();
    EXPECT_THAT(run.shown, HasSubstr(c.shown));
    if (c.kind == LoginOutcome::Kind::kRefused) {
      // The refused row scripts 8 lines. Three rounds of name and wrong password read 6 of them,
      // so 2 are left: the fourth name and "secret1" are never asked for.
      EXPECT_EQ(2u, run.left) << "asked no more after three";
    }
  }
}

// A refused name does not end the call: the name is asked again, as the first four rows show. A
// password too short or a pair that differs leads to a new choice of password for the same name.
// Three refused names or three unmatched pairs end it.
TEST(LoginTest, RefusedNamesAndPasswords) {
  struct Case {
    std::string what;
    std::deque<std::string> lines;
    std::string shown;
    LoginOutcome::Kind kind;
  } cases[] = {
      {"an escape sequence in the name", {"Ev\x1b[2Jil", "Evil", "pass word", "pass word"},
       "That name cannot be taken.", LoginOutcome::Kind::kAdmitted},
      {"colour markup", {"{Gold}", "Gold", "pass word", "pass word"}, "no colour marks", LoginOutcome::Kind::kAdmitted},
      {"too long", {"A name far too long for it", "Short", "pass word", "pass word"}, "That name is too long.",
       LoginOutcome::Kind::kAdmitted},
      {"the free record's mark", {"None", "Nora", "pass word", "pass word"}, "the game's own",
       LoginOutcome::Kind::kAdmitted},
      {"a password too short", {"Ann", "abc", "abcdef", "abcdef"}, "A password is 6 to 64",
       LoginOutcome::Kind::kAdmitted},
      {"the two differ", {"Ann", "abcdef", "abcdeg", "abcdef", "abcdef"}, "The two did not match.",
       LoginOutcome::Kind::kAdmitted},
      {"three bad names", {"\x1b", "{x}", "\x01"}, "Three tries are all a call gets.", LoginOutcome::Kind::kRefused},
      {"three unmatched", {"Ann", "abcdef", "x", "abcdef", "y", "abcdef", "z"}, "Three tries",
       LoginOutcome::Kind::kRefused},
  };
  for (const Case& c : cases) {
    MapBook book;
    LoginRun run = LogOn(c.lines, book);
    EXPECT_EQ(c.kind, run.outcome.kind) << c.what;
    EXPECT_THAT(run.shown, HasSubstr(c.shown)) << c.what;
    if (c.kind == LoginOutcome::Kind::kRefused) {
      // A call that ends refused has enrolled nothing, even when a valid password was typed on the
      // way.
      EXPECT_TRUE(book.hashes.empty()) << c.what;
    }
  }
}

TEST(LoginTest, TheBookDecidesAtTheMomentOfEnrolment) {
  MapBook book;
  book.taken_meanwhile = "Ann";
  // Ann is taken by the rival between the password being typed and enrolment. The caller is told
  // and then asked for a name again, which is why Bea's three lines follow and Bea is the one
  // admitted.
  LoginRun run = LogOn({"Ann", "abcdef", "abcdef", "Bea", "ghijkl", "ghijkl"}, book);
  EXPECT_EQ(LoginOutcome::Kind::kAdmitted, run.outcome.kind);
  EXPECT_EQ("Bea", run.outcome.name);
  EXPECT_THAT(run.shown, HasSubstr("Another caller took that name a moment ago"));
  EXPECT_EQ("someone else's", book.hashes["Ann"]);

  MapBook unreadable;
  unreadable.readable_ = false;
  // HashOf answers nothing for Ann here, as it would for a new name. The outcome must still be
  // kFailed with nothing enrolled, because the book said it could not be read.
  run = LogOn({"Ann", "abcdef", "abcdef"}, unreadable);
  EXPECT_EQ(LoginOutcome::Kind::kFailed, run.outcome.kind);
  EXPECT_TRUE(unreadable.hashes.empty()) << "an unreadable book is never taken for an empty one";

  MapBook full;
  full.fail_enrol = true;
  run = LogOn({"Ann", "abcdef", "abcdef"}, full);
  EXPECT_EQ(LoginOutcome::Kind::kFailed, run.outcome.kind);
  EXPECT_THAT(run.shown, HasSubstr("please call again later"));
}

// "1" answers CP437 (false) and "2" answers UTF-8 (true). Other answers, including an empty one,
// ask again. After three such answers the question ends with nothing, so the fourth line's "2"
// comes too late. An empty script is a caller gone.
TEST(LoginTest, TheEncodingQuestion) {
  struct Case {
    std::deque<std::string> lines;
    std::optional<bool> utf8;
  } cases[] = {
      {{"1"}, false}, {{"2"}, true}, {{"x", "", "2"}, true}, {{"x", "y", "z", "2"}, std::nullopt}, {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    ScriptedTerminal terminal(c.lines);
    EXPECT_EQ(c.utf8, AskEncoding(terminal)) << c.lines.size();
    // Both bars go out as they are: CP437's bytes and UTF-8's.
    EXPECT_THAT(terminal.shown, HasSubstr("1  \xcd\xcd\xcd\r\n  2  \xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"));
  }
}

TEST(PasswordFileTest, ReadsWhatItWrites) {
  // The names hold a blank and an apostrophe and still come back whole, so only the tab separates
  // a name from its hash.
  std::map<std::string, std::string> hashes = {{"Ann Caller", "$argon2id$v=19$a"}, {"O'Brien", "$argon2id$v=19$b"}};
  std::string text = EncodePasswordFile(hashes);
  EXPECT_EQ(hashes, ParsePasswordFile(text));
  // A sysop's comment, a blank line and a broken line are passed over.
  EXPECT_EQ(hashes, ParsePasswordFile("# kept by hand\n\nno tab here\n" + text));
}

// Every hash takes a fresh salt, so two hashes of one password differ, yet both verify. A wrong
// password, an empty one or text that is no hash fails Verify.
TEST(SodiumHasherTest, SaltedHashesThatCheck) {
  // The smallest limits: the same code as the door's, a thousand times
  // faster.
  SodiumHasher hasher(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
  std::optional<std::string> first = hasher.Hash("secret1");
  std::optional<std::string> second = hasher.Hash("secret1");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "each hash has a salt of its own";
  EXPECT_THAT(*first, Not(HasSubstr("secret1")));
  EXPECT_EQ(0u, first->find("$argon2id$"));
  EXPECT_TRUE(hasher.Verify(*first, "secret1"));
  EXPECT_TRUE(hasher.Verify(*second, "secret1"));
  EXPECT_FALSE(hasher.Verify(*first, "secret2"));
  EXPECT_FALSE(hasher.Verify(*first, ""));
  EXPECT_FALSE(hasher.Verify("not a hash", "secret1"));
}

// The DOOR.SYS text made for a served node is read back by the same ReadDropText a BBS drop file
// goes through. It comes back with 52 lines and the name, node 3 and 45 minutes it was given. The
// log-on time text is taken from `now`'s hour and minute.
TEST(ServeTest, TheNodesDropFileReadsBack) {
  ClockTime now{2026, 12, 15, 14, 5, 0};
  std::string text = ServedDoorSys("Ann Caller", 3, 45, "/srv/novadrift/", now);
  DoorSession session;
  DropFileState state;
  ConfigFile config;
  ReadDropText(kDoorSys, "/srv/novadrift/node3/DOOR.SYS", text, config, now, session, &state);
  EXPECT_EQ(52u, state.lines.size());
  EXPECT_EQ("Ann Caller", session.userName);
  EXPECT_EQ(3, session.nodeNumber);
  EXPECT_EQ(45, session.timeAllowed);
  EXPECT_EQ("14:05", session.loginTimeText);
}

// The first word, the board's config path, becomes the node's. "--serve" goes in any case, and so
// does "--minutes=30"; other options keep their order. The encoding words typed are dropped, and
// "--utf8" is added only when the caller's answer was UTF-8.
TEST(ServeTest, TheWordsHandedOn) {
  struct Case {
    std::vector<std::string> words;
    bool utf8;
    std::vector<std::string> handed;
  } cases[] = {
      {{"/srv/nd/novadrift.cfg", "--serve"}, false, {"/srv/nd/node1/novadrift.cfg"}},
      {{"/srv/nd/novadrift.cfg", "--serve", "--minutes=30", "--telnet", "--idle=60"}, true,
       {"/srv/nd/node1/novadrift.cfg", "--telnet", "--idle=60", "--utf8"}},
      {{"/srv/nd/novadrift.cfg", "--utf8", "--SERVE", "--cp437"}, true, {"/srv/nd/node1/novadrift.cfg", "--utf8"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.handed, ServedWords(c.words, "/srv/nd/novadrift.cfg", "/srv/nd/node1/novadrift.cfg", c.utf8));
  }
}

}  // namespace
}  // namespace door
