/*
 * Locates and reads files of the sysop's installation, matching their names without regard to
 * case.
 */
#include "door/drop/install_file.h"

#include "door/platform/files.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace door {

std::optional<std::string> FindInstallFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::string resolved = ResolvePathNoCase(path);
  std::error_code error;
  // The error_code overload reports a failed check as not existing instead of throwing.
  if (!std::filesystem::exists(resolved, error)) return std::nullopt;
  return resolved;
}

bool ReadInstallFile(const std::string& path, std::string* contents) {
  // SIZE_MAX sets no size limit, and only a 0 result counts as success.
  return ReadWholeFile(path, SIZE_MAX, contents) == 0;
}

}  // namespace door
