/*
 * Screen and prompt helpers that lobby screens are built from, per-call deduplication of
 * unreadable-game log lines, and the text that carries that set across processes. LoggedGamesOf
 * reads back LoggedGamesText's output only for the same pid.
 */
#include "lobby/state.h"

#include <climits>
#include <optional>

#include "door/drop/error_log.h"
#include "door/lifecycle.h"
#include "door/platform/text.h"
#include "door/session.h"

namespace lobby {

void ClearRow(int row) { DoorClearToEol(row, 1, 0); }

void Tell(const std::string& message, int row) {
  ClearRow(row);
  PrintAt(message, row, 1);
  DoorPause();
  ClearRow(row);
}

void AskChoice(Lobby& lobby, const std::string& allowed) {
  std::optional<char> key = door::AskKey(allowed);
  // An empty result ends the lobby. Otherwise `selection` takes the numeric value of the same
  // answer text.
  if (!key) QuitSequence();
  lobby.key = std::string(1, *key);
  lobby.selection = AnswerValue(door_session.inputText);
}

std::string AskLine(int maxLength, const std::string& prompt, int row, int column) {
  for (;;) {
    DoorClearToEol(row, column, 0);
    door::Ask({.maxLength = maxLength,
               .timeoutSeconds = door_session.answerTimeout,
               .autoEnter = true,
               .prompt = prompt,
               .row = row,
               .column = column,
               .echo = true});
    const std::string& answer = door_session.inputText;
    // An empty answer clears the row and asks again, so callers never get an empty string back.
    if (answer.empty()) continue;
    if (TimedOut()) QuitSequence();
    return answer;
  }
}

void LogUnreadableGame(Lobby& lobby, int gameNo, int error, int place) {
  // insert reports false for a game number already in the set, so each game is logged at most once
  // per call.
  if (!lobby.unreadableLogged.insert(gameNo).second) return;
  door::LogErrorLine(door::TrapLogLine(error, place, door_session.clock->Now()));
}

std::string LoggedGamesText(const std::set<int>& games, long pid) {
  std::string text = "pid=" + std::to_string(pid);
  for (int game_no : games) text += ";" + std::to_string(game_no) + "=1";
  return text;
}

std::set<int> LoggedGamesOf(const std::string& text, long pid) {
  std::optional<door::NamedNumbers> items = door::ParseNamedNumbers(text);
  if (!items) return {};
  auto stamp = items->find("pid");
  if (stamp == items->end() || stamp->second != pid) return {};
  items->erase(stamp);
  std::set<int> games;
  for (const auto& [name, logged] : *items) {
    long game_no = 0;
    // One bad item empties the whole result: a name that is not a whole number, a game below 1 or
    // beyond int, or a mark other than 1.
    if (!door::ParseWholeNumber(name, &game_no) || game_no < 1 || game_no > INT_MAX || logged != 1) return {};
    games.insert(static_cast<int>(game_no));
  }
  return games;
}

void QuitSequence() { DoorExit("Y"); }

}  // namespace lobby
