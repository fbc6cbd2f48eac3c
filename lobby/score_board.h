// The score board: every player's standing in one game, the game's victory
// condition judged on it, and the score file (game base name + ".scr") that
// shows both to the caller. This is the only place where a game is judged.
#ifndef NOVADRIFT_LOBBY_SCORE_BOARD_H_
#define NOVADRIFT_LOBBY_SCORE_BOARD_H_

#include <array>
#include <string>

#include "door/platform/clock.h"
#include "game/file_format.h"
#include "game/galaxy.h"
#include "game/status.h"

namespace lobby {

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
  std::array<PlayerScore, game::kMaxPlayers + 1> players{};  // slots 1..playerCount
};

// The figures of every player slot of `game`. Only its header, planets
// 1..planetCount and fleets 1..fleetsPerPlayer of each player count; a
// planet owned by a slot beyond playerCount and an empty fleet slot (sensor
// 0) add nothing. REQUIRES: the header's counts fit the tables (4 players,
// 19 fleets, 900 planets), as they do for every game read from its files.
ScoreTable ScoreGame(const game::Game& game);

// The player slot that has met the victory condition (`victoryType` 1..4
// with target `victoryTarget`), 0 = nobody. Among equal values the lowest
// slot wins.
//   1 totalWorth >= target        2 planetsColonized >= target
//   3 creditsPerTurn > target     4 once anyone has played `target` turns,
//                                   the highest positive creditsPerTurn
int Winner(const ScoreTable& table, int victoryType, int victoryTarget);

// "3.scr" for game 3.
std::string ScoreFileName(int gameNo);

// The whole score file, lines ending in CR LF. `now` gives the "as of" date
// and time; `winner` 0 leaves out the "Won by:" line.
std::string ScoreFileText(int gameNo, const game::GameHeader& header, const ScoreTable& table, int winner,
                          const door::ClockTime& now);

// Reads game `gameNo`'s header, planet and fleet files from `dir`, judges it
// and writes its score file there (replacing the last one). *winner is the
// slot named on it, 0 = nobody. A missing file is 53; a header whose counts
// exceed the tables is 63.
game::Status BuildScore(const std::string& dir, int gameNo, const door::ClockTime& now, int* winner);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_SCORE_BOARD_H_
