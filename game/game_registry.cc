#include "game/game_registry.h"

#include <algorithm>
#include <vector>

#include "game/caller_registry.h"
#include "game/directory_lock.h"
#include "game/event_log.h"
#include "game/file_read.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/journal_commit.h"
#include "game/line_file.h"
#include "game/markers.h"
#include "game/text_number.h"

namespace game {
namespace {

Status CheckCount(int game_count) {
  if (game_count < 0 || game_count > kMaxGames) {
    return Status::Error(ErrorCode::kBadRecordNumber, std::string(kGamesFile) + ": game count");
  }
  return Status::Ok();
}

Status CheckEntry(const GameEntry& e, int game_no) {
  const bool sane = e.status >= GameEntry::kNeedsPlayers && e.status <= GameEntry::kFinished && e.playerCount >= 1 &&
                    e.playerCount <= kMaxPlayers && e.joinedCount >= 0 && e.joinedCount <= kMaxPlayers;
  if (sane) return Status::Ok();
  return Status::Error(ErrorCode::kBadRecordNumber, std::string(kGamesFile) + " game " + std::to_string(game_no));
}

Status CheckCaller(int record_no) {
  if (record_no < 1 || record_no > kCallerSlots) {
    return Status::Error(ErrorCode::kBadRecordNumber,
                         std::string(kCallerFile) + " record " + std::to_string(record_no));
  }
  return Status::Ok();
}

Status AppendGamesFile(const GamesTable& table, std::vector<FileUpdate>* updates) {
  Status s = CheckCount(table.gameCount);
  if (s.ok()) updates->push_back({kGamesFile, EncodeGames(table), kGamesTempFile});
  return s;
}

bool IsFreePlayerSlot(const GameHeader& header, int p) {
  return header.turnsPlayed[p] == 0 && IsFreeEmpireName(header.empireName[p]);
}

// Locks `game_no` for `node` (no lock for kNoNode). The registry change is
// already committed; a failure here leaves the game unlocked, as after a
// turn, and is reported. A living process holding a lock on a number no game
// had yet keeps it: the node then cannot play the new game this time.
Status LockForNode(const std::string& dir, int game_no, int node) {
  if (node == kNoNode) return Status::Ok();
  LockAttempt attempt;
  return TryLockGameLocked(dir, game_no, node, &attempt);
}

// Takes `game_no` for `node` before a join changes anything (kNoNode: only
// looks for a living holder). *in_use names the holder when another process
// has it.
Status TakeForJoin(const std::string& dir, int game_no, int node, bool* in_use, int* holder_node) {
  *in_use = false;
  if (node != kNoNode) {
    LockAttempt attempt;
    Status s = TryLockGameLocked(dir, game_no, node, &attempt);
    if (s.ok() && !attempt.locked) {
      *in_use = true;
      *holder_node = attempt.holderNode;
    }
    return s;
  }
  GameLock holder;
  Status s = RemoveStaleGameLockLocked(dir, game_no, &holder, in_use);
  if (*in_use) *holder_node = holder.node;
  return s;
}

// The first of game `game_no`'s four files found in `dir`, "" for none.
std::string FirstFileOfGame(const std::string& dir, int game_no) {
  for (const std::string& name :
       {HeaderFileName(game_no), PlanetFileName(game_no), FleetFileName(game_no), KnowledgeFileName(game_no)}) {
    if (FileExists(dir, name)) return name;
  }
  return "";
}

}  // namespace

bool IsFreeEmpireName(std::string_view empire_name) { return TrimLeft(TrimRight(empire_name)) == kFreeName; }

Status LoadGamesLocked(const std::string& dir, GamesTable* table) {
  std::string contents;
  Status s = ReadWholeFile(dir, kGamesFile, &contents);
  if (!s.ok()) return s;
  return DecodeGames(contents, table);
}

std::string EncodeGames(const GamesTable& table) {
  std::string s;
  AppendNumberLine(&s, table.gameCount);
  for (int g = 1; g <= std::min(table.gameCount, kMaxGames); ++g) {
    const GameEntry& e = table.games[g];
    AppendNumberLine(&s, e.status);
    AppendNumberLine(&s, e.joinedCount);
    AppendNumberLine(&s, e.spare);
    AppendNumberLine(&s, e.playerCount);
  }
  return s;
}

Status DecodeGames(std::string_view contents, GamesTable* table) {
  GamesTable t;
  LineReader in(contents, kGamesFile);
  // Every line is a number and every game has its four: a registry that
  // reads otherwise is damaged, never an empty one (a new game would take
  // the number of a running one).
  Status s = in.ReadCheckedNumber(&t.gameCount);
  if (s.ok()) s = CheckCount(t.gameCount);
  for (int g = 1; s.ok() && g <= t.gameCount; ++g) {
    GameEntry& e = t.games[g];
    s = in.ReadCheckedNumber(&e.status);
    if (s.ok()) s = in.ReadCheckedNumber(&e.joinedCount);
    if (s.ok()) s = in.ReadCheckedNumber(&e.spare);
    if (s.ok()) s = in.ReadCheckedNumber(&e.playerCount);
    if (s.ok()) s = CheckEntry(e, g);
  }
  if (!s.ok()) return s;
  for (int g = 1; g <= t.gameCount; ++g) {
    GameEntry& e = t.games[g];
    // A finished game stays finished, full or not.
    if (e.status != GameEntry::kFinished && e.joinedCount == e.playerCount) e.status = GameEntry::kFull;
    if (e.status == GameEntry::kNeedsPlayers && t.firstOpenGame == 0) t.firstOpenGame = g;
  }
  *table = t;
  return Status::Ok();
}

Status LoadGames(const std::string& dir, GamesTable* table) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return LoadGamesLocked(dir, table);
}

Status RewriteGames(const std::string& dir, const GamesTable& table) {
  std::vector<FileUpdate> updates;
  Status s = AppendGamesFile(table, &updates);
  if (!s.ok()) return s;
  DirectoryLock lock;
  s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return CommitFiles(dir, updates);
}

Status CreateGame(const std::string& dir, const Game& galaxy, int caller_record_no, int node,
                  Creation* result) {
  Status s = CheckCaller(caller_record_no);
  DirectoryLock lock;
  GamesTable games;
  CallerTable callers;
  if (s.ok()) s = lock.Acquire(dir);
  if (s.ok()) s = LoadGamesLocked(dir, &games);
  if (s.ok()) s = ReadCallerTableLocked(dir, &callers);
  if (!s.ok()) return s;
  if (games.gameCount >= kMaxGames) {
    *result = {CreateOutcome::kTableFull, 0};
    return Status::Ok();
  }
  const int game_no = games.gameCount + 1;
  if (AddGameSlot(&callers[caller_record_no], game_no, 1) == 0) {
    *result = {CreateOutcome::kNoCallerSlot, 0};
    return Status::Ok();
  }
  games.gameCount = game_no;
  games.games[game_no] = {GameEntry::kNeedsPlayers, 1, 2, galaxy.header.playerCount};

  std::vector<FileUpdate> updates;
  s = AppendGameFiles(game_no, galaxy, &updates);
  // A new game's fleet slots that never held a fleet are records of blanks.
  for (FileUpdate& update : updates) {
    if (update.name != FleetFileName(game_no)) continue;
    const GameHeader& h = galaxy.header;
    for (int p = 1; p <= h.playerCount; ++p) {
      for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
        if (!(galaxy.fleets[p][f] == FleetRecord{})) continue;
        size_t at = static_cast<size_t>(FleetRecordNumber(p, f, h.fleetsPerPlayer) - 1) * kFleetRecordSize;
        update.contents.replace(at, kFleetRecordSize, kFleetRecordSize, ' ');
      }
    }
  }
  // A new game's number is past every registered game: files under it are
  // another game's (the registry lost it), never to be written over.
  if (s.ok()) {
    const std::string left_over = FirstFileOfGame(dir, game_no);
    if (!left_over.empty()) s = Status::Error(ErrorCode::kFileAlreadyExists, left_over);
  }
  if (s.ok()) s = AppendGamesFile(games, &updates);
  if (!s.ok()) return s;
  AppendCallerFile(callers, &updates);
  // No node plays an unregistered game: a lock on this number is stale
  // unless its holder still lives.
  GameLock holder;
  bool live = false;
  s = RemoveStaleGameLockLocked(dir, game_no, &holder, &live);
  // An event log left on the number belongs to no game: the new game's
  // starts empty.
  if (s.ok()) s = CommitChanges(dir, updates, {EventFileName(game_no)});
  if (s.ok()) s = LockForNode(dir, game_no, node);
  if (!s.ok()) return s;
  *result = {CreateOutcome::kCreated, game_no};
  return Status::Ok();
}

Status FindLeftOverGameFile(const std::string& dir, int* game_no, std::string* left_over) {
  DirectoryLock lock;
  GamesTable games;
  Status s = lock.Acquire(dir);
  if (s.ok()) s = LoadGamesLocked(dir, &games);
  if (!s.ok()) return s;
  *game_no = games.gameCount + 1;
  *left_over = FirstFileOfGame(dir, *game_no);
  return Status::Ok();
}

Status JoinGame(const std::string& dir, int game_no, int caller_record_no, int node,
                Joining* result) {
  Status s = CheckCaller(caller_record_no);
  DirectoryLock lock;
  GamesTable games;
  CallerTable callers;
  if (s.ok()) s = lock.Acquire(dir);
  if (s.ok()) s = LoadGamesLocked(dir, &games);
  if (s.ok()) s = ReadCallerTableLocked(dir, &callers);
  if (!s.ok()) return s;
  *result = Joining();
  if (game_no < 1 || game_no > games.gameCount ||
      games.games[game_no].status != GameEntry::kNeedsPlayers) {
    result->outcome = JoinOutcome::kNotOpen;
    return Status::Ok();
  }
  CallerRecord& caller = callers[caller_record_no];
  if (FindGameSlot(caller, game_no) != 0) {
    result->outcome = JoinOutcome::kAlreadyInvolved;
    return Status::Ok();
  }
  if (FindGameSlot(caller, 0) == 0) {
    result->outcome = JoinOutcome::kNoCallerSlot;
    return Status::Ok();
  }
  // The game is taken before it changes: a node playing it would save its
  // older header over the join.
  bool in_use = false;
  s = TakeForJoin(dir, game_no, node, &in_use, &result->holderNode);
  if (!s.ok()) return s;
  if (in_use) {
    result->outcome = JoinOutcome::kInUse;
    return Status::Ok();
  }
  GameHeader header;
  EventLog events;
  s = ReadHeaderLocked(dir, game_no, &header);
  if (s.ok()) s = ReadEventLogLocked(dir, game_no, &events);
  int slot = 0;
  for (int p = 1; s.ok() && p <= header.playerCount && slot == 0; ++p) {
    if (IsFreePlayerSlot(header, p)) slot = p;
  }
  if (!s.ok() || slot == 0) {
    if (node != kNoNode) ReleaseGameLockLocked(dir, game_no);
    result->outcome = s.ok() ? JoinOutcome::kNoPlayerSlot : JoinOutcome::kUnreadable;
    result->error = s.ok() ? 0 : s.number();
    return Status::Ok();
  }
  header.empireName[slot] = caller.empireName;
  GameEntry& entry = games.games[game_no];
  entry.joinedCount += 1;
  if (slot == header.playerCount || entry.joinedCount >= entry.playerCount) {
    entry.status = GameEntry::kFull;
  }
  AddGameSlot(&caller, game_no, slot);
  // Every player learns of the newcomer; the newcomer starts with the log
  // read up to here.
  AppendEvent(events, header.gameDay, AllReaders(header.playerCount), JoinEventText(header.empireName[slot], slot));
  events.lastShown[slot] = LastSequence(events);

  std::vector<FileUpdate> updates;
  s = AppendHeaderFile(game_no, header, &updates);
  if (s.ok()) AppendEventLogFile(game_no, events, &updates);
  if (s.ok()) s = AppendGamesFile(games, &updates);
  if (s.ok()) {
    AppendCallerFile(callers, &updates);
    s = CommitFiles(dir, updates);
  }
  if (!s.ok()) {
    if (node != kNoNode) ReleaseGameLockLocked(dir, game_no);
    return s;
  }
  result->outcome = JoinOutcome::kJoined;
  result->playerNo = slot;
  return Status::Ok();
}

}  // namespace game
