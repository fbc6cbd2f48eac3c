/*
 * Keeps FolderPasswordBook's log-on password hashes in one file in the game folder, read whole at
 * each use. HashOf reads without taking the folder's lock. Enrol takes the folder's DirectoryLock,
 * rereads the file, refuses a name already in it, and writes the grown map back in a single
 * CommitFiles call while OwnerOnly limits the modes of any file created.
 */
#include "lobby/password_book.h"

#include <sys/stat.h>

#include <map>

#include "door/platform/files.h"
#include "game/directory_lock.h"
#include "game/journal_commit.h"

namespace lobby {
namespace {

constexpr size_t kMaxPasswordFileBytes = 4 * 1024 * 1024;

// The hashes in the folder's file; a missing file holds none. False when
// the file is there but cannot be read.
bool ReadHashes(const std::string& dir, std::map<std::string, std::string>* hashes) {
  std::string text;
  int error = door::ReadWholeFile(dir + "/" + door::kPasswordFileName, kMaxPasswordFileBytes, &text);
  // A missing file is an empty book rather than a failure, so the first enrolment creates the
  // file.
  if (error == door::kErrFileNotFound) {
    hashes->clear();
    return true;
  }
  if (error != 0) return false;
  *hashes = door::ParsePasswordFile(text);
  return true;
}

// New files made for the owner alone while it lives.
class OwnerOnly {
 public:
  // umask is process-wide: 077 strips group and other bits from files created while this object
  // lives, and the destructor puts the old mask back.
  OwnerOnly() : old_(umask(077)) {}
  ~OwnerOnly() { umask(old_); }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;

 private:
  mode_t old_;
};

}  // namespace

std::optional<std::string> FolderPasswordBook::HashOf(const std::string& name, bool* readable) {
  std::map<std::string, std::string> hashes;
  *readable = ReadHashes(dir_, &hashes);
  auto found = hashes.find(name);
  // A file that is there but unreadable gives no hash with *readable false, so the caller can tell
  // it from an unknown name.
  if (!*readable || found == hashes.end()) return std::nullopt;
  return found->second;
}

door::PasswordBook::Enrolment FolderPasswordBook::Enrol(const std::string& name, const std::string& hash) {
  game::DirectoryLock lock;
  if (!lock.Acquire(dir_).ok()) return Enrolment::kFailed;
  std::map<std::string, std::string> hashes;
  // Rereading under the lock makes a name another node enrolled a moment ago show up here as
  // taken.
  if (!ReadHashes(dir_, &hashes)) return Enrolment::kFailed;
  if (hashes.count(name) != 0) return Enrolment::kTaken;
  hashes[name] = hash;
  OwnerOnly owner_only;
  game::Status committed = game::CommitFiles(dir_, {{door::kPasswordFileName, door::EncodePasswordFile(hashes), ""}});
  return committed.ok() ? Enrolment::kDone : Enrolment::kFailed;
}

}  // namespace lobby
