#include "door/platform/fd_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "door/platform/output_drain.h"
#include "door/platform/tty_restore.h"

namespace door {

bool IsSocket(int fd) {
  struct stat st {};
  return fd >= 0 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

namespace {

// True when `fd` is open on the character device at `path`.
bool IsOpenOn(int fd, const std::string& path) {
  struct stat open_device, named;
  return fd >= 0 && fstat(fd, &open_device) == 0 && S_ISCHR(open_device.st_mode) &&
         stat(path.c_str(), &named) == 0 && S_ISCHR(named.st_mode) && open_device.st_rdev == named.st_rdev;
}

}  // namespace

std::unique_ptr<FdLine> FdLine::Stdio(LineSettings settings) {
  return std::unique_ptr<FdLine>(new FdLine(Kind::kStdio, STDIN_FILENO, STDOUT_FILENO, settings));
}

std::unique_ptr<FdLine> FdLine::Socket(int fd, LineSettings settings, bool checked) {
  if (!checked && !IsSocket(fd)) return nullptr;
  return std::unique_ptr<FdLine>(new FdLine(Kind::kSocket, fd, fd, settings));
}

std::unique_ptr<FdLine> FdLine::Serial(const std::string& path, LineSettings settings, int handed) {
  int fd = IsOpenOn(handed, path) ? handed : open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  if (!isatty(fd)) {
    close(fd);
    return nullptr;
  }
  // The descriptor is ours alone: it stays non-blocking, reads follow a
  // poll and writes wait for room in WriteAll.
  auto line = std::unique_ptr<FdLine>(new FdLine(Kind::kSerial, fd, fd, settings));
  line->owns_fd_ = true;
  return line;
}

FdLine::FdLine(Kind kind, int in_fd, int out_fd, LineSettings settings)
    : kind_(kind),
      in_fd_(in_fd),
      out_fd_(out_fd),
      input_(settings.telnet),
      output_(settings.telnet, settings.utf8),
      telnet_(settings.telnet),
      greeted_(settings.telnet && settings.greeted),
      write_stall_limit_ms_(settings.writeStallLimitMs),
      clock_(settings.clock) {}

FdLine::~FdLine() {
  Close();
  if (owns_fd_) close(in_fd_);
  if (write_fd_ >= 0 && write_fd_ != out_fd_) close(write_fd_);
}

void FdLine::PrepareWrites() {
  writes_prepared_ = true;
  if (kind_ == Kind::kSocket || IsSocket(out_fd_)) {
    write_how_ = WriteHow::kSend;
    return;
  }
  if (owns_fd_) {
    write_fd_ = out_fd_;  // opened non-blocking by Serial
    write_how_ = WriteHow::kWrite;
    return;
  }
  struct stat st {};
  if (fstat(out_fd_, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    write_fd_ = out_fd_;  // a file never blocks
    write_how_ = WriteHow::kWrite;
    return;
  }
  // A second open file description of the same terminal or pipe keeps its
  // non-blocking mode to itself: the descriptor the BBS shares with us, and
  // the programs the door starts, keep theirs.
  std::string path = "/proc/self/fd/" + std::to_string(out_fd_);
  write_fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  write_how_ = write_fd_ >= 0 ? WriteHow::kWrite : WriteHow::kToggle;
}

bool FdLine::Open() {
  if (open_) return true;
  // A socket is never a terminal: no need to ask.
  if (kind_ != Kind::kSocket && isatty(in_fd_) && SaveTerminal(in_fd_)) {
    struct termios modes {};
    tcgetattr(in_fd_, &modes);
    cfmakeraw(&modes);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    if (kind_ == Kind::kSerial) {
      // The speed stays as the BBS left it. CLOCAL keeps reads from waiting
      // on the carrier (we watch DCD ourselves); no HUPCL, so leaving the door
      // does not hang up a caller the BBS wants back; RTS/CTS handshake.
      modes.c_cflag |= CLOCAL | CREAD | CRTSCTS;
      modes.c_cflag &= ~HUPCL;
    }
    tcsetattr(in_fd_, TCSANOW, &modes);
    raw_ = true;
  }
  open_ = true;
  if (kind_ == Kind::kSerial) SetDtr(true);
  // A caller already gone shows at the next look at the carrier.
  if (telnet_ && !greeted_) WriteAll(input_.Greeting());
  greeted_ = telnet_;
  return true;
}

void FdLine::Close() {
  if (!open_) return;
  open_ = false;
  if (raw_) {
    // The caller's last screen goes out if the line takes it soon enough.
    // What is left is thrown away, so that neither restoring the modes nor
    // the close (which waits on a serial port's output too) can hang on a
    // line that takes no more: a caller who is gone, a modem holding CTS low.
    TerminalOutputQueue queue(out_fd_);
    if (lost_ || clock_ == nullptr) {
      queue.Discard();
    } else {
      DrainOutput(queue, *clock_);
    }
    RestoreTerminal(in_fd_);
    raw_ = false;
  }
}

void FdLine::Purge() {
  // What came since the last look goes too.
  drained_ = false;
  Fill();
  keys_.clear();
}

ssize_t FdLine::ReadSome(char* buffer, size_t size) {
  // A socket is read without blocking by itself; standard input may be a
  // blocking descriptor the BBS shares with us, so a poll says first
  // whether a read would wait.
  if (kind_ == Kind::kSocket) return recv(in_fd_, buffer, size, MSG_DONTWAIT);
  for (;;) {
    struct pollfd p {in_fd_, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      errno = EAGAIN;  // nothing to read now
      return -1;
    }
    if (!(p.revents & POLLIN)) {
      // POLLHUP or POLLERR with nothing left to read: the caller is gone.
      if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return 0;
      errno = EAGAIN;
      return -1;
    }
    return read(in_fd_, buffer, size);
  }
}

void FdLine::Fill() {
  if (lost_ || drained_) return;
  char buffer[512];
  for (;;) {
    ssize_t got = ReadSome(buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      drained_ = true;
      return;
    }
    if (got <= 0) {
      lost_ = true;  // end of stream, or EIO from a pseudo terminal whose master is gone
      return;
    }
    std::string keys, replies;
    input_.Take(std::string_view(buffer, static_cast<size_t>(got)), keys, replies);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    if (!replies.empty()) WriteAll(replies);
    if (static_cast<size_t>(got) < sizeof buffer) {
      drained_ = true;  // a short read took all there was
      return;
    }
  }
}

int FdLine::ReadByte() {
  if (keys_.empty()) Fill();
  if (keys_.empty()) return -1;
  auto byte = static_cast<uint8_t>(keys_.front());
  keys_.pop_front();
  return byte;
}

bool FdLine::CarrierLost() {
  if (!lost_ && keys_.empty()) Fill();
  if (!lost_ && kind_ == Kind::kSerial) {
    int status = 0;
    if (ioctl(in_fd_, TIOCMGET, &status) == 0 && !(status & TIOCM_CD)) lost_ = true;
  }
  return lost_;
}

void FdLine::SetDtr(bool on) {
  if (kind_ != Kind::kSerial) return;
  int bits = TIOCM_DTR;
  ioctl(in_fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void FdLine::Send(std::string_view bytes) { WriteAll(output_.Apply(bytes)); }

ssize_t FdLine::WriteSome(std::string_view bytes) {
  if (!writes_prepared_) PrepareWrites();
  if (write_how_ == WriteHow::kSend) return send(out_fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (write_how_ == WriteHow::kWrite) return write(write_fd_, bytes.data(), bytes.size());
  // Non-blocking for this write only: the descriptor may be shared with the
  // BBS, and the programs the door starts get it as it was.
  int flags = fcntl(out_fd_, F_GETFL);
  bool toggled = flags >= 0 && !(flags & O_NONBLOCK) && fcntl(out_fd_, F_SETFL, flags | O_NONBLOCK) == 0;
  ssize_t put = write(out_fd_, bytes.data(), bytes.size());
  int saved = errno;
  if (toggled) fcntl(out_fd_, F_SETFL, flags);
  errno = saved;
  return put;
}

void FdLine::WriteAll(std::string_view bytes) {
  // The caller may answer what it is sent.
  drained_ = false;
  // A line that says it has room and then takes nothing is asked again
  // after this pause, never in a busy loop.
  constexpr int kRetryMs = 10;
  int stalled_ms = 0;  // waited for room since the last byte went out
  bool said_ready = false;
  while (!bytes.empty() && !lost_) {
    ssize_t put = WriteSome(bytes);
    if (put > 0) {
      bytes.remove_prefix(static_cast<size_t>(put));
      stalled_ms = 0;
      said_ready = false;
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int wait_ms = write_stall_limit_ms_ - stalled_ms;
      if (wait_ms <= 0) {
        lost_ = true;  // connected, but not reading: gone all the same
      } else if (said_ready) {
        wait_ms = std::min(wait_ms, kRetryMs);
        poll(nullptr, 0, wait_ms);
        stalled_ms += wait_ms;
        said_ready = false;
      } else {
        struct pollfd p {out_fd_, POLLOUT, 0};
        int ready = poll(&p, 1, wait_ms);
        if (ready == 0) stalled_ms += wait_ms;
        said_ready = ready > 0;
      }
    } else {
      lost_ = true;  // EPIPE, ECONNRESET, EIO: the caller is gone
    }
  }
}

}  // namespace door
