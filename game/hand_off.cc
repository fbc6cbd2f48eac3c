#include "game/hand_off.h"

#include <sys/stat.h>

#include <thread>

#include "game/file_format.h"
#include "game/file_util.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

// The age of "PLAYER.ND", or a negative duration when there is none.
std::chrono::milliseconds HandOffAge(const std::string& dir) {
  std::string actual;
  struct stat st;
  if (!FindFile(dir, kHandOffFile, &actual) || stat(JoinPath(dir, actual).c_str(), &st) != 0) {
    return std::chrono::milliseconds(-1);
  }
  auto modified = std::chrono::system_clock::time_point(
      std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec));
  auto age = std::chrono::system_clock::now() - modified;
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(age));
}

}  // namespace

std::string EncodeHandOff(const HandOff& h) {
  std::string s;
  AppendNumberLine(&s, h.userRecordNo);
  AppendTextLine(&s, NumberText(h.gameNo));
  AppendTextLine(&s, NumberText(h.playerNo));
  return s;
}

Status DecodeHandOff(std::string_view contents, HandOff* hand_off) {
  HandOff h;
  LineReader in(contents, kHandOffFile);
  std::string player_text;
  Status s = in.ReadNumber(&h.userRecordNo);
  if (s.ok()) s = in.ReadRawLine(&h.gameText);
  if (s.ok()) s = in.ReadRawLine(&player_text);
  if (!s.ok()) return s;
  h.gameNo = ParseNumber(h.gameText);
  h.playerNo = ParseNumber(player_text);
  *hand_off = std::move(h);
  return Status::Ok();
}

Status WriteHandOff(const std::string& dir, const HandOff& hand_off,
                    std::chrono::milliseconds wait) {
  const std::string contents = EncodeHandOff(hand_off);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    {
      DirectoryLock lock;
      Status s = lock.Acquire(dir);
      if (!s.ok()) return s;
      std::chrono::milliseconds age = HandOffAge(dir);
      if (age.count() < 0 || age >= kHandOffStaleAfter) {
        return CommitFiles(dir, {{kHandOffFile, contents, ""}});
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return Status::Error(ErrorCode::kFileAlreadyExists, kHandOffFile);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Status TakeHandOff(const std::string& dir, HandOff* hand_off) {
  DirectoryLock lock;
  Status s = lock.Acquire(dir);
  std::string contents;
  if (s.ok()) s = ReadWholeFile(dir, kHandOffFile, &contents);
  if (s.ok()) s = DecodeHandOff(contents, hand_off);
  if (s.ok()) s = RemoveFile(dir, kHandOffFile);
  return s;
}

}  // namespace game
