// The lock of a game folder: nothing changes a game folder's shared files
// without it (journal_commit.h says how they are changed under it).
#ifndef NOVADRIFT_GAME_DIRECTORY_LOCK_H_
#define NOVADRIFT_GAME_DIRECTORY_LOCK_H_

#include <string>

#include "game/status.h"

namespace game {

inline constexpr char kLockFileName[] = "nd.lck";

// An exclusive flock on "nd.lck" in the folder, created on first use and
// never deleted. Held from Acquire until Release or destruction; a killed
// program's lock is released by the system.
//
// The process keeps "nd.lck" open from its first hold on (one descriptor,
// for one folder at a time; a forked child opens its own). A hold taken
// while this process already holds the same folder's lock nests in it and
// costs nothing: the lock is let go when the outermost hold ends, so a piece
// of work that reads and writes several files takes it once around all of
// them. While held, what the process has learnt of the folder is remembered
// until the outermost hold ends (folder_view.h).
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Waits for the lock, then completes a commit that a killed program left
  // behind. A missing folder is 76 Path not found.
  Status Acquire(const std::string& dir);
  void Release();
  // Ends this process's hold of the folder at once, however many holds are
  // open (they let go of nothing after it): for a program that is ending,
  // an error met inside a hold, so that other nodes do not wait on its last
  // words to the caller.
  static void EndForExit();
  bool held() const { return fd_ >= 0 || shared_; }

 private:
  int fd_ = -1;          // a lock of its own, on a second folder
  bool shared_ = false;  // a hold on the process's lock
};

}  // namespace game

#endif  // NOVADRIFT_GAME_DIRECTORY_LOCK_H_
