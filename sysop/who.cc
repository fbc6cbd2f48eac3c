#include "sysop/who.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "door/platform/files.h"
#include "game/folder_view.h"
#include "sysop/folder.h"
#include "sysop/shown_text.h"

namespace sysop {
namespace {

// A status text is a few lines; anything longer is not one.
constexpr size_t kStatusMaxBytes = 4096;

// Reads the status file `name` of `dir` into *text when it is a node's:
// a regular file (never through a link) owned by `owner` and held by a
// living process. All three are asked of the one open file, so that a file
// put at the name meanwhile is not the one read.
bool ReadHeldStatus(const std::string& dir, const std::string& name, uid_t owner, std::string* text) {
  int fd = -1;
  if (door::OpenRegularFile(game::JoinPath(dir, name), O_RDONLY | O_NOFOLLOW, &fd) != 0) return false;
  struct stat file;
  // A lock this process cannot test is taken as held, as a game's is.
  bool read = fstat(fd, &file) == 0 && file.st_uid == owner && flock(fd, LOCK_EX | LOCK_NB) != 0 &&
              door::ReadFileAt(fd, kStatusMaxBytes, 0, text) == 0;
  close(fd);  // drops the test's own lock, when it got one
  return read;
}

}  // namespace

std::vector<door::NodeStatus> ReadLiveNodes(const std::string& dir) {
  std::vector<door::NodeStatus> nodes;
  uid_t owner = 0;
  if (!FolderOwner(dir, &owner)) return nodes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (door::NodeOfStatusFileName(name) == 0) continue;
    std::string text;
    door::NodeStatus status;
    if (!ReadHeldStatus(dir, name, owner, &text) || !door::DecodeNodeStatus(text, &status)) continue;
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
