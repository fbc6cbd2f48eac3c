/*
 * Tests DoorInput and its helpers against the fake line, console and clock of SessionTest. Keys
 * are queued with Type or scheduled with TypeAt, and the fake clock moves as input waits. Results
 * are read from door_session, from the bytes sent to the caller and from the local screen rows.
 * Endings that leave the session are caught as FakeExit. Tests that install a sysop key handler
 * reset it to null afterwards.
 */
#include "door/input.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <vector>

#include "door/display.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"

namespace door {
namespace {

// The escape byte that starts the caller's cursor and function-key sequences below.
const std::string E = "\x1b";

class InputTest : public SessionTest {
 protected:
  // A one-line answer of up to `max` characters, echoed, from row 5.
  std::string Ask(int max, int autoEnter, int echo = 1, int32_t timeout = 180) {
    // The prompt "Name? " sits at row 5, column 1, so the answer starts at column 7; a timeout of
    // 0 means no answer time-out.
    DoorInput(max, timeout, 15, 0, autoEnter, "Name? ", 11, 0, 5, 1, echo);
    return door_session.inputText;
  }
  // Counts the bell bytes sent to the caller; each refused key rings one.
  int Bells() const {
    int n = 0;
    for (char c : line.sent()) n += c == '\a';
    return n;
  }
};

TEST_F(InputTest, OneKeyChoices) {
  line.Type("q");
  // With maxLength 1 and autoEnter, the first key ends the call, and its new line moves the cursor
  // to row 6.
  EXPECT_EQ("q", Ask(1, 1));
  EXPECT_EQ(6, door_session.row);  // the answer ends the line

  line.Type("\r");
  // An Enter alone ends the call with an empty answer.
  EXPECT_EQ("", Ask(1, 1));
}

TEST_F(InputTest, FullAnswerRefusesKeysWithABellUntilEnter) {
  // 'd' finds the answer full at three and rings; the backspace removes 'c', and 'x' takes its
  // place.
  line.Type("abcd\bx\r");
  EXPECT_EQ("abx", Ask(3, 0));
  EXPECT_EQ(1, Bells());
  EXPECT_EQ("Name? abx", LocalRow(5));
}

TEST_F(InputTest, EchoOffShowsNothingButKeepsTheAnswer) {
  line.Type("123\r");
  EXPECT_EQ("123", Ask(3, 0, 0));
  EXPECT_EQ("Name?", LocalRow(5));
  EXPECT_EQ(std::string::npos, line.sent().find("123"));
}

TEST_F(InputTest, BackspaceWithoutEchoLeavesTheScreenAlone) {
  // The third backspace finds the answer empty and does nothing.
  line.Type("12\b\b\b3\r");
  EXPECT_EQ("3", Ask(3, 0, 0));
  EXPECT_EQ("Name?", LocalRow(5));
  EXPECT_EQ(std::string::npos, line.sent().find('\b'));
}

TEST_F(InputTest, EnterFormsAndDelFromTheCaller) {
  // The line turns DEL into a backspace; the kit sees 8.
  line.Type("ab\bc\r");
  EXPECT_EQ("ac", Ask(0, 0));
  EXPECT_NE(std::string::npos, line.sent().find("\b \b"));
}

TEST_F(InputTest, KeysAboveAsciiAndControlsAreNotStored) {
  // 0x82 is above 127 and 0x01 is a control; from the caller both are dropped without reaching any
  // handler.
  line.Type("a\x82\x01" "b\r");
  EXPECT_EQ("ab", Ask(0, 0));
}

TEST_F(InputTest, StarIsDroppedOnlyWithFossil) {
  // Without useFossil the star is an ordinary key.
  line.Type("a*b\r");
  EXPECT_EQ("a*b", Ask(0, 0));
  door_session.useFossil = 1;
  line.Type("a*b\r");
  EXPECT_EQ("ab", Ask(0, 0));
}

TEST_F(InputTest, TheCallersCursorAndFunctionKeysAreNotTyped) {
  struct Case {
    std::string typed;
    std::string answer;
  } cases[] = {
      {"Ab" + E + "[B" + E + "[Dcd\r", "Abcd"},                   // Down, Left amid a name
      {"x" + E + "[1~" + E + "[4~" + E + "[6~y\r", "xy"},         // Home, End, PgDn
      {E + "OP" + E + "[21~" + E + "[24~z" + E + "[1;5A\r", "z"},  // F1, F10, F12, Ctrl-Up
      {"a" + E + "qb\r", "ab"},                                    // Alt-Q
  };
  // Each sequence is consumed whole, so only the plain letters around it form the answer.
  for (const Case& c : cases) {
    line.Type(c.typed);
    EXPECT_EQ(c.answer, Ask(0, 0)) << c.answer;
  }
}

TEST_F(InputTest, ALoneEscFromTheCallerIsPassedOver) {
  int64_t start = clock.MonotonicMs();
  line.Type("ab" + E);
  // The rest arrives twice the escape wait later, so the Esc stands alone and is dropped, and '['
  // and 'c' count as plain keys.
  line.TypeAt("[c\r", start + 2 * CallerKeys::kEscapeWaitMs);
  EXPECT_EQ("ab[c", Ask(0, 0));
}

TEST_F(InputTest, TheRestOfAFullFieldDoesNotSpillIntoTheNextPrompt) {
  // Bytes that reach the line at an offset from the start of the case.
  struct Arrival {
    int64_t at_ms;
    std::string bytes;
  };
  struct Case {
    const char* what;
    std::vector<Arrival> typed;
    int firstLength;  // the first field, ended by itself when full
    std::string first;
    int64_t busyMs;  // the program's work between the two prompts
    int nextLength;
    int nextAutoEnter;
    std::string next;
  } cases[] = {
      {"an over-long name typed at once",
       {{0, "The Grand Republic of Quasar Stars\r2"}}, 20, "The Grand Republic o", 0, 1, 1, "2"},
      {"the rest waiting while the program was busy",
       {{0, "The Grand Republic o"}, {800, "f Quasar Stars\r"}, {9000, "q"}}, 20, "The Grand Republic o", 5000, 1,
       1, "q"},
      {"four digits, half a second, then a hot key", {{0, "9999"}, {500, "N"}}, 4, "9999", 0, 1, 1, "N"},
      {"the Enter waiting while the program was busy",
       {{0, "100\r"}, {9000, "7\r"}}, 3, "100", 5000, 3, 0, "7"},
      {"hot keys type ahead", {{0, "27\r"}}, 1, "2", 0, 3, 0, "7"},
      {"a field ended by Enter", {{0, "ab\rc\r"}}, 20, "ab", 0, 3, 0, "c"},
  };
  // In the first case the first 20 characters answer, the rest up to its Enter is thrown away, and
  // "2" answers the next prompt. A field of length 1 starts no guard, so in the hot-key case "7"
  // reaches the next prompt.
  for (const Case& c : cases) {
    int64_t start = clock.MonotonicMs();
    // Every arrival is scheduled before the first prompt. busyMs then moves the clock, so later
    // arrivals may already be waiting when the second prompt starts.
    for (const Arrival& a : c.typed) line.TypeAt(a.bytes, start + a.at_ms);
    EXPECT_EQ(c.first, Ask(c.firstLength, 1)) << c.what;
    clock.Advance(c.busyMs);
    EXPECT_EQ(c.next, Ask(c.nextLength, c.nextAutoEnter)) << c.what;
  }
}

TEST_F(InputTest, TheSysopsFunctionKeysGetThroughTheRestOfAFullField) {
  // Static, because the handler is a plain function pointer and the lambda cannot capture.
  static std::string seen;
  seen.clear();
  SetSysopKeyHandler([](const std::string& key) {
    seen += key;
    return false;
  });
  // Five keys fill the field and start the guard against the rest of the burst.
  line.Type("12345");
  EXPECT_EQ("12345", Ask(5, 1));
  // An extended sysop key is a zero byte and then a scan code, so its length must be given.
  const std::string up("\0\x48", 2);
  console.PushKey("6");
  console.PushKey(up);
  // The plain "6" and Enter are swallowed. The two-byte Up key is not plain, so it reaches the
  // handler and is all the handler sees.
  console.PushKey("\r");
  line.TypeAt("ok\r", clock.MonotonicMs() + 1000);
  EXPECT_EQ("ok", Ask(0, 0));
  SetSysopKeyHandler(nullptr);
  EXPECT_EQ(up, seen);
}

TEST_F(InputTest, LocalKeysTypeToo) {
  console.PushKey("h");
  console.PushKey("i");
  console.PushKey("\r");
  EXPECT_EQ("hi", Ask(0, 0));
  // Local keys are echoed down the caller's line as well.
  EXPECT_NE(std::string::npos, line.sent().find("i"));
}

TEST_F(InputTest, LongLinesWrapAtTheLastBlank) {
  // Row 5 starts with the 6-character prompt; 73 characters fill it to 79.
  std::string first = std::string(60, 'a') + " " + std::string(12, 'b');
  // The 73rd character takes the cursor past column 79, so the twelve b's after the last blank are
  // blanked on row 5 and printed again on row 6, where "cde f" follows.
  line.Type(first + "cde f\r");
  EXPECT_EQ(first + "cde f", Ask(0, 0));
  EXPECT_EQ("Name? " + std::string(60, 'a'), LocalRow(5));
  EXPECT_EQ(std::string(12, 'b') + "cde f", LocalRow(6));
}

TEST_F(InputTest, BackspaceClimbsBackIntoTheWrappedLine) {
  std::string first = std::string(60, 'a') + " " + std::string(12, 'b');
  // Erase the 13 wrapped characters, the blank, one 'a'; then type "Z".
  line.Type(first + "c" + std::string(15, '\b') + "Z\r");
  // The thirteenth backspace empties row 6 and brings back the 61-character line, blank included,
  // as the line being typed, with the cursor at column 68 (61 plus the start column 7).
  EXPECT_EQ(std::string(59, 'a') + "Z", Ask(0, 0));
  EXPECT_EQ("Name? " + std::string(59, 'a') + "Z", LocalRow(5));
  EXPECT_EQ("", LocalRow(6));
}

TEST_F(InputTest, TheTwentyFirstWrapIsRefused) {
  std::string typed;
  for (int i = 0; i < 400; ++i) typed += "word ";
  line.Type(typed + "\r");
  // No prompt, row 1, column 1, echo on and no answer time-out.
  DoorInput(0, 0, 15, 0, 0, "", 15, 0, 1, 1, 1);
  const std::string& answer = door_session.inputText;
  // Once twenty wrapped lines are stored, every key that would wrap again is refused with a bell,
  // so the answer is the typed text cut short.
  EXPECT_EQ(0u, typed.find(answer));
  EXPECT_LT(answer.size(), typed.size());
  EXPECT_GT(answer.size(), 20u * 75);
  EXPECT_EQ(22, door_session.row);  // twenty wrapped rows below row 1, then ENTER
  EXPECT_GT(Bells(), 0);
}

TEST_F(InputTest, TimeOutAnswersMinusOneWithoutANewLine) {
  int64_t before = clock.MonotonicMs();
  // No key comes; the 180-second limit is passed only at 181 seconds, and the one-second waits
  // between passes add a little more.
  EXPECT_EQ("-1", Ask(1, 1));
  EXPECT_TRUE(TimedOut());
  EXPECT_EQ(5, door_session.row);
  EXPECT_GE(clock.MonotonicMs() - before, 181000);
  EXPECT_LE(clock.MonotonicMs() - before, 183000);
}

TEST_F(InputTest, ATypedMinusOneIsAnAnswerNotATimeOut) {
  line.Type("-1\r");
  EXPECT_EQ("-1", Ask(3, 1));
  EXPECT_FALSE(TimedOut());
  EXPECT_EQ(-1, AnswerValue(door_session.inputText));

  EXPECT_EQ("-1", Ask(3, 1));  // nothing typed: the time-out
  EXPECT_TRUE(TimedOut());

  // inputTimedOut is cleared at the start of every call, so it describes only the latest answer.
  line.Type("-1\r");  // the next answer is typed again
  Ask(3, 1);
  EXPECT_FALSE(TimedOut());
}

TEST_F(InputTest, TimeOutWorksAcrossMidnight) {
  // The wait starts at 86340 seconds of day and ends after midnight; ElapsedSeconds adds a day, so
  // the 180-second limit still holds.
  clock.SetTimeOfDay(23, 59, 0);
  door_session.doorStartMinute = 23 * 60 + 59;
  int64_t before = clock.MonotonicMs();
  EXPECT_EQ("-1", Ask(1, 1, 1, 180));
  EXPECT_LE(clock.MonotonicMs() - before, 183000);
}

TEST_F(InputTest, AskKeyTakesOneAllowedKeyInCapitals) {
  struct Case {
    std::string typed, allowed;
    std::optional<char> key;
    int value;
  } cases[] = {
      {"q", "QY", 'Q', 0},      // a lower-case key counts as its capital
      {"x\r7", "7Q", '7', 7},  // other keys and an empty answer are passed over
      {"", "Q", std::nullopt, -1},  // nothing typed: the time-out
  };
  // In the second case "x" is not allowed and the Enter gives an empty answer, so both are asked
  // again. "q" reads as 0, and the time-out's "-1" as -1.
  for (const Case& c : cases) {
    line.Type(c.typed);
    EXPECT_EQ(c.key, AskKey(c.allowed)) << c.typed;
    EXPECT_EQ(c.value, AnswerValue(door_session.inputText)) << c.typed;
  }
}

TEST_F(InputTest, KeysArrivingLaterAreWaitedFor) {
  // The key arrives 30 seconds later; the loop waits a second at a time until then.
  line.TypeAt("y", clock.MonotonicMs() + 30000);
  EXPECT_EQ("y", Ask(1, 1));
}

TEST_F(InputTest, KeyboardTimeoutEndsTheSession) {
  struct Case {
    int keyTimeout;
    int idleSeconds;
    std::string message;
  } cases[] = {
      {240, 241, "Keyboard timeout after 4.0 minutes . . ."},
      {90, 91, "Keyboard timeout after 1.50 minutes . . ."},
      {65, 66, "Keyboard timeout after 1.08 minutes . . ."},
      {40, 41, "Keyboard timeout after 0.67 minutes . . ."},  // to the nearest hundredth
      {45, 46, "Keyboard timeout after 0.75 minutes . . ."},
      {100, 101, "Keyboard timeout after 1.67 minutes . . ."},
      {0, 301, "Keyboard timeout after 5.0 minutes . . ."},  // not set counts as 300
  };
  // Only the keyboard time-out can end these calls: the answer time-out is 0 and 60 minutes are
  // left. 45 gives 45 % 60 = 45 and (4500 + 30) / 60 = 75, so "0.75"; 100 gives 40 and (4000 + 30)
  // / 60 = 67, so "1.67".
  for (const Case& c : cases) {
    door_session.keyTimeout = c.keyTimeout;
    door_session.minutesLeft = 60;
    line.ClearSent();
    int64_t before = clock.MonotonicMs();
    try {
      Ask(0, 0, 1, 0);
      ADD_FAILURE() << "input returned";
    } catch (const FakeExit& exit) {
      EXPECT_EQ(0, exit.code);
    }
    EXPECT_NE(std::string::npos, line.sent().find(c.message)) << c.keyTimeout;
    EXPECT_NE(std::string::npos, line.sent().find("Thank you for using")) << c.keyTimeout;
    int64_t idle = (clock.MonotonicMs() - before) / 1000;
    // Idle time must exceed keyTimeout, so the end comes at the first check past it.
    EXPECT_GE(idle, c.idleSeconds) << c.keyTimeout;
    EXPECT_LE(idle, c.idleSeconds + 4) << c.keyTimeout;  // and the three-unit delay
  }
}

TEST_F(InputTest, NoTimeLeftEndsTheSession) {
  // With one minute left, DoorCheckTime ends the session on the first pass, before any typed key
  // is read.
  door_session.timeAllowed = 1;
  door_session.minutesLeft = 1;
  line.Type("abc");
  EXPECT_THROW(Ask(0, 0), FakeExit);
  size_t message = line.sent().find("Sorry, but your time has expired!");
  ASSERT_NE(std::string::npos, message);
  // The message is 33 characters long, so 37 leaves four bytes between it and the bell.
  EXPECT_EQ(message + 37, line.sent().find('\a', message));  // the bell after the colour reset
}

TEST_F(InputTest, CarrierLossEndsTheOpenSession) {
  line.Type("ab");
  // The carrier drops with keys still waiting; the session is open, so the loss ends it with
  // FakeExit.
  line.DropCarrier();
  EXPECT_THROW(Ask(0, 0), FakeExit);
  EXPECT_TRUE(line.closed());
  EXPECT_EQ(std::string(19, ' ') + "Carrier lost ... Loading Test BBS", LocalRow(10));
}

TEST_F(InputTest, CarrierLossBeforeTheSessionOpensReturns) {
  // Before the session opens, a lost carrier makes DoorInput return instead of ending the process,
  // and the session is left local with carrierGone set.
  door_session.sessionOpen = 0;
  line.DropCarrier();
  Ask(0, 0);
  EXPECT_EQ(1, door_session.carrierGone);
  EXPECT_EQ(1, door_session.localMode);
}

TEST_F(InputTest, AHangUpEndsALocalSessionToo) {
  door_session.localMode = 1;
  door_session.line = nullptr;
  // The signals are the whole process's: a child of its own takes them.
  pid_t child = fork();
  if (child == 0) {
    // The handlers record the hang-up for HangupSignalled instead of letting SIGHUP end the child.
    InstallSignalHandlers();
    std::raise(SIGHUP);
    try {
      Ask(0, 0);
    } catch (const FakeExit&) {
      // _exit leaves the child without running atexit handlers or flushing its copied stdio
      // buffers.
      _exit(0);
    }
    // Reached only if DoorInput returned despite the hang-up.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session went on, or the hang-up killed it";
}

TEST_F(InputTest, SysopKeysGoToTheHandler) {
  static std::string seen;
  seen.clear();
  SetSysopKeyHandler([](const std::string& key) {
    seen += key;
    door_session.inputTimedOut = 1;  // as a chat's own answer that timed out
    return key == "\x1b";
  });
  console.PushKey(std::string("\0\x48", 2));
  console.PushKey("\x1b");
  // Up goes to the handler; Esc makes it return true, which ends the call at once. HandleKey
  // clears inputTimedOut after every handler call.
  Ask(0, 0);
  SetSysopKeyHandler(nullptr);
  EXPECT_FALSE(TimedOut());  // the caller's answer did not time out
  EXPECT_EQ(std::string("\0\x48\x1b", 3), seen);
  // keyCode holds the last local key, Esc.
  EXPECT_EQ(27, door_session.keyCode);
}

TEST(KeyCodeTest, PlainAndExtendedKeys) {
  struct Case {
    std::string key;
    int code;
  } cases[] = {{"\r", 13}, {"a", 97}, {std::string("\0\x48", 2), 0x4800}, {std::string("\0\x44", 2), 0x4400}, {"", 0}};
  for (const Case& c : cases) {
    DoorKeyCode(c.key);
    EXPECT_EQ(c.code, door_session.keyCode);
  }
}

TEST(ElapsedSecondsTest, AddsADayAcrossMidnight) {
  EXPECT_EQ(10, ElapsedSeconds(100, 110));
  // From 86390 to 10: −86380 plus 86400 is 20.
  EXPECT_EQ(20, ElapsedSeconds(86390, 10));
}

class PauseTest : public InputTest {};

TEST_F(PauseTest, PauseWaitsForEnterOnRow23AndPutsTheCursorBack) {
  door_session.row = 7;
  door_session.column = 9;
  line.Type("xy\r");
  DoorPause();
  // The centred prompt is placed by a cursor move to row 23, column 26; "xy" and Enter answer it.
  EXPECT_NE(std::string::npos, line.sent().find(E + "[23;26f"));
  EXPECT_EQ(7, door_session.row);
  EXPECT_EQ(9, door_session.column);
  EXPECT_EQ("", LocalRow(23));  // cleared again after the key
}

TEST_F(PauseTest, PauseOrExitLeavesTheKey) {
  line.Type("e");
  DoorPauseOrExit();
  EXPECT_EQ("e", door_session.inputText);
  // The longer prompt starts further left, at column 19.
  EXPECT_NE(std::string::npos, line.sent().find(E + "[23;19f"));
}

TEST_F(PauseTest, PlainTerminalPause) {
  door_session.ansi = 0;
  door_session.row = 4;
  line.Type("\r");
  DoorPause();
  // Without ANSI there are no cursor moves: a new line from row 4, then the padded prompt. With
  // echo off and skipNewLine set, nothing follows the Enter.
  EXPECT_EQ("\r\n" + std::string(27, ' ') + " Press (ENTER) to Continue ", line.sent());
}

}  // namespace
}  // namespace door
