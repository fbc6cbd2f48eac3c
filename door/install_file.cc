/*
 * Finds and reads files that belong to the installation. FindInstallFile turns a name into a path
 * that exists: it tries the exact spelling first, then looks for a case-blind match in the same
 * directory. ReadInstallFile loads the found file's raw bytes, retrying reads that a signal cuts
 * short.
 */
#include "door/install_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace door {
namespace {

namespace fs = std::filesystem;

// The four-iterator std::equal compares lengths first, so "ab" never matches "ABC". Each char goes
// through unsigned char so that bytes above 127 reach tolower as non-negative values.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string> FindInstallFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  if (fs::exists(path, error)) return path;
  fs::path wanted(path);
  std::string name = wanted.filename().string();
  fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::optional<std::string> found;
  // An error opening or advancing the directory ends the loop quietly and keeps whatever match was
  // found before it.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    // Among case-blind matches the smallest in byte order wins: with both "README.TXT" and
    // "readme.txt" present, "README.TXT" is kept because 'R' (82) sorts before 'r' (114).
    if (SameIgnoringCase(entry, name) && (!found || entry < *found)) found = entry;
  }
  if (!found) return std::nullopt;
  return wanted.has_parent_path() ? (wanted.parent_path() / *found).string() : *found;
}

bool ReadInstallFile(const std::string& path, std::string* contents) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  contents->clear();
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    // Only a read interrupted by a signal is retried; got == 0, the end of the file, is the single
    // way to return true.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      return got == 0;
    }
    contents->append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace door
