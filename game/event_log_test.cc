/*
 * Tests the event log's file form both ways, its bound, the cleaning of appended text, the choice
 * of unseen entries, decode errors, and reading a missing, written and damaged file under the
 * folder's lock. SampleLog is rebuilt wherever an expected value is needed.
 */
#include "game/event_log.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/directory_lock.h"
#include "game/test_util.h"

namespace game {
namespace {

using testing::ScratchDir;

// Two entries, numbered 1 and 2. The first has commas and ~ characters in its text, which must
// survive encoding as written.
EventLog SampleLog() {
  EventLog log;
  log.lastShown[2] = 1;
  log.lastShown[4] = 40000;  // past 16 bits: a long game
  AppendEvent(log, 3, ReaderSlot(2), "The ~Red~ Horde, of all empires, attacked your planet # 7.");
  AppendEvent(log, 4, AllReaders(3), "Zed joined the game as player 3.");
  return log;
}

TEST(EventLogTest, RoundTripsThroughItsFileForm) {
  const EventLog log = SampleLog();
  const std::string file = EncodeEventLog(log);
  // The marks come first for slots 1 to 4, then the entries. AllReaders(3) encodes as "123".
  EXPECT_EQ(
      " 0 \r\n 1 \r\n 0 \r\n 40000 \r\n"
      "1,3,2,The ~Red~ Horde, of all empires, attacked your planet # 7.\r\n"
      "2,4,123,Zed joined the game as player 3.\r\n",
      file);
  EventLog read;
  ASSERT_TRUE(DecodeEventLog(file, "1.evt", &read).ok());
  EXPECT_EQ(log, read);
}

TEST(EventLogTest, KeepsOnlyTheNewestEntriesAndCountsOn) {
  EventLog log;
  // 305 appends number the entries 1 to 305, and trimming drops sequences 1 to 5.
  for (int i = 1; i <= kEventLogBound + 5; ++i) AppendEvent(log, i, ReaderSlot(1), "entry " + std::to_string(i));
  ASSERT_EQ(static_cast<size_t>(kEventLogBound), log.entries.size());
  EXPECT_EQ(6, log.entries.front().sequence);
  EXPECT_EQ("entry 6", log.entries.front().text);
  EXPECT_EQ(kEventLogBound + 5, LastSequence(log));
  // A file grown past the bound by hand is cut back when read.
  EventLog big = log;
  // Sequence 1 placed before 6 keeps the numbers rising, so decoding accepts all 301 entries and
  // then trims this one.
  big.entries.insert(big.entries.begin(), Event{1, 1, ReaderSlot(1), "old"});
  EventLog read;
  ASSERT_TRUE(DecodeEventLog(EncodeEventLog(big), "1.evt", &read).ok());
  EXPECT_EQ(log.entries, read.entries);
}

TEST(EventLogTest, AnEntryNobodyMaySeeIsNotKeptAndTextStaysOnItsLine) {
  EventLog log;
  AppendEvent(log, 1, 0, "nobody");
  AppendEvent(log, 1, ReaderSlot(9), "no such slot");
  EXPECT_TRUE(log.entries.empty());
  // The 15 bytes before the x's hold CR, LF and ESC, each turned into a blank. The total of 315
  // bytes is cut to 240.
  AppendEvent(log, 1, ReaderSlot(1), "two\r\nlines\x1b[31m" + std::string(300, 'x'));
  ASSERT_EQ(1u, log.entries.size());
  EXPECT_EQ(kEventTextLimit, log.entries[0].text.size());
  EXPECT_EQ("two  lines [31mxx", log.entries[0].text.substr(0, 17));
}

TEST(EventLogTest, UnseenEntriesAreThePlayersOwnNewerThanTheMark) {
  EventLog log;
  AppendEvent(log, 1, ReaderSlot(1), "a");                    // 1
  AppendEvent(log, 1, ReaderSlot(2), "b");                    // 2
  AppendEvent(log, 2, ReaderSlot(1) | ReaderSlot(2), "c");    // 3
  AppendEvent(log, 2, ReaderSlot(2), "d");                    // 4
  // A mark of 2 hides "b" from slot 2. Slot 1 still has mark 0 and sees "a" and "c", and slot 3 is
  // a reader of nothing.
  log.lastShown[2] = 2;
  std::vector<std::string> texts;
  for (const Event& e : UnseenEvents(log, 2)) texts.push_back(e.text);
  EXPECT_EQ((std::vector<std::string>{"c", "d"}), texts);
  EXPECT_EQ(2u, UnseenEvents(log, 1).size());
  EXPECT_TRUE(UnseenEvents(log, 3).empty());
}

TEST(EventLogTest, DamagedFilesAreErrorsLikeTheOtherGameFiles) {
  const std::string marks = " 0 \r\n 0 \r\n 0 \r\n 0 \r\n";
  struct Case {
    const char* what;
    std::string file;
    ErrorCode code;
  };
  const Case cases[] = {
      {"empty, as a crash leaves a file", "", ErrorCode::kInputPastEnd},
      {"short of the marks", " 0 \r\n 0 \r\n", ErrorCode::kInputPastEnd},
      {"a mark that is not a number", " 0 \r\n x \r\n 0 \r\n 0 \r\n", ErrorCode::kBadRecordNumber},
      {"an entry without its fields", marks + "1,2\r\n", ErrorCode::kBadRecordNumber},
      {"an entry for no slot", marks + "1,2,,text\r\n", ErrorCode::kBadRecordNumber},
      {"an entry for slot 5", marks + "1,2,5,text\r\n", ErrorCode::kBadRecordNumber},
      {"numbers counting down", marks + "2,1,1,a\r\n1,1,1,b\r\n", ErrorCode::kBadRecordNumber},
      {"a negative day", marks + "1,-1,1,a\r\n", ErrorCode::kBadRecordNumber},
  };
  for (const Case& c : cases) {
    // Each case decodes over a fresh SampleLog, so the untouched check compares against it.
    EventLog log = SampleLog();
    const Status s = DecodeEventLog(c.file, "1.evt", &log);
    EXPECT_EQ(c.code, s.code()) << c.what;
    EXPECT_EQ(SampleLog(), log) << c.what << ": left untouched";
  }
  EventLog log;
  // A first sequence of 7 passes because it only has to exceed 0.
  EXPECT_TRUE(DecodeEventLog(marks + "7,1,1,\r\n", "1.evt", &log).ok()) << "an empty text is fine";
}

TEST(EventLogTest, AMissingFileIsAnEmptyLogAndADamagedOneAnError) {
  ScratchDir dir;
  std::optional<DirectoryLock> lock(std::in_place);
  ASSERT_TRUE(lock->Acquire(dir.path()).ok());
  EventLog log = SampleLog();
  // The scratch folder has no "3.evt", so the sample log is replaced by an empty one.
  ASSERT_TRUE(ReadEventLogLocked(dir.path(), 3, &log).ok());
  EXPECT_EQ(EventLog(), log);

  std::vector<FileUpdate> updates;
  AppendEventLogFile(3, SampleLog(), &updates);
  ASSERT_TRUE(CommitFiles(dir.path(), updates).ok());
  EXPECT_EQ(EncodeEventLog(SampleLog()), dir.Read("3.evt"));
  ASSERT_TRUE(ReadEventLogLocked(dir.path(), 3, &log).ok());
  EXPECT_EQ(SampleLog(), log);

  // Damaged behind the folder's back: read afresh under a new hold.
  lock.reset();
  dir.Write("3.evt", " 0 \r\n");
  lock.emplace();
  ASSERT_TRUE(lock->Acquire(dir.path()).ok());
  // One mark line is short of the four required.
  EXPECT_EQ(ErrorCode::kInputPastEnd, ReadEventLogLocked(dir.path(), 3, &log).code());
}

}  // namespace
}  // namespace game
