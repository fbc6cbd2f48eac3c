/*
 * Turns errno values into the door's error numbers and renders a Status as "number message:
 * detail". The detail is dropped when it is empty, and ok renders as "ok".
 */
#include "game/status.h"

namespace game {

ErrorCode ErrorFromErrno(int err) { return static_cast<ErrorCode>(door::ErrorNumberOfErrno(err)); }

Status Status::FromErrno(int err, std::string detail) {
  return Status(ErrorFromErrno(err), std::move(detail));
}

std::string ErrorMessage(ErrorCode code) {
  return code == ErrorCode::kOk ? "ok" : door::ErrorMessage(static_cast<int>(code));
}

std::string Status::ToString() const {
  if (ok()) return "ok";
  std::string s = std::to_string(number()) + " " + ErrorMessage(code_);
  if (!detail_.empty()) s += ": " + detail_;
  return s;
}

}  // namespace game
