// The last stage of the caller's ANSI output: it follows what the caller's
// terminal holds (colours, cursor, the characters of the kit's 23 rows) and
// leaves out what would change nothing there: a colour set and replaced
// before a character uses it, a full colour code where a few bytes do, a
// cursor move to where the cursor is, blanks on blank cells. The
// screen the caller sees is the one the unshaped stream draws, cell for
// cell. Bytes in, bytes out: no I/O.
#ifndef NOVADRIFT_DOOR_ANSI_SHAPER_H_
#define NOVADRIFT_DOOR_ANSI_SHAPER_H_

#include <array>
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
  void Shape(std::string_view in, std::string& out);

  // Appends what brings the terminal's cursor and colours to where the
  // stream has left them: before the stream pauses (a wait for a key).
  void Settle(std::string& out);

  // From now on nothing is known of the terminal (another program wrote to
  // it, or the stream went plain).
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
};

}  // namespace door

#endif  // NOVADRIFT_DOOR_ANSI_SHAPER_H_
