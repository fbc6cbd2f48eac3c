/*
 * Keeps a fixed table of up to four terminals, each with the modes it had when saved and farewell
 * bytes to send on the way out; a slot is free while its fd is -1. Restore writes the farewell
 * first, then puts the saved modes back and frees the slot, so restoring twice does nothing the
 * second time. Suspend and Resume swap the modes without freeing any slot.
 */
#include "door/platform/tty_restore.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace door {
namespace {

struct SavedTerminal {
  int fd = -1;
  struct termios modes {};
  struct termios suspended {};  // the modes in use when suspended
  char farewell[64] = {};
  size_t farewell_length = 0;
};

constexpr int kMaxTerminals = 4;
SavedTerminal saved[kMaxTerminals];

void Restore(SavedTerminal& t) {
  if (t.fd < 0) return;
  if (t.farewell_length > 0) {
    ssize_t ignored = write(t.fd, t.farewell, t.farewell_length);
    (void)ignored;
  }
  tcsetattr(t.fd, TCSANOW, &t.modes);
  // Clearing the fd frees the slot for SaveTerminal and makes any later RestoreTerminals skip it.
  t.fd = -1;
}

}  // namespace

bool SaveTerminal(int fd, std::string_view farewell) {
  struct termios modes {};
  // The fd is checked as a terminal before the duplicate search, so a saved fd that is no longer a
  // terminal makes this return false.
  if (fd < 0 || tcgetattr(fd, &modes) != 0) return false;
  for (auto& t : saved) {
    if (t.fd == fd) return true;
  }
  for (auto& t : saved) {
    if (t.fd >= 0) continue;
    t.modes = modes;
    // Farewells longer than 64 bytes are cut: a 70-byte one keeps only its first 64.
    t.farewell_length = std::min(farewell.size(), sizeof t.farewell);
    if (t.farewell_length > 0) std::memcpy(t.farewell, farewell.data(), t.farewell_length);
    t.fd = fd;
    return true;
  }
  return false;
}

void RestoreTerminals() {
  for (auto& t : saved) Restore(t);
}

void SuspendTerminals() {
  for (auto& t : saved) {
    if (t.fd < 0) continue;
    // The modes in force now are kept so that ResumeTerminals can put them back.
    tcgetattr(t.fd, &t.suspended);
    tcsetattr(t.fd, TCSANOW, &t.modes);
  }
}

void ResumeTerminals() {
  for (auto& t : saved) {
    if (t.fd >= 0) tcsetattr(t.fd, TCSANOW, &t.suspended);
  }
}

void RestoreTerminal(int fd) {
  for (auto& t : saved) {
    if (t.fd == fd) Restore(t);
  }
}

}  // namespace door
