/*
 * Maps errno values to the door's error numbers and messages, reads regular files whole without
 * blocking on pipes or devices, and finds names on disk whatever their letter case. ReadWholeFile
 * reads through ReadFileAt. ResolvePathNoCase walks a path one component at a time through
 * FindNameNoCase, which tries the exact name with one lstat and only then lists the directory and
 * hands the sorted names to MatchNameNoCase. The two SpelledFirst functions try the path exactly
 * as written before any case-blind search. No state is kept between calls.
 */
#include "door/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace door {

// Any errno outside the listed cases, EISDIR, ESPIPE and EFBIG among them, falls to 75.
int ErrorNumberOfErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case EIO: return kErrDeviceIo;
    case ENOTDIR: return kErrPathNotFound;
    case EEXIST: return kErrFileAlreadyExists;
    case ENAMETOOLONG:
    case ELOOP: return kErrBadFileName;
    default: return kErrPathFileAccess;
  }
}

namespace {

struct ErrorRow {
  int number;
  const char* message;
};

// ErrorMessage searches this table linearly, so the numbers need not be contiguous; 8 and 12 have
// no row and read as "Undefined error".
constexpr ErrorRow kErrors[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax Error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {9, "Subscript out of range"},
    {10, "Duplicate Definition"},
    {11, "Division by Zero"},
    {13, "Type Mismatch"},
    {14, "Out of String Space"},
    {24, "Device Timeout"},
    {26, "FOR without NEXT"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {50, "FIELD overflow"},
    {52, "Bad File Number"},
    {53, "File not found"},
    {54, "Bad File Mode"},
    {55, "File already OPEN"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {61, "Disk Full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

// lstat, not stat: a symbolic link counts as there even when what it points at is not, so
// FindNameNoCase keeps a dangling link's exact name.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// ASCII only: bytes outside a to z, every byte of a multibyte UTF-8 character among them, compare
// as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The four-iterator std::equal also requires equal lengths, so "ab" never matches "abc".
bool EqualNoCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

std::string ErrorMessage(int error_number) {
  for (const ErrorRow& row : kErrors) {
    if (row.number == error_number) return row.message;
  }
  return "Undefined error";
}

int OpenRegularFile(const std::string& path, int flags, int* out) {
  // The 0666 mode only matters when `flags` carries O_CREAT, and the umask still trims it.
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return ErrorNumberOfErrno(errno);
  struct stat st {};
  // A failed fstat gives its errno's number; a successful fstat of anything but a regular file
  // gives 75. Either way the descriptor is closed and *out left untouched.
  int error = fstat(fd, &st) != 0 ? ErrorNumberOfErrno(errno) : S_ISREG(st.st_mode) ? 0 : kErrPathFileAccess;
  if (error != 0) {
    close(fd);
    return error;
  }
  // O_NONBLOCK only kept a FIFO from holding the open; on a regular file it
  // changes nothing, so it stays.
  *out = fd;
  return 0;
}

int ReadFileAt(int fd, size_t size, off_t offset, std::string* out) {
  out->clear();
  // 64 KiB on the stack bounds each pread; larger sizes take several rounds, each at `offset` plus
  // what has been read so far.
  char buffer[65536];
  while (out->size() < size) {
    size_t want = std::min(sizeof buffer, size - out->size());
    ssize_t n = pread(fd, buffer, want, offset + static_cast<off_t>(out->size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberOfErrno(errno);
    }
    out->append(buffer, static_cast<size_t>(n));
    // A regular file reads short only at its end: no second look for it.
    if (static_cast<size_t>(n) < want) break;
  }
  return 0;
}

int ReadWholeFile(const std::string& path, size_t max_bytes, std::string* out) {
  out->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ErrorNumberOfErrno(errno);
  // The first read tells most files apart without another question: a
  // directory or a pipe refuses it (EISDIR, ESPIPE: 75), and one that comes
  // back short has met the end of what it reads. Only a file that fills it
  // is asked whether it is a regular one before more is read: a device would
  // never end.
  std::string first;
  // With a 70000-byte file and a limit of 65537, want is 65536, the first read fills it, fstat
  // says regular, and a second read of 1 byte at offset 65536 makes 65537. With a limit of 65536
  // the second read is skipped.
  const size_t want = std::min<size_t>(max_bytes, 65536);
  int error = ReadFileAt(fd, want, 0, &first);
  if (error == 0 && want > 0 && first.size() == want) {
    struct stat st {};
    error = fstat(fd, &st) != 0 ? ErrorNumberOfErrno(errno) : S_ISREG(st.st_mode) ? 0 : kErrPathFileAccess;
    if (error == 0 && want < max_bytes) {
      // *out holds the tail only until it is appended to `first`; any failure clears *out below,
      // so a caller never sees a partial read.
      error = ReadFileAt(fd, max_bytes - want, static_cast<off_t>(want), out);
      first += *out;
    }
  }
  if (error == 0) *out = std::move(first);
  if (error != 0) out->clear();
  close(fd);
  return error;
}

bool ListDirectory(const std::string& directory, std::vector<std::string>* names) {
  names->clear();
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  while (struct dirent* entry = readdir(dir)) names->emplace_back(entry->d_name);
  closedir(dir);
  // readdir gives no set order; the sort yields the byte order that MatchNameNoCase's binary
  // search and first-match rule rely on.
  std::sort(names->begin(), names->end());
  return true;
}

std::string MatchNameNoCase(const std::vector<std::string>& names, const std::string& name) {
  // Capitals sort before lower case, so with "3.PLT" and "3.Plt" present, "3.plt" falls through to
  // the scan and matches "3.PLT".
  if (std::binary_search(names.begin(), names.end(), name)) return name;
  for (const std::string& candidate : names) {
    if (EqualNoCase(candidate, name)) return candidate;
  }
  return "";
}

std::string FindNameNoCase(const std::string& directory, const std::string& name) {
  // "" stays "" and means the current directory; a directory already ending in "/" gets no second
  // one.
  std::string prefix = directory.empty() || directory.ends_with('/') ? directory : directory + "/";
  if (Exists(prefix + name)) return name;
  std::vector<std::string> names;
  return ListDirectory(directory, &names) ? MatchNameNoCase(names, name) : "";
}

std::string ResolvePathNoCase(const std::string& path) {
  // Spelled as it is on disk: every component would resolve to itself.
  if (!path.empty() && Exists(path)) return path;
  // The walk starts after a leading slash. Empty components (from "//"), "." and ".." are copied
  // without a lookup.
  std::string resolved = path.starts_with('/') ? "/" : "";
  size_t pos = resolved.size();
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string component = path.substr(pos, end - pos);
    if (!component.empty() && component != "." && component != "..") {
      std::string match = FindNameNoCase(resolved, component);
      // With node1/door.sys on disk, "NODE1/PCBOARD.SYS" resolves NODE1 to node1, matches nothing
      // for PCBOARD.SYS and returns "node1/PCBOARD.SYS".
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

std::string ResolvePathSpelledFirst(const std::string& spelled, const std::string& path) {
  struct stat st;
  // stat follows links, unlike Exists, so a spelling that names a dangling link falls through to
  // the case-blind search.
  if (!spelled.empty() && stat(spelled.c_str(), &st) == 0) return spelled;
  return ResolvePathNoCase(path);
}

int ReadWholeFileSpelledFirst(const std::string& spelled, const std::string& path, size_t max_bytes,
                              std::string* out, std::string* used) {
  if (!spelled.empty()) {
    *used = spelled;
    int error = ReadWholeFile(spelled, max_bytes, out);
    // Only 53 falls back; any other failure, 75 for a directory say, is returned with *used left
    // at the spelling.
    if (error != kErrFileNotFound) return error;
  }
  *used = ResolvePathNoCase(path);
  return ReadWholeFile(*used, max_bytes, out);
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash is kept so that the result followed by a file name forms a path: "/USERS.SYS" gives
  // "/".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace door
