/*
 * Names each node's status file and socket, and encodes and decodes the status text.
 * EncodeNodeStatus writes a "sum=" line and then the key=value body ending in "end\n".
 * DecodeNodeStatus checks that sum against the body up to the end line, so a text torn mid-rewrite
 * fails; a text without the sum line goes straight to DecodeLines. MinutesLeftAt ages a decoded
 * status, while AdmitWatcher and WatchRefusalText decide and phrase who may attach to the watch
 * socket.
 */
#include "door/drop/node_files.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "door/platform/text.h"

namespace door {

std::string NodeStatusFileName(int node) { return "node" + std::to_string(node) + ".who"; }

std::string NodeSocketName(int node) { return "node" + std::to_string(node) + ".sock"; }

int NodeOfStatusFileName(const std::string& name) {
  constexpr std::string_view kFront = "node", kBack = ".who";
  // The length test requires at least one character between "node" and ".who", so "node.who" gives
  // 0.
  if (name.size() <= kFront.size() + kBack.size() || !name.starts_with(kFront) || !name.ends_with(kBack)) return 0;
  long node = 0;
  std::string digits = name.substr(kFront.size(), name.size() - kFront.size() - kBack.size());
  // "-1" parses but fails the range check, as does 0; "x" fails the parse itself.
  if (!ParseWholeNumber(digits, &node) || node < 1 || node > 99999) return 0;
  return static_cast<int>(node);
}

namespace {

constexpr std::string_view kSumKey = "sum=";

// FNV-1a, 32 bits: enough to tell a whole text from two texts torn together.
uint32_t TextSum(std::string_view text) {
  uint32_t sum = 2166136261u;
  for (char c : text) {
    sum ^= static_cast<uint8_t>(c);
    sum *= 16777619u;
  }
  return sum;
}

// The "key=value" lines of `text` up to its "end" line; false without one,
// or for a line that is not key=value or a number that is none. `*end` is
// where the text after the "end" line starts.
bool DecodeLines(std::string_view text, NodeStatus* status, size_t* end) {
  NodeStatus s;
  int seen = 0;
  size_t at = 0;
  while (at < text.size()) {
    // When no newline follows, find gives npos and the last line runs to the end of the text. `at`
    // may then pass the end, hence the min below.
    const size_t stop = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, stop - at);
    at = stop + 1;
    if (line == "end") {
      // seen counts lines with a known key, not distinct keys, so a repeated key can stand in for
      // a missing one.
      if (seen < 6) return false;
      *status = s;
      *end = std::min(at, text.size());
      return true;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = line.substr(0, eq);
    std::string value(line.substr(eq + 1));
    long number = 0;
    if (key == "caller") {
      s.caller = value;
    } else if (key == "place") {
      s.place = value;
    } else if (!ParseWholeNumber(value, &number)) {
      return false;
    } else if (key == "node") {
      s.node = static_cast<int>(number);
    } else if (key == "game") {
      s.game = static_cast<int>(number);
    } else if (key == "left") {
      s.minutesLeft = static_cast<int>(number);
    } else if (key == "at") {
      s.writtenAt = number;
    } else {
      // Skipped without counting toward the six.
      continue;  // a later door's addition
    }
    ++seen;
  }
  return false;
}

}  // namespace

std::string EncodeNodeStatus(const NodeStatus& s) {
  std::string caller = s.caller;
  for (char& c : caller) {
    // Keeps the caller's name on one line, so the name cannot start a line of its own, such as a
    // stray "end".
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::string body = "node=" + std::to_string(s.node) + "\ncaller=" + caller + "\ngame=" + std::to_string(s.game) +
                     "\nplace=" + s.place + "\nleft=" + std::to_string(s.minutesLeft) +
                     "\nat=" + std::to_string(s.writtenAt) + "\nend\n";
  // The sum covers the body through "end\n", exactly the span that DecodeLines reports through
  // `end`.
  return std::string(kSumKey) + std::to_string(TextSum(body)) + "\n" + body;
}

bool DecodeNodeStatus(const std::string& text, NodeStatus* status) {
  std::string_view whole(text);
  if (!whole.starts_with(kSumKey)) {
    // An older door's text: it truncated before it rewrote, so a text with
    // its end was never torn.
    size_t end = 0;
    return DecodeLines(whole, status, &end);
  }
  size_t stop = whole.find('\n');
  long sum = 0;
  if (stop == std::string_view::npos ||
      !ParseWholeNumber(whole.substr(kSumKey.size(), stop - kSumKey.size()), &sum)) {
    return false;
  }
  // Everything after the sum line. Whatever follows its end line is left out of the sum check, so
  // an old text's uncut rest does not matter.
  std::string_view body = whole.substr(stop + 1);
  NodeStatus s;
  size_t end = 0;
  if (!DecodeLines(body, &s, &end) || TextSum(body.substr(0, end)) != sum) return false;
  *status = s;
  return true;
}

int MinutesLeftAt(const NodeStatus& status, int64_t now) {
  // Only whole minutes count, and a writtenAt later than `now` counts as no time gone. With
  // minutesLeft 10 written at 1000, the result is 9 at 1060 and 10 at 900.
  int64_t gone = now > status.writtenAt ? (now - status.writtenAt) / 60 : 0;
  int64_t left = status.minutesLeft - gone;
  return left > 0 ? static_cast<int>(left) : 0;
}

WatchAdmission AdmitWatcher(uid_t peer_uid, uid_t own_uid, bool watched, bool sysop_terminal) {
  // Checked first, so a stranger is refused as not allowed even when the node is also watched or
  // shown at the sysop's terminal. A door running as root (own_uid 0) admits only root.
  if (peer_uid != own_uid && peer_uid != 0) return WatchAdmission::kNotAllowed;
  if (watched) return WatchAdmission::kAlreadyWatched;
  if (sysop_terminal) return WatchAdmission::kSysopAtTerminal;
  return WatchAdmission::kAdmitted;
}

std::string WatchRefusalText(WatchAdmission admission) {
  switch (admission) {
    case WatchAdmission::kAdmitted:
      return "";
    case WatchAdmission::kNotAllowed:
      return std::string(kWatchRefusal) + "only the door's own user or root may watch this node\r\n";
    case WatchAdmission::kAlreadyWatched:
      return std::string(kWatchRefusal) + "someone is watching this node already\r\n";
    case WatchAdmission::kSysopAtTerminal:
      return std::string(kWatchRefusal) + "the sysop's terminal is this node's console\r\n";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

}  // namespace door
