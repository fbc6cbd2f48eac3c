// The steps every change of a game folder is made of: a file written whole,
// renamed, deleted, the folder's entries flushed. Each keeps the view of a
// held folder current (folder_view.h). The commit (journal_commit.h) and the
// files of a live session (held_files.h) are built from them.
#ifndef NOVADRIFT_GAME_FILE_WRITES_H_
#define NOVADRIFT_GAME_FILE_WRITES_H_

#include <string>
#include <string_view>
#include <vector>

#include "game/status.h"

namespace game {

// Writes all of `data` to `fd`; `name` names the file in a failure.
Status WriteAll(int fd, std::string_view data, std::string_view name);

// How far WriteFile takes a file towards the disk before it returns.
enum class Flush {
  kNone,   // left to the system
  kNow,    // flushed (fdatasync)
  kStart,  // on its way: written back from now on, and the descriptor kept
           // open in *kept for the caller's FlushAndClose
};

// Writes a complete file under `name` (as spelled), created afresh: never
// through a link found there (64 Bad file name); a regular file there is
// replaced. On failure the partial file is removed and nothing is kept open.
Status WriteFile(const std::string& dir, const std::string& name, std::string_view data, Flush flush,
                 int* kept = nullptr);

// Waits until every file of `fds` is on the disk (fdatasync) and closes them
// all; the first failure is the result.
Status FlushAndClose(const std::vector<int>& fds, const std::string& dir);

// Renames `from` to `to` (both as spelled).
Status Rename(const std::string& dir, const std::string& from, const std::string& to);

// Deletes `name` as spelled; a file already gone is fine.
Status Unlink(const std::string& dir, const std::string& name);

// Deletes `name` (found without regard to case). A missing file is fine.
Status RemoveFile(const std::string& dir, std::string_view name);

// The folder, opened for flushes of its entries (names made, renamed,
// deleted), and the flush.
Status OpenDirectory(const std::string& dir, int* fd);
Status SyncDirectory(const std::string& dir, int fd);

}  // namespace game

#endif  // NOVADRIFT_GAME_FILE_WRITES_H_
