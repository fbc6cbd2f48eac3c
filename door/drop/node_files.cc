#include "door/drop/node_files.h"

#include <sstream>

#include "door/platform/text.h"

namespace door {

std::string NodeStatusFileName(int node) { return "node" + std::to_string(node) + ".who"; }

std::string NodeSocketName(int node) { return "node" + std::to_string(node) + ".sock"; }

int NodeOfStatusFileName(const std::string& name) {
  constexpr std::string_view kFront = "node", kBack = ".who";
  if (name.size() <= kFront.size() + kBack.size() || !name.starts_with(kFront) || !name.ends_with(kBack)) return 0;
  long node = 0;
  std::string digits = name.substr(kFront.size(), name.size() - kFront.size() - kBack.size());
  if (!ParseWholeNumber(digits, &node) || node < 1 || node > 99999) return 0;
  return static_cast<int>(node);
}

std::string EncodeNodeStatus(const NodeStatus& s) {
  std::string caller = s.caller;
  for (char& c : caller) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return "node=" + std::to_string(s.node) + "\ncaller=" + caller + "\ngame=" + std::to_string(s.game) +
         "\nplace=" + s.place + "\nleft=" + std::to_string(s.minutesLeft) + "\nat=" + std::to_string(s.writtenAt) +
         "\nend\n";
}

bool DecodeNodeStatus(const std::string& text, NodeStatus* status) {
  NodeStatus s;
  std::istringstream in(text);
  std::string line;
  int seen = 0;
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == "end") {
      ended = true;
      break;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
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
      continue;  // a later door's addition
    }
    ++seen;
  }
  if (!ended || seen < 6) return false;
  *status = s;
  return true;
}

int MinutesLeftAt(const NodeStatus& status, int64_t now) {
  int64_t gone = now > status.writtenAt ? (now - status.writtenAt) / 60 : 0;
  int64_t left = status.minutesLeft - gone;
  return left > 0 ? static_cast<int>(left) : 0;
}

WatchAdmission AdmitWatcher(uid_t peer_uid, uid_t own_uid, bool watched, bool sysop_terminal) {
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
  return "";
}

}  // namespace door
