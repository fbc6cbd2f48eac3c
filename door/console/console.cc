/*
 * Keeps the sysop's screen model and draws it on the sysop's terminal or on a watcher's stream
 * socket, and reads the sysop's keys from the same place. AttachTerminal or AttachStream sets the
 * descriptors. Every change to the model ends in Refresh, which renders only what changed and
 * sends it; a failed send detaches, and the session goes on without a terminal. Fill reads
 * whatever input is waiting without blocking and passes it through the KeyDecoder. The decoded
 * keys join the PushKey keys in one queue, which ReadKey drains. Suspend and Resume lend the
 * terminal out and take it back, and FindSysopTerminal picks which terminal is the sysop's.
 */
#include "door/console/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "door/platform/clock.h"
#include "door/platform/tty_restore.h"

namespace door {

namespace {

// The rows the terminal at `fd` says it has; 0 when it says nothing.
int RowsOf(int fd) {
  struct winsize size {};
  // A failed ioctl, as on a socket, gives 0, which callers read as "unknown".
  return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

}  // namespace

Console::Console(Clock* clock) : clock_(clock) {}

Console::~Console() { Detach(); }

bool Console::AttachTerminal(int in_fd, int out_fd) {
  // The modes are saved before raw mode changes them, so RestoreTerminal can give them back on
  // Detach or Suspend.
  if (suspended_ || !isatty(in_fd) || !SaveTerminal(in_fd, TerminalView::End())) return false;
  struct termios modes {};
  tcgetattr(in_fd, &modes);
  cfmakeraw(&modes);
  // A read returns as soon as one byte is there; Fill only reads after poll reports input.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSANOW, &modes);
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  // A size told through SetTerminalRows wins over what the terminal says of itself.
  view_.SetTerminalRows(told_rows_ > 0 ? told_rows_ : RowsOf(out_fd_));
  std::string begin = TerminalView::Begin();
  ssize_t ignored = write(out_fd_, begin.data(), begin.size());
  (void)ignored;
  // Invalidating first makes this Refresh draw the whole screen, not just the changes.
  view_.Invalidate();
  Refresh();
  return true;
}

bool Console::AttachStream(int fd) {
  if (fd < 0) return false;
  if (in_fd_ >= 0) {
    // The console owns `fd` from the call on, so even a refused stream is closed.
    close(fd);
    return false;
  }
  in_fd_ = out_fd_ = fd;
  stream_ = true;
  // Every stream gets a new number, so watcher() changes even when one watcher directly replaces
  // another.
  ++watcher_;
  // A fresh decoder keeps half a sequence from an earlier terminal out of the new stream's keys.
  decoder_ = KeyDecoder{};
  view_.SetTerminalRows(Screen::kRows);
  view_.Invalidate();
  if (!Send(TerminalView::Begin())) {
    Detach();
    return false;
  }
  Refresh();
  // Refresh detaches when its send fails, so the state after it is returned.
  return attached();
}

void Console::SetTerminalRows(int rows) {
  told_rows_ = rows;
  // A stream's rows come only from its own size report, read in Fill.
  if (!attached() || stream_) return;
  view_.SetTerminalRows(rows > 0 ? rows : RowsOf(out_fd_));
  Refresh();
}

void Console::Detach() {
  if (in_fd_ < 0) return;
  if (stream_) {
    close(in_fd_);
    stream_ = false;
  } else {
    // The terminal's descriptor is not closed here: only its modes are restored.
    RestoreTerminal(in_fd_);
  }
  in_fd_ = -1;
  out_fd_ = -1;
  suspended_ = false;
}

bool Console::Send(std::string_view rest) {
  while (!rest.empty()) {
    // A watcher's socket: never a SIGPIPE, never a wait on a watcher that
    // stopped reading.
    ssize_t put = stream_ ? send(out_fd_, rest.data(), rest.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                          : write(out_fd_, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    // A zero write, or any error but EINTR (EAGAIN from a full watcher socket included), counts as
    // the terminal gone.
    if (put <= 0) return false;
    rest.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

int Console::Suspend() {
  if (!attached() || stream_) return -1;
  RestoreTerminal(in_fd_);
  suspended_ = true;
  return in_fd_;
}

void Console::Resume() {
  if (!suspended_) return;
  int in_fd = in_fd_;
  int out_fd = out_fd_;
  // AttachTerminal refuses while suspended_ is set; if it fails, the console stays detached.
  in_fd_ = out_fd_ = -1;
  suspended_ = false;
  decoder_ = KeyDecoder{};
  AttachTerminal(in_fd, out_fd);
}

void Console::Write(std::string_view bytes) {
  Target().Write(bytes);
  // Replies the interpreter queues for terminal queries are dropped.
  Target().TakeReplies();  // the sysop's screen answers nobody
  Refresh();
}

void Console::SetCursor(int row, int column) {
  Target().SetCursor(row, column);
  Refresh();
}

void Console::ShowCursor(bool visible) {
  Target().ShowCursor(visible);
  Refresh();
}

void Console::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (shown) {
    screen_ = hidden_;
  } else {
    hidden_ = screen_;
    screen_ = Screen{};
    screen_.ShowCursor(false);
  }
  Refresh();
}

void Console::Refresh() {
  if (out_fd_ < 0 || suspended_) return;
  // While hidden, the folded row is drawn blank.
  view_.SetFoldedRow(shown_ ? folded_ : Screen::Row{});
  std::string bytes = view_.Render(screen_);
  // The sysop's terminal went away: the session goes on.
  if (!Send(bytes)) Detach();
}

void Console::SetFoldedStatusRow(const Screen::Row& row) {
  folded_ = row;
  Refresh();
}

void Console::Fill() {
  if (!attached()) return;
  uint8_t buffer[64];
  for (;;) {
    struct pollfd p {in_fd_, POLLIN, 0};
    // A zero timeout: the loop never waits and ends as soon as no input is left.
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    ssize_t got = read(in_fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of stream or a read error detaches; a stream's socket is closed there.
    if (got <= 0) {
      Detach();
      break;
    }
    int64_t now = clock_->MonotonicMs();
    for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buffer[i], now);
    if (int rows = decoder_.TakeReportedRows(); rows > 0) {
      view_.SetTerminalRows(rows);
      Refresh();
      // That Refresh may have detached, leaving no descriptor to read.
      if (!attached()) return;
    }
    if (got < static_cast<ssize_t>(sizeof buffer)) break;
  }
  // The decoder is ticked after reading, so an Esc whose wait has run out becomes a key now.
  decoder_.Tick(clock_->MonotonicMs());
  for (std::string key = decoder_.Next(); !key.empty(); key = decoder_.Next()) {
    keys_.push_back({-1, key});
  }
}

bool Console::HasBuffered() const {
  // Only the front key is checked, so a key due later holds back every key behind it.
  return !keys_.empty() && (keys_.front().at_ms < 0 || clock_->MonotonicMs() >= keys_.front().at_ms);
}

std::string Console::ReadKey() {
  if (!HasBuffered()) Fill();
  if (!HasBuffered()) return "";
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

void Console::PushKey(std::string key, int64_t at_ms) { keys_.push_back({at_ms, std::move(key)}); }

int Console::WaitLimitMs() const { return static_cast<int>(decoder_.WaitLeftMs(clock_->MonotonicMs())); }

int Console::WaitFd() const { return attached() ? in_fd_ : -1; }

namespace {

// The device number of the controlling terminal, from field 7 of
// /proc/self/stat (0 when there is none), in the kernel's old encoding:
// minor in bits 0-7 and 20-31, major in bits 8-19.
dev_t ControllingTerminalDevice() {
  std::ifstream file("/proc/self/stat");
  std::string stat;
  if (!std::getline(file, stat)) return 0;
  // The command name may hold blanks and parentheses: count from its end.
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  unsigned long long tty = 0;
  // After the name come the state, ppid, pgrp and session, then tty_nr.
  if (std::sscanf(stat.c_str() + name_end + 1, " %*c %*d %*d %*d %llu", &tty) != 1) return 0;
  unsigned major_number = (tty >> 8) & 0xFFF;
  // For example, tty_nr 34819 gives major (34819>>8)&0xFFF = 136 and minor 34819&0xFF = 3.
  unsigned minor_number = (tty & 0xFF) | ((tty >> 12) & 0xFFF00);
  return makedev(major_number, minor_number);
}

}  // namespace

bool IsControllingTerminal(int fd) {
  if (fd < 0 || !isatty(fd)) return false;
  pid_t session = getsid(0);
  // The session is checked first; the device numbers are only a fallback.
  if (session >= 0 && tcgetsid(fd) == session) return true;
  struct stat st {};
  dev_t controlling = ControllingTerminalDevice();
  return controlling != 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == controlling;
}

bool FindSysopTerminal(bool local_mode, const std::vector<int>& caller_fds, int* in_fd, int* out_fd) {
  if (local_mode) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    *in_fd = STDIN_FILENO;
    *out_fd = STDOUT_FILENO;
    return true;
  }
  for (int fd : caller_fds) {
    // If any caller descriptor is the controlling terminal, the caller's line is the controlling
    // terminal, so the sysop has none.
    if (IsControllingTerminal(fd)) return false;
  }
  // O_NOCTTY means opening never makes a terminal controlling; the open fails when the process has
  // no controlling terminal.
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  *in_fd = fd;
  *out_fd = fd;
  return true;
}

}  // namespace door
