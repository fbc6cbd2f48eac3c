// A caller's line for tests: what the caller "types" is queued, optionally
// to arrive at a later moment of a clock, and everything sent is kept.
#ifndef NOVADRIFT_DOOR_TESTING_FAKE_LINE_H_
#define NOVADRIFT_DOOR_TESTING_FAKE_LINE_H_

#include <cstdint>
#include <deque>
#include <string>

#include "door/caller_output.h"
#include "door/platform/clock.h"
#include "door/platform/line.h"

namespace door {

class FakeLine : public Line {
 public:
  // `clock` times the arrivals of Type(bytes, at_ms); may be null when only
  // Type(bytes) is used.
  explicit FakeLine(Clock* clock = nullptr) : clock_(clock) {}

  // The caller types `bytes` now.
  void Type(const std::string& bytes) { TypeAt(bytes, -1); }
  // The caller types `bytes` when the clock reaches `at_ms` (MonotonicMs).
  void TypeAt(const std::string& bytes, int64_t at_ms) {
    for (char c : bytes) arrivals_.push_back({at_ms, static_cast<uint8_t>(c)});
  }
  // The caller hangs up.
  void DropCarrier() { carrier_ = false; }

  // Everything sent to the caller so far, what the session still holds
  // for the caller included.
  const std::string& sent() const {
    door::FlushCaller();
    return sent_;
  }
  void ClearSent() {
    door::FlushCaller();
    sent_.clear();
  }
  // How many writes the line was given (Send calls).
  int writes() const { return writes_; }
  bool opened() const { return opened_; }
  bool closed() const { return closed_; }
  bool dtr() const { return dtr_; }
  int dtrDrops() const { return dtr_drops_; }

  bool Open() override {
    opened_ = true;
    return true;
  }
  void Close() override { closed_ = true; }
  void Purge() override {
    while (Due()) arrivals_.pop_front();
  }
  int ReadByte() override {
    if (!Due()) return -1;
    uint8_t byte = arrivals_.front().byte;
    arrivals_.pop_front();
    return byte;
  }
  bool CarrierLost() override { return !carrier_; }
  bool IsModem() const override { return modem_; }
  void SetModem(bool modem) { modem_ = modem; }
  void SetDtr(bool on) override {
    if (dtr_ && !on) ++dtr_drops_;
    dtr_ = on;
  }
  void Send(std::string_view bytes) override {
    ++writes_;
    if (carrier_) sent_.append(bytes);
  }
  int WaitFd() const override { return -1; }
  bool HasBuffered() const override { return Due(); }

 private:
  struct Arrival {
    int64_t at_ms;
    uint8_t byte;
  };

  bool Due() const {
    return !arrivals_.empty() &&
           (arrivals_.front().at_ms < 0 || clock_ == nullptr || clock_->MonotonicMs() >= arrivals_.front().at_ms);
  }

  Clock* clock_;
  std::deque<Arrival> arrivals_;
  std::string sent_;
  int writes_ = 0;
  bool carrier_ = true;
  bool modem_ = false;
  bool opened_ = false;
  bool closed_ = false;
  bool dtr_ = true;
  int dtr_drops_ = 0;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_TESTING_FAKE_LINE_H_
