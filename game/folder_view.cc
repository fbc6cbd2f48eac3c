#include "game/folder_view.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "door/platform/files.h"
#include "door/platform/process_id.h"

namespace game {
namespace {

// The view of the folder this process holds, and whose it is: a forked
// child holds nothing of its parent's.
struct HeldFolder {
  bool active = false;
  std::string dir;
  pid_t pid = 0;
  FolderView view;
};

HeldFolder& TheHeldFolder() {
  static HeldFolder held;
  return held;
}

// The paths this process has found spelled exactly as the game names them,
// for the life of the process: a new file of such a name is written under
// that name without a look (a commit keeps a file's spelling, and a file
// found as spelled keeps it). Were the file deleted since by another
// program, the name as the game spells it is what a lookup would give as
// well; only a file deleted and made anew in another case would be missed,
// and nobody does that to a game's files. Lookups that decide whether a file
// is there never use it.
std::set<std::string>& FoundAsSpelled() {
  static std::set<std::string> found;
  return found;
}

// A name made or deleted: the descriptors known to be its file are no more.
void ForgetSame(FolderView* view, const std::string& name) {
  std::erase_if(view->same, [&](const std::pair<int, std::string>& known) { return known.second == name; });
}

// The name of `dir` that `name` means in any case, "" when none: from the
// view, else one look at the name as spelled, else the list of names (kept
// by the view).
std::string Lookup(const std::string& dir, std::string_view name_view) {
  const std::string name(name_view);
  FolderView* view = HeldView(dir);
  if (view != nullptr && view->listed) return door::MatchNameNoCase(view->names, name);
  bool absent_as_spelled = false;
  if (view != nullptr) {
    auto it = view->spelled.find(name);
    if (it != view->spelled.end()) {
      if (it->second) return name;
      absent_as_spelled = true;
    }
  }
  if (!absent_as_spelled) {
    struct stat st;
    if (lstat(JoinPath(dir, name).c_str(), &st) == 0) {
      if (view != nullptr) view->spelled[name] = true;
      return name;
    }
    if (view != nullptr) view->spelled[name] = false;
  }
  std::vector<std::string> names;
  if (!door::ListDirectory(dir, &names)) return "";
  std::string found = door::MatchNameNoCase(names, name);
  if (view != nullptr) {
    view->names = std::move(names);
    view->listed = true;
  }
  return found;
}

bool IsDirectory(const std::string& dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string JoinPath(const std::string& dir, std::string_view name) {
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

void BeginFolderView(const std::string& dir) {
  HeldFolder& held = TheHeldFolder();
  held.active = true;
  held.dir = dir;
  held.pid = door::ProcessId();
  held.view = FolderView();
}

void EndFolderView() { TheHeldFolder() = HeldFolder(); }

void ForgetFolderView(const std::string& dir) {
  if (FolderView* view = HeldView(dir)) *view = FolderView();
}

FolderView* HeldView(const std::string& dir) {
  HeldFolder& held = TheHeldFolder();
  if (!held.active || held.dir != dir) return nullptr;
  if (held.pid != door::ProcessId()) {
    held = HeldFolder();
    return nullptr;
  }
  return &held.view;
}

void NoteThere(const std::string& dir, const std::string& name) {
  FolderView* view = HeldView(dir);
  if (view == nullptr) return;
  view->spelled[name] = true;
  view->contents.erase(name);
  ForgetSame(view, name);
  if (view->listed) {
    auto at = std::lower_bound(view->names.begin(), view->names.end(), name);
    if (at == view->names.end() || *at != name) view->names.insert(at, name);
  }
}

void NoteGone(const std::string& dir, const std::string& name) {
  FoundAsSpelled().erase(JoinPath(dir, name));
  FolderView* view = HeldView(dir);
  if (view == nullptr) return;
  view->spelled[name] = false;
  view->contents.erase(name);
  ForgetSame(view, name);
  if (view->listed) {
    auto at = std::lower_bound(view->names.begin(), view->names.end(), name);
    if (at != view->names.end() && *at == name) view->names.erase(at);
  }
}

void NoteFoundAsSpelled(const std::string& dir, const std::string& name) {
  FoundAsSpelled().insert(JoinPath(dir, name));
}

bool FindFile(const std::string& dir, std::string_view name, std::string* actual) {
  std::string found = Lookup(dir, name);
  if (found.empty()) return false;
  if (found == name) NoteFoundAsSpelled(dir, found);
  *actual = found;
  return true;
}

bool FileExists(const std::string& dir, std::string_view name) {
  std::string actual;
  return FindFile(dir, name, &actual);
}

std::vector<std::string> FolderNames(const std::string& dir) {
  FolderView* view = HeldView(dir);
  if (view == nullptr || !view->listed) {
    std::vector<std::string> names;
    door::ListDirectory(dir, &names);
    if (view == nullptr) return names;
    view->names = std::move(names);
    view->listed = true;
  }
  return view->names;
}

bool IsSameFile(int fd, const std::string& dir, std::string_view name) {
  FolderView* view = HeldView(dir);
  std::pair<int, std::string> key(fd, std::string(name));
  if (view != nullptr && view->same.count(key) > 0) return true;
  struct stat open_file, named;
  bool same = fstat(fd, &open_file) == 0 && stat(JoinPath(dir, name).c_str(), &named) == 0 &&
              open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
  if (same && view != nullptr) {
    view->spelled[key.second] = true;
    view->same.insert(std::move(key));
  }
  return same;
}

std::string TargetName(const std::string& dir, std::string_view name) {
  FolderView* view = HeldView(dir);
  bool known = view != nullptr && (view->listed || view->spelled.count(std::string(name)) > 0);
  if (!known && FoundAsSpelled().count(JoinPath(dir, name)) > 0) return std::string(name);
  std::string actual;
  if (FindFile(dir, name, &actual)) return actual;
  return std::string(name);
}

Status OpenError(int err, const std::string& dir, std::string_view name) {
  if (err == ENOENT && !IsDirectory(dir)) {
    return Status::Error(ErrorCode::kPathNotFound, dir);
  }
  return Status::FromErrno(err, std::string(name));
}

}  // namespace game
