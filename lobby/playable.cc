/*
 * Judges whether a caller may play one of their games. JudgeGame gathers the inputs (the
 * registry's finished mark, the header read afresh unless the game is finished, and today's date
 * in the header's form) and hands them to MayPlay, which applies the rule to plain values.
 */
#include "lobby/playable.h"

#include <array>

#include "door/platform/clock.h"
#include "door/session.h"
#include "game/galaxy_files.h"
#include "game/status.h"

namespace lobby {

Playable MayPlay(bool finished, const game::GameHeader* header, int player, const std::string& today) {
  if (finished) return Playable::kNotYet;
  if (header == nullptr || player < 1 || player > header->playerCount || player > game::kMaxPlayers) {
    return Playable::kUnreadable;
  }
  const auto& turns = header->turnsPlayed;
  bool level = true;
  // Only slots up to playerCount are compared with slot 1: turns {0,2,2,0} in a two-player game
  // count as level.
  for (int p = 2; p <= header->playerCount && p <= game::kMaxPlayers; ++p) {
    if (turns[p] != turns[1]) level = false;
  }
  bool behind = turns[player] < header->gameDay;
  bool new_day = header->lastPlayed != today;
  // With DayTwo, player 2 has 1 turn on game day 2, so behind holds and the verdict is kYes.
  return level || behind || new_day ? Playable::kYes : Playable::kNotYet;
}

Playable JudgeGame(const std::string& dir, const game::GamesTable& games, int game_no, int player, int* error) {
  const bool finished =
      game_no <= games.gameCount && games.games[game_no].status == game::GameEntry::kFinished;
  game::GameHeader header;
  game::Status read;
  if (!finished) read = game::ReadHeader(dir, game_no, &header);
  const door::ClockTime now = door_session.clock->Now();
  const Playable verdict =
      MayPlay(finished, read.ok() ? &header : nullptr, player, game::DateText(now.month, now.day, now.year));
  *error = 0;
  if (verdict == Playable::kUnreadable) {
    // A slot the header does not have is a damaged record, as the turn
    // program would find it.
    *error = read.ok() ? static_cast<int>(game::ErrorCode::kBadRecordNumber) : read.number();
  }
  return verdict;
}

}  // namespace lobby
