// A game's four files: header, planets, fleets and knowledge (file_format.h).
//
// Every operation takes the folder's DirectoryLock, so a load never sees half
// of another program's save, and every save replaces the four files at once:
// a program killed while saving leaves the old game or the new one. A save
// writes exactly the records of the game's size, so records left past the end
// by an earlier, larger game of the same number are dropped.
#ifndef NOVADRIFT_GAME_GALAXY_FILES_H_
#define NOVADRIFT_GAME_GALAXY_FILES_H_

#include <functional>
#include <string>
#include <vector>

#include "game/galaxy.h"
#include "game/journal_commit.h"
#include "game/status.h"

namespace game {

// "3.gax", "3.PLT", "3.FLT", "3.VIS" for game 3.
std::string HeaderFileName(int game_no);
std::string PlanetFileName(int game_no);
std::string FleetFileName(int game_no);
std::string KnowledgeFileName(int game_no);

// "MM-DD-YYYY", the form of a header's lastPlayed. The programs pass the
// session clock's date: the game library reads no clock.
std::string DateText(int month, int day, int year);

// Reads game `game_no`'s header. A missing file is 53.
Status ReadHeader(const std::string& dir, int game_no, GameHeader* header);

// Replaces game `game_no`'s header file.
Status WriteHeader(const std::string& dir, int game_no, const GameHeader& header);

// Loads the whole game into *game: the header, planets 1..planetCount, the
// fleets of players 1..playerCount (slots 1..fleetsPerPlayer) and their
// knowledge of every planet. Entries past those counts, and the per-turn
// values, are left at their defaults. A missing file is 53; a header whose
// counts exceed the tables (4 players, 19 fleets, 900 planets) is 63; a
// damaged record file is 62 (empty, short of a planet, or ending inside a
// record's numbers) or 63 (a record that holds other than numbers). Fleet
// and knowledge files may end early at a record's end: the records past it
// are empty slots and unknown planets. Records are checked as they are read:
// after an error found in a record file, *game holds part of the game and
// must not be played.
Status LoadGame(const std::string& dir, int game_no, Game* game);

// Saves the whole game as it is in memory (lastPlayed included: the turn
// program sets it to the day's DateText first). The four files are replaced
// together, and with them the files of `with` (the game's event log), all in
// one step. Counts beyond the tables are 63 and nothing is written.
Status SaveGame(const std::string& dir, int game_no, const Game& game, std::vector<FileUpdate> with = {});

// Files everybody writes, added to *more under the folder's lock (read and
// changed there) by a commit of a game's own files.
using MoreFiles = std::function<Status(std::vector<FileUpdate>* more)>;

// Commits `updates`, files of a game this node holds (nobody else writes
// them: written and flushed before the folder's lock is taken), and the
// files `more` (when given) adds under the lock, all in one step. On any
// failure the old files stand.
Status CommitHeldGameFiles(const std::string& dir, const std::vector<FileUpdate>& updates, const MoreFiles& more);

// ---- For the registries, which change game files inside their own commits.
// REQUIRES for each: this process holds the DirectoryLock of `dir`.

Status ReadHeaderLocked(const std::string& dir, int game_no, GameHeader* header);
// Appends the four files of the game to *updates; 63 for counts beyond the
// tables, 64 for a game number below 1.
Status AppendGameFiles(int game_no, const Game& game, std::vector<FileUpdate>* updates);
// The header file alone.
Status AppendHeaderFile(int game_no, const GameHeader& header, std::vector<FileUpdate>* updates);

}  // namespace game

#endif  // NOVADRIFT_GAME_GALAXY_FILES_H_
