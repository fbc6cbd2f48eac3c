/*
 * Keeps a game's event log in memory and converts it to and from its line file. AppendEvent
 * numbers, cleans and adds entries, and UnseenEvents filters them by each slot's lastShown mark.
 * DecodeEventLog parses the mark lines and then the entries, checking that sequence numbers rise,
 * and EncodeEventLog writes the same form back. ReadEventLogLocked and AppendEventLogFile link the
 * log to the folder's reads and commits, with a missing file and an empty log standing for each
 * other.
 */
#include "game/event_log.h"

#include <charconv>

#include "game/file_format.h"
#include "game/file_read.h"
#include "game/line_file.h"
#include "game/text_number.h"

namespace game {
namespace {

// A whole non-negative number, digits only.
bool ReadCount(std::string_view text, int* value) {
  // from_chars skips no blanks and accepts a leading minus, so marks are trimmed before they come
  // here and a negative is refused by the last check. ptr == end rejects trailing text such as
  // "12x".
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && *value >= 0;
}

// The field up to the next comma of *rest, which moves past it.
bool NextField(std::string_view* rest, std::string_view* field) {
  // With no comma left the result is false and *rest is unchanged, so an entry needs three commas
  // before its text.
  const size_t comma = rest->find(',');
  if (comma == std::string_view::npos) return false;
  *field = rest->substr(0, comma);
  rest->remove_prefix(comma + 1);
  return true;
}

bool ReadReaders(std::string_view text, EventReaders* readers) {
  *readers = 0;
  for (char c : text) {
    // A digit outside the slots maps to 0 through ReaderSlot, so '0', '5' or a letter fails, and
    // so does a repeated digit. For example, "134" gives 2|8|16 = 26.
    const EventReaders slot = ReaderSlot(c - '0');
    if (slot == 0 || (*readers & slot) != 0) return false;
    *readers |= slot;
  }
  // An empty field leaves 0 and fails, so an entry always has a reader.
  return *readers != 0;
}

std::string ReadersText(EventReaders readers) {
  std::string text;
  // Slots come out in ascending order, so a field read as "31" is written back as "13".
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (CanSee(readers, p)) text += static_cast<char>('0' + p);
  }
  return text;
}

bool ReadEntry(std::string_view line, Event* event) {
  std::string_view sequence, day, readers;
  if (!NextField(&line, &sequence) || !NextField(&line, &day) || !NextField(&line, &readers)) return false;
  // The text is everything after the third comma, commas included.
  event->text = std::string(line);
  return ReadCount(sequence, &event->sequence) && ReadCount(day, &event->day) &&
         ReadReaders(readers, &event->readers);
}

void KeepBound(EventLog& log) {
  // For example, 305 entries with a bound of 300 lose the first 5.
  if (log.entries.size() > static_cast<size_t>(kEventLogBound)) {
    log.entries.erase(log.entries.begin(), log.entries.end() - kEventLogBound);
  }
}

}  // namespace

EventReaders AllReaders(int player_count) {
  EventReaders readers = 0;
  for (int p = 1; p <= player_count; ++p) readers |= ReaderSlot(p);
  return readers;
}

bool CanSee(EventReaders readers, int player) { return (readers & ReaderSlot(player)) != 0; }

std::string EventFileName(int game_no) { return GameBaseName(game_no) + kEventExtension; }

void AppendEvent(EventLog& log, int day, EventReaders readers, std::string_view text) {
  // The mask drops bit 0 and any slot past kMaxPlayers.
  readers &= AllReaders(kMaxPlayers);
  if (readers == 0) return;
  Event event;
  // Numbering continues from the newest entry kept, so sequences keep rising after old ones are
  // trimmed.
  event.sequence = LastSequence(log) + 1;
  event.day = day;
  event.readers = readers;
  event.text = std::string(text.substr(0, kEventTextLimit));
  for (char& c : event.text) {
    // CR and LF become blanks as well, which keeps each entry on one line of the file.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  log.entries.push_back(std::move(event));
  KeepBound(log);
}

int LastSequence(const EventLog& log) { return log.entries.empty() ? 0 : log.entries.back().sequence; }

std::vector<Event> UnseenEvents(const EventLog& log, int player) {
  std::vector<Event> unseen;
  // This guard also keeps the lastShown index in range.
  if (player < 1 || player > kMaxPlayers) return unseen;
  for (const Event& event : log.entries) {
    if (event.sequence > log.lastShown[player] && CanSee(event.readers, player)) unseen.push_back(event);
  }
  return unseen;
}

std::string JoinEventText(std::string_view empire_name, int player) {
  return std::string(TrimRight(TrimLeft(empire_name))) + " joined the game as player " + std::to_string(player) + ".";
}

std::string EncodeEventLog(const EventLog& log) {
  std::string out;
  // Written as number lines are, a blank before and after, but never cut
  // to 16 bits: a long game counts past 32767 entries.
  for (int p = 1; p <= kMaxPlayers; ++p) AppendTextLine(&out, " " + std::to_string(log.lastShown[p]) + " ");
  for (const Event& event : log.entries) {
    AppendTextLine(&out, std::to_string(event.sequence) + "," + std::to_string(event.day) + "," +
                             ReadersText(event.readers) + "," + event.text);
  }
  return out;
}

Status DecodeEventLog(std::string_view contents, const std::string& name, EventLog* log) {
  // The file is decoded into a local log and moved out only at the end, so on any error *log is
  // left as it was.
  EventLog read;
  LineReader reader(contents, name);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    std::string mark;
    Status s = reader.ReadRawLine(&mark);
    if (!s.ok()) return s;
    // Marks are written as " n ", so the blanks are trimmed before ReadCount.
    if (!ReadCount(TrimRight(TrimLeft(mark)), &read.lastShown[p])) {
      return Status::Error(ErrorCode::kBadRecordNumber, name + ": line " + std::to_string(p) + " not a number");
    }
  }
  std::string_view line;
  while (reader.NextLine(&line)) {
    Event event;
    // Each sequence must be above the one before. An empty log gives 0, so the first entry needs
    // at least 1.
    if (!ReadEntry(line, &event) || event.sequence <= LastSequence(read)) {
      return Status::Error(ErrorCode::kBadRecordNumber,
                           name + ": entry " + std::to_string(read.entries.size() + 1) + " damaged");
    }
    read.entries.push_back(std::move(event));
  }
  // A file grown past the bound is cut back as it is read.
  KeepBound(read);
  *log = std::move(read);
  return Status::Ok();
}

Status ReadEventLogLocked(const std::string& dir, int game_no, EventLog* log) {
  std::string contents;
  Status s = ReadWholeFile(dir, EventFileName(game_no), &contents);
  // A missing file reads as the empty log that AppendEventLogFile never writes.
  if (s.code() == ErrorCode::kFileNotFound) {
    *log = EventLog();
    return Status::Ok();
  }
  if (!s.ok()) return s;
  return DecodeEventLog(contents, EventFileName(game_no), log);
}

void AppendEventLogFile(int game_no, const EventLog& log, std::vector<FileUpdate>* updates) {
  // An empty log is what a missing file reads as: a game without news gets
  // no file.
  if (log == EventLog()) return;
  updates->push_back({EventFileName(game_no), EncodeEventLog(log), ""});
}

}  // namespace game
