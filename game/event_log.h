// A game's event log, base + ".evt": what happened to each empire, kept so
// that a player who was away learns it at the next turn.
//
// The file is a line file (lines end in CR LF):
//   lines 1-4   per player slot 1..4, the sequence number of the last entry
//               that player has been shown (number lines; 0 = none yet)
//   then        one entry a line, oldest first:
//               <sequence>,<game day>,<slots>,<text>
//               the sequence number counts up by one per entry; <slots> are
//               the digits of the player slots that may see the entry
//               ("2", "134"); the text runs to the end of the line, commas
//               and all, as written (an empire name in it keeps its markup
//               characters, shown plain).
// Only the last kEventLogBound entries are kept. A missing file is an empty
// log (a new game, or one older than the log); any other damage is an error
// as in the game's other files.
//
// Whoever changes the log holds the game: the turn program reads it with the
// game and writes it in the save's commit, and the join takes the game's
// lock before it adds its entry. Another writer must hold the game's lock
// too (and read the log under the folder's lock), or a turn saved meanwhile
// would write its older copy over the entry.
#ifndef NOVADRIFT_GAME_EVENT_LOG_H_
#define NOVADRIFT_GAME_EVENT_LOG_H_

#include <string>
#include <string_view>
#include <vector>

#include "game/galaxy.h"
#include "game/journal_commit.h"
#include "game/status.h"

namespace game {

// The entries a log keeps. A turn adds at most a few dozen (two shots for
// each of at most 19 fleets, and a settlement for each), so three other
// players' turns fit with room to spare: a player who plays every day
// normally misses no entry, and the file stays near 30 KB, read whole at
// every turn.
inline constexpr int kEventLogBound = 300;

// The longest text an entry keeps.
inline constexpr size_t kEventTextLimit = 240;

// The set of player slots that may see an entry: bit p for slot p.
using EventReaders = unsigned;
constexpr EventReaders ReaderSlot(int player) { return player >= 1 && player <= kMaxPlayers ? 1u << player : 0u; }
// Every slot 1..`player_count`.
EventReaders AllReaders(int player_count);
bool CanSee(EventReaders readers, int player);

struct Event {
  int sequence = 0;
  int day = 0;
  EventReaders readers = 0;
  std::string text;

  bool operator==(const Event&) const = default;
};

struct EventLog {
  // Per slot, the sequence number of the last entry shown to that player.
  PlayerTable<int> lastShown{};
  std::vector<Event> entries;  // oldest first, at most kEventLogBound

  bool operator==(const EventLog&) const = default;
};

// "3.evt" for game 3.
std::string EventFileName(int game_no);

// Adds an entry of game day `day` for `readers`, numbered after the last one,
// and drops the oldest past the bound. Control characters in `text` become
// blanks and it is cut at kEventTextLimit. An entry nobody may see is not
// kept.
void AppendEvent(EventLog& log, int day, EventReaders readers, std::string_view text);

// The sequence number of the newest entry; 0 for an empty log.
int LastSequence(const EventLog& log);

// The entries `player` may see that are newer than the last one shown to
// that player, oldest first.
std::vector<Event> UnseenEvents(const EventLog& log, int player);

// The file's contents, and back. Decoding: fewer than four mark lines is 62;
// an entry line of another form, or sequence numbers that do not count up,
// is 63 (`name` names the file in the detail).
std::string EncodeEventLog(const EventLog& log);
Status DecodeEventLog(std::string_view contents, const std::string& name, EventLog* log);

// The entry every player gets when `empire_name` takes slot `player`.
std::string JoinEventText(std::string_view empire_name, int player);

// ---- Files. REQUIRES for each: this process holds the DirectoryLock of `dir`.

// Reads game `game_no`'s log; a missing file is an empty log.
Status ReadEventLogLocked(const std::string& dir, int game_no, EventLog* log);

// Appends the log's file to *updates, for a commit with the game's files;
// nothing for an empty log (no entries, no marks), as a missing file reads.
void AppendEventLogFile(int game_no, const EventLog& log, std::vector<FileUpdate>* updates);

}  // namespace game

#endif  // NOVADRIFT_GAME_EVENT_LOG_H_
