// Names in a game folder, found without regard to case, and what this
// process knows of the folder while it holds the folder's lock.
//
// DOS boards named the game's files in upper case, Linux boards in lower
// case, and a sysop may copy a folder from one to the other: every file of
// the game is found whichever way it is spelled, and a file found in
// another case is rewritten under that spelling, never beside it.
//
// The view of a held folder. Nothing changes a game folder without its
// lock (directory_lock.h), so while this process holds it, what it learns of
// the folder stays true until it lets go: the names there or not as
// spelled, the whole list of names once another case had to be looked for,
// the contents of files read. The file layer's own writes keep the view
// current (file_writes.h); the lock begins and ends it. Outside a hold
// nothing is remembered but the names found as spelled (see TargetName).
#ifndef NOVADRIFT_GAME_FOLDER_VIEW_H_
#define NOVADRIFT_GAME_FOLDER_VIEW_H_

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/status.h"

namespace game {

// dir + "/" + name.
std::string JoinPath(const std::string& dir, std::string_view name);

// Looks `name` up in `dir` without regard to ASCII case, without opening it.
// The exact spelling wins when both exist. On success *actual is the name as
// spelled in the directory.
bool FindFile(const std::string& dir, std::string_view name, std::string* actual);
bool FileExists(const std::string& dir, std::string_view name);

// The names in `dir` ("." and ".." too), in byte order. Within a hold the
// folder is listed once and the list kept current by the hold's own changes.
std::vector<std::string> FolderNames(const std::string& dir);

// True when the open descriptor `fd` is the file `name` (as spelled in `dir`).
// Within a hold the answer stands for the rest of it unless this process
// makes or deletes a file of that name.
bool IsSameFile(int fd, const std::string& dir, std::string_view name);

// The name a new file called `name` is stored under: its spelling in the
// folder when it is there in some case, else `name`.
std::string TargetName(const std::string& dir, std::string_view name);

// The status of a failed open of `name` in `dir` (errno `err`): a missing
// folder, 76, is told apart from a missing file, 53.
Status OpenError(int err, const std::string& dir, std::string_view name);

// ---- The view itself, for the file layer (lock, reads, writes).

struct FolderView {
  bool listed = false;
  std::vector<std::string> names;               // every name, in byte order, once listed
  std::map<std::string, bool> spelled;          // a name as spelled -> whether it is there
  std::map<std::string, std::string> contents;  // a name as on disk -> its bytes
  std::set<std::pair<int, std::string>> same;   // a descriptor found to be the file of a name
};

// The outermost hold of `dir` begins or ends: the view starts empty and is
// forgotten. A forked child never sees its parent's view.
void BeginFolderView(const std::string& dir);
void EndFolderView();
// A commit cut off and completed: what the view knew is learnt afresh.
void ForgetFolderView(const std::string& dir);

// The view of `dir`; null when this process holds no lock on it.
FolderView* HeldView(const std::string& dir);

// This process made `name` (a file now there as spelled) or deleted it.
void NoteThere(const std::string& dir, const std::string& name);
void NoteGone(const std::string& dir, const std::string& name);
// `name` was found there as spelled (see TargetName).
void NoteFoundAsSpelled(const std::string& dir, const std::string& name);

}  // namespace game

#endif  // NOVADRIFT_GAME_FOLDER_VIEW_H_
