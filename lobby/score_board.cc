#include "lobby/score_board.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "door/display.h"
#include "door/input.h"
#include "door/session.h"
#include "door/text_screens.h"
#include "game/directory_lock.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/game_end.h"
#include "game/game_registry.h"
#include "game/journal_commit.h"
#include "game/score.h"
#include "game/text_number.h"
#include "lobby/flows.h"
#include "lobby/places.h"

namespace lobby {
namespace {

std::string AsOfLine(const door::ClockTime& now) {
  char time[40];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return Blanks(25) + "as of: " + game::DateText(now.month, now.day, now.year) + " at " + time;
}

// ---- The menu option --------------------------------------------------------

// The lowest game that still needs players, 0 = none.
int LowestOpenGame(const game::GamesTable& games) {
  for (int g = 1; g <= games.gameCount; ++g) {
    if (games.games[g].status == game::GameEntry::kNeedsPlayers) return g;
  }
  return 0;
}

// A game whose victory condition is met is over: "games.nd" says so already,
// and now so does what this run of the lobby holds, so that the menu no
// longer offers it.
void NoteFinished(Lobby& lobby, int gameNo) {
  lobby.games.games[gameNo].status = game::GameEntry::kFinished;
  for (int k = 1; k <= game::kGameSlots; ++k) {
    if (lobby.caller.slotGame[k] == gameNo) lobby.canPlay[k] = 'N';
  }
  if (lobby.firstOpenGame == gameNo) lobby.firstOpenGame = LowestOpenGame(lobby.games);
}

// Builds the score of game `gameNo`, shows it, and puts the status screen
// back as it was, or, when the score finished the game, drawn anew (the lines
// as shown would still offer the game). A game
// whose files cannot be read is logged (once per call) and the caller told so
// on the prompt row: a damaged game must not end the call.
Next ShowScore(Lobby& lobby, int gameNo) {
  BuiltScore score;
  const game::Status built = BuildScore(lobby.dir, gameNo, door_session.clock->Now(), &score);
  if (score.unreadable) {
    LogUnreadableGame(lobby, gameNo, built.number(), kPlaceScore);
    Tell(kDamagedGameMessage, 22);
    return Next::kSelectionPrompt;
  }
  Check(built, kPlaceScore);
  int black = 0;
  DoorClearScreen(black);
  const bool finished = score.outcome.won() && lobby.games.games[gameNo].status != game::GameEntry::kFinished;
  if (finished) NoteFinished(lobby, gameNo);
  DoorShowTextFile(game::JoinPath(lobby.dir, ScoreFileName(gameNo)), 0, 1);
  DoorPause();
  DoorClearScreen(black);
  if (finished) return Next::kStatusAnew;
  for (int row = 1; row <= 16; ++row) PrintAt(lobby.statusLines[row], row, 1);
  return Next::kSelectionPrompt;
}

}  // namespace

std::string ScoreFileName(int gameNo) { return game::GameBaseName(gameNo) + game::kScoreExtension; }

std::string ScoreFileText(int gameNo, const game::GameHeader& header, const game::ScoreTable& table,
                          const game::Outcome& outcome, const door::ClockTime& now) {
  std::vector<std::string> lines = {
      Blanks(27) + "Top Scores for Nova Drift",
      Blanks(35) + "Game #: " + game::GameBaseName(gameNo),
      AsOfLine(now),
      " ",
  };
  const std::vector<std::string>& heads = game::StandingHeadLines();
  lines.insert(lines.end(), heads.begin(), heads.end());
  for (int p = 1; p <= table.playerCount; ++p) {
    lines.push_back(game::StandingLine(header.empireName[p], table.players[p]));
    lines.push_back(" ");
  }
  lines.push_back(" ");
  lines.push_back(game::VictoryLine(header));
  lines.push_back(" ");
  if (outcome.won()) lines.push_back(game::WonByLine(outcome, header.empireName));
  lines.push_back(" ");
  lines.push_back(" ");
  std::string text;
  for (const std::string& line : lines) game::AppendTextLine(&text, line);
  return text;
}

game::Status BuildScore(const std::string& dir, int gameNo, const door::ClockTime& now, BuiltScore* built) {
  *built = BuiltScore();
  auto scored = std::make_unique<game::Game>();  // too large for the stack
  game::DirectoryLock lock;
  game::Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  s = game::ReadScoredGameLocked(dir, gameNo, scored.get());
  if (!s.ok()) {
    built->unreadable = true;
    return s;
  }
  const game::GameHeader& h = scored->header;
  game::ScoreTable table = game::ScoreGame(*scored);
  built->outcome = game::DecideOutcome(table, h.victoryType, h.victoryTarget);
  std::vector<game::FileUpdate> updates = {
      {ScoreFileName(gameNo), ScoreFileText(gameNo, h, table, built->outcome, now), ""}};
  bool finished_now = false;
  if (built->outcome.won()) {
    s = game::AppendFinish(dir, gameNo, game::EndOf(h, table, built->outcome), &updates, &finished_now);
  }
  if (s.ok()) s = game::CommitFiles(dir, updates);
  built->finishedNow = s.ok() && finished_now;
  return s;
}

Next ViewScore(Lobby& lobby) {
  const game::GamesTable& games = lobby.games;
  const std::string prompt = "Enter game # to view score of: (^1 - " + std::to_string(games.gameCount) + "^)";
  for (;;) {
    int n = AnswerValue(AskLine(3, prompt, 22, 1));
    if (n == 0) return Next::kStatusAnew;
    if (n < 1 || n > games.gameCount) {
      Tell("That game has not been created yet, please try again.", 22);
      continue;
    }
    if (games.games[n].status == game::GameEntry::kFinished &&
        !game::FileExists(lobby.dir, game::FleetFileName(n))) {
      Tell("That game was completed and removed.", 22);
      continue;
    }
    return ShowScore(lobby, n);
  }
}

}  // namespace lobby
