#include "game/galaxy_files.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string_view>

#include "game/directory_lock.h"
#include "game/file_read.h"
#include "game/galaxy_codec.h"
#include "game/text_number.h"

namespace game {
namespace {

Status CheckGameNumber(int game_no) {
  if (game_no < 1) return Status::Error(ErrorCode::kBadFileName, "game " + std::to_string(game_no));
  return Status::Ok();
}

// The tables hold the game only if its counts are within their capacity.
Status CheckCapacity(const GameHeader& h, int game_no) {
  if (h.playerCount < 0 || h.playerCount > kMaxPlayers || h.fleetsPerPlayer < 0 ||
      h.fleetsPerPlayer > kMaxFleets || h.planetCount < 0 || h.planetCount > kMaxPlanets) {
    return Status::Error(ErrorCode::kBadRecordNumber, HeaderFileName(game_no) + ": game size");
  }
  return Status::Ok();
}

// Number 0 and every number past `count` back to the default: a load
// reads numbers 1..count.
template <class T, int kLast>
void ResetUnread(Numbered<T, kLast>& table, int count) {
  table[0] = T();
  std::fill(table.begin() + count + 1, table.end(), T());
}

// Back to their defaults, in place (a Game is too large to build a fresh one
// on the stack): the entries a load of a game of `h`'s size does not read,
// and the per-turn values.
void ResetUnread(const GameHeader& h, Game* game) {
  ResetUnread(game->planets, h.planetCount);
  ResetUnread(game->fleets, h.playerCount);
  ResetUnread(game->knowledge, h.playerCount);
  for (int p = 1; p <= h.playerCount; ++p) {
    ResetUnread(game->fleets[p], h.fleetsPerPlayer);
    ResetUnread(game->knowledge[p], h.planetCount);
  }
  for (auto& row : game->moveUsed) row.fill(0);
  game->shotsFired.fill(0);
  for (auto& row : game->fleetSeen) row.fill(0);
}

// The record loads below read a game's record files as they must be to be
// played and saved again: every planet there (a cut planet file would lose
// planets at the next save), and numbers wherever numbers are stored
// (63 for the first record that holds other bytes). Fleet and knowledge
// files may end early, as hand-written ones do: their missing records are
// empty. An empty one, though, is what a crash leaves, not a game without
// fleets or sight (62), and so is one that ends inside a record's numbers:
// the record would be saved back whole with what it lost read as blanks.
// A file may end before a record's reserved bytes (file_format.h puts them
// last), as a hand-written one whose trailing blanks were trimmed does.

// The bytes of a record before its reserved ones.
constexpr size_t kPlanetNumbers = kPlanetRecordSize - kReservedSize;
constexpr size_t kFleetNumbers = kFleetRecordSize - kReservedSize;

// 62 when `file` ends inside the first `numbers` bytes of one of its records
// 1..`count` (of `size` bytes each); it may end at any record's end.
Status CheckNotCut(std::string_view file, size_t size, size_t numbers, int count, const std::string& name) {
  size_t whole = file.size() / size;
  size_t rest = file.size() % size;
  if (whole < static_cast<size_t>(count) && rest > 0 && rest < numbers) {
    return Status::Error(ErrorCode::kInputPastEnd, name + ": cut short in record " + std::to_string(whole + 1));
  }
  return Status::Ok();
}

Status LoadPlanets(std::string_view planets, int game_no, Game* game) {
  const GameHeader& h = game->header;
  if (h.planetCount > 0 &&
      planets.size() < static_cast<size_t>(h.planetCount - 1) * kPlanetRecordSize + kPlanetNumbers) {
    return Status::Error(ErrorCode::kInputPastEnd, PlanetFileName(game_no) + ": cut short");
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    if (!ReadPlanet(RecordAt(planets, n, kPlanetRecordSize), &game->planets[n])) {
      return Status::Error(ErrorCode::kBadRecordNumber, PlanetFileName(game_no) + " record " + std::to_string(n));
    }
  }
  return Status::Ok();
}

Status LoadFleets(std::string_view fleets, int game_no, Game* game) {
  const GameHeader& h = game->header;
  Status s = CheckNotCut(fleets, kFleetRecordSize, kFleetNumbers, h.playerCount * h.fleetsPerPlayer,
                         FleetFileName(game_no));
  if (!s.ok()) return s;
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      int r = FleetRecordNumber(p, f, h.fleetsPerPlayer);
      if (!ReadFleet(RecordAt(fleets, r, kFleetRecordSize), &game->fleets[p][f])) {
        return Status::Error(ErrorCode::kBadRecordNumber, FleetFileName(game_no) + " record " + std::to_string(r));
      }
    }
  }
  return Status::Ok();
}

Status LoadKnowledge(std::string_view knowledge, int game_no, Game* game) {
  const GameHeader& h = game->header;
  Status s = CheckNotCut(knowledge, kKnowledgeRecordSize, kKnowledgeRecordSize, h.playerCount * h.planetCount,
                         KnowledgeFileName(game_no));
  if (!s.ok()) return s;
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int n = 1; n <= h.planetCount; ++n) {
      int r = KnowledgeRecordNumber(p, n, h.planetCount);
      if (!ReadKnowledge(RecordAt(knowledge, r, kKnowledgeRecordSize), &game->knowledge[p][n])) {
        return Status::Error(ErrorCode::kBadRecordNumber,
                             KnowledgeFileName(game_no) + " record " + std::to_string(r));
      }
    }
  }
  return Status::Ok();
}

Status LoadGameLocked(const std::string& dir, int game_no, Game* game) {
  GameHeader header;
  Status s = ReadHeaderLocked(dir, game_no, &header);
  if (s.ok()) s = CheckCapacity(header, game_no);
  if (!s.ok()) return s;
  std::string planets, fleets, knowledge;
  s = ReadWholeFile(dir, PlanetFileName(game_no), &planets);
  if (s.ok()) s = ReadWholeFile(dir, FleetFileName(game_no), &fleets);
  if (s.ok()) s = ReadWholeFile(dir, KnowledgeFileName(game_no), &knowledge);
  if (!s.ok()) return s;

  ResetUnread(header, game);
  game->header = std::move(header);
  const GameHeader& h = game->header;
  s = LoadPlanets(planets, game_no, game);
  if (!s.ok()) return s;
  if ((h.playerCount * h.fleetsPerPlayer > 0 && fleets.empty()) ||
      (h.playerCount * h.planetCount > 0 && knowledge.empty())) {
    return Status::Error(ErrorCode::kInputPastEnd,
                         (fleets.empty() ? FleetFileName(game_no) : KnowledgeFileName(game_no)) + ": empty");
  }
  s = LoadFleets(fleets, game_no, game);
  if (s.ok()) s = LoadKnowledge(knowledge, game_no, game);
  return s;
}

}  // namespace

std::string GameBaseName(int game_no) { return std::to_string(game_no); }
std::string HeaderFileName(int game_no) { return GameBaseName(game_no) + kHeaderExtension; }
std::string PlanetFileName(int game_no) { return GameBaseName(game_no) + kPlanetExtension; }
std::string FleetFileName(int game_no) { return GameBaseName(game_no) + kFleetExtension; }
std::string KnowledgeFileName(int game_no) { return GameBaseName(game_no) + kKnowledgeExtension; }

std::string DateText(int month, int day, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
  return buf;
}

Status ReadHeaderLocked(const std::string& dir, int game_no, GameHeader* header) {
  Status s = CheckGameNumber(game_no);
  std::string contents;
  if (s.ok()) s = ReadWholeFile(dir, HeaderFileName(game_no), &contents);
  if (!s.ok()) return s;
  return DecodeHeader(contents, HeaderFileName(game_no), header);
}

Status ReadHeader(const std::string& dir, int game_no, GameHeader* header) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReadHeaderLocked(dir, game_no, header);
}

Status AppendHeaderFile(int game_no, const GameHeader& header, std::vector<FileUpdate>* updates) {
  Status s = CheckGameNumber(game_no);
  if (s.ok()) s = CheckCapacity(header, game_no);
  if (!s.ok()) return s;
  updates->push_back({HeaderFileName(game_no), EncodeHeader(header), ""});
  return Status::Ok();
}

Status WriteHeader(const std::string& dir, int game_no, const GameHeader& header) {
  std::vector<FileUpdate> updates;
  Status s = AppendHeaderFile(game_no, header, &updates);
  if (!s.ok()) return s;
  return CommitHeldGameFiles(dir, updates, nullptr);
}

Status AppendGameFiles(int game_no, const Game& game, std::vector<FileUpdate>* updates) {
  const GameHeader& h = game.header;
  Status s = AppendHeaderFile(game_no, h, updates);
  if (!s.ok()) return s;
  std::string planets;
  planets.reserve(static_cast<size_t>(h.planetCount) * kPlanetRecordSize);
  for (int n = 1; n <= h.planetCount; ++n) AppendPlanet(&planets, game.planets[n]);

  std::string fleets;
  fleets.reserve(static_cast<size_t>(h.playerCount * h.fleetsPerPlayer) * kFleetRecordSize);
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) AppendFleet(&fleets, game.fleets[p][f]);
  }

  std::string knowledge;
  knowledge.reserve(static_cast<size_t>(h.playerCount * h.planetCount) * kKnowledgeRecordSize);
  for (int p = 1; p <= h.playerCount; ++p) {
    AppendKnowledge(&knowledge, std::span<const int>(game.knowledge[p].entries).subspan(1, h.planetCount));
  }
  updates->push_back({PlanetFileName(game_no), std::move(planets), ""});
  updates->push_back({FleetFileName(game_no), std::move(fleets), ""});
  updates->push_back({KnowledgeFileName(game_no), std::move(knowledge), ""});
  return Status::Ok();
}

Status LoadGame(const std::string& dir, int game_no, Game* game) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return LoadGameLocked(dir, game_no, game);
}

Status SaveGame(const std::string& dir, int game_no, const Game& game, std::vector<FileUpdate> with) {
  std::vector<FileUpdate> updates;
  Status s = AppendGameFiles(game_no, game, &updates);
  if (!s.ok()) return s;
  for (FileUpdate& update : with) updates.push_back(std::move(update));
  return CommitHeldGameFiles(dir, updates, nullptr);
}

Status CommitHeldGameFiles(const std::string& dir, const std::vector<FileUpdate>& updates, const MoreFiles& more) {
  // The node holds the game: nobody else writes its files, which reach the
  // disk before the folder is taken from the other nodes.
  PreparedCommit prepared;
  Status s = PrepareCommit(dir, updates, &prepared);
  if (!s.ok()) return s;
  DirectoryLock lock;
  s = lock.Acquire(dir);
  std::vector<FileUpdate> shared;
  if (s.ok() && more) s = more(&shared);
  if (!s.ok()) {
    DiscardPrepared(dir, prepared);
    return s;
  }
  return CommitPreparedWith(dir, prepared, shared);
}

}  // namespace game
