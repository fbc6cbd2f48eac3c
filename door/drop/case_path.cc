/*
 * Finds a file whose path may be spelt in the wrong case. ResolvePathNoCase walks the path one
 * component at a time and keeps each component that lstat finds. Otherwise it scans that directory
 * with FindNoCase and, when nothing matches, hands back the rest of the path as given.
 */
#include "door/drop/case_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "door/drop/drop_text.h"

namespace door {

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link counts as existing even when its target is
  // gone.
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` whose name equals `name` ignoring case, or empty.
std::string FindNoCase(const std::string& directory, const std::string& name) {
  // An empty directory means the working directory, as for a relative path's first component.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return "";
  std::string found;
  std::string wanted = ToUpper(name);
  while (struct dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    // Several names can match when they differ only in case; the lowest in byte order wins,
    // whatever order readdir returns them in.
    if (ToUpper(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string ResolvePathNoCase(const std::string& path) {
  // An absolute path keeps its leading "/", and pos starts after it. Empty components from "//"
  // are copied through unchanged.
  std::string resolved = path.starts_with('/') ? "/" : "";
  size_t pos = resolved.size();
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string component = path.substr(pos, end - pos);
    if (!component.empty() && component != "." && component != ".." && !Exists(resolved + component)) {
      std::string match = FindNoCase(resolved, component);
      // The first component that matches nothing ends the walk, so "NODE2/DOOR.SYS" stays
      // "NODE2/DOOR.SYS" when no node2 exists.
      if (match.empty()) return resolved + path.substr(pos);
      component = match;
    }
    resolved += component;
    if (slash == std::string::npos) break;
    resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace door
