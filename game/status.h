// Status: the result of every operation of the game library that can fail.
//
// A failure carries the door's run-time error number, which the programs hand
// to their error trap, and a short detail (usually the file name) for the
// error log. Expected outcomes that are not errors (a full registry, a game in
// use) are reported through the operation's own result, never as a Status.
#ifndef NOVADRIFT_GAME_STATUS_H_
#define NOVADRIFT_GAME_STATUS_H_

#include <string>
#include <utility>

namespace game {

// The door's run-time error numbers that file work can raise.
enum class ErrorCode : int {
  kOk = 0,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

class Status {
 public:
  Status() = default;  // ok

  static Status Ok() { return Status(); }
  static Status Error(ErrorCode code, std::string detail) {
    return Status(code, std::move(detail));
  }
  // Maps an errno value to the door's error number (see ErrorFromErrno).
  static Status FromErrno(int err, std::string detail);

  bool ok() const { return code_ == ErrorCode::kOk; }
  ErrorCode code() const { return code_; }
  // The number the error trap takes: 0 when ok.
  int number() const { return static_cast<int>(code_); }
  const std::string& detail() const { return detail_; }
  // "53 File not found: 3.gax", or "ok".
  std::string ToString() const;

 private:
  Status(ErrorCode code, std::string detail) : code_(code), detail_(std::move(detail)) {}

  ErrorCode code_ = ErrorCode::kOk;
  std::string detail_;
};

// ENOENT 53, ENOSPC/EDQUOT 61, EACCES/EPERM/EROFS 70, EIO 57, ENOTDIR 76,
// EEXIST 58, ENAMETOOLONG 64, anything else 75.
ErrorCode ErrorFromErrno(int err);

// The door's message text for an error number ("File not found").
const char* ErrorMessage(ErrorCode code);

}  // namespace game

#endif  // NOVADRIFT_GAME_STATUS_H_
