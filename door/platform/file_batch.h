// File work handed to the kernel as one batch. Loading a game reads half a
// dozen files and saving it writes, flushes and renames as many again; one
// by one that is some forty calls to the system per save. Where the kernel
// takes batches (io_uring, Linux 5.17 and later, and not forbidden by a
// container's filter), a batch costs one call. Where it does not, or when
// anything in a batch goes wrong, the functions below say "not done" and
// the caller does the same work call by call, which also finds and reports
// the fault: a batch only ever saves calls, it never decides an outcome.
#ifndef NOVADRIFT_DOOR_PLATFORM_FILE_BATCH_H_
#define NOVADRIFT_DOOR_PLATFORM_FILE_BATCH_H_

#include <string>
#include <string_view>
#include <vector>

namespace door {

// How batches are run in this process.
enum class BatchMode {
  kKernel,    // in one call each, when the kernel takes them
  kOneByOne,  // never: every function answers "not done"
};

// Chooses the mode (tests use it to check the call-by-call path). The
// default is kKernel.
void SetBatchMode(BatchMode mode);

// True when batches go to the kernel. Sets the batch up on first use.
bool BatchesAvailable();

// One file to read whole.
struct BatchRead {
  std::string path;
  bool done = false;     // read whole: a regular file, all of it in `contents`
  std::string contents;
};

// Reads the files together. A file not read (missing, not a regular file,
// empty, larger than a batch reads, any error) is left not done, for the
// caller's own read.
void ReadTogether(std::vector<BatchRead>* reads);

// One file to write whole.
struct BatchWrite {
  std::string path;
  std::string_view data;
};

// Writes every file (created, or emptied first; mode 0666 under the umask)
// and waits until each one's data is on the disk (fdatasync), all at the
// same time. False when a batch could not be made or any file failed: the
// caller then writes them all again itself (rewriting a file whole does no
// harm).
bool WriteFlushedTogether(const std::vector<BatchWrite>& writes);

// One file to replace: written under `path` (created or emptied first; mode
// 0666 under the umask), then renamed to `target`.
struct BatchReplace {
  std::string path;
  std::string target;
  std::string_view data;
};

// Replaces the files one after the other, in order, without waiting for
// the disk. A failed open or write stops the batch there; a failed rename
// does not stop the files after it. False when a batch could not be made or
// anything failed: the caller then replaces them all again itself (a file
// written and renamed twice is the same file).
bool ReplaceInOrder(const std::vector<BatchReplace>& files);

// One step in a folder.
struct FolderStep {
  enum class Kind {
    kRename,      // `from` renamed to `to`
    kUnlink,      // `from` deleted
    kSyncFolder,  // the folder's own entries flushed (fsync of the folder)
  };
  Kind kind;
  std::string from;  // a path
  std::string to;    // a path
};

// Does the steps in order, each after the one before has finished, in the
// folder `dir` (whose flushes kSyncFolder makes). Every step is tried,
// whatever the ones before it did: the kernel goes on past a failed rename
// or deletion, so a step that must not follow a failure belongs in the next
// batch. (*errors)[i] is the errno of step i, 0 when it was done. False: no
// batch could be made, and nothing was done.
bool RunFolderSteps(const std::string& dir, const std::vector<FolderStep>& steps, std::vector<int>* errors);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_FILE_BATCH_H_
