// What one run of the lobby knows, and the screen and prompt helpers all
// its screens are built from: the part of the lobby the spine and the menu
// options (flows.h) both stand on.
#ifndef NOVADRIFT_LOBBY_STATE_H_
#define NOVADRIFT_LOBBY_STATE_H_

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "door/display.h"
#include "door/error_trap.h"
#include "door/input.h"
#include "door/markup.h"
#include "game/caller_registry.h"
#include "game/game_end.h"
#include "game/game_registry.h"
#include "game/status.h"

namespace lobby {

// The lobby's state for one run; nothing survives the program except
// through files.
struct Lobby {
  std::string dir = ".";  // the game folder: the current directory, shared by all nodes
  int nodeNumber = 1;
  std::string nodeName;  // nodeNumber in decimal

  int maxGamesPerCaller = 0;
  std::string maxGamesText;  // the configuration line as read, for the status screen

  int userRecordNo = 0;
  game::CallerRecord caller;
  game::GamesTable games;
  // Per game slot: 'Y' or 'N', or 'U' when the game's files cannot be read.
  game::Numbered<char, game::kGameSlots> canPlay{};
  int involvedCount = 0;
  int firstOpenGame = 0;  // set once per run, the first time one is found
  game::Numbered<std::string, 16> statusLines;  // rows 1..16 of the status screen as shown
  // Game numbers this call has written to HATCH.ERR: games that cannot be
  // read, and the number a new galaxy would take when files are left under it.
  std::set<int> unreadableLogged;

  // The folder's games have been judged by this door's rule (game_end.h).
  bool judged = false;
  // The outcome files of the finished games, by game number, as read.
  std::map<int, game::GameEnd> ends;
  // Finished games of the caller whose end the caller has not seen yet.
  std::vector<int> unseenEnds;

  int selection = 0;  // numeric value of the last key AskChoice took
  std::string key;    // that key, upper-cased
};

// Where a menu option leaves the caller.
enum class Next {
  kSelectionPrompt,   // "Selection: " again, the screen as it is
  kStatusAnew,        // the status screen redrawn, the registries read again
};

// The kit's screen helpers every screen is built from: blanks, PrintAt
// (bright white on black, markup on, the place remembered).
using door::Blanks;
using door::PrintAt;

// What the caller is told of a game whose files cannot be read.
inline constexpr char kDamagedGameMessage[] = "That game's files are damaged, ask your ^Sysop^.";

// Clears row `row` from column 1 to its end.
void ClearRow(int row);

// `message` alone on row `row`, the press-ENTER stop, and the row cleared
// again.
void Tell(const std::string& message, int row);

// Waits for one key out of `allowed` (upper-case letters and digits; a
// lower-case key counts as its capital). Keys outside it are ignored
// silently. Sets `key` and `selection`. A time-out ends the lobby through
// the quit sequence.
void AskChoice(Lobby& lobby, const std::string& allowed);

// Asks `prompt` at (`row`, `column`) for an answer of up to `maxLength`
// characters, echoed, ending by itself when full, with the session's time-out
// for an answer (3 minutes unless the sysop set --idle), until the answer is
// not empty; a time-out ends the lobby through the quit sequence.
std::string AskLine(int maxLength, const std::string& prompt, int row, int column);

// The numeric value of an answer, and whether the last answer was a
// time-out rather than typed (see door/input.h).
using door::AnswerValue;
using door::TimedOut;

// Writes game `gameNo`'s error (`error`, at `place`) to HATCH.ERR, unless
// this call already logged that game number: the status screen is drawn
// again and again in one call, a caller may press the same key again, and
// the sysop needs the line once.
void LogUnreadableGame(Lobby& lobby, int gameNo, int error, int place);

// The games one run logged as unreadable go with the caller to the turn
// program and back, in this environment variable (the turn program hands
// its environment on), so that one call logs each game once however often
// it comes back to the lobby. The text names the process, which stays the
// same through both programs, so that it is taken from nobody else:
// "pid=812;2=1;5=1" (door::ParseNamedNumbers reads it).
inline constexpr char kLoggedGamesVariable[] = "NOVADRIFT_UNREADABLE";
std::string LoggedGamesText(const std::set<int>& games, long pid);
// The games `text` names when process `pid` wrote it; none otherwise, or
// when the text is damaged.
std::set<int> LoggedGamesOf(const std::string& text, long pid);

// Back to the BBS with the goodbye lines.
[[noreturn]] void QuitSequence();

// Ends the lobby through the error trap when a status failed, with the
// error's number and the place given.
using door::Check;

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_STATE_H_
