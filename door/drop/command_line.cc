/*
 * Turns the door's command-line words into a CommandLine in one pass. Line switches go to
 * ParseLineOptions and are then skipped. --idle=, --serve, --cp437 and --minutes= are matched in
 * upper case wherever they stand. The first other word becomes the configuration path, and later
 * words are checked for LOCAL, /FD, /nn and %IRQ%. The IRQ variable is read only after every word
 * is seen, because it needs both %IRQ% and some later word holding '/' or '*'.
 */
#include "door/drop/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace door {
namespace {

std::string Upper(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which it does not accept.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The usual decimal reading: leading blanks skipped, stops at the first
// character that does not belong to a number, nothing reads as 0.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

// The prefix length used below is sizeof minus one, leaving out the terminating null, so the value
// starts right after the '='.
constexpr char kIdleSwitch[] = "--IDLE=";
constexpr char kMinutesSwitch[] = "--MINUTES=";

// The seconds of an --idle= value: digits only, within the range; nothing
// otherwise.
std::optional<int> IdleSeconds(const std::string& value) {
  // At most six digits keeps atoi inside int range, so "99999999999" is refused before it is read.
  // The digit check refuses "-60", " 60" and "5m", which atoi alone would read as -60, 60 and 5.
  if (value.empty() || value.size() > 6) return std::nullopt;
  for (char c : value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  int seconds = Number(value);
  if (seconds < kMinIdleSeconds || seconds > kMaxIdleSeconds) return std::nullopt;
  return seconds;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& words, const EnvLookup& env) {
  CommandLine cl;
  cl.words = words;
  cl.line = ParseLineOptions(words);
  bool irq_from_env = false;
  bool slash_or_star = false;
  for (const std::string& word : words) {
    // Skipping what ParseLineOptions took keeps "--socket=5" from becoming the configuration path
    // when it comes first.
    if (IsLineOption(word)) continue;
    std::string upper = Upper(word);
    // Tested before the path, so "--IDLE=600" placed ahead of the path is still a switch.
    if (upper.rfind(kIdleSwitch, 0) == 0) {
      std::optional<int> seconds = IdleSeconds(upper.substr(sizeof kIdleSwitch - 1));
      if (seconds) {
        cl.idleSeconds = *seconds;
      } else {
        // idleSeconds is left as it was, which is the default or an earlier accepted --idle=
        // value.
        cl.idleRefused = true;
      }
      continue;
    }
    if (upper == "--SERVE") {
      cl.serve = true;
      continue;
    }
    if (upper == "--CP437") {
      cl.cp437 = true;
      continue;
    }
    if (upper.rfind(kMinutesSwitch, 0) == 0) {
      std::string value = upper.substr(sizeof kMinutesSwitch - 1);
      // Unlike --idle=, a bad value here sets no flag: "0", "1000" and "9x" all leave the default
      // of 60.
      bool digits = !value.empty() && value.size() <= 3 &&
                    std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
      int minutes = digits ? Number(value) : 0;
      if (minutes >= 1 && minutes <= kMaxServeMinutes) cl.serveMinutes = minutes;
      continue;
    }
    // The path keeps its own case; a first word of "LOCAL" becomes the path and is recognised
    // after the loop.
    if (cl.configPath.empty()) {
      cl.configPath = word;
      continue;
    }
    if (upper == "LOCAL") cl.local = true;
    if (upper == "/FD") cl.fossil = true;
    if (upper == "%IRQ%") irq_from_env = true;
    // Only words after the path count here, so a path like "/srv/nd.cfg" alone does not enable
    // %IRQ%.
    if (upper.find('/') != std::string::npos || upper.find('*') != std::string::npos) slash_or_star = true;
    // Only the first /digit word counts, and at most two characters are read: "/4" gives 4, "/12x"
    // gives 12, "/123" gives 12.
    if (cl.irq == 0 && upper.size() > 1 && upper[0] == '/' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
      cl.irq = Number(upper.substr(1, 2));
    }
  }
  if (Upper(cl.configPath) == "LOCAL") cl.local = true;
  // The environment's IRQ replaces any /nn value, and an unset IRQ gives 0.
  if (irq_from_env && slash_or_star) {
    std::optional<std::string> value = env("IRQ");
    cl.irq = value ? Number(*value) : 0;
  }
  return cl;
}

// Integer division: 180 gives {180, 240}, 45 gives {45, 60}, 100 gives {100, 133}.
IdleLimits IdleLimitsOf(int idle_seconds) { return {idle_seconds, idle_seconds + idle_seconds / 3}; }

}  // namespace door
