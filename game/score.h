// A game's standings: every player's figures, the victory condition judged
// on them, and a player's row as the score board prints it. The one place
// where a game is judged: the turn's save, the lobby and its score board and
// the sysop's bulletin all take their figures and outcome from here.
#ifndef NOVADRIFT_GAME_SCORE_H_
#define NOVADRIFT_GAME_SCORE_H_

#include <array>
#include <string>
#include <vector>

#include "game/file_format.h"
#include "game/galaxy.h"
#include "game/numbered.h"
#include "game/status.h"

namespace game {

// One player's figures, all starting at 0 for every score built.
struct PlayerScore {
  int turnsPlayed = 0;       // from the header
  int planetsColonized = 0;  // planets the player owns
  int highestTech = 0;       // highest tech among them (0 when none is higher)
  // Resources of the player's planets; a planet with negative defenses adds
  // their size on top (defenses -7 add 7).
  int creditsPerTurn = 0;
  // Planets and fleets, each step rounded down; the victory points of
  // victory type 1.
  int totalWorth = 0;

  bool operator==(const PlayerScore&) const = default;
};

struct ScoreTable {
  int playerCount = 0;
  Numbered<PlayerScore, kMaxPlayers> players{};  // slots 1..playerCount

  bool operator==(const ScoreTable&) const = default;
};

// The figures of every player slot of `game`. Only its header, planets
// 1..planetCount and fleets 1..fleetsPerPlayer of each player count; a
// planet owned by a slot beyond playerCount and an empty fleet slot (sensor
// 0) add nothing. REQUIRES: the header's counts fit the tables (4 players,
// 19 fleets, 900 planets), as they do for every game read from its files.
ScoreTable ScoreGame(const Game& game);

// Who has won a game: the player slots that met the victory condition,
// lowest first; none while the game goes on. More than one is a shared win.
struct Outcome {
  int winnerCount = 0;
  std::array<int, kMaxPlayers> winners{};  // winners[0..winnerCount-1]

  bool won() const { return winnerCount > 0; }
  bool operator==(const Outcome&) const = default;
};

// Decides the game by its victory condition (`victoryType` 1..4, target
// T = `victoryTarget`). Candidates are the players whose victory figure is
// above 0 and
//   1 totalWorth >= T        2 planetsColonized >= T
//   3 creditsPerTurn > T     4 once anyone has played T turns, any player
//                              (the figure is creditsPerTurn)
// The candidate with the highest victory figure wins. Equal figures are
// told apart by the score table's next figures, in this order, the victory
// figure left out: totalWorth, planetsColonized, creditsPerTurn,
// highestTech. Candidates equal in all of them share the win.
Outcome DecideOutcome(const ScoreTable& table, int victoryType, int victoryTarget);

// The score board's line naming the winner: "Won by:" and the empire name as
// stored; a shared win "Shared win:" and the names, blanks cut, joined by
// " & ". `empireName` is indexed by player slot. "" when nobody has won.
std::string WonByLine(const Outcome& outcome, const Numbered<std::string, kMaxPlayers>& empireName);

// A player's row under the score board's column heads: the empire name in
// 20 columns, then turns, planets, highest tech, credits and worth, each
// right-aligned under its heading (a figure too wide for its column takes
// blanks from the gap before it and keeps all its digits); a free
// slot (empire "None", IsFreeEmpireName) is "No player yet". An empire whose
// name only begins with "None" is a player like any other.
std::string StandingLine(const std::string& empireName, const PlayerScore& score);

// The score board's column heads over the standing lines, and its rule.
const std::vector<std::string>& StandingHeadLines();

// "Victory Condition - # of Planets:  10": the header's condition.
std::string VictoryLine(const GameHeader& header);

// Game `gameNo` into *game, what a score is built from: read whole and
// checked as the turn program loads it (LoadGame), so a game is scored only
// when it could be played. A missing file is 53; a header whose counts exceed
// the tables is 63; a record file cut short or empty 62, a damaged record 63.
Status ReadScoredGame(const std::string& dir, int gameNo, Game* game);
// As above. REQUIRES: the DirectoryLock of `dir` is held.
Status ReadScoredGameLocked(const std::string& dir, int gameNo, Game* game);

}  // namespace game

#endif  // NOVADRIFT_GAME_SCORE_H_
