// Files of the sysop's installation that the door shows as they are: text
// screens, ANSI pictures. Their names come from the game or the sysop in
// whatever case DOS allowed, so they are looked up without regard to case.
#ifndef NOVADRIFT_DOOR_DROP_INSTALL_FILE_H_
#define NOVADRIFT_DOOR_DROP_INSTALL_FILE_H_

#include <optional>
#include <string>

namespace door {

// The path under which the file `path` exists, without opening it, its
// name matched without regard to case (ResolvePathNoCase). Nothing when no
// such file exists.
std::optional<std::string> FindInstallFile(const std::string& path);

// Reads the whole file at `path` into *contents as raw bytes
// (ReadWholeFile). False when it cannot be opened or read (not a regular
// file, no permission, a device error).
bool ReadInstallFile(const std::string& path, std::string* contents);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_INSTALL_FILE_H_
