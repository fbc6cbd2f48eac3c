#include "game/status.h"

#include <cerrno>

namespace game {

ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return ErrorCode::kFileNotFound;
    case ENOSPC:
    case EDQUOT: return ErrorCode::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorCode::kPermissionDenied;
    case EIO: return ErrorCode::kDeviceIoError;
    case ENOTDIR: return ErrorCode::kPathNotFound;
    case EEXIST: return ErrorCode::kFileAlreadyExists;
    case ENAMETOOLONG: return ErrorCode::kBadFileName;
    default: return ErrorCode::kPathFileAccessError;
  }
}

Status Status::FromErrno(int err, std::string detail) {
  return Status(ErrorFromErrno(err), std::move(detail));
}

const char* ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOk: return "ok";
    case ErrorCode::kFileNotFound: return "File not found";
    case ErrorCode::kDeviceIoError: return "Device I/O Error";
    case ErrorCode::kFileAlreadyExists: return "File Already Exists";
    case ErrorCode::kDiskFull: return "Disk Full";
    case ErrorCode::kInputPastEnd: return "Input Past End";
    case ErrorCode::kBadRecordNumber: return "Bad record number";
    case ErrorCode::kBadFileName: return "Bad file name";
    case ErrorCode::kPermissionDenied: return "Permission denied";
    case ErrorCode::kPathFileAccessError: return "Path/File access error";
    case ErrorCode::kPathNotFound: return "Path not found";
  }
  return "Unknown error";
}

std::string Status::ToString() const {
  if (ok()) return "ok";
  std::string s = std::to_string(number()) + " " + ErrorMessage(code_);
  if (!detail_.empty()) s += ": " + detail_;
  return s;
}

}  // namespace game
