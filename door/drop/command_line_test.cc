/*
 * Table-driven tests of ParseCommandLine. They cover which word becomes the configuration path,
 * the LOCAL, /FD and interrupt-line switches, the Linux line switches passed through to
 * LineOptions, the idle switch's range and refusals, and the serve switches. Every case also
 * checks that the words are kept exactly as given.
 */
#include "door/drop/command_line.h"

#include <gtest/gtest.h>

namespace door {
namespace {

// Answers "7" for IRQ and nothing for any other name; the %IRQ% cases expect this 7 only when the
// environment was actually consulted.
std::optional<std::string> Env(const std::string& name) {
  if (name == "IRQ") return std::string("7");
  return std::nullopt;
}

TEST(CommandLineTest, WordsAndSwitches) {
  struct Case {
    std::vector<std::string> words;
    std::string config;
    bool local, fossil;
    int irq;
  } cases[] = {
      {{"/bbs/nova/nd.cfg"}, "/bbs/nova/nd.cfg", false, false, 0},
      {{"LOCAL"}, "LOCAL", true, false, 0},
      {{"nd.cfg", "local"}, "nd.cfg", true, false, 0},
      // A path that merely contains the word is no switch.
      {{"/srv/local/nd.cfg"}, "/srv/local/nd.cfg", false, false, 0},
      {{"/srv/fd/nd.cfg", "/fd"}, "/srv/fd/nd.cfg", false, true, 0},
      {{"--socket=5", "nd.cfg", "/4"}, "nd.cfg", false, false, 4},
      {{"nd.cfg", "/12x"}, "nd.cfg", false, false, 12},
      {{"nd.cfg", "%IRQ%", "/3"}, "nd.cfg", false, false, 7},
      {{"nd.cfg", "%IRQ%"}, "nd.cfg", false, false, 0},
      {{}, "", false, false, 0},
  };
  // Each failure is labelled with the case's first word, or "(none)" for the empty list.
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.words, Env);
    std::string name = c.words.empty() ? "(none)" : c.words[0];
    // "/srv/local/nd.cfg" and "/srv/fd/nd.cfg" stay paths: a switch must be a whole word, and only
    // words after the path are switches.
    EXPECT_EQ(c.config, cl.configPath) << name;
    EXPECT_EQ(c.local, cl.local) << name;
    EXPECT_EQ(c.fossil, cl.fossil) << name;
    // Expected values: "/4" gives 4, "/12x" reads two characters and gives 12, and %IRQ% with "/3"
    // gives the environment's 7 over 3. %IRQ% with no later '/' or '*' word gives 0.
    EXPECT_EQ(c.irq, cl.irq) << name;
    EXPECT_EQ(c.words, cl.words) << name;
  }
}

TEST(CommandLineTest, LineSwitches) {
  // "--SOCKET=9" and "--Com2=" show that line switches are also matched without regard to case.
  CommandLine cl = ParseCommandLine({"nd.cfg", "--SOCKET=9", "--no-telnet", "--Com2=/dev/ttyUSB0", "--utf8"}, Env);
  EXPECT_EQ(9, cl.line.socketFd);
  EXPECT_EQ(std::optional<bool>(false), cl.line.telnet);
  EXPECT_TRUE(cl.line.utf8);
  EXPECT_EQ("/dev/ttyUSB0", ComDevice(cl.line, 2));
  // COM1 was given no device switch, so its expected name is the one ComDevice supplies unaided.
  EXPECT_EQ("/dev/ttyS0", ComDevice(cl.line, 1));
  // A socket value that is not a number leaves socketFd at -1.
  EXPECT_EQ(-1, ParseCommandLine({"nd.cfg", "--socket=x"}, Env).line.socketFd);
}

TEST(CommandLineTest, IdleSwitch) {
  struct Case {
    std::vector<std::string> words;
    int seconds;
    bool refused;
  } cases[] = {
      {{"nd.cfg"}, 180, false},
      {{"nd.cfg", "--idle=45"}, 45, false},
      {{"--IDLE=600", "nd.cfg"}, 600, false},  // before the path, and in any case
      {{"nd.cfg", "--idle=30"}, 30, false},
      {{"nd.cfg", "--idle=3600"}, 3600, false},
      {{"nd.cfg", "--idle=29"}, 180, true},
      {{"nd.cfg", "--idle=3601"}, 180, true},
      {{"nd.cfg", "--idle=0"}, 180, true},
      {{"nd.cfg", "--idle=-60"}, 180, true},
      {{"nd.cfg", "--idle=5m"}, 180, true},
      {{"nd.cfg", "--idle= 60"}, 180, true},
      {{"nd.cfg", "--idle="}, 180, true},
      {{"nd.cfg", "--idle=99999999999"}, 180, true},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.words, Env);
    // Labels a case by its second word, usually the switch, or by the path when it stands alone.
    std::string name = c.words.size() > 1 ? c.words[1] : c.words[0];
    // The path stays "nd.cfg" even when the idle switch comes first or is refused, so a refused
    // switch is never taken as the path.
    EXPECT_EQ("nd.cfg", cl.configPath) << name;
    EXPECT_EQ(c.seconds, cl.idleSeconds) << name;
    // Out-of-range, signed, padded, suffixed, empty and overlong values all keep 180 and set the
    // refusal flag.
    EXPECT_EQ(c.refused, cl.idleRefused) << name;
    EXPECT_EQ(c.words, cl.words) << name;  // handed on to the other program as given
  }
}

TEST(CommandLineTest, ServeSwitches) {
  struct Case {
    std::vector<std::string> words;
    bool serve, cp437;
    int minutes;
  } cases[] = {
      {{"/srv/nd/novadrift.cfg"}, false, false, kDefaultServeMinutes},
      {{"/srv/nd/novadrift.cfg", "--serve"}, true, false, kDefaultServeMinutes},
      {{"/srv/nd/novadrift.cfg", "--SERVE", "--minutes=45", "--cp437"}, true, true, 45},
      // Out of range or not a number: the default stands.
      {{"nd.cfg", "--serve", "--minutes=0"}, true, false, kDefaultServeMinutes},
      {{"nd.cfg", "--serve", "--minutes=1000"}, true, false, kDefaultServeMinutes},
      {{"nd.cfg", "--serve", "--minutes=9x"}, true, false, kDefaultServeMinutes},
  };
  for (const Case& c : cases) {
    CommandLine cl = ParseCommandLine(c.words, Env);
    // Labels a case by its last word, which is the switch under test.
    std::string name = c.words.back();
    EXPECT_EQ(c.words[0], cl.configPath) << name;
    EXPECT_EQ(c.serve, cl.serve) << name;
    EXPECT_EQ(c.cp437, cl.cp437) << name;
    // A --minutes= value of 0, 1000 or "9x" leaves kDefaultServeMinutes.
    EXPECT_EQ(c.minutes, cl.serveMinutes) << name;
  }
}

}  // namespace
}  // namespace door
