#include "door/sysop_keys.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "door/chat.h"
#include "door/display.h"
#include "door/drop/drop_format.h"
#include "door/input.h"
#include "door/status_line.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// A PC extended key: 0 and the scan code.
std::string Extended(int code) { return std::string{'\0', static_cast<char>(code >> 8)}; }

const std::string kUp = Extended(kKeyUp);
const std::string kDown = Extended(kKeyDown);
const std::string kLeft = Extended(kKeyLeft);
const std::string kRight = Extended(kKeyRight);
const std::string kHome = Extended(kKeyHome);
const std::string kF3 = Extended(kKeyF3);
const std::string kF5 = Extended(kKeyF5);
const std::string kF8 = Extended(kKeyF8);
const std::string kF9 = Extended(kKeyF9);
const std::string kF10 = Extended(kKeyF10);
const std::string kAltX = Extended(kKeyAltX);
const std::string kAltN = Extended(kKeyAltN);
const std::string kEsc = "\x1b";

constexpr int64_t kMinute = 60 * 1000;

class SysopKeysTest : public SessionTest {
 protected:
  SysopKeysTest() {
    DoorSession& s = door_session;
    s.nodeNumber = 1;
    s.baudText = "38400";
    s.userName = "Ann Caller";
    s.loginTimeText = "12:00";
    s.dropFileType = kDoorSys;
    s.securityLevel = 20;
    InstallSysopKeys();
    DoorStatusLine();
  }
  ~SysopKeysTest() override { SetSysopKeyHandler(nullptr); }

  // The sysop presses `keys`, then, a second later, the caller ends the
  // answer with ENTER.
  std::string AnswerAfter(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) console.PushKey(key);
    line.TypeAt("\r", clock.MonotonicMs() + 1000);
    return Ask();
  }
  std::string Ask(int32_t timeout = 180) {
    DoorInput(0, timeout, 15, 0, 0, "Name? ", 11, 0, 5, 1, 1);
    return door_session.inputText;
  }
  std::string MinutesLeftShown() const { return console.screen().RowText(25).substr(70, 3); }
};

TEST_F(SysopKeysTest, ThreeUpArrowsWith30MinutesAllowedShow45Left) {
  door_session.timeAllowed = 30;
  DoorStatusLine();
  EXPECT_EQ(" 30", MinutesLeftShown());
  AnswerAfter({kUp, kUp, kUp});
  EXPECT_EQ(-15, door_session.timeAdjust);
  EXPECT_EQ(45, door_session.minutesLeft);
  EXPECT_EQ(" 45", MinutesLeftShown());
}

TEST_F(SysopKeysTest, DownArrowTakesFiveMinutes) {
  AnswerAfter({kDown});
  EXPECT_EQ(5, door_session.timeAdjust);
  EXPECT_EQ(" 55", MinutesLeftShown());
}

TEST_F(SysopKeysTest, RightAndLeftArrowsChangeTheLevel) {
  AnswerAfter({kRight, kRight, kRight, kLeft});
  EXPECT_EQ(22, door_session.securityLevel);
  EXPECT_EQ("Sec( 0)= 22 ", console.screen().RowText(25).substr(14, 12));
}

TEST_F(SysopKeysTest, HomeTogglesTheLegend) {
  AnswerAfter({kHome});
  EXPECT_EQ("  F3=Print[N]", LocalRow(25).substr(0, 13));
  AnswerAfter({kHome});
  EXPECT_EQ("G (", LocalRow(25).substr(0, 3));
}

TEST_F(SysopKeysTest, SwitchKeysShowTheLegendWithTheirState) {
  AnswerAfter({Extended(kKeyF4)});
  EXPECT_EQ(-1, door_session.pageFlag);
  EXPECT_EQ('Y', LocalRow(25)[23]);
  // F3 shows the legend even while it is shown already.
  AnswerAfter({kF3});
  EXPECT_EQ(1, door_session.statusHelpShown);
  EXPECT_EQ('Y', LocalRow(25)[11]);
  AnswerAfter({Extended(kKeyF7), Extended(kKeyF7), kF3});
  EXPECT_EQ(0, door_session.alarm);
  EXPECT_EQ(0, door_session.printFlag);
  EXPECT_EQ("  F3=Print[N]  F4=Page[Y]  F5=Shell  F7=Alarm[N]", LocalRow(25).substr(0, 48));
}

TEST_F(SysopKeysTest, SysopKeysKeepTheAnswer) {
  line.Type("ab");
  console.PushKey(kUp, 1000);
  line.TypeAt("c\r", 2000);
  EXPECT_EQ("abc", Ask());
  EXPECT_EQ("Name? abc", LocalRow(5));
}

TEST_F(SysopKeysTest, F9TwiceRestoresTheStatusBar) {
  std::string top = LocalRow(24);
  std::string bottom = LocalRow(25);
  console.PushKey(kF9);
  line.Type("x");
  line.TypeAt("\r", 1000);
  DoorInput(0, 180, 15, 0, 0, "", 11, 0, 0, 0, 1);
  EXPECT_EQ(0, door_session.localDisplay);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ("", LocalRow(row)) << row;
  EXPECT_FALSE(console.screen().cursorVisible());
  // With the mirror off nothing is written locally, yet the caller gets it.
  line.ClearSent();
  DoorPrint("unseen", 15, 0, 0, 0, 3, 1, 0, 0, 0, 0);
  EXPECT_EQ("", LocalRow(3));
  EXPECT_NE(std::string::npos, line.sent().find("unseen"));

  AnswerAfter({kF9});
  EXPECT_EQ(-1, door_session.localDisplay);
  EXPECT_EQ(top, LocalRow(24));
  EXPECT_EQ(bottom, LocalRow(25));
  EXPECT_EQ(MakeAttribute(14, 4), LocalAttr(24, 1));
  EXPECT_EQ(23, console.screen().windowBottom());
  EXPECT_TRUE(console.screen().cursorVisible());
}

TEST_F(SysopKeysTest, AltXOnADoorSysCallDoesNothing) {
  std::string top = LocalRow(24);
  AnswerAfter({kAltX, kAltN});
  EXPECT_EQ(" ", door_session.sysopNext);
  EXPECT_EQ(top, LocalRow(24));
}

TEST_F(SysopKeysTest, AltXAndAltNSetAndTakeBackThePcboardNextAction) {
  door_session.dropFileType = kPcboardSys;
  struct Step {
    std::string key;
    const char* next;
  } steps[] = {{kAltX, "X"}, {kAltX, " "}, {kAltN, "N"}, {kAltX, "X"}, {kAltN, "N"}, {kAltN, " "}};
  for (const Step& step : steps) {
    AnswerAfter({step.key});
    EXPECT_EQ(step.next, door_session.sysopNext);
    EXPECT_EQ(step.next[0], LocalRow(24).append(80, ' ')[73]);
  }
}

TEST_F(SysopKeysTest, F8SendsTheCallerBackWithTheGoodbye) {
  console.PushKey(kF8);
  EXPECT_THROW(Ask(), FakeExit);
  EXPECT_NE(std::string::npos, line.sent().find("Thank you for using"));
}

TEST_F(SysopKeysTest, EscOutsideAChatIsNothing) {
  line.Type("a");
  console.PushKey(kEsc, 1000);
  line.TypeAt("b\r", 2000);
  EXPECT_EQ("ab", Ask());
}

TEST_F(SysopKeysTest, F5WithoutATerminalDoesNothing) {
  line.Type("a");
  console.PushKey(kF5, 1000);
  line.TypeAt("b\r", 2000);
  EXPECT_EQ("ab", Ask());
  EXPECT_TRUE(host.shells.empty());
  EXPECT_EQ(std::string::npos, line.sent().find("exited"));
}

// Whatever the caller sends never works a sysop key: the escape sequences of
// function and arrow keys are swallowed whole, and the 0-and-scan-code pairs
// of a PC keyboard are a dropped NUL and a typed letter.
TEST_F(SysopKeysTest, TheCallersBytesAreNeverSysopKeys) {
  std::string before = LocalRow(24) + LocalRow(25);
  line.Type("\x1b[A\x1b[21~\x1bOH\x1b[20~");
  line.Type(std::string("\0\x48\0\x44\0\x43", 6));
  line.Type("\x1b\r");
  EXPECT_EQ("HDC", Ask());
  EXPECT_EQ(0, door_session.timeAdjust);
  EXPECT_EQ(0, door_session.inChat);
  EXPECT_EQ(-1, door_session.localDisplay);
  EXPECT_EQ(before, LocalRow(24) + LocalRow(25));
  EXPECT_EQ(std::string::npos, line.sent().find("CHAT"));
}

// The local screen (rows 1-23, trailing blanks cut) and what the caller had
// been sent when the sysop pressed Esc in a chat.
std::string local_at_esc;
std::string sent_at_esc;

bool RecordAtEsc(const std::string& key) {
  DoorSession& s = door_session;
  if (s.keyCode == kKeyEsc && s.inChat == 1) {
    local_at_esc.clear();
    for (int row = 1; row <= 23; ++row) {
      std::string text = s.console->screen().RowText(row);
      local_at_esc += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
    }
    sent_at_esc = static_cast<FakeLine*>(s.line)->sent();
  }
  return HandleSysopKey(key);
}

// True when `text` was sent one character at a time, each echoed in green.
bool SentInGreen(const std::string& sent, const std::string& text) {
  size_t at = 0;
  for (char c : text) {
    at = sent.find(std::string("\x1b[1;32;40m") + c, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

class ChatTest : public SysopKeysTest {
 protected:
  // The game's screen before the chat: a line of its own in colour, and
  // the answer "ab" half typed when the sysop presses F10 after a second.
  void StartWithHalfAnAnswer() {
    DoorPrint("{Score{ 12", 15, 0, 0, 0, 3, 1, 0, 0, 0, 1);
    line.Type("ab");
    console.PushKey(kF10, 1000);
  }
  // That chat: the caller says hello, the sysop ends it, the caller answers
  // the pause and finishes the answer with "c".
  std::string ChatOneLine() {
    StartWithHalfAnAnswer();
    line.TypeAt("hello sysop\r", 2000);
    console.PushKey(kEsc, 3000);
    line.TypeAt("\r", 4000);
    line.TypeAt("c\r", 5000);
    return Ask();
  }
};

TEST_F(ChatTest, SevenMinutesOfChatLeaveMinutesLeftWhereTheyWere) {
  StartWithHalfAnAnswer();
  line.TypeAt("hello sysop\r", 3 * kMinute);
  for (char c : std::string("hi Ann\r")) console.PushKey(std::string(1, c), 6 * kMinute);
  console.PushKey(kEsc, 7 * kMinute);
  line.TypeAt("\r", 7 * kMinute + 1000);    // the pause after the chat
  line.TypeAt("c\r", 7 * kMinute + 2000);   // the answer goes on
  EXPECT_EQ(60, door_session.minutesLeft);

  EXPECT_EQ("abc", Ask());  // the 180-second time-out does not count the chat
  DoorStatusLine();
  EXPECT_EQ(-7, door_session.timeAdjust);
  EXPECT_EQ(60, door_session.minutesLeft);
  EXPECT_EQ(0, door_session.inChat);
  EXPECT_EQ(" 60", MinutesLeftShown());
  EXPECT_NE(std::string::npos, line.sent().find("Sysop CHAT ended at 12:07"));
}

// The chat's minutes are given back: a caller with three minutes left is
// not thrown out by a chat of five.
TEST_F(ChatTest, TheCallersTimeDoesNotRunOutDuringAChat) {
  door_session.timeAllowed = 3;
  DoorStatusLine();
  StartWithHalfAnAnswer();
  line.TypeAt("hello sysop\r", 4 * kMinute);
  console.PushKey(kEsc, 5 * kMinute);
  line.TypeAt("\r", 5 * kMinute + 1000);
  line.TypeAt("c\r", 5 * kMinute + 2000);
  EXPECT_EQ("abc", Ask());
  EXPECT_EQ(3, door_session.minutesLeft);
  EXPECT_EQ("  3", MinutesLeftShown());
  EXPECT_EQ(std::string::npos, line.sent().find("expired"));
}

TEST_F(ChatTest, EachSideSeesTheOthersLine) {
  SetSysopKeyHandler(RecordAtEsc);
  StartWithHalfAnAnswer();
  line.TypeAt("hello sysop\r", 2000);
  for (char c : std::string("hi Ann\r")) console.PushKey(std::string(1, c), 3000);
  console.PushKey(kEsc, 4000);
  line.TypeAt("\r", 5000);
  line.TypeAt("c\r", 6000);
  Ask();

  EXPECT_EQ(0u, local_at_esc.find("Sysop CHAT active at 12:00\n\nhello sysop\nhi Ann\n\n"));
  size_t active = sent_at_esc.find("Sysop CHAT active at 12:00");
  ASSERT_NE(std::string::npos, active);
  EXPECT_TRUE(SentInGreen(sent_at_esc.substr(active), "hi Ann"));
  EXPECT_TRUE(SentInGreen(sent_at_esc.substr(active), "hello sysop"));
  EXPECT_EQ(std::string::npos, sent_at_esc.find("CHAT ended"));
}

TEST_F(ChatTest, EscEndsTheChatAndTheScreenBeforeComesBack) {
  EXPECT_EQ("abc", ChatOneLine());

  const std::string& sent = line.sent();
  size_t ended = sent.find("Sysop CHAT ended at 12:00");
  ASSERT_NE(std::string::npos, ended);
  EXPECT_NE(std::string::npos, sent.find("Press", ended));
  // Where the colour changes one character goes out alone: "S", "core".
  EXPECT_NE(std::string::npos, sent.find("core", ended));
  EXPECT_EQ("", LocalRow(1));
  EXPECT_EQ("Score 12", LocalRow(3));
  EXPECT_EQ(MakeAttribute(14, 0), LocalAttr(3, 1));
  EXPECT_EQ(MakeAttribute(15, 0), LocalAttr(3, 7));
  EXPECT_EQ("Name? abc", LocalRow(5));
}

TEST_F(ChatTest, F10DuringAChatStartsNoSecondOne) {
  StartWithHalfAnAnswer();
  console.PushKey(kF10, 2000);
  console.PushKey(kEsc, 3000);
  line.TypeAt("\r", 4000);
  line.TypeAt("c\r", 5000);
  EXPECT_EQ("abc", Ask());
  const std::string& sent = line.sent();
  size_t first = sent.find("Sysop CHAT active");
  ASSERT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, sent.find("Sysop CHAT active", first + 1));
}

TEST_F(ChatTest, WithTheMirrorOffTheChatShowsAndTheMirrorGoesOffAgain) {
  SetSysopKeyHandler(RecordAtEsc);
  door_session.localDisplay = 0;
  console.PushKey(kF10);
  line.TypeAt("hello\r", 1000);
  console.PushKey(kEsc, 2000);
  line.TypeAt("\r", 3000);
  line.TypeAt("x\r", 4000);
  EXPECT_EQ("x", Ask());
  EXPECT_EQ(0u, local_at_esc.find("Sysop CHAT active at 12:00\n\nhello\n"));
  EXPECT_EQ(0, door_session.localDisplay);
  EXPECT_EQ("", LocalRow(24));
  EXPECT_EQ("", LocalRow(3));
}

// The caller's terminal after everything the caller was sent.
Screen CallersScreen(const FakeLine& line) {
  Screen screen;
  screen.Write(line.sent());
  return screen;
}

TEST_F(ChatTest, WithTheMirrorOffTheCallerStillFindsTheScreenAfterTheChat) {
  door_session.localDisplay = 0;
  EXPECT_EQ("abc", ChatOneLine());
  Screen callers = CallersScreen(line);
  EXPECT_EQ("Score 12", callers.RowText(3).substr(0, 8));
  EXPECT_EQ(MakeAttribute(14, 0), callers.at(3, 1).attr);
  EXPECT_EQ("Name? abc", callers.RowText(5).substr(0, 9));
  EXPECT_EQ(std::string::npos, callers.RowText(1).find("CHAT"));
}

// Characters the caller rubbed out before a chat with the mirror off stay
// rubbed out when the caller's screen comes back.
TEST_F(ChatTest, RubbedOutCharactersStayGoneAfterTheChat) {
  door_session.localDisplay = 0;
  DoorPrint("{Score{ 12", 15, 0, 0, 0, 3, 1, 0, 0, 0, 1);
  line.Type("abXY\b\b");
  console.PushKey(kF10, 1000);
  line.TypeAt("hello sysop\r", 2000);
  console.PushKey(kEsc, 3000);
  line.TypeAt("\r", 4000);
  line.TypeAt("c\r", 5000);
  EXPECT_EQ("abc", Ask());
  EXPECT_EQ("Name? abc   ", CallersScreen(line).RowText(5).substr(0, 12));
}

// The watcher's end of the console's stream, closed as the watcher's F10
// is acted on: the connection goes just as the chat opens.
int watcher_end = -1;

bool WatcherGoesAtF10(const std::string& key) {
  if (door_session.keyCode == kKeyF10 && watcher_end >= 0) {
    close(watcher_end);
    watcher_end = -1;
  }
  return HandleSysopKey(key);
}

// A chat opened over a watcher's stream ends when the watcher's connection
// goes, as the sysop's Esc ends it: the caller answers the pause and finds
// the screen and the half-typed answer as they were.
TEST_F(ChatTest, TheWatchersConnectionGoingEndsTheChatOpenedOverIt) {
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  ASSERT_TRUE(console.AttachStream(pair[0]));
  watcher_end = pair[1];
  SetSysopKeyHandler(WatcherGoesAtF10);
  DoorPrint("{Score{ 12", 15, 0, 0, 0, 3, 1, 0, 0, 0, 1);
  line.Type("a");
  const std::string f10 = "\x1b[21~";  // as a terminal sends it
  ASSERT_EQ(static_cast<ssize_t>(f10.size()), write(pair[1], f10.data(), f10.size()));
  line.TypeAt("\r", 4000);   // the pause after the chat
  line.TypeAt("c\r", 5000);  // the answer goes on

  EXPECT_EQ("ac", Ask());
  EXPECT_EQ(-1, watcher_end);  // the F10 came over the stream
  EXPECT_FALSE(console.watched());
  EXPECT_EQ(0, door_session.inChat);
  const std::string& sent = line.sent();
  size_t active = sent.find("Sysop CHAT active at 12:00");
  ASSERT_NE(std::string::npos, active);
  size_t ended = sent.find("Sysop CHAT ended at 12:00", active);
  ASSERT_NE(std::string::npos, ended);
  EXPECT_NE(std::string::npos, sent.find("Press", ended));
  EXPECT_EQ("Score 12", LocalRow(3));
  EXPECT_EQ(MakeAttribute(14, 0), LocalAttr(3, 1));
  EXPECT_EQ("Name? ac", LocalRow(5));
}

TEST(ChatMinutesTest, AcrossMidnight) {
  EXPECT_EQ(7, ChatMinutes(720, 727));
  EXPECT_EQ(0, ChatMinutes(720, 720));
  EXPECT_EQ(5, ChatMinutes(1438, 3));
}

}  // namespace
}  // namespace door
