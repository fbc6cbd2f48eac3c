/*
 * Decides whether a game has been won and records the result in two places: a per-game outcome
 * file of number and text lines, and a finished status in the shared games registry. A save of a
 * game's own files adds the registry change inside the same commit, reading the registry afresh
 * under the folder lock. A stamp file holding a judgement version makes every unfinished game be
 * judged once more whenever the stored version differs. Each player's seen flag lives in the
 * outcome file and is rewritten there.
 */
#include "game/game_end.h"

#include <memory>

#include "game/file_read.h"
#include "game/folder_view.h"
#include "game/galaxy_files.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

// Any decode failure of an outcome file is reported as this one error naming the file, in place of
// the decoder's own message.
Status Damaged(int game_no) {
  return Status::Error(ErrorCode::kBadRecordNumber, OutcomeFileName(game_no));
}

// The game number lies outside 1..gameCount of the registry just read.
Status BadGameNumber(int game_no) {
  return Status::Error(ErrorCode::kBadRecordNumber, std::string(kGamesFile) + " game " + std::to_string(game_no));
}


// A missing stamp file and a stamp that does not parse both read as version 0; only a failed read
// of a file that exists is an error.
Status ReadJudgedVersion(const std::string& dir, int* version) {
  *version = 0;
  if (!FileExists(dir, kJudgedFile)) return Status::Ok();
  std::string contents;
  Status s = ReadWholeFile(dir, kJudgedFile, &contents);
  if (!s.ok()) return s;
  LineReader in(contents, kJudgedFile);
  // A damaged judgement is no judgement: the games are judged again.
  if (!in.ReadCheckedNumber(version).ok()) *version = 0;
  return Status::Ok();
}

}  // namespace

std::string OutcomeFileName(int game_no) { return GameBaseName(game_no) + kOutcomeExtension; }

// Names are copied only for players 1..table.playerCount; the seen flags are not set here.
GameEnd EndOf(const GameHeader& header, const ScoreTable& table, const Outcome& outcome) {
  GameEnd end;
  end.outcome = outcome;
  end.gameDay = header.gameDay;
  end.victoryType = header.victoryType;
  end.victoryTarget = header.victoryTarget;
  end.table = table;
  for (int p = 1; p <= table.playerCount; ++p) end.empireName[p] = header.empireName[p];
  return end;
}

// Line order: winner count, each winner, gameDay, victoryType, victoryTarget, player count, then
// for each player a name and six figures ending with the seen flag. One winner among 2 players
// gives 1 + 1 + 3 + 1 + 2 × 7 = 20 lines. DecodeGameEnd reads the lines in this same order.
std::string EncodeGameEnd(const GameEnd& end) {
  std::string s;
  AppendNumberLine(&s, end.outcome.winnerCount);
  for (int i = 0; i < end.outcome.winnerCount; ++i) AppendNumberLine(&s, end.outcome.winners[static_cast<size_t>(i)]);
  AppendNumberLine(&s, end.gameDay);
  AppendNumberLine(&s, end.victoryType);
  AppendNumberLine(&s, end.victoryTarget);
  AppendNumberLine(&s, end.table.playerCount);
  for (int p = 1; p <= end.table.playerCount; ++p) {
    const PlayerScore& score = end.table.players[p];
    AppendTextLine(&s, end.empireName[p]);
    for (int figure : {score.turnsPlayed, score.planetsColonized, score.highestTech, score.creditsPerTurn,
                       score.totalWorth, end.seen[p]}) {
      AppendNumberLine(&s, figure);
    }
  }
  return s;
}

// Decodes into a local GameEnd, so *end is changed only when every line has been read and checked.
Status DecodeGameEnd(std::string_view contents, GameEnd* end) {
  GameEnd e;
  LineReader in(contents, "outcome file");
  Outcome& o = e.outcome;
  Status s = in.ReadCheckedNumber(&o.winnerCount);
  // The winner count is bounded before the loop below uses it as an index limit.
  if (s.ok() && (o.winnerCount < 0 || o.winnerCount > kMaxPlayers)) {
    s = Status::Error(ErrorCode::kBadRecordNumber, "outcome file: winners");
  }
  for (int i = 0; s.ok() && i < o.winnerCount; ++i) s = in.ReadCheckedNumber(&o.winners[static_cast<size_t>(i)]);
  if (s.ok()) s = in.ReadCheckedNumber(&e.gameDay);
  if (s.ok()) s = in.ReadCheckedNumber(&e.victoryType);
  if (s.ok()) s = in.ReadCheckedNumber(&e.victoryTarget);
  if (s.ok()) s = in.ReadCheckedNumber(&e.table.playerCount);
  if (s.ok() && (e.table.playerCount < 1 || e.table.playerCount > kMaxPlayers)) {
    s = Status::Error(ErrorCode::kBadRecordNumber, "outcome file: players");
  }
  // Winners come before the player count in the file, so they can only be range-checked once that
  // count has been read.
  for (int i = 0; s.ok() && i < o.winnerCount; ++i) {
    const int w = o.winners[static_cast<size_t>(i)];
    if (w < 1 || w > e.table.playerCount) s = Status::Error(ErrorCode::kBadRecordNumber, "outcome file: winner");
  }
  for (int p = 1; s.ok() && p <= e.table.playerCount; ++p) {
    PlayerScore& score = e.table.players[p];
    s = in.ReadText(&e.empireName[p]);
    for (int* figure : {&score.turnsPlayed, &score.planetsColonized, &score.highestTech, &score.creditsPerTurn,
                        &score.totalWorth, &e.seen[p]}) {
      if (s.ok()) s = in.ReadCheckedNumber(figure);
    }
  }
  if (!s.ok()) return s;
  *end = e;
  return Status::Ok();
}

Status ReadGameEndLocked(const std::string& dir, int game_no, GameEnd* end) {
  std::string contents;
  Status s = ReadWholeFile(dir, OutcomeFileName(game_no), &contents);
  if (!s.ok()) return s;
  // A missing file keeps its own error; a file that is present but does not decode becomes the
  // Damaged error.
  if (!DecodeGameEnd(contents, end).ok()) return Damaged(game_no);
  return Status::Ok();
}

Status AppendFinish(const std::string& dir, int game_no, const GameEnd& end, std::vector<FileUpdate>* updates,
                    bool* finished_now) {
  *finished_now = false;
  GamesTable games;
  Status s = LoadGamesLocked(dir, &games);
  if (!s.ok()) return s;
  if (game_no < 1 || game_no > games.gameCount) return BadGameNumber(game_no);
  // An already finished game appends nothing and reports finished_now false, so its outcome file
  // is written only once.
  if (games.games[game_no].status == GameEntry::kFinished) return Status::Ok();
  games.games[game_no].status = GameEntry::kFinished;
  updates->push_back({kGamesFile, EncodeGames(games), kGamesTempFile});
  updates->push_back({OutcomeFileName(game_no), EncodeGameEnd(end), ""});
  *finished_now = true;
  return Status::Ok();
}

GameEnd Judge(const Game& game) {
  const GameHeader& h = game.header;
  ScoreTable table = ScoreGame(game);
  Outcome outcome = DecideOutcome(table, h.victoryType, h.victoryTarget);
  return EndOf(h, table, outcome);
}

// Judges the game as it stands in memory and saves it with no extra files.
Status SaveJudgedGame(const std::string& dir, int game_no, const Game& game, Judgement* judgement) {
  return SaveJudgedGame(dir, game_no, game, Judge(game), {}, judgement);
}

Status SaveJudgedGame(const std::string& dir, int game_no, const Game& game, const GameEnd& end,
                      std::vector<FileUpdate> with, Judgement* judgement) {
  *judgement = Judgement();
  std::vector<FileUpdate> updates;
  Status s = AppendGameFiles(game_no, game, &updates);
  if (!s.ok()) return s;
  for (FileUpdate& update : with) updates.push_back(std::move(update));
  bool finished_now = false;
  // The lambda runs under the folder lock inside the commit; only a won outcome touches the
  // registry, and finished_now reaches *judgement only after the commit succeeds.
  s = CommitHeldGameFiles(dir, updates, [&](std::vector<FileUpdate>* more) {
    // The registry is everybody's: read afresh under the lock.
    return end.outcome.won() ? AppendFinish(dir, game_no, end, more, &finished_now) : Status::Ok();
  });
  if (!s.ok()) return s;
  judgement->finishedNow = finished_now;
  judgement->outcome = end.outcome;
  return Status::Ok();
}

// Works on a copy of the registry, so *games changes only after a successful commit. All outcome
// files, the registry and the stamp go in one CommitFiles call.
Status JudgeUnjudgedGamesLocked(const std::string& dir, GamesTable* games, std::vector<int>* finished) {
  finished->clear();
  int version = 0;
  Status s = ReadJudgedVersion(dir, &version);
  if (!s.ok() || version == kJudgementVersion) return s;
  GamesTable judged = *games;
  std::vector<FileUpdate> updates;
  bool all_read = true;
  auto game = std::make_unique<Game>();  // too large for the stack
  for (int g = 1; g <= judged.gameCount; ++g) {
    GameEntry& entry = judged.games[g];
    if (entry.status == GameEntry::kFinished) continue;
    if (!LoadGame(dir, g, game.get()).ok()) {
      all_read = false;  // the status screen reports it; judged once readable
      continue;
    }
    const GameEnd end = Judge(*game);
    if (!end.outcome.won()) continue;
    entry.status = GameEntry::kFinished;
    updates.push_back({OutcomeFileName(g), EncodeGameEnd(end), ""});
    finished->push_back(g);
  }
  if (!finished->empty()) updates.push_back({kGamesFile, EncodeGames(judged), kGamesTempFile});
  // The stamp is written only if every unfinished game loaded, so a game that could not be read is
  // judged on a later call.
  if (all_read) {
    std::string stamp;
    AppendNumberLine(&stamp, kJudgementVersion);
    updates.push_back({kJudgedFile, stamp, ""});
  }
  s = CommitFiles(dir, updates);
  if (!s.ok()) {
    finished->clear();
    return s;
  }
  // As the registry now reads: the lowest open game found anew.
  return DecodeGames(EncodeGames(judged), games);
}

Status MarkEndSeenLocked(const std::string& dir, int game_no, int player_no) {
  GameEnd end;
  Status s = ReadGameEndLocked(dir, game_no, &end);
  if (!s.ok()) return s;
  // A player number out of range, or a flag already set, returns Ok and writes nothing.
  if (player_no < 1 || player_no > end.table.playerCount || end.seen[player_no] == 1) return Status::Ok();
  end.seen[player_no] = 1;
  return CommitFiles(dir, {{OutcomeFileName(game_no), EncodeGameEnd(end), ""}});
}

}  // namespace game
