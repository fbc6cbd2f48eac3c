// File work shared by every file of the game: lookup without regard to case,
// whole-file reads, the directory lock and the atomic commit of new files.
//
// Safety between nodes. All nodes share one game folder. Every change of a
// shared file is made like this:
//
//   DirectoryLock lock;                    // flock on "nd.lck", exclusive
//   lock.Acquire(dir);                     // also finishes a cut-off commit
//   ... read the files ...
//   CommitFiles(dir, {{name, contents}});  // new files beside, renamed over
//
// so two nodes never lose each other's change, and a program killed at any
// moment leaves every file set either as it was or as it was meant to become.
//
// Commit protocol. Each new file is written whole under a temporary name
// (the target's name + ".new", or a name the caller gives). One file alone
// is flushed to disk and renamed over its target. Several files are named in
// a journal, written as "nd.jnl.new"; each file's write-back starts as soon
// as it is written, and all of them and the journal are flushed (each file
// its own fdatasync: never the whole file system, which would also wait for
// whatever other programs on the disk have written) before the journal is
// renamed "nd.jnl" (the moment of commit, flushed with its folder); then the
// files are renamed one by one, and the journal is deleted. A commit may
// also delete files: the journal names each with an empty temporary name,
// and the deletions are done after the moment of commit like the renames
// (deleting a file already gone is done). Whoever takes the directory lock
// next finds a journal left by a killed program and completes its renames;
// temporary files without
// a journal are the remains of a commit that never happened and are ignored
// (the next commit of that file overwrites them).
#ifndef NOVADRIFT_GAME_FILE_UTIL_H_
#define NOVADRIFT_GAME_FILE_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

#include "game/status.h"

namespace game {

inline constexpr char kLockFileName[] = "nd.lck";
inline constexpr char kJournalFileName[] = "nd.jnl";

// dir + "/" + name.
std::string JoinPath(const std::string& dir, std::string_view name);

// Looks `name` up in `dir` without regard to ASCII case, without opening it.
// The exact spelling wins when both exist. On success *actual is the name as
// spelled in the directory.
bool FindFile(const std::string& dir, std::string_view name, std::string* actual);
bool FileExists(const std::string& dir, std::string_view name);

// Reads the whole file `name` (found without regard to case). A missing file
// is 53 File not found, a missing folder 76 Path not found.
Status ReadWholeFile(const std::string& dir, std::string_view name, std::string* contents);

// Reads the named files of `dir` ahead of their readers, all in one go
// where the system takes batches (door/platform/file_batch.h): the
// ReadWholeFile calls of the same hold then find them read. Only while this
// process holds the folder's DirectoryLock; a file that cannot be read so
// (missing, spelled otherwise, anything odd) is left to its reader, who
// reports it as always.
void ReadAhead(const std::string& dir, const std::vector<std::string>& names);

// Deletes `name` (found without regard to case). A missing file is fine.
Status RemoveFile(const std::string& dir, std::string_view name);

// Creates `name` with `contents`, flushed, failing with 58 File Already Exists
// when a file of that name (in any case) is there. The file is created with
// O_CREAT | O_EXCL, so of two programs creating it at once only one succeeds.
Status CreateExclusive(const std::string& dir, std::string_view name, std::string_view contents);

// Replaces `name` (its spelling as found, as CommitFiles does) with
// `contents` for every reader after it: the whole new file or the old one,
// never a part (a new file renamed over the old), but not flushed to disk.
// For the files that mean something only while the process that wrote them
// lives, the hand-off and a node's marker: after a crash of the machine they
// are stale whatever they hold, and a flush would only make the caller wait.
Status ReplaceSessionFile(const std::string& dir, std::string_view name, std::string_view contents);

// Creates `name` with `contents` exclusively, as CreateExclusive does (but
// not flushed: a lock means something only while it is held), and keeps it
// open with an exclusive flock on it: *fd is the descriptor, which
// is left open across exec, so the program that replaces this one holds the
// file too. The hold ends when the last process holding the descriptor
// closes it or dies.
Status CreateHeld(const std::string& dir, std::string_view name, std::string_view contents, int* fd);

// True when some process holds a flock on the file `name` (as spelled in
// `dir`); false when nobody does, or the file is gone.
bool FileIsHeld(const std::string& dir, std::string_view name);

// True when the open descriptor `fd` is the file `name` (as spelled in `dir`).
// Under the folder's DirectoryLock the answer holds for the rest of the hold
// unless this process makes or deletes a file of that name.
bool IsSameFile(int fd, const std::string& dir, std::string_view name);

// The names in `dir` ("." and ".." too), in byte order. Under the folder's
// DirectoryLock the folder is listed once per hold and the list kept current
// by this file's own changes.
std::vector<std::string> FolderNames(const std::string& dir);

// The advisory lock of a game folder: an exclusive flock on "nd.lck" in the
// folder, created on first use and never deleted. Held from Acquire until
// Release or destruction; a killed program's lock is released by the system.
// The process keeps "nd.lck" open from its first hold on (one descriptor, for
// one folder at a time; a forked child opens its own). A hold taken while
// this process already holds the same folder's lock nests in it and costs
// nothing: the lock is let go when the outermost hold ends. While held, what
// the process has learnt of the folder (names, contents read) is remembered
// until the outermost hold ends: nobody else changes the folder meanwhile.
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

// One file of a commit: its new contents, and optionally the temporary name
// to write them under (empty: name + ".new").
struct FileUpdate {
  std::string name;
  std::string contents;
  std::string tempName;
};

// ReplaceSessionFile for each file of `files` (`tempName` unused), in order.
Status ReplaceSessionFiles(const std::string& dir, const std::vector<FileUpdate>& files);

// Replaces every file of `updates` with its new contents, all or none (see the
// commit protocol above). A target that exists in another case keeps its
// spelling. REQUIRES: this process holds the DirectoryLock of `dir`.
Status CommitFiles(const std::string& dir, const std::vector<FileUpdate>& updates);

// As CommitFiles, and deletes the files named in `removals` (found without
// regard to case; a missing one is fine) in the same all-or-none step. No
// name may be both updated and removed. REQUIRES: this process holds the
// DirectoryLock of `dir`.
Status CommitChanges(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<std::string>& removals);

// Completes a commit cut off after its moment of commit. Acquire calls it.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status RecoverInterruptedCommit(const std::string& dir);

}  // namespace game

#endif  // NOVADRIFT_GAME_FILE_UTIL_H_
