// The door's log-on keeps its password hashes in the game folder's own file
// (door::kPasswordFileName): read whole, and changed only under the
// folder's lock as one commit, so two callers taking names at the same
// moment never lose each other's. The file is the door's user's alone (mode
// 0600): the hashes are salted, but they are nobody else's business.
#ifndef NOVADRIFT_LOBBY_PASSWORD_BOOK_H_
#define NOVADRIFT_LOBBY_PASSWORD_BOOK_H_

#include <string>

#include "door/login.h"

namespace lobby {

class FolderPasswordBook : public door::PasswordBook {
 public:
  explicit FolderPasswordBook(std::string dir) : dir_(std::move(dir)) {}
  std::optional<std::string> HashOf(const std::string& name, bool* readable) override;
  Enrolment Enrol(const std::string& name, const std::string& hash) override;

 private:
  std::string dir_;
};

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_PASSWORD_BOOK_H_
