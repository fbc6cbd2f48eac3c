#include "door/drop/install_file.h"

#include "door/drop/case_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace door {

std::optional<std::string> FindInstallFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string resolved = ResolvePathNoCase(path);
  std::error_code error;
  if (!std::filesystem::exists(resolved, error)) return std::nullopt;
  return resolved;
}

bool ReadInstallFile(const std::string& path, std::string* contents) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  contents->clear();
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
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
