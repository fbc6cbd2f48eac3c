// The last stage of the caller's ANSI output: it follows what the caller's
// terminal holds (colours, cursor, the characters of the kit's 23 rows) and
// leaves out what would change nothing there: a colour set and replaced
// before a character uses it, a full colour code where a few bytes do, a
// cursor move to where the cursor is, blanks on blank cells, and a drawing
// not yet written out that a clear of the whole screen wipes before anyone
// could see it. The screen the caller has whenever the output is written
// out is the one the unshaped stream draws, cell for cell. Bytes in, bytes
// out: no I/O.
#ifndef NOVADRIFT_DOOR_ANSI_SHAPER_H_
#define NOVADRIFT_DOOR_ANSI_SHAPER_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace door {

class AnsiShaper {
 public:
  // The part of the terminal followed: the kit draws in 80 columns of 23
  // rows, and a caller's terminal has at least that many.
  static constexpr int kRows = 23;
  static constexpr int kColumns = 80;

  // Appends to `out` the shaped form of `in`, the next bytes of the stream.
  // A sequence cut at the end of `in` is held until the next call. What is
  // pending (a cursor move, a colour) may wait for a later character.
  //
  // `out` is where the output waits to be written: from one Sent() or
  // Forget() to the next, the same string, which nothing but this shaper
  // appends to. A clear of the whole screen takes out again what the
  // shaper appended since then, when all of it only drew on the screen
  // (text, cursor moves, colours used by text, clears): the terminal is
  // then taken back to the cursor and colours it had before it, and the
  // clear is drawn from there. A bell, a question to the terminal, a
  // sequence not followed, a colour added to colours not known, a line end
  // that may scroll or a character where the cursor is not known stays, and
  // so does everything before it.
  void Shape(std::string_view in, std::string& out);

  // Appends what brings the terminal's cursor and colours to where the
  // stream has left them: before the stream pauses (a wait for a key). Same
  // `out` as Shape.
  void Settle(std::string& out);

  // What was appended to `out` has been written to the terminal: no clear
  // takes it out any more.
  void Sent();

  // From now on nothing is known of the terminal (another program wrote to
  // it, the stream went plain, or bytes went to it past the shaper); no
  // clear takes out what was appended before.
  void Forget();

 private:
  struct Attr {
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    int fg = 0;  // SGR code 30-37 or 90-97; 0 the terminal's default
    int bg = 0;  // SGR code 40-47 or 100-107; 0 the terminal's default
    bool operator==(const Attr&) const = default;
  };
  struct Cell {
    bool known = false;
    char ch = ' ';
    Attr attr;
  };
  struct Pos {
    int row = 1;
    int column = 1;
    bool operator==(const Pos&) const = default;
  };

  void Byte(char c, std::string& out);
  void Printable(char c, std::string& out);
  void Sequence(std::string& out);
  void Csi(const std::string& sequence, std::string& out);
  // An SGR of `params` applied to `attr`; false for a code not followed.
  static bool ApplySgr(std::string_view params, Attr& attr);
  // Sends what the stream did not model, with the cursor and colours made
  // right first; afterwards nothing is known.
  void Opaque(std::string_view bytes, std::string& out);
  void SyncPosition(std::string& out);
  void SyncAttr(std::string& out);
  // Bytes that move the cursor along `row` from `from` to `to` (columns).
  std::string Horizontal(int row, int from, int to) const;
  Cell& At(Pos p) { return cells_[static_cast<size_t>((p.row - 1) * kColumns + p.column - 1)]; }
  const Cell& At(Pos p) const { return cells_[static_cast<size_t>((p.row - 1) * kColumns + p.column - 1)]; }
  void ForgetCells();
  // What `out` holds now stays: a later clear takes out only what follows.
  void Keep(const std::string& out);
  // Marks where in `out` the output not yet written begins, unless marked.
  void Hold(const std::string& out);

  // The cursor: where the stream has put it (`want_`) and where the
  // terminal has it (`have_`). Unknown positions are always in step.
  Pos want_;
  Pos have_;
  bool want_known_ = false;
  bool have_known_ = false;
  // The colours: the stream's (`attr_`, once known) and the terminal's.
  Attr attr_;
  Attr have_attr_;
  bool attr_known_ = false;
  bool have_attr_known_ = false;
  std::array<Cell, kRows * kColumns> cells_{};
  std::string sequence_;  // an escape sequence not yet complete

  // The terminal as the output that a clear may still take out finds it.
  struct Before {
    Pos have;
    bool have_known = false;
    Attr have_attr;
    bool have_attr_known = false;
  };
  Before before_;
  // Where that output begins in `out`; npos until the first Shape or
  // Settle after Sent() or Forget().
  size_t held_from_ = std::string::npos;
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_ANSI_SHAPER_H_
