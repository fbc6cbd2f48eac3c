// The hand-off file: the lobby leaves the caller's record number, the game
// and the player slot for the turn program, which reads and deletes it as it
// starts. Each node has its own, "PLAYER<node>.ND", so nodes handing off at
// the same moment never wait for or overwrite each other; only the two
// programs of the game read it.
#ifndef NOVADRIFT_GAME_HAND_OFF_H_
#define NOVADRIFT_GAME_HAND_OFF_H_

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

// "PLAYER2.ND" for node 2.
std::string HandOffFileName(int node);

// " 7 \r\n 3\r\n 2\r\n" for record 7, game 3, player 2.
std::string EncodeHandOff(const HandOff& hand_off);
// A missing line is 62 Input Past End.
Status DecodeHandOff(std::string_view contents, HandOff* hand_off);

// Writes node `node`'s hand-off file whole, replacing one a killed program
// left behind.
Status WriteHandOff(const std::string& dir, int node, const HandOff& hand_off);

// Reads node `node`'s hand-off file and deletes it. A missing file is 53.
Status TakeHandOff(const std::string& dir, int node, HandOff* hand_off);

}  // namespace game

#endif  // NOVADRIFT_GAME_HAND_OFF_H_
