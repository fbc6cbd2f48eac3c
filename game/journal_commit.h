// The commit: how every shared file of a game folder is changed, so that
// nodes never lose each other's changes and a program killed at any moment
// leaves every set of files either as it was or as it was meant to become.
//
//   DirectoryLock lock;                    // flock on "nd.lck", exclusive
//   lock.Acquire(dir);                     // also finishes a cut-off commit
//   ... read the files ...
//   CommitFiles(dir, {{name, contents}});  // new files beside, renamed over
//
// Each new file is written whole under a temporary name (the target's name
// + ".new", or a name the caller gives).
//
// One file alone is flushed to disk, renamed over its target, and the
// folder's entries flushed.
//
// Several files are named in a journal, "nd.jnl": for each file two lines,
// its temporary name and its target's name (an empty temporary name: the
// target is deleted). In order:
//   1. every new file and the journal, as "nd.jnl.new", are written, each
//      one's write-back started as soon as it is written;
//   2. they are flushed, file after file (each its own fdatasync: never the
//      whole file system, which would also wait for whatever other programs
//      on the disk have written);
//   3. the journal is renamed "nd.jnl" and the folder flushed: the moment
//      of commit;
//   4. the files are renamed over their targets and the deletions done, and
//      the folder flushed;
//   5. the journal is deleted.
// Whoever takes the directory lock next finds a journal left by a killed
// program and does steps 4 and 5 again (a rename whose new file is gone, or
// a deletion of a file that is gone, is done already). Temporary files
// without a journal are the remains of a commit that never happened and
// change nothing; the next commit of that file overwrites them.
#ifndef NOVADRIFT_GAME_JOURNAL_COMMIT_H_
#define NOVADRIFT_GAME_JOURNAL_COMMIT_H_

#include <string>
#include <vector>

#include "game/status.h"

namespace game {

inline constexpr char kJournalFileName[] = "nd.jnl";

// One file of a commit: its new contents, and optionally the temporary name
// to write them under (empty: name + ".new").
struct FileUpdate {
  std::string name;
  std::string contents;
  std::string tempName;
};

// Replaces every file of `updates` with its new contents, all or none. A
// target that exists in another case keeps its spelling.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status CommitFiles(const std::string& dir, const std::vector<FileUpdate>& updates);

// As CommitFiles, and deletes the files named in `removals` (found without
// regard to case; a missing one is fine) in the same all-or-none step. No
// name may be both updated and removed.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status CommitChanges(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<std::string>& removals);

// A commit of files that no other process writes meanwhile (a game's four
// files, which only the node holding the game writes): its new files are
// written and flushed before the folder's lock is taken, under names of this
// process's own (the target's name + "." + the process id + ".new"), so that
// the other nodes do not wait on the disk for them. Under the lock only the
// journal, the moment of commit and the renames remain. A program killed
// before the moment of commit leaves the old files and its prepared ones,
// which the next preparation of the same files removes.

// One step of a journal: `temp` renamed to `target`, or `target` deleted
// when `temp` is empty.
struct JournalStep {
  std::string temp;
  std::string target;
};

// Files prepared by PrepareCommit.
struct PreparedCommit {
  std::vector<JournalStep> steps;
};

// Writes and flushes the new files of `updates` (their `tempName` unused).
// On failure nothing of them is left.
// REQUIRES: no other process writes these files until the commit is done or
// discarded.
Status PrepareCommit(const std::string& dir, const std::vector<FileUpdate>& updates, PreparedCommit* prepared);

// Replaces the prepared files' targets with them, all or none. The prepared
// files are used up, whatever the outcome.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status CommitPrepared(const std::string& dir, const PreparedCommit& prepared);

// As CommitPrepared, with `updates` (files others write too, written now
// under their ".new" names) in the same all-or-none step.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status CommitPreparedWith(const std::string& dir, const PreparedCommit& prepared,
                          const std::vector<FileUpdate>& updates);

// Removes the prepared files, when CommitPrepared is not to be called.
void DiscardPrepared(const std::string& dir, const PreparedCommit& prepared);

// Completes a commit cut off after its moment of commit; nothing when there
// is no journal. DirectoryLock::Acquire calls it.
// REQUIRES: this process holds the DirectoryLock of `dir`.
Status RecoverInterruptedCommit(const std::string& dir);

}  // namespace game

#endif  // NOVADRIFT_GAME_JOURNAL_COMMIT_H_
