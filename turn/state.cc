#include "turn/state.h"

#include <unistd.h>

#include <cerrno>
#include <optional>

#include "door/lifecycle.h"
#include "door/platform/clock.h"
#include "door/platform/process_id.h"
#include "door/replace_program.h"
#include "door/session.h"
#include "game/galaxy_files.h"
#include "game/game_end.h"
#include "game/hand_off.h"
#include "game/markers.h"
#include "turn/places.h"

namespace turn {
namespace {

// Saving shows its dots on row 20: one per 30 planets, then one per
// player's fleets.
constexpr int kSaveRow = 20;
constexpr int kSaveDotColumn = 30;
constexpr int kPlanetsPerSaveDot = 30;

}  // namespace

void ClearScreen() {
  int black = 0;
  DoorClearScreen(black);
}

void PrintWithName(const std::string& before, const std::string& name, int nameColour, const std::string& after,
                   int row, int column) {
  PrintAt(before, row, column);
  door::Print(name, {.foreground = nameColour});
  if (!after.empty()) door::Print(after, {.markup = true});
}

void PrintCentred(const std::string& text, int row) {
  SetCurrentRow(row);
  door::Print(text, {.row = row, .column = CurrentColumn(), .centre = true, .markup = true});
}

char AskChoice(Turn& turn, const std::string& allowed, int* value) {
  std::optional<char> key = door::AskKey(allowed);
  if (!key) SaveAndReturn(turn);
  if (value != nullptr) *value = AnswerValue(door_session.inputText);
  return *key;
}

void SaveAndReturn(Turn& turn) {
  game::Game& g = *turn.game;
  int column = CurrentColumn();
  PrintAt(Blanks(45), kSaveRow, column);
  PrintAt("Saving your Data Files.", kSaveRow, column);
  // The four files are replaced in one step, so a turn cut short leaves
  // the game as it was or as saved, never half of each. The dots keep
  // their places: one per 30 planets, then one per player's fleets.
  int dot_column = kSaveDotColumn;
  for (int n = kPlanetsPerSaveDot; n <= g.header.planetCount; n += kPlanetsPerSaveDot) {
    dot_column = kSaveDotColumn + n / kPlanetsPerSaveDot;
    PrintAt("@.@", kSaveRow, dot_column);
  }
  turn.saveOnEnd = false;
  Check(SaveTurn(turn), kPlaceSave);
  for (int p = 1; p <= g.header.playerCount; ++p) PrintAt("@.@", kSaveRow, ++dot_column);
  // The caller's record is not written back: the turn never changes it, and
  // a copy read at the start could undo what the same caller did on another
  // node meanwhile (a join).
  ReturnToLobby();
}

game::Status SaveTurn(Turn& turn) {
  const door::ClockTime now = door_session.clock->Now();
  turn.game->header.lastPlayed = game::DateText(now.month, now.day, now.year);
  const game::GameEnd end = game::Judge(*turn.game);
  if (end.outcome.won()) {
    const game::GameHeader& h = turn.game->header;
    game::AppendEvent(turn.events, h.gameDay, game::AllReaders(h.playerCount),
                      "The game is over. " + game::WonByLine(end.outcome, h.empireName));
  }
  std::vector<game::FileUpdate> news;
  game::AppendEventLogFile(turn.gameNo, turn.events, &news);
  return game::SaveJudgedGame(turn.dir, turn.gameNo, *turn.game, end, std::move(news), &turn.judgement);
}

void ReturnToLobby() {
  DoorReplaceProgram("nd1", {{game::kHeldLocksVariable, game::HeldLocksText(door::ProcessId())}});
  DoorErrorTrap(kPlaceReturn, door::StartErrorNumber(errno));
}

}  // namespace turn
