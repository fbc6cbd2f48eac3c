// The hand-off file "PLAYER.ND": the lobby leaves the caller's record number,
// the game and the player slot for the turn program, which reads and deletes
// it as it starts.
//
// The file has one fixed name in the shared folder, so two nodes handing off
// at the same moment would overwrite each other's. WriteHandOff therefore
// creates it only when no other hand-off is waiting, and waits (a turn program
// takes its hand-off within moments of starting) for a waiting one to be
// taken; one left behind by a turn program that never started is replaced
// once it is kHandOffStaleAfter old.
#ifndef NOVADRIFT_GAME_HAND_OFF_H_
#define NOVADRIFT_GAME_HAND_OFF_H_

#include <chrono>
#include <string>
#include <string_view>

#include "game/status.h"

namespace game {

struct HandOff {
  int userRecordNo = 0;
  int gameNo = 0;
  int playerNo = 0;
  // Line 2 exactly as read (" 3", with its leading blank): the turn program
  // shows it in its screen titles. Not used when writing.
  std::string gameText;

  bool operator==(const HandOff&) const = default;
};

// " 7 \r\n 3\r\n 2\r\n" for record 7, game 3, player 2.
std::string EncodeHandOff(const HandOff& hand_off);
// A missing line is 62 Input Past End.
Status DecodeHandOff(std::string_view contents, HandOff* hand_off);

inline constexpr std::chrono::seconds kHandOffStaleAfter{30};

// Writes "PLAYER.ND" for this node, waiting up to `wait` for another node's
// waiting hand-off to be taken; one at least kHandOffStaleAfter old is
// replaced at once. If the other is still there after the wait: 58 File
// Already Exists (nothing written).
Status WriteHandOff(const std::string& dir, const HandOff& hand_off,
                    std::chrono::milliseconds wait = std::chrono::seconds(10));

// Reads "PLAYER.ND" and deletes it. A missing file is 53.
Status TakeHandOff(const std::string& dir, HandOff* hand_off);

}  // namespace game

#endif  // NOVADRIFT_GAME_HAND_OFF_H_
