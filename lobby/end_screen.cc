/*
 * Builds the finished-games row and the lines of a game's end screen from its GameEnd record, and
 * shows each end screen the caller has not yet seen. FinishedRow asks RowWith for whole names
 * first, then for ever shorter cuts, then for no names, until the row fits 80 columns.
 * ShowEndScreens takes games from the front of lobby.unseenEnds, prints EndScreenLines and pauses.
 * Then, under the directory lock, it marks the end as seen for the caller's player in that game.
 */
#include "lobby/end_screen.h"

#include "door/display.h"
#include "door/input.h"
#include "door/markup.h"
#include "game/directory_lock.h"
#include "game/text_number.h"
#include "lobby/flows.h"
#include "lobby/places.h"

namespace lobby {
namespace {

constexpr size_t kRowWidth = 80;

// The winners of `end` as the finished row names them, each cut to `cut`
// characters (0: not cut).
std::string WinnerNames(const game::GameEnd& end, size_t cut) {
  std::string names;
  for (int i = 0; i < end.outcome.winnerCount; ++i) {
    // Markup is dropped before trailing blanks are trimmed and before the cut, so `cut` counts
    // only the letters shown; winners hold player numbers that index empireName.
    std::string name(game::TrimRight(PlainName(end.empireName[end.outcome.winners[static_cast<size_t>(i)]])));
    if (cut > 0 && name.size() > cut) name.resize(cut);
    names += (i > 0 ? "/" : "") + name;
  }
  return names;
}

// The row with names cut to `cut` (0: whole), or without names (`named`
// false).
std::string RowWith(const std::vector<int>& finished, const std::map<int, game::GameEnd>& ends, bool named,
                    size_t cut) {
  std::string row = "Finished Games:";
  if (finished.empty()) return row + " None";
  for (size_t i = 0; i < finished.size(); ++i) {
    // Every entry starts with its own blank and all but the first also get ", ", which gives the
    // double blank of "2,  3".
    row += (i > 0 ? ", " : "") + std::string(" ") + std::to_string(finished[i]);
    auto end = ends.find(finished[i]);
    if (named && end != ends.end() && end->second.outcome.won()) row += " (" + WinnerNames(end->second, cut) + ")";
  }
  return row;
}

}  // namespace

std::string PlainName(const std::string& name) {
  std::string plain;
  for (char c : name) {
    if (door::MarkupColour(c) < 0) plain += c;
  }
  return plain;
}

// Each shorter cut rebuilds the whole row; the loop stops at the first cut that fits or after a
// cut of 1.
std::string FinishedRow(const std::vector<int>& finished, const std::map<int, game::GameEnd>& ends) {
  std::string row = RowWith(finished, ends, true, 0);
  for (size_t cut = game::kNameSize; row.size() > kRowWidth && cut >= 1; --cut) {
    row = RowWith(finished, ends, true, cut);
  }
  if (row.size() > kRowWidth) row = RowWith(finished, ends, false, 0);
  return row;
}

std::vector<std::string> EndScreenLines(int gameNo, const game::GameEnd& end) {
  const game::Numbered<std::string, game::kMaxPlayers>& names = end.empireName;
  std::vector<std::string> lines = {
      "Nova Drift: game " + std::to_string(gameNo) + " is over.",
      "",
      game::WonByLine(end.outcome, names),
      "",
  };
  const std::vector<std::string>& heads = game::StandingHeadLines();
  lines.insert(lines.end(), heads.begin(), heads.end());
  int turns = 0;
  for (int p = 1; p <= end.table.playerCount; ++p) {
    lines.push_back(game::StandingLine(names[p], end.table.players[p]));
    turns += end.table.players[p].turnsPlayed;
  }
  game::GameHeader condition;
  condition.victoryType = end.victoryType;
  condition.victoryTarget = end.victoryTarget;
  lines.push_back("");
  lines.push_back(game::VictoryLine(condition));
  lines.push_back("The game ended on day " + std::to_string(end.gameDay) + ", after " + std::to_string(turns) +
                  " turns played in all.");
  return lines;
}

void ShowEndScreens(Lobby& lobby) {
  while (!lobby.unseenEnds.empty()) {
    const int gameNo = lobby.unseenEnds.front();
    // The game is taken off the list before the checks, so a game without an outcome record or
    // without a slot for the caller is dropped, not retried.
    lobby.unseenEnds.erase(lobby.unseenEnds.begin());
    auto end = lobby.ends.find(gameNo);
    const int k = game::FindGameSlot(lobby.caller, gameNo);
    if (end == lobby.ends.end() || k == 0) continue;
    int black = 0;
    DoorClearScreen(black);
    int row = 1;
    for (const std::string& line : EndScreenLines(gameNo, end->second)) {
      // Plain text: an empire's name never colours the screen.
      if (!line.empty()) door::Print(line, {.row = row, .column = 1});
      ++row;
    }
    // The cursor is left one row past the last line, since empty lines advance the row too.
    door::SetCurrentRow(row);
    door::SetCurrentColumn(1);
    DoorPause();
    // The lock is taken only after the pause and lives for this pass of the loop, around the one
    // write that marks the end seen by slotPlayer[k], the caller's player number in that game.
    game::DirectoryLock hold;
    Check(hold.Acquire(lobby.dir), kPlaceEndScreen);
    Check(game::MarkEndSeenLocked(lobby.dir, gameNo, lobby.caller.slotPlayer[k]), kPlaceEndScreen);
  }
}

}  // namespace lobby
