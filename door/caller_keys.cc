#include "door/caller_keys.h"

#include <string>

namespace door {

int CallerKeys::Next() {
  if (keys_.empty()) return -1;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

// The decoder names the PC key behind a sequence (0 and a scan code); the
// caller's copy of such a key is dropped here.
void CallerKeys::Collect() {
  for (std::string key = decoder_.Next(); !key.empty(); key = decoder_.Next()) {
    if (key.size() == 1) keys_.push_back(static_cast<uint8_t>(key[0]));
  }
}

}  // namespace door
