/*
 * Removes finished games, and optionally games idle past a limit, from a game folder, then numbers
 * the games that are left 1..n again. Reason decides for each game whether the rule would remove
 * it. PlanPurge turns those reasons into the new numbers and the sysop's lines, keeping back games
 * that a held lock forbids removing. PurgeChangesLocked turns a plan into file writes and
 * removals, and RenumberSlots follows each caller's slots to their games' new numbers. Purge does
 * this in order under the directory lock: read the folder, plan, then commit unless nothing
 * changes or it is a dry run.
 */
#include "sysop/purge.h"

#include <algorithm>
#include <cstdio>

#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/file_read.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/markers.h"

namespace sysop {
namespace {

// Why the rule would remove game `g`: "" when it would not.
std::string Reason(const GameFacts& g, const PurgeRule& rule, int today) {
  // Finished is tested before the header, so a finished game with an unreadable header still has a
  // reason.
  if (g.entry.status == game::GameEntry::kFinished) return "finished";
  int last = 0;
  // There is no idle reason when the rule is off, the header is unreadable, or lastPlayed is not a
  // valid date.
  if (rule.idleDays < 0 || !g.readable || !DayOfDateText(g.header.lastPlayed, &last)) return "";
  int idle = today - last;
  // Idle must exceed the limit. With idleDays 30, a game idle 31 days goes and one idle 30 days
  // stays.
  if (idle <= rule.idleDays) return "";
  return "not played for " + std::to_string(idle) + " days (last " + g.header.lastPlayed + ")";
}

std::string Name(int game_no) { return "game " + std::to_string(game_no); }

// Every file the door keeps under a game's number (its lock apart).
const char* const kGameExtensions[] = {game::kHeaderExtension, game::kPlanetExtension, game::kFleetExtension,
                                       game::kKnowledgeExtension, game::kScoreExtension,
                                       game::kEventExtension, game::kOutcomeExtension};

}  // namespace

bool PurgePlan::changes() const {
  // A removed game has new number 0, which differs from g, so it counts as a change. With no
  // games, newNumber has only index 0 and the result is false.
  for (size_t g = 1; g < newNumber.size(); ++g) {
    if (newNumber[g] != static_cast<int>(g)) return true;
  }
  return false;
}

int DayNumber(int year, int month, int day) {
  // Days from the civil date (proleptic Gregorian), counted from March so
  // that the leap day ends the year.
  year -= month <= 2 ? 1 : 0;
  // Subtracting 399 makes the division round down for negative years, so eras stay 400-year
  // blocks.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  // March maps to 0 and February to 11. For 1 January, (153*10+2)/5 = 306, so the day of the year
  // is 306.
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01 this gives year 1969, era 4 and day_of_era 135080; 4*146097 + 135080 = 719468,
  // so the result is 0.
  return era * 146097 + day_of_era - 719468;
}

bool DayOfDateText(const std::string& text, int* day) {
  int month = 0, d = 0, year = 0;
  char sep1 = 0, sep2 = 0;
  // The fixed length of 10 rejects "1-1-2026". The day is only checked against 1..31, not against
  // the month's length.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%2d%c%2d%c%4d", &month, &sep1, &d, &sep2, &year) != 5 ||
      sep1 != '-' || sep2 != '-' || month < 1 || month > 12 || d < 1 || d > 31 || year < 1900) {
    return false;
  }
  *day = DayNumber(year, month, d);
  return true;
}

PurgePlan PlanPurge(const std::vector<GameFacts>& games, const PurgeRule& rule, const door::ClockTime& today) {
  const int count = static_cast<int>(games.size());
  const int today_number = DayNumber(today.year, today.month, today.day);
  // Indexed by game number, so games must be numbered 1..count; index 0 stays empty.
  std::vector<std::string> reason(static_cast<size_t>(count) + 1);
  const GameFacts* lowest_locked = nullptr;
  for (const GameFacts& g : games) {
    // This is the first locked game in the vector's order, which is the lowest-numbered one when
    // games come in number order.
    if (g.locked && lowest_locked == nullptr) lowest_locked = &g;
    reason[static_cast<size_t>(g.gameNo)] = Reason(g, rule, today_number);
  }
  PurgePlan plan;
  plan.newNumber.assign(static_cast<size_t>(count) + 1, 0);
  std::vector<bool> removed(static_cast<size_t>(count) + 1, false);
  // With a game in use, only the games above every game that stays may go:
  // removing any other would move a game at or above the one in use.
  int first_removable = 1;
  // Walk down from the top over games that have a reason and are numbered above the first locked
  // game. With 1 finished, 2 locked, 3 finished, 4 running, 5 and 6 finished, the walk stops at 5,
  // so only 5 and 6 go.
  if (lowest_locked != nullptr) {
    first_removable = count + 1;
    while (first_removable - 1 > lowest_locked->gameNo && !reason[static_cast<size_t>(first_removable - 1)].empty()) {
      --first_removable;
    }
  }
  for (const GameFacts& g : games) {
    const size_t n = static_cast<size_t>(g.gameNo);
    if (reason[n].empty()) continue;
    if (g.locked) {
      plan.lines.push_back("left " + Name(g.gameNo) + " (" + reason[n] + "): in use by node " +
                           std::to_string(g.lockNode));
    } else if (g.gameNo < first_removable) {
      // lowest_locked is set here, because first_removable exceeds 1 only when a lock was found.
      const std::string user = Name(lowest_locked->gameNo) + ", in use by node " + std::to_string(lowest_locked->lockNode);
      plan.lines.push_back("left " + Name(g.gameNo) + " (" + reason[n] + "): " +
                           (g.gameNo < lowest_locked->gameNo ? "removing it would renumber " + user
                                                             : "a game above it would move while " + user +
                                                                   " is below it"));
    } else {
      removed[n] = true;
      plan.lines.push_back("removed " + Name(g.gameNo) + ": " + reason[n]);
    }
  }
  // Kept games get dense numbers in their old order. With 1 and 3 removed from four games, 2
  // becomes 1 and 4 becomes 2.
  int next = 0;
  for (int g = 1; g <= count; ++g) {
    if (removed[static_cast<size_t>(g)]) continue;
    plan.newNumber[static_cast<size_t>(g)] = ++next;
    if (next != g) plan.lines.push_back(Name(g) + " is now " + Name(next));
  }
  return plan;
}

game::CallerRecord RenumberSlots(const game::CallerRecord& record, const std::vector<int>& newNumber) {
  game::CallerRecord result = record;
  int k = 0;
  for (int slot = 1; slot <= game::kGameSlots; ++slot) {
    // Clear every slot first, so the compacted slots below leave no leftovers at their end.
    result.slotGame[slot] = 0;
    result.slotPlayer[slot] = 0;
  }
  for (int slot = 1; slot <= game::kGameSlots; ++slot) {
    const int g = record.slotGame[slot];
    if (g <= 0) continue;
    // A slot naming a game the registry does not know is kept as it is.
    const int renumbered = g < static_cast<int>(newNumber.size()) ? newNumber[static_cast<size_t>(g)] : g;
    if (renumbered == 0) continue;
    ++k;
    result.slotGame[k] = renumbered;
    result.slotPlayer[k] = record.slotPlayer[slot];
  }
  return result;
}

game::Status PurgeChangesLocked(const std::string& dir, const FolderFacts& facts, const PurgePlan& plan,
                                std::vector<game::FileUpdate>* updates, std::vector<std::string>* removals) {
  const int count = static_cast<int>(facts.games.size());
  game::GamesTable table;
  for (const GameFacts& g : facts.games) {
    // The new numbers are dense, so gameCount ends as the number of kept games.
    const int to = plan.newNumber[static_cast<size_t>(g.gameNo)];
    if (to == 0) continue;
    table.gameCount = std::max(table.gameCount, to);
    table.games[to] = g.entry;
  }
  // A game that moves: its files under the new number, each read whole; a
  // file it lacks goes from the new number too (a score board of the game
  // that had it). Its old number's lock is stale: no node plays a game that
  // may move.
  for (const GameFacts& g : facts.games) {
    const int to = plan.newNumber[static_cast<size_t>(g.gameNo)];
    if (to == g.gameNo) continue;
    // A removed game's lock name is also queued, before the continue that skips its files.
    removals->push_back(game::GameLockFileName(g.gameNo));
    if (to == 0) continue;
    for (const char* extension : kGameExtensions) {
      const std::string from = game::GameBaseName(g.gameNo) + extension;
      const std::string target = game::GameBaseName(to) + extension;
      // Removing the target keeps the previous holder's file (such as a removed game's score
      // board) from staying under a game that lacked one.
      if (!game::FileExists(dir, from)) {
        removals->push_back(target);
        continue;
      }
      std::string contents;
      game::Status s = game::ReadWholeFile(dir, from, &contents);
      // A failed read returns with the updates only partly built; Purge then commits nothing.
      if (!s.ok()) return s;
      updates->push_back({target, std::move(contents), ""});
    }
  }
  // The numbers past the last game: nothing of theirs stays.
  for (int n = table.gameCount + 1; n <= count; ++n) {
    for (const char* extension : kGameExtensions) removals->push_back(game::GameBaseName(n) + extension);
  }
  // The games table is written through its temporary file name.
  updates->push_back({game::kGamesFile, game::EncodeGames(table), game::kGamesTempFile});
  game::CallerTable callers = facts.callers;
  // Every caller record is renumbered with the same plan, so slots pointing at removed games are
  // freed in the same commit.
  for (int n = 1; n <= game::kCallerSlots; ++n) {
    callers[static_cast<size_t>(n)] = RenumberSlots(callers[static_cast<size_t>(n)], plan.newNumber);
  }
  game::AppendCallerFile(callers, updates);
  return game::Status::Ok();
}

game::Status Purge(const std::string& dir, const PurgeRule& rule, const door::ClockTime& today, bool dry_run,
                   std::vector<std::string>* lines) {
  game::DirectoryLock lock;
  FolderFacts facts;
  game::Status s = lock.Acquire(dir);
  // The folder is read only once the lock is held, so the plan matches what the commit will
  // replace.
  if (s.ok()) s = ReadFolderLocked(dir, &facts);
  if (!s.ok()) return s;
  PurgePlan plan = PlanPurge(facts.games, rule, today);
  *lines = plan.lines;
  // A plan that keeps games back still reports why through its lines before this note.
  if (!plan.changes()) {
    lines->push_back("nothing removed");
    return game::Status::Ok();
  }
  if (dry_run) {
    lines->push_back("dry run: nothing changed");
    return game::Status::Ok();
  }
  std::vector<game::FileUpdate> updates;
  std::vector<std::string> removals;
  s = PurgeChangesLocked(dir, facts, plan, &updates, &removals);
  if (s.ok()) s = game::CommitChanges(dir, updates, removals);
  return s;
}

}  // namespace sysop
