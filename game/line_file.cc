/*
 * Reads a file's contents one line at a time by cutting each line off the front of a view of those
 * contents. Every typed read goes through NextLine, and when no line is left it reports Input Past
 * End with the file's name.
 */
#include "game/line_file.h"

#include "game/text_number.h"

namespace game {

LineReader::LineReader(std::string_view contents, std::string name)
    : rest_(contents), name_(std::move(name)) {}

bool LineReader::NextLine(std::string_view* line) {
  if (rest_.empty()) return false;
  // A last line with no line end is still returned whole. After "a\n" the rest is empty, so no
  // empty second line follows.
  size_t end = rest_.find('\n');
  std::string_view l = end == std::string_view::npos ? rest_ : rest_.substr(0, end);
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
  // Only one CR is dropped, so "x\r\r" gives "x\r".
  if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  *line = l;
  return true;
}

Status LineReader::ReadNumber(int* value) {
  std::string_view line;
  if (!NextLine(&line)) return Status::Error(ErrorCode::kInputPastEnd, name_);
  *value = ParseNumber(line);
  return Status::Ok();
}

Status LineReader::ReadCheckedNumber(int* value) {
  std::string_view line;
  if (!NextLine(&line)) return Status::Error(ErrorCode::kInputPastEnd, name_);
  int read;
  // The line is parsed into a local first, so on failure *value keeps what the caller had.
  if (!ParseCheckedNumber(line, false, &read)) {
    return Status::Error(ErrorCode::kBadRecordNumber, name_ + ": not a number");
  }
  *value = read;
  return Status::Ok();
}

Status LineReader::ReadText(std::string* text) {
  std::string_view line;
  if (!NextLine(&line)) return Status::Error(ErrorCode::kInputPastEnd, name_);
  *text = std::string(TrimRight(TrimLeft(line)));
  return Status::Ok();
}

Status LineReader::ReadRawLine(std::string* text) {
  std::string_view line;
  if (!NextLine(&line)) return Status::Error(ErrorCode::kInputPastEnd, name_);
  *text = std::string(line);
  return Status::Ok();
}

}  // namespace game
