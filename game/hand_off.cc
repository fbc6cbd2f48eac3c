/*
 * Builds each node's hand-off file name, turns a HandOff into three text lines and back, and
 * writes or takes that file while holding the directory lock. WriteHandOff replaces the file
 * whole. TakeHandOff reads the file, deletes it, then decodes it, so the file is gone even when
 * its contents fail to decode.
 */
#include "game/hand_off.h"

#include "game/directory_lock.h"
#include "game/file_format.h"
#include "game/file_read.h"
#include "game/file_writes.h"
#include "game/held_files.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {

std::string HandOffFileName(int node) {
  return std::string(kHandOffPrefix) + std::to_string(node) + kHandOffExtension;
}

std::string EncodeHandOff(const HandOff& h) {
  std::string s;
  AppendNumberLine(&s, h.userRecordNo);
  AppendTextLine(&s, NumberText(h.gameNo));
  AppendTextLine(&s, NumberText(h.playerNo));
  return s;
}

Status DecodeHandOff(std::string_view contents, HandOff* hand_off) {
  HandOff h;
  LineReader in(contents, kHandOffPrefix);
  std::string player_text;
  Status s = in.ReadNumber(&h.userRecordNo);
  if (s.ok()) s = in.ReadRawLine(&h.gameText);
  if (s.ok()) s = in.ReadRawLine(&player_text);
  // The result is built in a local copy, so a short file returns its error and leaves *hand_off
  // unchanged.
  if (!s.ok()) return s;
  h.gameNo = ParseNumber(h.gameText);
  h.playerNo = ParseNumber(player_text);
  *hand_off = std::move(h);
  return Status::Ok();
}

Status WriteHandOff(const std::string& dir, int node, const HandOff& hand_off) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  if (!s.ok()) return s;
  return ReplaceSessionFile(dir, HandOffFileName(node), EncodeHandOff(hand_off));
}

Status TakeHandOff(const std::string& dir, int node, HandOff* hand_off) {
  const std::string name = HandOffFileName(node);
  DirectoryLock lock;
  // If the lock fails, each later step is skipped and the lock's status is returned.
  Status s = lock.Acquire(dir);
  std::string contents;
  if (s.ok()) s = ReadWholeFile(dir, name, &contents);
  if (s.ok()) s = RemoveFile(dir, name);
  if (s.ok()) s = DecodeHandOff(contents, hand_off);
  return s;
}

}  // namespace game
