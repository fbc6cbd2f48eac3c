// The caller's line: the byte stream between the door and the caller's
// terminal. Whatever carries it (a pseudo terminal on standard input and
// output, an inherited TCP socket, a serial port with a modem) the session
// sees the same few operations.
#ifndef NOVADRIFT_DOOR_PLATFORM_LINE_H_
#define NOVADRIFT_DOOR_PLATFORM_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace door {

class Line {
 public:
  virtual ~Line() = default;

  // Prepares the line for the session (raw mode, telnet greeting, ...).
  // Returns false when the line cannot be used.
  virtual bool Open() = 0;

  // Gives the line back as it was found. Safe to call twice.
  virtual void Close() = 0;

  // Throws away what the caller has sent so far.
  virtual void Purge() = 0;

  // Reads what has arrived without blocking and returns the next received
  // byte, or -1 when none is waiting. A line may leave bytes that came after
  // its last look until the door writes to the caller or waits (see
  // Waited): the next wait sees them at once.
  virtual int ReadByte() = 0;

  // True once the caller is gone: end of stream, hang-up, a failed write or
  // (on a modem) the carrier detect signal low. Like ReadByte, it may only
  // notice after the door's next write or wait.
  virtual bool CarrierLost() = 0;

  // Tells the line that the door has waited (in poll() on WaitFd, or asleep):
  // bytes may have come since its last look.
  virtual void Waited() {}

  // Drops (false) or raises (true) DTR; only a modem line hangs up on it.
  virtual void SetDtr(bool on) = 0;

  // True for a modem on a serial port: hanging up takes DTR and "ATH".
  virtual bool IsModem() const = 0;

  // Sends every byte in order. A failed write marks the carrier lost.
  virtual void Send(std::string_view bytes) = 0;

  // Descriptor to wait on for input, or -1 when the line cannot be waited on
  // (a test fake).
  virtual int WaitFd() const = 0;

  // True when input is already buffered inside the line, so a wait must not
  // block.
  virtual bool HasBuffered() const = 0;

  // True once the caller's telnet client has been sent the door's options
  // (by this program or, see LineSettings, the one before it in the session).
  virtual bool Greeted() const { return false; }

  // From now on the caller's terminal takes UTF-8 (true) or CP437 (false);
  // a line without the translation ignores it.
  virtual void SetUtf8(bool utf8) {}

  // The descriptors the line reads and writes; none for a line that has no
  // descriptor (a test fake).
  virtual std::vector<int> Descriptors() const { return {}; }
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_PLATFORM_LINE_H_
