// The file system as the door and the game both see it: the error table
// numbers that file failures become, their messages, whole-file reads and
// file names matched without regard to case.
//
// DOS BBSes name their files in upper case, Linux BBSes often in lower case
// ("door.sys", "door32.sys"), and a configuration file or a game folder may
// spell a name either way; the door finds the file whichever way it is spelt.
#ifndef NOVADRIFT_DOOR_PLATFORM_FILES_H_
#define NOVADRIFT_DOOR_PLATFORM_FILES_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace door {

// Error numbers of the door's error table used for file failures.
enum FileErrorNumber : int {
  kErrFileNotFound = 53,
  kErrDeviceIo = 57,
  kErrFileAlreadyExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadRecordNumber = 63,
  kErrBadFileName = 64,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
};

// The error table number for the errno value `err`: ENOENT 53; EACCES,
// EPERM, EROFS, ETXTBSY 70; ENOSPC, EDQUOT 61; EIO 57; ENOTDIR 76; EEXIST
// 58; ENAMETOOLONG, ELOOP 64; anything else 75 (EFBIG too: a file cut off
// by the file-size limit is not a full disk).
int ErrorNumberOfErrno(int err);

// The message shown for a run-time error number ("File not found" for 53,
// "Undefined error" for a number without one).
std::string ErrorMessage(int error_number);

// Opens `path` with `flags` (O_CLOEXEC is added) into *fd, refusing
// anything but a regular file (a pipe or a device would block or never
// end) with 75. Returns 0 or the error number of the failure.
int OpenRegularFile(const std::string& path, int flags, int* fd);

// Reads up to `size` bytes of `fd` at `offset` into *out; fewer only at the
// end of the file. Returns 0 or the error number of the failure.
int ReadFileAt(int fd, size_t size, off_t offset, std::string* out);

// Reads the regular file at `path` into *out, at most `max_bytes` of it.
// Returns 0 or the error number of the failure: 75 for a directory, a pipe
// or a device that does not end (one that reads as empty, /dev/null, is an
// empty file). A file shorter than 64 KiB costs one read and no stat.
int ReadWholeFile(const std::string& path, size_t max_bytes, std::string* out);

// Every name in `directory` ("" is the current one), "." and ".." too, in
// byte order, into *names. False when the directory cannot be read.
bool ListDirectory(const std::string& directory, std::vector<std::string>* names);

// The name of `names` (in byte order, as ListDirectory gives them) that
// `name` means when case is ignored: `name` itself when it is there, else the
// first that matches it without regard to (ASCII) case. Empty when none does.
std::string MatchNameNoCase(const std::vector<std::string>& names, const std::string& name);

// The entry of `directory` ("" is the current one) that `name` means when
// case is ignored: `name` itself when it exists as spelt, otherwise the
// entry that matches it without regard to (ASCII) case, the first in byte
// order when several do. Empty when none matches.
std::string FindNameNoCase(const std::string& directory, const std::string& name);

// The path of what `path` names when letter case is ignored, resolved one
// component at a time from the left (FindNameNoCase). From the first
// component that matches nothing, the rest is kept as given, so the result
// also says where a new file of that name would go. "." and ".." are kept
// as they are.
std::string ResolvePathNoCase(const std::string& path);

// `spelled` when something exists under exactly that spelling (one look,
// the way the sysop wrote the path); else `path` resolved by
// ResolvePathNoCase, which lists every directory on the way whose name's
// case differs.
std::string ResolvePathSpelledFirst(const std::string& spelled, const std::string& path);

// ReadWholeFile of `spelled` (skipped when empty), and only when nothing is
// there under that spelling, of `path` resolved by ResolvePathNoCase. *used
// is the path read, or on a failure the path the failure is about. The usual
// case, a file found as the sysop wrote it, costs no look ahead.
int ReadWholeFileSpelledFirst(const std::string& spelled, const std::string& path, size_t max_bytes,
                              std::string* out, std::string* used);

// The directory part of `path` up to and including its last "/"; empty for
// a bare file name.
std::string DirectoryOf(const std::string& path);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_FILES_H_
