/*
 * Tests DoorShowAnsiFile, DoorShowTextFile, HasCursorMovement and FindInstallFile against the
 * session fixture's fakes, with each screen file written into a scratch folder of the test's own.
 * RecordingLine keeps every Send separately so the 256-byte blocks of an ANSI picture can be
 * counted, while the joined sent() text is checked for zero bytes, line ends and paging prompts.
 * Keys are queued on the caller's line or the fake console, some timed on the fake clock, so waits
 * and idle limits run without real time passing. Cases that end the process, a hang-up signal or
 * the error trap, run in a child process and report through its exit code.
 */
#include "door/text_screens.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/display.h"
#include "door/drop/install_file.h"
#include "door/input.h"
#include "door/markup.h"
#include "door/platform/signals.h"
#include "door/status_line.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

const std::string E = "\x1b";
// What a clearing call sends to the caller first: the colour prefix for 15 on 0, then erase
// display and cursor home.
const std::string kClear = ColourPrefix(15, 0, true) + E + "[2J" + E + "[H";
// Built from a count so the string holds one zero byte rather than stopping at it.
const std::string kZero(1, '\0');

// A caller's line that also keeps every send on its own.
class RecordingLine : public FakeLine {
 public:
  using FakeLine::FakeLine;
  // Each call is stored on its own before the base class appends it, so a test can see the block
  // boundaries that sent() joins together.
  void Send(std::string_view bytes) override {
    sends.emplace_back(bytes);
    FakeLine::Send(bytes);
  }
  // Resets between cases: the per-send record, the joined text and any key already due, so a
  // leftover key cannot stop the next showing.
  void Clear() {
    sends.clear();
    ClearSent();
    Purge();
  }
  std::vector<std::string> sends;
};

// Runs the rest of a scope in `dir`.
class InDirectory {
 public:
  // The old folder is taken before the change, so the destructor can go back to it; needed where a
  // relative name is looked up.
  explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

class TextScreenTest : public SessionTest {
 protected:
  TextScreenTest() {
    // mkdtemp fills in the X's in place, so the buffer must be writable.
    char name[] = "/tmp/nd-screens-XXXXXX";
    dir_ = mkdtemp(name);
    // Points the session at the recording line in place of the fixture's own line, so every send
    // is kept.
    door_session.line = &caller;
  }
  ~TextScreenTest() override { std::filesystem::remove_all(dir_); }

  // Writes `contents` into the file `name` of the test's folder; returns its path.
  std::string Write(const std::string& name, const std::string& contents) {
    // Binary mode keeps CR LF exactly as written, which the line-splitting tests depend on.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << contents;
    return dir_ + "/" + name;
  }
  // "Line 01" CR LF ... "Line nn" CR LF.
  static std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += Numbered(i) + "\r\n";
    return text;
  }
  static std::string Numbered(int i) { return (i < 10 ? "Line 0" : "Line ") + std::to_string(i); }
  // How often `text` was sent to the caller.
  int Sent(const std::string& text) const {
    int n = 0;
    // Each search starts one past the last match, so overlapping matches count too.
    for (size_t at = caller.sent().find(text); at != std::string::npos; at = caller.sent().find(text, at + 1)) ++n;
    return n;
  }
  // `size` letters A-Z over and over.
  static std::string Letters(size_t size) {
    std::string text;
    // Letters(28) ends in "YZAB".
    for (size_t i = 0; i < size; ++i) text += static_cast<char>('A' + i % 26);
    return text;
  }

  std::string dir_;
  // Built after the fixture's clock, so arrivals given to TypeAt are timed by the fake clock.
  RecordingLine caller{&clock};
};

using TextScreenDeathTest = TextScreenTest;

// --- ANSI pictures ---------------------------------------------------------

TEST_F(TextScreenTest, AnsiFileGoesOutIn256ByteBlocks) {
  // 300 bytes make one full 256-byte block and a rest of 300 - 256 = 44.
  std::string picture = Letters(299) + "!";
  DoorShowAnsiFile(Write("title.ans", picture), 0, 0);
  ASSERT_EQ(2u, caller.sends.size());
  EXPECT_EQ(picture.substr(0, 256), caller.sends[0]);
  EXPECT_EQ(picture.substr(256), caller.sends[1]);
  EXPECT_EQ(44u, caller.sends[1].size());
  EXPECT_EQ('!', caller.sent().back());
  // The same bytes on the sysop's screen: three full rows and 60 more.
  EXPECT_EQ(picture.substr(0, 80), LocalRow(1));
  EXPECT_EQ(picture.substr(160, 80), LocalRow(3));
  EXPECT_EQ(picture.substr(240), LocalRow(4));
  EXPECT_EQ("", LocalRow(5));
}

TEST_F(TextScreenTest, AnsiFileUsesTheWholeLocalScreenThenGivesTheStatusBarBack) {
  DoorStatusLine();
  // Rows 24 and 25 hold the status bar; they are joined so the bar can be compared before and
  // after.
  const std::string bar = LocalRow(24) + "|" + LocalRow(25);
  ASSERT_NE(std::string::npos, bar.find("Nova Drift"));
  // A title picture clears the whole screen and draws down to row 24.
  const std::string picture = E + "[2J" + E + "[22;1Hrow 22\r\nrow 23\r\nrow 24";
  DoorShowAnsiFile(Write("bar.ans", picture), 0, 0);
  // The caller gets the file byte for byte, escape sequences included.
  EXPECT_EQ(picture, caller.sent());
  // A line end on row 23 moved on to row 24 instead of scrolling.
  EXPECT_EQ("row 22", LocalRow(22));
  EXPECT_EQ("row 23", LocalRow(23));
  // The status bar is back at once, not at the next half minute.
  EXPECT_EQ(bar, LocalRow(24) + "|" + LocalRow(25));
  // The window goes back to rows 1-23 for the output that follows.
  EXPECT_EQ(1, console.screen().windowTop());
  EXPECT_EQ(23, console.screen().windowBottom());
}

TEST_F(TextScreenTest, CallersStopKeysEndAnAnsiFileBetweenBlocks) {
  const std::string picture = Letters(600);
  const std::string path = Write("long.ans", picture);
  struct Case {
    std::string typed;  // waiting before the showing starts
    int noAbort;
    size_t sent;
  } cases[] = {
      // The first key is looked at before the first block, the second one
      // between the first and the second block.
      {"aQ", 0, 256}, {"aq", 0, 256}, {"aX", 0, 256}, {"ax", 0, 256}, {"a ", 0, 256},
      {"Q", 0, 0},    {"az", 0, 600}, {"", 0, 600},   {"aQ", 1, 600}, {"Q", 1, 600},
      // F2 (ESC O Q) and F10 (ESC [ 2 1 ~) are no Q and no blank.
      {"\x1bOQ", 0, 600}, {"a\x1bOQ", 0, 600}, {"\x1b[21~ ", 0, 0},
  };
  // Worked case "aQ": the look before block one reads a, the look before block two reads Q, so 256
  // bytes went out; in "az" the z is used up and the picture goes out whole.
  for (const Case& c : cases) {
    caller.Clear();
    caller.Type(c.typed);
    DoorShowAnsiFile(path, 0, c.noAbort);
    EXPECT_EQ(picture.substr(0, c.sent), caller.sent()) << "'" << c.typed << "' noAbort " << c.noAbort;
  }
}

TEST_F(TextScreenTest, AnySysopKeyEndsAnAnsiFileUnlessNoAbort) {
  const std::string path = Write("long.ans", Letters(600));
  // A waiting sysop key ends the showing before the first block, so neither screen shows any of
  // it.
  console.PushKey("k");
  DoorShowAnsiFile(path, 0, 0);
  EXPECT_EQ("", caller.sent());
  EXPECT_EQ("", LocalRow(1));

  // With noAbort 1 the console is never read, so the key is still queued afterwards.
  console.PushKey("k");
  DoorShowAnsiFile(path, 0, 1);
  EXPECT_EQ(600u, caller.sent().size());
  EXPECT_EQ("k", console.ReadKey());  // not even looked at
}

TEST_F(TextScreenTest, LocalSessionShowsAnAnsiFileOnTheSysopsScreenOnly) {
  door_session.localMode = 1;
  // The queued Q does not stop a local showing: all 600 letters reach the sysop's screen, 7 full
  // rows of 80 and the last 40 on row 8.
  caller.Type("Q");
  const std::string picture = Letters(600);
  DoorShowAnsiFile(Write("long.ans", picture), 0, 0);
  EXPECT_EQ("", caller.sent());
  EXPECT_EQ(picture.substr(560), LocalRow(8));
}

TEST_F(TextScreenTest, AfterAnAnsiFileModeTwoWaitsForAStopKey) {
  const std::string path = Write("menu.ans", "menu");
  int64_t start = clock.MonotonicMs();
  // The z at 5 s is read and passed over; the X at 9 s ends the wait, which the checks bound to
  // 9-10 s of fake time.
  caller.TypeAt("z", start + 5000);
  caller.TypeAt("X", start + 9000);
  DoorShowAnsiFile(path, 2, 1);
  EXPECT_GE(clock.MonotonicMs() - start, 9000);
  EXPECT_LE(clock.MonotonicMs() - start, 10000);
  EXPECT_EQ(-1, caller.ReadByte());  // the z was read and passed over

  start = clock.MonotonicMs();
  // A sysop function key arrives as a zero byte and a code, and ends the wait before any time
  // passes.
  console.PushKey(std::string("\0;", 2));  // F1
  DoorShowAnsiFile(path, 2, 1);
  EXPECT_EQ(start, clock.MonotonicMs());
}

TEST_F(TextScreenTest, AfterAnAnsiFileModeTwoStillMindsTheIdleLimit) {
  const std::string path = Write("menu.ans", "menu");
  // The caller's last key came long before the picture: the idle limit
  // counts from the start of the wait all the same.
  door_session.lastKeyTime = SecondsOfDay() - 200;
  int64_t start = clock.MonotonicMs();
  EXPECT_THROW(DoorShowAnsiFile(path, 2, 1), FakeExit);
  EXPECT_GT(clock.MonotonicMs() - start, 240 * 1000);
  EXPECT_NE(std::string::npos, caller.sent().find("Keyboard timeout"));
}

TEST_F(TextScreenTest, AfterAnAnsiFileModeOnePauses) {
  // ENTER is queued for the pause; a read of -1 afterwards shows the pause used it.
  caller.Type("\r");
  DoorShowAnsiFile(Write("menu.ans", "menu"), 1, 1);
  EXPECT_EQ(1, Sent(") to Continue"));
  EXPECT_EQ(-1, caller.ReadByte());
}

TEST_F(TextScreenTest, ACallerWhoIsGoneIsLetGoBetweenBlocks) {
  const std::string path = Write("long.ans", Letters(600));
  // With the carrier gone before the first block, the showing ends the session, closes the line
  // and sends nothing.
  caller.DropCarrier();
  EXPECT_THROW(DoorShowAnsiFile(path, 0, 1), FakeExit);
  EXPECT_TRUE(caller.closed());
  EXPECT_EQ("", caller.sent());
}

TEST_F(TextScreenTest, AHangUpSignalledLetsTheCallerGoBetweenBlocks) {
  const std::string path = Write("long.ans", Letters(600));
  // The signals are the whole process's: a child of its own takes them.
  pid_t child = fork();
  if (child == 0) {
    // Handlers are installed in the child only, so the raised SIGHUP is noted for the showing to
    // take rather than ending the process.
    InstallSignalHandlers();
    std::raise(SIGHUP);
    try {
      DoorShowAnsiFile(path, 0, 1);
    } catch (const FakeExit&) {
      // Exit 0: let go with nothing sent; 2: the picture went out first; 1 (below): the showing
      // returned without ending the session.
      _exit(caller.sent().empty() ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the picture went out, or the hang-up killed it";
}

TEST_F(TextScreenTest, WithTheMirrorOffOnlyTheCallerSeesTheScreens) {
  // localDisplay 0 turns the mirror off: both kinds of screen reach the caller once and all 25
  // local rows stay blank.
  door_session.localDisplay = 0;
  DoorShowAnsiFile(Write("title.ans", "picture"), 0, 0);
  DoorShowTextFile(Write("list.txt", "one\r\n"), 0, 0);
  EXPECT_EQ(1, Sent("picture"));
  EXPECT_EQ(1, Sent("one" + kZero + "\r\n"));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ("", LocalRow(row)) << row;
}

// --- Text files ------------------------------------------------------------

TEST_F(TextScreenTest, TextLinesGoOutWithAZeroByteAndALineEnd) {
  // Three line endings, CR LF, LF and none; each line still goes out as text, zero byte and CR LF,
  // and the row after three lines from row 1 is 4.
  DoorShowTextFile(Write("list.txt", "one\r\ntwo\nthree"), 0, 1);
  EXPECT_EQ(kClear + "one" + kZero + "\r\ntwo" + kZero + "\r\nthree" + kZero + "\r\n", caller.sent());
  EXPECT_EQ("one", LocalRow(1));
  EXPECT_EQ("two", LocalRow(2));
  EXPECT_EQ("three", LocalRow(3));
  EXPECT_EQ(MakeAttribute(15, 0), LocalAttr(2, 1));
  EXPECT_EQ(4, door_session.row);
  EXPECT_EQ(1, door_session.column);
}

TEST_F(TextScreenTest, WithoutClearingATextFileStartsTopLeft) {
  // Junk on row 5 must survive, showing that the file is written from the top without clearing.
  DoorPrint("junk", 15, 0, 0, 0, 5, 1, 0, 0, 0, 0);
  caller.Clear();
  DoorShowTextFile(Write("list.txt", "one\r\ntwo\r\n"), 0, 0);
  // The caller's copy begins with a cursor position to row 1, column 1 and has no erase.
  EXPECT_EQ(0u, caller.sent().find(E + "[1;1f"));
  EXPECT_EQ(std::string::npos, caller.sent().find(E + "[2J"));
  EXPECT_EQ("one", LocalRow(1));
  EXPECT_EQ("two", LocalRow(2));
  EXPECT_EQ("junk", LocalRow(5));
}

TEST_F(TextScreenTest, FortyFiveLinesStopTwice) {
  caller.Type("\r\r");
  DoorShowTextFile(Write("long.txt", NumberedLines(45)), 0, 1);
  EXPECT_EQ(2, Sent(") to Exit"));
  for (int i = 1; i <= 45; ++i) EXPECT_EQ(1, Sent(Numbered(i) + kZero + "\r\n")) << i;
  // After the second stop the screen was cleared for the last three lines.
  EXPECT_EQ("Line 43", LocalRow(1));
  EXPECT_EQ("Line 45", LocalRow(3));
  EXPECT_EQ("", LocalRow(4));
}

TEST_F(TextScreenTest, AnsweringEAtAStopShowsNoFurtherLine) {
  // A lower-case e is taken as E through Upper; the CR after it stays unread, showing no later
  // prompt was given.
  caller.Type("e\r");
  DoorShowTextFile(Write("long.txt", NumberedLines(45)), 0, 1);
  EXPECT_EQ(1, Sent(") to Exit"));
  EXPECT_EQ(1, Sent("Line 21"));
  EXPECT_EQ(0, Sent("Line 22"));
  EXPECT_EQ("Line 21", LocalRow(21));
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(std::string::npos, LocalRow(row).find("Line 22")) << row;
  EXPECT_EQ('\r', caller.ReadByte());  // nothing more was asked
}

TEST_F(TextScreenTest, PauseAfterATextFileWaitsForEnter) {
  caller.Type("\r");
  DoorShowTextFile(Write("short.txt", "hello\r\n"), 1, 1);
  EXPECT_EQ(1, Sent(") to Continue"));
  EXPECT_EQ(-1, caller.ReadByte());
}

TEST_F(TextScreenTest, CursorMovementsMakeATextFileGoOutWhole) {
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
    bool whole;
  } cases[] = {
      {"up", E + "[2J\r\nframe 1" + E + "[A\r\nframe 2\r\n", {E + "[2J", "frame 1" + E + "[A", "frame 2"}, true},
      {"lower case", "go" + E + "[b\nstop", {"go" + E + "[b", "stop"}, true},
      {"scroll", "a\r\n" + E + "[S\r\n", {"a", E + "[S"}, true},
      {"with a count", E + "[2Aup two\r\nnext\r\n", {E + "[2Aup two", "next"}, false},
      {"position", E + "[1;1Hhome\r\n", {E + "[1;1Hhome"}, false},
  };
  // Whole cases expect the lines joined without line ends, one trailing zero byte and the row set
  // to the line count; the counted move and the position go out line by line.
  for (const Case& c : cases) {
    caller.Clear();
    DoorShowTextFile(Write("anim.txt", c.contents), 0, 1);
    std::string expected = kClear;
    for (const std::string& text : c.lines) expected += c.whole ? text : text + kZero + "\r\n";
    if (c.whole) expected += kZero;
    EXPECT_EQ(expected, caller.sent()) << c.name;
    if (c.whole) {
      EXPECT_EQ(static_cast<int>(c.lines.size()), door_session.row) << c.name;
    }
  }
}

TEST_F(TextScreenTest, AWholeAnimationIsOneWriteOnTheSysopsScreen) {
  DoorShowTextFile(Write("anim.txt", "abc\r\n" + E + "[Ax\r\n"), 0, 1);
  // No line ends: the cursor movement acts on the same row.
  EXPECT_EQ("abcx", LocalRow(1));
  EXPECT_EQ("", LocalRow(2));
}

TEST(TextScreenCursorTest, FindsMovesWithoutACount) {
  struct Case {
    std::string line;
    bool moves;
  } cases[] = {
      {E + "[A", true},    {"x" + E + "[Bx", true},  {E + "[C", true},      {E + "[D", true},
      {E + "[S", true},    {E + "[a", true},         {E + "[s", true},      {E + "[2A", false},
      {"[A", false},       {E + "[H", false},        {E + "[1;1H", false},  {E + "[E", false},
      {"", false},         {E + "A", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.moves, HasCursorMovement(c.line)) << c.line.substr(1);
}

// --- Finding the file ------------------------------------------------------

TEST_F(TextScreenTest, AMissingFileIsReported) {
  struct Case {
    const char* name;
    void (*show)(const std::string& path);
  } cases[] = {
      {"text", [](const std::string& path) { DoorShowTextFile(path, 1, 1); }},
      {"ansi", [](const std::string& path) { DoorShowAnsiFile(path, 1, 0); }},
  };
  for (const Case& c : cases) {
    caller.Clear();
    // Starting from row 1, the blank line and the centred message leave the row at 3.
    door_session.row = 1;
    console.screen().ClearRows(1, 25, 0x07);
    int64_t start = clock.MonotonicMs();
    c.show(dir_ + "/nothing.txt");
    // 31 blanks put the 15 letters at columns 32-46 of 80, so column 32 carries the red colour 12.
    EXPECT_EQ(std::string(31, ' ') + "File not found!", LocalRow(2)) << c.name;
    EXPECT_EQ(MakeAttribute(12, 0), LocalAttr(2, 32)) << c.name;
    EXPECT_EQ(1, Sent("File not found!")) << c.name;
    EXPECT_NE(std::string::npos, caller.sent().find('\a')) << c.name;
    EXPECT_EQ(std::string::npos, caller.sent().find("[2J")) << c.name;
    EXPECT_EQ(0, Sent("Continue")) << c.name;
    // DoorDelay(2) moves the fake clock by about 2000 ms; the bounds leave a little slack.
    EXPECT_GE(clock.MonotonicMs() - start, 1900) << c.name;  // two delay units
    EXPECT_LT(clock.MonotonicMs() - start, 2100) << c.name;
    EXPECT_EQ(3, door_session.row) << c.name;
  }
}

TEST_F(TextScreenTest, FileNamesAreFoundWithoutRegardToCase) {
  Write("Hints.TXT", "hello\r\n");
  // Blanks around the name are trimmed and only the case of the name differs from the file on
  // disk.
  DoorShowTextFile("  " + dir_ + "/HINTS.txt ", 0, 1);
  EXPECT_EQ(kClear + "hello" + kZero + "\r\n", caller.sent());

  caller.Clear();
  // An ANSI showing of the same file sends its bytes as they are, CR LF included, with no
  // clearing.
  DoorShowAnsiFile(dir_ + "/hints.txt", 0, 0);
  EXPECT_EQ("hello\r\n", caller.sent());

  caller.Clear();
  InDirectory here(dir_);
  DoorShowAnsiFile("hInTs.TxT", 0, 0);
  EXPECT_EQ("hello\r\n", caller.sent());
}

TEST_F(TextScreenTest, InstallFilesAreLookedUpWithoutOpeningThem) {
  Write("a.txt", "");
  Write("A.TXT", "");
  Write("Mixed.Ans", "");
  std::filesystem::create_directory(dir_ + "/Sub");
  Write("Sub/inner.txt", "");
  struct Case {
    std::string asked;
    std::string found;  // "" for none
  } cases[] = {
      {"a.txt", "a.txt"},           {"A.TXT", "A.TXT"},
      {"a.TXT", "A.TXT"},           // several fit: the first in byte order
      {"MIXED.ANS", "Mixed.Ans"},   {"mixed.ans", "Mixed.Ans"},
      {"Sub/INNER.TXT", "Sub/inner.txt"},
      {"sub/inner.txt", "Sub/inner.txt"},  // folders are found without regard to case too
      {"missing.txt", ""},
  };
  for (const Case& c : cases) {
    std::optional<std::string> found = FindInstallFile(dir_ + "/" + c.asked);
    EXPECT_EQ(c.found.empty() ? std::nullopt : std::optional<std::string>(dir_ + "/" + c.found), found) << c.asked;
  }
  InDirectory here(dir_);
  // With a relative name the result stays relative, in the case the file has on disk.
  EXPECT_EQ(std::optional<std::string>("Mixed.Ans"), FindInstallFile("mixed.ANS"));
  EXPECT_EQ(std::nullopt, FindInstallFile(""));
}

// --- A file that cannot be read ----------------------------------------------

// The error trap ends the program, so each case runs in a child process, in
// the test's folder, and reports through its exit code what HATCH.ERR says.
TEST_F(TextScreenDeathTest, AFileThatCannotBeReadEndsInTheErrorTrap) {
  // A folder named title.ans is found by name, but reading it fails, which gives error 57 at each
  // screen's place.
  std::filesystem::create_directory(dir_ + "/title.ans");  // there, but no file to read
  struct Case {
    const char* name;
    void (*show)();
    const char* logged;
  } cases[] = {
      {"text", [] { DoorShowTextFile("TITLE.ANS", 0, 1); }, "ERROR #  57  in Line 1701 "},
      {"ansi", [] { DoorShowAnsiFile("title.ans", 0, 0); }, "ERROR #  57  in Line 1702 "},
  };
  for (const Case& c : cases) {
    // EXPECT_EXIT runs the block in a child; FakeExit from the trap is caught so the child can
    // read HATCH.ERR and exit 3 only when the entry names the error and the place.
    EXPECT_EXIT(
        {
          InDirectory here(dir_);
          try {
            c.show();
          } catch (const FakeExit&) {
          }
          std::string log;
          ReadInstallFile("HATCH.ERR", &log);
          std::_Exit(log.find(c.logged) != std::string::npos ? 3 : 2);
        },
        ::testing::ExitedWithCode(3), "")
        << c.name;
  }
}

}  // namespace
}  // namespace door
