/*
 * Reads a whole file of a game folder. When this process holds the folder's lock, the hold's
 * FolderView supplies and keeps known names and file contents, so a second read in the same hold
 * skips the disk.
 */
#include "game/file_read.h"

#include <cerrno>
#include <cstdint>

#include "door/platform/files.h"
#include "game/folder_view.h"

namespace game {

Status ReadWholeFile(const std::string& dir, std::string_view name, std::string* contents) {
  FolderView* view = HeldView(dir);
  // Opened as spelled first; only a name not there as spelled is looked up
  // in any case.
  std::string actual(name);
  bool looked_up = false;
  if (view != nullptr) {
    auto spelled = view->spelled.find(actual);
    // If the folder is already listed, or the name is known to be absent as spelled, the code goes
    // straight to the lookup in any case.
    if (view->listed || (spelled != view->spelled.end() && !spelled->second)) {
      if (!FindFile(dir, name, &actual)) return OpenError(ENOENT, dir, name);
      looked_up = true;
    }
    auto known = view->contents.find(actual);
    if (known != view->contents.end()) {
      *contents = known->second;
      return Status::Ok();
    }
  }
  int number = door::ReadWholeFile(JoinPath(dir, actual), SIZE_MAX, contents);
  // looked_up prevents a second lookup once a looked-up name has already failed to open.
  if (number == door::kErrFileNotFound && !looked_up) {
    if (view != nullptr) view->spelled[actual] = false;
    if (!FindFile(dir, name, &actual)) return OpenError(ENOENT, dir, name);
    number = door::ReadWholeFile(JoinPath(dir, actual), SIZE_MAX, contents);
  }
  if (number == door::kErrFileNotFound) return OpenError(ENOENT, dir, name);
  if (number != 0) return Status::Error(static_cast<ErrorCode>(number), std::string(name));
  if (actual == name) NoteFoundAsSpelled(dir, actual);
  if (view != nullptr) {
    view->spelled[actual] = true;
    view->contents[actual] = *contents;
  }
  return Status::Ok();
}

}  // namespace game
