// Files the door shares with the BBS and with the other nodes: the drop
// files, the configuration file, the PCBoard user file and caller log.
//
// A drop file is replaced, never rewritten in place: the new contents go to
// a new file beside it, which is flushed to the disk and renamed over the
// old one, so a door killed during the write-back leaves the BBS either the
// old file or the new one, never half of one. The user file and the caller
// log are fixed-record files that every node writes: one record is updated
// in place, and the log is appended to, under an advisory lock (fcntl).
//
// The functions that read or write return 0 or the error table number of
// the failure (door/platform/files.h): 53 no such file, 70 permission denied, 62
// the file ends before the record, 61 disk full, 57 device I/O error, 76
// path not found, 64 bad file name, 75 anything else (including a path that
// is not a regular file).
#ifndef NOVADRIFT_DOOR_DROP_SHARED_FILE_H_
#define NOVADRIFT_DOOR_DROP_SHARED_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "door/platform/files.h"

namespace door {

// True when `path` is an existing regular file (or a link to one).
bool RegularFileExists(const std::string& path);

// Reads `size` bytes at `offset` into `*out` under a shared lock on that
// range. 62 when the file ends before them.
int ReadRecordLocked(const std::string& path, off_t offset, size_t size, std::string* out);

// Replaces the file at `path` (a link is followed) with `bytes`, keeping
// its permissions and, where allowed, its owner. A missing file is created.
int ReplaceFile(const std::string& path, std::string_view bytes);

// Writes `bytes` at `offset` of the existing file at `path`, under an
// exclusive lock on that range, and flushes it to the disk.
int WriteRecordLocked(const std::string& path, off_t offset, std::string_view bytes);

// Puts `records` (a whole number of `record_size`-byte records) at record
// (file length / record_size) + 1 onwards, numbering from 1, under an
// exclusive lock on the whole file, and flushes it. A missing file is
// created. REQUIRES: record_size > 0.
int AppendRecordsLocked(const std::string& path, size_t record_size, std::string_view records);

}  // namespace door

#endif  // NOVADRIFT_DOOR_DROP_SHARED_FILE_H_
