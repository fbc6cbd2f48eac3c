// Line files: files of one item per line (game headers, "games.nd", markers,
// the hand-off file). Writing uses AppendNumberLine / AppendTextLine of
// text_number.h; this is the reading side.
#ifndef NOVADRIFT_GAME_LINE_FILE_H_
#define NOVADRIFT_GAME_LINE_FILE_H_

#include <string>
#include <string_view>

#include "game/status.h"

namespace game {

// Reads the lines of a file's contents in order. Lines end in CR LF; a bare
// LF (a file edited by hand on Linux) is taken as well. `contents` must
// outlive the reader.
class LineReader {
 public:
  // `name` is the file's name, used in error details.
  LineReader(std::string_view contents, std::string name);

  // The next line without its line end; false when no line is left.
  bool NextLine(std::string_view* line);

  // The next line read as a number (text_number.h). Past the last line:
  // 62 Input Past End.
  Status ReadNumber(int* value);

  // As ReadNumber, for files where every line holds a number: a line that
  // is not one (text, NUL bytes, nothing at all) is a damaged record, 63
  // Bad record number.
  Status ReadCheckedNumber(int* value);

  // The next line as a text item: without its leading and trailing blanks.
  // Past the last line: 62 Input Past End.
  Status ReadText(std::string* text);

  // The next line exactly as stored (without its line end).
  Status ReadRawLine(std::string* text);

 private:
  std::string_view rest_;
  std::string name_;
};

}  // namespace game

#endif  // NOVADRIFT_GAME_LINE_FILE_H_
