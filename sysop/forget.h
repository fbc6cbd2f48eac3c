// Forgetting a caller: the record in "user.nd" is freed for a new caller,
// unless the caller is on a node now or in a game still being played.
#ifndef NOVADRIFT_SYSOP_FORGET_H_
#define NOVADRIFT_SYSOP_FORGET_H_

#include <string>

#include "game/status.h"

namespace sysop {

struct Forgetting {
  bool forgotten = false;
  std::string refusal;  // why not, when not
  int recordNo = 0;
};

// Frees the record of the caller named `name` (a BBS user name, compared as
// the door keys callers) in one step under the folder's lock. Refused, with
// nothing written, when there is no such caller, the caller is on a node
// (a live node<N>.who names them) or is in a game that is not finished.
game::Status ForgetCaller(const std::string& dir, const std::string& name, Forgetting* result);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_FORGET_H_
