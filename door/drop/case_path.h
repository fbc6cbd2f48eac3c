// File names matched without regard to case. DOS BBSes name their files in
// upper case, Linux BBSes often in lower case ("door.sys", "door32.sys"),
// and the configuration file may spell a path either way; the door finds
// the file whichever way it is spelt.
#ifndef NOVADRIFT_DOOR_DROP_CASE_PATH_H_
#define NOVADRIFT_DOOR_DROP_CASE_PATH_H_

#include <string>

namespace door {

// The path of what `path` names when letter case is ignored, resolved one
// component at a time from the left: a component that exists as spelt is
// taken as it is; otherwise the directory's entry that matches it without
// regard to (ASCII) case, the first in byte order when several do. From the
// first component that matches nothing, the rest is kept as given, so the
// result also says where a new file of that name would go. "." and ".."
// are kept as they are.
std::string ResolvePathNoCase(const std::string& path);

// The directory part of `path` up to and including its last "/"; empty for
// a bare file name.
std::string DirectoryOf(const std::string& path);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_CASE_PATH_H_
