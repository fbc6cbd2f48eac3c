// The sysop's side of the session: the local screen model, drawn on the
// sysop's terminal when there is one, and the sysop's keyboard.
#ifndef NOVADRIFT_DOOR_CONSOLE_CONSOLE_H_
#define NOVADRIFT_DOOR_CONSOLE_CONSOLE_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "door/console/key_decoder.h"
#include "door/console/screen.h"
#include "door/console/terminal_view.h"

namespace door {

class Clock;

class Console {
 public:
  // A console without a terminal: the screen lives in memory only and keys
  // come only from PushKey. `clock` must outlive the console.
  explicit Console(Clock* clock);
  ~Console();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Draws on the terminal at `out_fd` and reads the sysop's keys from
  // `in_fd` (put in raw mode until Detach). False when `in_fd` is not a
  // terminal.
  bool AttachTerminal(int in_fd, int out_fd);
  // Makes the connected stream socket `fd` (the sysop's watch program) the
  // terminal: the whole screen is sent to it, then what changes, and its
  // bytes are the sysop's keys. The console owns `fd` from here and closes
  // it on Detach, at the end of the stream, or when the watcher stops
  // reading (a send that would block): the session never waits on it. It
  // is taken as 25 rows until it reports its size (see
  // KeyDecoder::TakeReportedRows). False (and `fd` closed) when a terminal
  // is attached or the stream takes nothing.
  bool AttachStream(int fd);
  // Gives the terminal back as it was (a watcher's stream: closed). Safe to
  // call twice.
  void Detach();
  bool attached() const { return in_fd_ >= 0 && !suspended_; }
  // True while a watcher's stream is the terminal.
  bool watched() const { return in_fd_ >= 0 && stream_; }
  // Which watcher is at the console: a number each stream attached gets
  // anew, 0 while none is. A watcher gone and another come in between
  // reads as a change.
  int watcher() const { return watched() ? watcher_ : 0; }

  // Lends the terminal to a program the sysop runs on it (the shell): its
  // modes as they were before the door took it, the main screen back.
  // Returns the terminal's descriptor, or -1 when no terminal is attached
  // (a watcher's stream is never lent).
  int Suspend();
  // Takes the terminal back after Suspend: raw mode again and the whole
  // screen redrawn.
  void Resume();

  // The local screen as the sysop's terminal shows it: the caller's screen
  // (rows 1-23) and the status bar, or all blank while hidden.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Hidden, the sysop's terminal shows a blank screen without a cursor,
  // while Write, SetCursor and ShowCursor go on keeping the caller's screen
  // in a copy of its own; shown again, that copy is the screen. So a chat
  // or the shell can put the caller's screen back whether or not the
  // sysop was looking, and switching on shows the caller's screen at once.
  void SetShown(bool shown);
  bool shown() const { return shown_; }
  // The caller's screen as this console knows it, hidden or not.
  const Screen& callerScreen() const { return shown_ ? screen_ : hidden_; }

  // Writes through the screen's ANSI interpreter and draws the change.
  void Write(std::string_view bytes);
  void SetCursor(int row, int column);
  void ShowCursor(bool visible);
  // Draws whatever changed in the model since the last draw.
  void Refresh();
  // What the sysop's terminal shows on its last row when it is one row
  // short of the screen (80 x 24): the two status rows made one (blank
  // while hidden).
  void SetFoldedStatusRow(const Screen::Row& row);
  // The terminal has `rows` rows, whatever it says of itself (0: ask it):
  // when it is the caller's own screen, whose size the board told. Holds
  // for the terminal attached now and when it is attached again.
  void SetTerminalRows(int rows);

  // The next sysop key: "" when none, one character, or 0 and a scan code
  // for an extended key (see KeyDecoder).
  std::string ReadKey();
  // Queues a key as if the sysop had typed it, at once or when the clock
  // reaches `at_ms` (MonotonicMs; tests let the sysop type later).
  void PushKey(std::string key, int64_t at_ms = -1);

  // Descriptor of the sysop's keyboard, -1 without a terminal (or while it
  // is lent out).
  int WaitFd() const;
  // True when a key can be read now.
  bool HasBuffered() const;
  // The longest a wait may last before ReadKey must be asked again (an Esc
  // waiting to be told from the start of a sequence), or -1 for no limit.
  int WaitLimitMs() const;

 private:
  // Where Write, SetCursor and ShowCursor act: the screen, or the copy
  // kept while hidden.
  Screen& Target() { return shown_ ? screen_ : hidden_; }
  void Fill();
  // Writes all of `bytes` to the terminal; false when it is gone.
  bool Send(std::string_view bytes);

  Clock* clock_;
  Screen screen_;
  Screen hidden_;           // the caller's screen while hidden (SetShown)
  bool shown_ = true;
  Screen::Row folded_{};    // see SetFoldedStatusRow
  TerminalView view_;
  KeyDecoder decoder_;
  struct QueuedKey {
    int64_t at_ms;  // -1: at once
    std::string key;
  };

  std::deque<QueuedKey> keys_;
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool suspended_ = false;  // the terminal is lent out (see Suspend)
  bool stream_ = false;     // the terminal is a watcher's socket
  int watcher_ = 0;         // the number of the last stream attached
  int told_rows_ = 0;       // see SetTerminalRows
};

// True when `fd` is this process's controlling terminal. A descriptor
// opened from /dev/tty cannot tell (it always reports device 5,0), so the
// terminal is asked which session it belongs to, and the kernel which
// terminal controls ours.
bool IsControllingTerminal(int fd);

// Finds the sysop's terminal for a session: standard input and output in
// local mode; otherwise the controlling terminal, but only when it is none
// of `caller_fds`, the descriptors of the caller's line. A BBS that starts
// the door under a pseudo terminal (forkpty) makes the caller's line the
// controlling terminal: the sysop then has no terminal here, and nothing of
// the console ever reaches the caller. Returns false when there is none.
bool FindSysopTerminal(bool local_mode, const std::vector<int>& caller_fds, int* in_fd, int* out_fd);

}  // namespace door

#endif  // NOVADRIFT_DOOR_CONSOLE_CONSOLE_H_
