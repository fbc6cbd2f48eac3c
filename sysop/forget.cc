#include "sysop/forget.h"

#include <vector>

#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/journal_commit.h"
#include "sysop/folder.h"
#include "sysop/listing.h"
#include "sysop/who.h"

namespace sysop {

game::Status ForgetCaller(const std::string& dir, const std::string& name, Forgetting* result) {
  *result = Forgetting();
  game::DirectoryLock lock;
  FolderFacts facts;
  game::Status s = lock.Acquire(dir);
  if (s.ok()) s = ReadFolderLocked(dir, &facts);
  if (!s.ok()) return s;
  const std::string key = game::CallerKey(name);
  int record_no = 0;
  for (int n = 1; n <= game::kCallerSlots && record_no == 0; ++n) {
    const game::CallerRecord& c = facts.callers[static_cast<size_t>(n)];
    if (!game::IsFreeRecord(c) && c.callerName == key) record_no = n;
  }
  if (record_no == 0) {
    result->refusal = "no caller named \"" + name + "\"";
    return game::Status::Ok();
  }
  result->recordNo = record_no;
  // A caller on a node keeps using the record until the call ends. A call
  // that starts after this looks the caller up under the lock, after the
  // record is freed, and meets a new caller's welcome.
  for (const door::NodeStatus& node : ReadLiveNodes(dir)) {
    if (game::CallerKey(node.caller) != key) continue;
    result->refusal = name + " is on node " + std::to_string(node.node) + " now";
    return game::Status::Ok();
  }
  std::vector<std::string> in_play = GamesInPlay(facts.callers[static_cast<size_t>(record_no)], facts.games);
  if (!in_play.empty()) {
    result->refusal = name + " is in ";
    for (size_t i = 0; i < in_play.size(); ++i) result->refusal += (i == 0 ? "" : ", ") + in_play[i];
    return game::Status::Ok();
  }
  facts.callers[static_cast<size_t>(record_no)] = game::FreeCallerRecord();
  std::vector<game::FileUpdate> updates;
  game::AppendCallerFile(facts.callers, &updates);
  s = game::CommitFiles(dir, updates);
  if (s.ok()) result->forgotten = true;
  return s;
}

}  // namespace sysop
