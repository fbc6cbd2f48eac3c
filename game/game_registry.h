// The game registry "games.nd" (layout in file_format.h) and the lobby's
// changes of it, creating and joining a game, each one step that is atomic
// across nodes: under the folder's DirectoryLock the registry, the caller
// record and the game's header are read afresh, changed and committed
// together (journal_commit.h), and the game is locked for the node that goes on to
// play it. The table holds 10 games; an eleventh is refused.
#ifndef NOVADRIFT_GAME_GAME_REGISTRY_H_
#define NOVADRIFT_GAME_GAME_REGISTRY_H_

#include <array>
#include <string>
#include <string_view>

#include "game/file_format.h"
#include "game/galaxy.h"
#include "game/numbered.h"
#include "game/status.h"

namespace game {

struct GameEntry {
  static constexpr int kNeedsPlayers = 0;
  static constexpr int kFull = 1;
  static constexpr int kFinished = 2;

  int status = kNeedsPlayers;
  int joinedCount = 0;  // callers holding a player slot; 1 at creation
  int spare = 2;        // carried along, never interpreted
  int playerCount = 0;  // player slots, as in the game's header

  bool operator==(const GameEntry&) const = default;
};

struct GamesTable {
  int gameCount = 0;
  Numbered<GameEntry, kMaxGames> games{};  // games 1..gameCount
  int firstOpenGame = 0;  // lowest game whose status is 0; 0 = none

  bool operator==(const GamesTable&) const = default;
};

// The file's contents: gameCount, then four lines per game.
std::string EncodeGames(const GamesTable& table);
// Reads the file's contents and applies the load rule: a game whose
// joinedCount equals its playerCount is full (status 1), whatever the file
// says; firstOpenGame is found. A missing line is 62; a gameCount outside
// 0..10 is 63.
Status DecodeGames(std::string_view contents, GamesTable* table);

// Loads "games.nd" (a missing file is 53).
Status LoadGames(const std::string& dir, GamesTable* table);
// Replaces "games.nd" with the table, written as "temp.nd" and renamed over.
// A gameCount outside 0..10 is 63 and nothing is written.
Status RewriteGames(const std::string& dir, const GamesTable& table);

enum class CreateOutcome {
  kCreated,
  kTableFull,     // ten games exist: the eleventh is refused, nothing written
  kNoCallerSlot,  // the creator is already in nine games; nothing written
};
struct Creation {
  CreateOutcome outcome = CreateOutcome::kTableFull;
  int gameNo = 0;  // the new game's number when created
};

// For CreateGame and JoinGame: the registry change alone, the game left
// unlocked (no turn follows). Every node of a board, node 0 of a one-node
// board included, has its game locked.
inline constexpr int kNoNode = -1;

// Enters a newly generated galaxy as the next game (gameCount + 1) in one
// step: writes its four files (header as given, so the creator's empire name
// is in slot 1), appends its GameEntry (status 0, joinedCount 1, spare 2),
// puts it into the creator's lowest empty game slot as player 1, and,
// unless `node` is kNoNode, locks the game for that node (markers.h: this
// process holds the lock). A stale game lock left on the new number is
// removed first.
Status CreateGame(const std::string& dir, const Game& galaxy, int caller_record_no, int node,
                  Creation* result);

// The number the next created game takes (gameCount + 1, read afresh under
// the folder's lock) and the first of its four files already in the folder,
// left behind by a game the registry lost: CreateGame will not write over it.
// *left_over is "" when there is none.
Status FindLeftOverGameFile(const std::string& dir, int* game_no, std::string* left_over);

enum class JoinOutcome {
  kJoined,
  kNotOpen,           // no such game, or it no longer needs players
  kAlreadyInvolved,   // the caller is already in it
  kNoCallerSlot,      // the caller is already in nine games
  kInUse,             // another node is playing it (holderNode)
  kNoPlayerSlot,      // the header has no free slot (a damaged game)
  kUnreadable,        // the header or event log cannot be read (a damaged game; error)
};
struct Joining {
  JoinOutcome outcome = JoinOutcome::kNotOpen;
  int playerNo = 0;    // the caller's new player slot when joined
  int holderNode = 0;  // for kInUse
  int error = 0;       // for kUnreadable: the error number of the failed read
};

// Whether `empire_name` is the name a free player slot of a game's header
// holds, "None" (blanks around it do not count: the header reads its names
// without them). Any other name, "Nonesuch" too, is a player's.
bool IsFreeEmpireName(std::string_view empire_name);

// Joins the caller to game `game_no` in one step: with "games.nd", the
// caller's record and the game's header read afresh, takes the lowest player
// slot whose empire name is "None" and whose turnsPlayed is 0, writes the
// caller's empire name (the full 20-character field) there, keeps lastPlayed
// as it was, raises joinedCount (status 1 once the last slot is taken), puts
// the game into the caller's lowest empty game slot, and, unless `node` is
// kNoNode, locks the game for that node (as the hand-off needs; markers.h:
// this process holds the lock). The game's event log gets the entry of the
// join, for every player, in the same step; the newcomer is marked as having
// read the log up to it. Nothing changes on a refusal. A join is refused
// while another living process holds the game's lock, since that node's turn
// program would save its older header over the join; a stale lock is removed.
// A header or event log that cannot be read refuses the join (kUnreadable): the game is
// damaged, the folder is not. A failure with the registry or the callers'
// file is the returned status.
Status JoinGame(const std::string& dir, int game_no, int caller_record_no, int node,
                Joining* result);

// ---- For the sysop's tools. REQUIRES: the DirectoryLock of `dir` is held.
Status LoadGamesLocked(const std::string& dir, GamesTable* table);

}  // namespace game

#endif  // NOVADRIFT_GAME_GAME_REGISTRY_H_
