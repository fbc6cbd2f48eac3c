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

#include "door/platform/files.h"

namespace game {

// The door's run-time error numbers that file work can raise (the door's
// error table, door/platform/files.h).
enum class ErrorCode : int {
  kOk = 0,
  kFileNotFound = door::kErrFileNotFound,
  kDeviceIoError = door::kErrDeviceIo,
  kFileAlreadyExists = door::kErrFileAlreadyExists,
  kDiskFull = door::kErrDiskFull,
  kInputPastEnd = door::kErrInputPastEnd,
  kBadRecordNumber = door::kErrBadRecordNumber,
  kBadFileName = door::kErrBadFileName,
  kPermissionDenied = door::kErrPermissionDenied,
  kPathFileAccessError = door::kErrPathFileAccess,
  kPathNotFound = door::kErrPathNotFound,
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

// The error code of an errno value (door::ErrorNumberOfErrno).
ErrorCode ErrorFromErrno(int err);

// The door's message text for an error number ("File not found"); "ok" for
// kOk.
std::string ErrorMessage(ErrorCode code);

}  // namespace game

#endif  // NOVADRIFT_GAME_STATUS_H_
