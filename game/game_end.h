// The end of a game: once a player has met the victory condition
// (DecideOutcome, score.h) the game is finished in the registry and its
// outcome kept in a file of its own, base name + ".end", in the same commit.
// The outcome file holds the final figures, so the lobby names the winners
// and shows each player the end of the game without scoring it again, even
// after the game's other files are gone (layout in file_format.h).
//
// A game is judged whenever it changes: at every save of a turn, and, for
// the games an older version of the door left, once when the lobby loads the
// registry. The judgement file "judged.nd" (a number line: the version of
// the rule the folder's games were judged by) tells the lobby that every
// game has been judged since it last changed.
#ifndef NOVADRIFT_GAME_GAME_END_H_
#define NOVADRIFT_GAME_GAME_END_H_

#include <string>
#include <string_view>
#include <vector>

#include "game/file_format.h"
#include "game/galaxy.h"
#include "game/game_registry.h"
#include "game/journal_commit.h"
#include "game/numbered.h"
#include "game/score.h"
#include "game/status.h"

namespace game {

// Raised whenever the rule deciding a game changes: every unfinished game is
// judged again by the new one.
inline constexpr int kJudgementVersion = 1;

// A finished game as its outcome file keeps it.
struct GameEnd {
  Outcome outcome;
  int gameDay = 0;
  int victoryType = 0;
  int victoryTarget = 0;
  ScoreTable table;  // the final figures of slots 1..table.playerCount
  Numbered<std::string, kMaxPlayers> empireName;
  Numbered<int, kMaxPlayers> seen{};  // 1 once the player saw the end

  bool operator==(const GameEnd&) const = default;
};

// The figures of `game` and who has won it, as the save judges it.
GameEnd Judge(const Game& game);

// "3.end" for game 3.
std::string OutcomeFileName(int game_no);

// The end of `header`'s game with these figures and outcome, seen by nobody.
GameEnd EndOf(const GameHeader& header, const ScoreTable& table, const Outcome& outcome);

std::string EncodeGameEnd(const GameEnd& end);
// A missing line is 62, a number line holding other than a number or counts
// beyond the tables 63.
Status DecodeGameEnd(std::string_view contents, GameEnd* end);

// What a save of a turn found: whether the save finished the game (the
// registry said otherwise before), and its outcome.
struct Judgement {
  bool finishedNow = false;
  Outcome outcome;
};

// Saves the whole game as SaveGame does (galaxy_files.h) and judges it from
// the same tables: when someone has won and "games.nd" (read afresh under
// the folder's lock) does not yet say the game is finished, the registry's
// status 2 and the outcome file are written in the same commit as the four
// files.
Status SaveJudgedGame(const std::string& dir, int game_no, const Game& game, Judgement* judgement);
// As above with `end`, what Judge(game) gave (the caller has it already),
// and `with`, more files of this game (its event log) for the same commit.
Status SaveJudgedGame(const std::string& dir, int game_no, const Game& game, const GameEnd& end,
                      std::vector<FileUpdate> with, Judgement* judgement);

// ---- REQUIRES for each below: this process holds the DirectoryLock of `dir`.

// Reads game `game_no`'s outcome file; 53 when there is none.
Status ReadGameEndLocked(const std::string& dir, int game_no, GameEnd* end);

// Adds to *updates what finishes game `game_no` with `end`: "games.nd" read
// afresh, with the game's status 2, and the outcome file. *finished_now is
// false, and nothing is added, when the registry has it finished already. A
// game number outside the registry is 63.
Status AppendFinish(const std::string& dir, int game_no, const GameEnd& end, std::vector<FileUpdate>* updates,
                    bool* finished_now);

// The lobby's load: unless "judged.nd" says the folder's games were judged
// by this rule, judges every game of *games not finished yet from its files,
// finishes those somebody has won (status 2 in *games too) and records the
// judgement, all in one commit. A game whose files cannot be read is left
// for the next load (the judgement is not recorded while one is). *finished
// gets the numbers of the games finished here.
Status JudgeUnjudgedGamesLocked(const std::string& dir, GamesTable* games, std::vector<int>* finished);

// Records that player `player_no` has seen the end of game `game_no`.
Status MarkEndSeenLocked(const std::string& dir, int game_no, int player_no);

}  // namespace game

#endif  // NOVADRIFT_GAME_GAME_END_H_
