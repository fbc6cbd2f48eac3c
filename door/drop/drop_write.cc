/*
 * Rebuilds each text drop file line by line for the write-back. A TextOut pairs the lines read at
 * the start with the list being built, and one function per format puts the session's current
 * values at their line numbers and copies the other lines through. DropTextLines picks the format
 * function. WriteDropFile computes minutes used and left for the given moment, joins the lines
 * with the line end the file was read with and replaces the file, or hands the PCBoard types to
 * WritePcboardFiles.
 */
#include "door/drop/drop_write.h"

#include "door/drop/drop_text.h"
#include "door/drop/pcboard.h"
#include "door/drop/session_time.h"
#include "door/drop/shared_file.h"

namespace door {

namespace {

// The write-back of one text format: `Put(n, text)` for each line.
class TextOut {
 public:
  // kept_ only refers to state.lines, so a TextOut must not outlive the DropFileState it was built
  // from.
  explicit TextOut(const DropFileState& state) : kept_(state.lines) {}

  // Line n as read, or empty when the file had no line n.
  std::string Kept(size_t n) const { return n <= kept_.size() ? kept_[n - 1] : std::string(); }
  // Normalises a kept line through ReadNumber: " 0005" goes back as "5", and a missing or
  // non-numeric line goes back as "0".
  std::string KeptNumber(size_t n) const { return DecimalText(ReadNumber(Kept(n))); }
  // Whether line n as read holds more than blanks.
  bool HasText(size_t n) const { return !Trim(Kept(n)).empty(); }
  // Whether the file read went on past line n.
  bool WentOnPast(size_t n) const { return kept_.size() > n; }

  void Put(std::string text) { out_.push_back(std::move(text)); }
  // Ranges are inclusive and 1-based. Lines the file did not have go out empty, so each format
  // writes a fixed count however short the file was.
  void PutKept(size_t from, size_t to) {
    for (size_t n = from; n <= to; ++n) Put(Kept(n));
  }
  void PutKeptNumbers(size_t from, size_t to) {
    for (size_t n = from; n <= to; ++n) Put(KeptNumber(n));
  }
  std::vector<std::string> Take() { return std::move(out_); }

 private:
  const std::vector<std::string>& kept_;
  std::vector<std::string> out_;
};

std::string YesNo(bool yes) { return yes ? "Y" : "N"; }

std::string N(int64_t value) { return DecimalText(value); }

std::vector<std::string> DoorSysLines(const SessionFacts& s, TextOut out, int minutes_left) {
  out.PutKept(1, 2);
  out.Put(out.KeptNumber(3));
  out.Put(N(s.nodeNumber));
  out.Put(s.lockedRate);
  out.Put(YesNo(s.localDisplay == -1));
  out.Put(YesNo(s.printFlag == -1));
  out.Put(YesNo(s.pageFlag == -1));
  out.Put(YesNo(s.alarm == -1));
  out.Put(s.userName);
  out.PutKept(11, 14);
  out.Put(N(s.securityLevel));
  out.Put(N(s.timesOn));
  out.Put(s.lastCallDate);
  out.PutKept(18, 18);
  out.Put(N(minutes_left));
  out.PutKept(20, 20);
  out.Put(N(s.pageLength));
  out.PutKept(22, 23);
  out.Put(TrimLeft(out.Kept(24)));
  out.PutKept(25, 25);
  out.Put(N(s.userRecord));
  out.PutKept(27, 27);
  out.Put(N(s.uploads));
  out.Put(N(s.downloads));
  out.PutKeptNumbers(30, 31);
  out.PutKept(32, 32);
  // The tail follows as far as the file read had it, an empty line in it
  // or not; a file that ended on an empty line 33 or 34 ends before it.
  if (!out.HasText(33) && !out.WentOnPast(33)) return out.Take();
  out.PutKept(33, 33);
  if (!out.HasText(34) && !out.WentOnPast(34)) return out.Take();
  out.PutKept(34, 37);
  out.Put(YesNo(s.errorCorrecting == 1));
  out.PutKept(39, 40);
  out.PutKeptNumbers(41, 42);
  out.PutKept(43, 43);
  out.Put(s.loginTimeText);
  out.PutKept(45, 45);
  out.PutKeptNumbers(46, 49);
  out.PutKept(50, 50);
  out.PutKeptNumbers(51, 52);
  return out.Take();
}

std::string CallinfoSpeedCode(const std::string& baud_text) {
  static const char* const kSpeeds[] = {"2400", "300", "1200", "9600", "19200", "LOCAL"};
  // The index into kSpeeds is the code, so the loop bound must match its six entries. The match is
  // exact and case-sensitive, so "local" goes back unchanged.
  for (int code = 0; code < 6; ++code) {
    if (baud_text == kSpeeds[code]) return N(code);
  }
  return baud_text;
}

std::vector<std::string> CallinfoLines(const SessionFacts& s, TextOut out, int minutes_used, int minutes_left) {
  out.Put(s.userName);
  out.Put(CallinfoSpeedCode(s.baudText));
  out.PutKept(3, 3);
  out.Put(N(s.securityLevel));
  out.Put(N(minutes_left));
  out.PutKept(6, 7);
  out.Put(N(s.userRecord));
  out.Put(N(minutes_used));
  out.PutKept(10, 12);
  out.PutKeptNumbers(13, 16);
  out.PutKept(17, 21);
  out.Put(N(s.timesOn));
  out.Put(N(s.pageLength));
  out.PutKept(24, 24);
  out.Put(N(s.uploads));
  out.Put(N(s.downloads));
  out.PutKept(27, 30);
  out.Put(s.lockedRate);
  out.PutKept(32, 34);
  out.Put(N(s.nodeNumber));
  out.PutKept(36, 36);
  return out.Take();
}

std::vector<std::string> DorinfoLines(const SessionFacts& s, TextOut out, int minutes_left) {
  out.Put(Trim(out.Kept(1)));
  out.PutKept(2, 3);
  // Local mode (localMode 1) writes COM0 in place of the port line that was read.
  out.Put(s.localMode == 1 ? "COM0" : out.Kept(4));
  out.PutKept(5, 6);
  out.Put(s.firstName);
  out.PutKept(8, 10);
  out.Put(SignedDecimalText(s.securityLevel));
  out.Put(SignedDecimalText(minutes_left));
  if (out.HasText(13)) out.PutKept(13, 13);
  return out.Take();
}

std::vector<std::string> SfdoorsLines(const SessionFacts& s, TextOut out, int minutes_left) {
  out.Put(N(s.userRecord));
  out.Put(s.userName);
  out.PutKept(3, 3);
  out.Put(s.firstName);
  out.Put(s.baudText == "LOCAL" ? "0" : s.baudText);
  out.Put(N(s.comPort));
  out.Put(N(minutes_left));
  out.PutKeptNumbers(8, 8);
  out.PutKept(9, 10);
  out.Put(N(s.securityLevel));
  out.Put(N(s.uploads));
  out.Put(N(s.downloads));
  out.PutKeptNumbers(14, 16);
  out.PutKept(17, 20);
  out.Put(s.errorCorrecting == 1 ? "TRUE" : "FALSE");
  out.PutKept(22, 23);
  out.Put(N(s.nodeNumber));
  out.PutKeptNumbers(25, 30);
  out.PutKept(31, 32);
  // As in DORINFO, the file goes back with 32 or 33 lines.
  if (out.HasText(33)) out.PutKept(33, 33);
  return out.Take();
}

std::vector<std::string> UserinfoLines(const SessionFacts& s, TextOut out, int minutes_left) {
  out.Put(s.userName);
  out.Put(s.baudText);
  out.PutKept(3, 4);
  out.Put(YesNo(s.errorCorrecting == 1));
  out.PutKept(6, 7);
  out.Put(N(minutes_left));
  out.PutKept(9, 9);
  out.PutKeptNumbers(10, 11);
  out.PutKept(12, 12);
  out.PutKeptNumbers(13, 13);
  out.PutKept(14, 15);
  out.Put(s.hangUp == 1 ? "Y" : out.Kept(16));
  out.PutKeptNumbers(17, 18);
  out.Put(Trim(out.Kept(19)));
  return out.Take();
}

std::vector<std::string> TribbsLines(const SessionFacts& s, TextOut out, int minutes_left) {
  out.Put(N(s.userRecord));
  out.Put(s.userName);
  out.PutKept(3, 3);
  out.Put(N(s.securityLevel));
  out.PutKept(5, 5);
  out.Put(YesNo(s.ansi == -1));
  out.Put(N(minutes_left));
  out.PutKept(8, 10);
  out.Put(N(s.nodeNumber));
  out.Put(N(s.comPort));
  out.Put(s.baudText == "LOCAL" ? "0" : s.baudText);
  out.Put(s.lockedRate == "LOCAL" ? "0" : s.lockedRate);
  out.PutKept(15, 15);
  // Here the Y/N tests errorCorrecting for -1, whereas the DOOR.SYS, SFDOORS.DAT and USERINFO.DAT
  // writers test it for 1.
  out.Put(YesNo(s.errorCorrecting == -1));
  out.PutKept(17, 17);
  out.Put(s.sysopName);
  return out.Take();
}

// The write-back places are 300 + the type (drop_format.h).
int WritePlaceOf(int type) { return 300 + type; }

}  // namespace

std::vector<std::string> DropTextLines(int type, const SessionFacts& s, const DropFileState& state, int minutes_used,
                                       int minutes_left) {
  // Each format function receives its own copy of this TextOut, with an empty output list but
  // still reading state.lines.
  TextOut out(state);
  switch (type) {
    case kDoorSys: return DoorSysLines(s, out, minutes_left);
    case kCallinfoBbs: return CallinfoLines(s, out, minutes_used, minutes_left);
    case kDorinfoDef: return DorinfoLines(s, out, minutes_left);
    case kSfdoorsDat: return SfdoorsLines(s, out, minutes_left);
    case kUserinfoDat: return UserinfoLines(s, out, minutes_left);
    case kTribbsSys: return TribbsLines(s, out, minutes_left);
    default: return {};
  }
}

WriteResult WriteDropFile(const SessionFacts& s, const DropFileState& state, const ClockTime& now) {
  int type = s.dropFileType;
  // Minutes are recomputed for now, so any older minutes held in the session fields do not affect
  // what is written.
  TimeFields t = SessionTimeAt(s, now);
  switch (type) {
    case kPcboardSys:
    case kUsersSys: return WritePcboardFiles(type, s, state.pcboard, now, t.minutesUsed, t.minutesLeft);
    case kDoorSys:
    case kCallinfoBbs:
    case kDorinfoDef:
    case kSfdoorsDat:
    case kUserinfoDat:
    case kTribbsSys: {
      // Every line, the last one included, is followed by the file's own line end.
      std::string text = JoinLines(DropTextLines(type, s, state, t.minutesUsed, t.minutesLeft), state.lineEnd);
      if (int error = ReplaceFile(state.path, text)) {
        // A nonzero ReplaceFile result is the error number, reported with the place 300 plus the
        // type, e.g. 303 for DOOR.SYS.
        return WriteResult{WriteResult::kFileError, error, WritePlaceOf(type), state.path};
      }
      return WriteResult{};
    }
    case 5:
    case kGtuserBbs:
    case kDoor32Sys:
    // These types leave the file on disk untouched.
    case kBbsdevDrp: return WriteResult{WriteResult::kNothingToWrite, 0, 0, ""};
    default: return WriteResult{WriteResult::kUnknownType, 0, 0, ""};
  }
}

}  // namespace door
