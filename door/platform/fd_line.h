// A caller's line on file descriptors: standard input and output (a pseudo
// terminal or pipes, as most Linux BBSes start doors), an inherited TCP
// socket, or a serial device.
#ifndef NOVADRIFT_DOOR_PLATFORM_FD_LINE_H_
#define NOVADRIFT_DOOR_PLATFORM_FD_LINE_H_

#include <sys/types.h>

#include <deque>
#include <memory>
#include <string>

#include "door/platform/clock.h"
#include "door/platform/line.h"
#include "door/platform/line_filter.h"

namespace door {

// How long a write may find no room on the line before the caller counts
// as gone: a client that stays connected but stops reading must not hold
// the door, and the game it is playing, for ever.
inline constexpr int kWriteStallLimitMs = 60 * 1000;

struct LineSettings {
  bool telnet = false;  // the peer speaks telnet: take its commands out
  bool utf8 = false;    // the caller's terminal wants UTF-8, not CP437
  // Tests shorten it; nothing on the command line or in a file sets it.
  int writeStallLimitMs = kWriteStallLimitMs;
  // The program before this one in the session greeted the telnet client,
  // and the client agreed: Open does not greet it again.
  bool greeted = false;
  // What Close waits on while a terminal's output drains (see DrainOutput).
  // Without a clock Close does not wait: what has not gone out is discarded.
  Clock* clock = nullptr;
};

class FdLine : public Line {
 public:
  enum class Kind { kStdio, kSocket, kSerial };

  // Standard input and output. A terminal on standard input is put in raw
  // mode by Open and given back by Close, after a bounded wait for its
  // output to go out (DrainOutput; none when the caller is gone).
  static std::unique_ptr<FdLine> Stdio(LineSettings settings);

  // The inherited socket `fd`, or nothing when `fd` is not an open socket
  // (unless `checked`: it was found to be one already).
  static std::unique_ptr<FdLine> Socket(int fd, LineSettings settings, bool checked = false);

  // The serial device at `path` (a modem: carrier is DCD, hang-up drops
  // DTR), or nothing when it cannot be opened as a terminal device. Close
  // waits for its output as for a terminal on standard input. `handed`, a
  // descriptor the program before this one in the session had open on the
  // device (it stays open on exec: closing it could wait on the output or
  // hang up), is taken over when it is open on that very device; the device
  // is opened once a session.
  static std::unique_ptr<FdLine> Serial(const std::string& path, LineSettings settings, int handed = -1);

  ~FdLine() override;

  bool Open() override;
  void Close() override;
  void Purge() override;
  int ReadByte() override;
  bool CarrierLost() override;
  void SetDtr(bool on) override;
  bool IsModem() const override { return kind_ == Kind::kSerial; }
  void Send(std::string_view bytes) override;
  void Waited() override { drained_ = false; }
  bool Greeted() const override { return greeted_; }
  void SetUtf8(bool utf8) override { output_ = OutputFilter(telnet_, utf8); }
  int WaitFd() const override { return in_fd_; }
  bool HasBuffered() const override { return !keys_.empty(); }
  std::vector<int> Descriptors() const override { return {in_fd_, out_fd_}; }

  Kind kind() const { return kind_; }

 private:
  FdLine(Kind kind, int in_fd, int out_fd, LineSettings settings);

  // Moves whatever the descriptor holds into `keys_` without blocking;
  // nothing when a look since the last write or wait found the line empty
  // (see `drained_`).
  void Fill();
  // One read that never blocks: the bytes read, 0 at the end of the stream,
  // or -1 with errno (EAGAIN: nothing there).
  ssize_t ReadSome(char* buffer, size_t size);
  // Writes every byte, waiting for room on the line as long as the line
  // takes some; `writeStallLimitMs` without room marks the carrier lost.
  void WriteAll(std::string_view bytes);
  // One write that never blocks: the bytes written, or -1 with errno.
  ssize_t WriteSome(std::string_view bytes);
  // Chooses, once, how WriteSome avoids blocking (write_how_, write_fd_).
  void PrepareWrites();

  Kind kind_;
  int in_fd_;
  int out_fd_;
  bool owns_fd_ = false;
  // How a write avoids blocking: send() with MSG_DONTWAIT on a socket; a
  // write to `write_fd_`, a non-blocking descriptor of the output; or, when
  // none could be had, O_NONBLOCK set around each write.
  enum class WriteHow { kSend, kWrite, kToggle };
  bool writes_prepared_ = false;
  WriteHow write_how_ = WriteHow::kToggle;
  int write_fd_ = -1;
  bool open_ = false;
  bool raw_ = false;  // a terminal whose modes we changed
  bool lost_ = false;
  // The last look took everything the line held, and the door has neither
  // written to the caller nor waited since. Another look now could only find
  // bytes that came in the meantime, and those the next wait finds at once
  // (a wait, or a write, clears this): so there is none. A caller gone in
  // the meantime shows at that wait or at a failed write. A line just made
  // is taken as looked at: what was typed before it comes at the first wait
  // (a program that takes over from the other one has nothing to greet).
  bool drained_ = true;
  InputFilter input_;
  OutputFilter output_;
  bool telnet_;
  bool greeted_;
  int write_stall_limit_ms_;
  Clock* clock_;
  std::deque<char> keys_;
};

// True when `fd` is an open socket.
bool IsSocket(int fd);

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_FD_LINE_H_
