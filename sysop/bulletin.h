// The bulletin: every game's standings as a BBS shows a bulletin (an ANSI
// screen in CP437 and plain text, 80 columns) and a map of each game still
// being played as SVG for the board's web pages. The figures are the score
// board's own (game/score.h). Building the texts is pure; WriteBulletin
// reads the folder and writes the files.
#ifndef NOVADRIFT_SYSOP_BULLETIN_H_
#define NOVADRIFT_SYSOP_BULLETIN_H_

#include <memory>
#include <string>
#include <vector>

#include "door/platform/clock.h"
#include "game/galaxy.h"
#include "game/score.h"
#include "game/status.h"
#include "sysop/folder.h"

namespace sysop {

inline constexpr char kStandingsText[] = "standings.txt";
inline constexpr char kStandingsScreen[] = "standings.ans";

// One game of the bulletin: its facts, and when its files read, the whole
// game with its score.
struct GameStanding {
  GameFacts facts;
  bool scored = false;
  std::string problem;  // why not, when not
  std::unique_ptr<game::Game> game;
  game::ScoreTable table;
  game::Outcome outcome;  // who has won (game::DecideOutcome)
};

// Every game's block: title and status, the score board's heads and rows,
// its victory condition and winner. Lines of at most 79 characters, CP437.
// With `ansi`, the lines carry colours (the rule drawn in box characters).
std::vector<std::string> StandingsLines(const std::vector<GameStanding>& games, const door::ClockTime& now,
                                        bool ansi);
// The lines as a file: CR LF after each; the ANSI screen starts by clearing
// the screen and ends with the colours reset.
std::string StandingsText(const std::vector<GameStanding>& games, const door::ClockTime& now);
std::string StandingsScreen(const std::vector<GameStanding>& games, const door::ClockTime& now);

// "galaxy3.svg" for game 3.
std::string MapFileName(int game_no);
// The map of a game: every planet at its x and y, a circle whose size grows
// with its resources, coloured by its owner; a legend names the empires.
std::string GalaxySvg(int game_no, const game::Game& game);

// Reads every game of `dir` and writes the standings and the maps of the
// games still being played into `out_dir`, each file replaced whole; maps of
// games no longer played there are removed. A missing `out_dir` is made.
game::Status WriteBulletin(const std::string& dir, const std::string& out_dir, const door::ClockTime& now);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_BULLETIN_H_
