#include "game/journal_commit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "door/platform/process_id.h"
#include "game/file_read.h"
#include "game/file_writes.h"
#include "game/folder_view.h"
#include "game/line_file.h"

namespace game {
namespace {

// The name the journal is written under before the moment of commit.
constexpr char kJournalTempName[] = "nd.jnl.new";

std::string EncodeJournal(const std::vector<JournalStep>& steps) {
  std::string journal;
  for (const JournalStep& step : steps) journal += step.temp + "\r\n" + step.target + "\r\n";
  return journal;
}

// Steps 4 and 5 of the commit: the journal's renames and deletions, the
// folder's flush through `dir_fd`, the journal deleted. Every step may be
// done already: a rename whose new file is gone, a deletion of a file that
// is gone. A step that fails stops the rest, and the journal stays for the
// next holder of the lock to finish.
Status ApplyJournal(const std::string& dir, const std::vector<JournalStep>& steps, int dir_fd) {
  Status s;
  for (const JournalStep& step : steps) {
    if (step.target.empty()) continue;
    if (step.temp.empty()) {
      s = Unlink(dir, step.target);
    } else {
      s = Rename(dir, step.temp, step.target);
      if (s.code() == ErrorCode::kFileNotFound) s = Status::Ok();  // renamed before a crash
    }
    if (!s.ok()) return s;
  }
  s = SyncDirectory(dir, dir_fd);
  if (s.ok()) s = Unlink(dir, kJournalFileName);
  return s;
}

// A single file: flushed, renamed over its target, the folder flushed.
Status CommitOne(const std::string& dir, const JournalStep& step, const std::string& contents) {
  Status s = WriteFile(dir, step.temp, contents, Flush::kNow);
  if (s.ok()) s = Rename(dir, step.temp, step.target);
  if (!s.ok()) {
    Unlink(dir, step.temp);
    return s;
  }
  int dir_fd = -1;
  s = OpenDirectory(dir, &dir_fd);
  if (!s.ok()) return s;
  s = SyncDirectory(dir, dir_fd);
  close(dir_fd);
  return s;
}

// Steps 1 and 2 for the new files of `steps` (the first updates.size()):
// each written under its temporary name and its write-back started; *written
// the descriptors, for FlushAndClose. On failure none is left.
Status WriteNewFiles(const std::string& dir, const std::vector<JournalStep>& steps,
                     const std::vector<FileUpdate>& updates, std::vector<int>* written) {
  written->reserve(updates.size() + 1);
  Status s;
  for (size_t i = 0; i < updates.size() && s.ok(); ++i) {
    int fd = -1;
    s = WriteFile(dir, steps[i].temp, updates[i].contents, Flush::kStart, &fd);
    if (fd >= 0) written->push_back(fd);
  }
  if (!s.ok()) {
    FlushAndClose(*written, dir);
    written->clear();
    for (size_t i = 0; i < updates.size(); ++i) Unlink(dir, steps[i].temp);
  }
  return s;
}

// The rest of a journalled commit once its new files (the first `new_files`
// steps) are written: the journal written and flushed with the files still
// open in `written`, the moment of commit, the renames. On a failure before
// the moment of commit the new files go and the old ones stand.
Status CommitJournal(const std::string& dir, const std::vector<JournalStep>& steps, size_t new_files,
                     std::vector<int> written) {
  int fd = -1;
  Status s = WriteFile(dir, kJournalTempName, EncodeJournal(steps), Flush::kStart, &fd);
  if (fd >= 0) written.push_back(fd);
  // The new files and the journal reach the disk before the journal's
  // rename can, so a crash before the rename leaves the old files.
  Status flushed = FlushAndClose(written, dir);
  if (s.ok()) s = flushed;
  // Step 3, the moment of commit.
  int dir_fd = -1;
  bool journal_named = false;
  if (s.ok()) s = OpenDirectory(dir, &dir_fd);
  if (s.ok()) s = Rename(dir, kJournalTempName, kJournalFileName);
  if (s.ok()) journal_named = true;
  if (s.ok()) s = SyncDirectory(dir, dir_fd);
  if (!s.ok()) {
    // Not committed: the old files stand and the new ones go, the journal
    // too when it took its name but the folder could not be flushed (left,
    // it would have the next holder of the lock do its deletions alone).
    if (journal_named) Unlink(dir, kJournalFileName);
    for (size_t i = 0; i < new_files; ++i) Unlink(dir, steps[i].temp);
    Unlink(dir, kJournalTempName);
    if (dir_fd >= 0) close(dir_fd);
    return s;
  }
  // Steps 4 and 5, from the steps in memory: the journal on disk says the same.
  s = ApplyJournal(dir, steps, dir_fd);
  close(dir_fd);
  return s;
}

// Whether `name` is `target` prepared by some process: target.<pid>.new.
bool IsPreparedName(std::string_view name, std::string_view target) {
  constexpr std::string_view kNew = ".new";
  if (name.size() <= target.size() + 1 + kNew.size() || !name.starts_with(target) || !name.ends_with(kNew) ||
      name[target.size()] != '.') {
    return false;
  }
  std::string_view pid = name.substr(target.size() + 1, name.size() - target.size() - 1 - kNew.size());
  return std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The steps of `updates`: each new file under its temporary name (its own,
// or the target's name + ".new") renamed over its target.
std::vector<JournalStep> UpdateSteps(const std::string& dir, const std::vector<FileUpdate>& updates) {
  std::vector<JournalStep> steps;
  for (const FileUpdate& u : updates) {
    std::string target = TargetName(dir, u.name);
    std::string temp = u.tempName.empty() ? target + ".new" : u.tempName;
    steps.push_back({std::move(temp), std::move(target)});
  }
  return steps;
}

}  // namespace

Status CommitFiles(const std::string& dir, const std::vector<FileUpdate>& updates) {
  return CommitChanges(dir, updates, {});
}

Status CommitChanges(const std::string& dir, const std::vector<FileUpdate>& updates,
                     const std::vector<std::string>& removals) {
  std::vector<JournalStep> steps = UpdateSteps(dir, updates);
  steps.reserve(updates.size() + removals.size());
  for (const std::string& name : removals) {
    std::string actual;
    if (FindFile(dir, name, &actual)) steps.push_back({"", std::move(actual)});
  }
  if (steps.empty()) return Status::Ok();
  if (steps.size() == 1 && !updates.empty()) return CommitOne(dir, steps[0], updates[0].contents);
  std::vector<int> written;
  Status s = WriteNewFiles(dir, steps, updates, &written);
  if (!s.ok()) return s;
  return CommitJournal(dir, steps, updates.size(), std::move(written));
}

Status PrepareCommit(const std::string& dir, const std::vector<FileUpdate>& updates, PreparedCommit* prepared) {
  const std::string own = "." + std::to_string(door::ProcessId()) + ".new";
  std::vector<JournalStep> steps;
  for (const FileUpdate& u : updates) {
    std::string target = TargetName(dir, u.name);
    steps.push_back({target + own, target});
  }
  // What a program killed while it prepared these files left: nobody else
  // writes them, so every such name but this process's is a leftover.
  for (const std::string& name : FolderNames(dir)) {
    for (const JournalStep& step : steps) {
      if (name != step.temp && IsPreparedName(name, step.target)) Unlink(dir, name);
    }
  }
  std::vector<int> written;
  Status s = WriteNewFiles(dir, steps, updates, &written);
  if (s.ok()) s = FlushAndClose(written, dir);
  if (!s.ok()) {
    for (const JournalStep& step : steps) Unlink(dir, step.temp);
    return s;
  }
  prepared->steps = std::move(steps);
  return Status::Ok();
}

Status CommitPrepared(const std::string& dir, const PreparedCommit& prepared) {
  return CommitJournal(dir, prepared.steps, prepared.steps.size(), {});
}

Status CommitPreparedWith(const std::string& dir, const PreparedCommit& prepared,
                          const std::vector<FileUpdate>& updates) {
  if (updates.empty()) return CommitPrepared(dir, prepared);
  std::vector<JournalStep> steps = UpdateSteps(dir, updates);
  std::vector<int> written;
  Status s = WriteNewFiles(dir, steps, updates, &written);
  if (!s.ok()) {
    DiscardPrepared(dir, prepared);
    return s;
  }
  steps.insert(steps.end(), prepared.steps.begin(), prepared.steps.end());
  return CommitJournal(dir, steps, steps.size(), std::move(written));
}

void DiscardPrepared(const std::string& dir, const PreparedCommit& prepared) {
  for (const JournalStep& step : prepared.steps) Unlink(dir, step.temp);
}

Status RecoverInterruptedCommit(const std::string& dir) {
  struct stat st;
  if (stat(JoinPath(dir, kJournalFileName).c_str(), &st) != 0) return Status::Ok();
  std::string journal;
  Status s = ReadWholeFile(dir, kJournalFileName, &journal);
  if (!s.ok()) return s;
  std::vector<JournalStep> steps;
  LineReader reader(journal, kJournalFileName);
  std::string_view temp, target;
  while (reader.NextLine(&temp) && reader.NextLine(&target)) steps.push_back({std::string(temp), std::string(target)});
  int dir_fd = -1;
  s = OpenDirectory(dir, &dir_fd);
  if (s.ok()) {
    s = ApplyJournal(dir, steps, dir_fd);
    close(dir_fd);
  }
  ForgetFolderView(dir);
  return s;
}

}  // namespace game
