// Files of the sysop's installation that the door shows as they are: text
// screens, ANSI pictures. Their names come from the game or the sysop in
// whatever case DOS allowed, so they are looked up without regard to case.
#ifndef NOVADRIFT_DOOR_INSTALL_FILE_H_
#define NOVADRIFT_DOOR_INSTALL_FILE_H_

#include <optional>
#include <string>

namespace door {

// The path under which the file `path` exists, without opening it: `path`
// itself when it exists; otherwise the entry of its directory (the current
// one for a bare name) whose name equals its last part ignoring ASCII case,
// the first in byte order when several do. The directory part must be
// spelled exactly. Nothing when no such file exists.
std::optional<std::string> FindInstallFile(const std::string& path);

// Reads the whole file at `path` into *contents as raw bytes. False, with
// errno set, when it cannot be opened or read (a directory, no permission,
// a device error).
bool ReadInstallFile(const std::string& path, std::string* contents);

}  // namespace door

#endif  // NOVADRIFT_DOOR_INSTALL_FILE_H_
