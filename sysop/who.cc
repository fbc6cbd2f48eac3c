#include "sysop/who.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "game/file_read.h"
#include "game/held_files.h"
#include "sysop/shown_text.h"

namespace sysop {

std::vector<door::NodeStatus> ReadLiveNodes(const std::string& dir) {
  std::vector<door::NodeStatus> nodes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (door::NodeOfStatusFileName(name) == 0 || !game::FileIsHeld(dir, name)) continue;
    std::string text;
    door::NodeStatus status;
    if (!game::ReadWholeFile(dir, name, &text).ok() || !door::DecodeNodeStatus(text, &status)) continue;
    nodes.push_back(status);
  }
  std::sort(nodes.begin(), nodes.end(),
            [](const door::NodeStatus& a, const door::NodeStatus& b) { return a.node < b.node; });
  return nodes;
}

std::string WhoListing(const std::vector<door::NodeStatus>& nodes, int64_t now) {
  if (nodes.empty()) return "no node is playing\n";
  std::string text = "node  caller                    game  where  minutes left\n";
  for (const door::NodeStatus& n : nodes) {
    char line[160];
    std::snprintf(line, sizeof line, "%4d  %-25.25s %4s  %-5.5s  %12d\n", n.node, Shown(n.caller).c_str(),
                  n.game > 0 ? std::to_string(n.game).c_str() : "-", n.place.empty() ? "-" : Shown(n.place).c_str(),
                  door::MinutesLeftAt(n, now));
    text += line;
  }
  return text;
}

}  // namespace sysop
