// Purging the game folder: finished games, and with a limit games nobody
// has played for that many days, are removed; the games left are numbered
// 1..n again, and every caller's game slots follow them.
//
// A node playing a game holds its lock. Such a game is never touched, and no
// game numbered above it may move (its lobby and turn program know the
// games by number), so while a lock is held only games above every game
// that stays can go: the plan removes what it may and tells why it left the
// rest.
#ifndef NOVADRIFT_SYSOP_PURGE_H_
#define NOVADRIFT_SYSOP_PURGE_H_

#include <string>
#include <vector>

#include "door/platform/clock.h"
#include "game/caller_registry.h"
#include "game/journal_commit.h"
#include "game/status.h"
#include "sysop/folder.h"

namespace sysop {

struct PurgeRule {
  // Also games not played for more than `idleDays` days (by the header's
  // date against today); -1: finished games only.
  int idleDays = -1;
};

struct PurgePlan {
  // newNumber[g] for game g (1..count; index 0 unused): its number after the
  // purge, 0 when it is removed.
  std::vector<int> newNumber;
  // What is removed and why, what moves, and what was left that the rule
  // would have removed: one line each, for the sysop.
  std::vector<std::string> lines;
  bool changes() const;
};

// Days from 1 January 1970 to the date; "MM-DD-YYYY" (a header's
// lastPlayed) is read by DayOfDateText, false when it is no date.
int DayNumber(int year, int month, int day);
bool DayOfDateText(const std::string& text, int* day);

// Which games go and the numbers of those that stay. Pure.
PurgePlan PlanPurge(const std::vector<GameFacts>& games, const PurgeRule& rule, const door::ClockTime& today);

// A caller's game slots after the purge: a removed game's slot is freed,
// the others carry their game's new number, and the slots are filled from
// slot 1 up again, in their order. Pure.
game::CallerRecord RenumberSlots(const game::CallerRecord& record, const std::vector<int>& newNumber);

// The files of the commit that carries the plan out: the games that move
// get their files under their new numbers (read from `dir`), every file of
// a number no game keeps goes, and "games.nd" and "user.nd" are rewritten.
// REQUIRES: the DirectoryLock of `dir` is held.
game::Status PurgeChangesLocked(const std::string& dir, const FolderFacts& facts, const PurgePlan& plan,
                                std::vector<game::FileUpdate>* updates, std::vector<std::string>* removals);

// The whole purge in one step under the folder's lock: read, plan, and
// (unless `dry_run`) commit. *lines tells the sysop what was done.
game::Status Purge(const std::string& dir, const PurgeRule& rule, const door::ClockTime& today, bool dry_run,
                   std::vector<std::string>* lines);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_PURGE_H_
