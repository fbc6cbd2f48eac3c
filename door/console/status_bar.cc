#include "door/console/status_bar.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "door/drop/drop_format.h"
#include "door/drop/drop_text.h"
#include "door/platform/clock.h"

namespace door {
namespace {

StatusRow BlankRow() {
  StatusRow row;
  row.fill(Cell{' ', kStatusAttribute});
  return row;
}

// Writes `text` from `column` on (1-based), cut at the right edge. Returns
// the column after the text.
int Write(StatusRow& row, int column, std::string_view text, Attribute attr = kStatusAttribute) {
  for (char ch : text) {
    if (column >= 1 && column <= Screen::kColumns) row[column - 1] = Cell{static_cast<uint8_t>(ch), attr};
    ++column;
  }
  return column;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The node number leads both rows: two cells, yellow on red.
void WriteNode(StatusRow& row, int node) {
  std::string text = std::to_string(node);
  if (node < 10) text += ' ';
  Write(row, 1, text, kNodeAttribute);
}

// Minutes used or left, right-aligned in three places ending at column 73;
// a fourth digit takes column 70.
void WriteMinutes(StatusRow& row, int minutes) {
  std::string digits = std::to_string(minutes);
  size_t width = minutes > 999 ? 4 : 3;
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  Write(row, minutes > 999 ? 70 : 71, digits);
}

void LayoutTopRow(const SessionFacts& s, StatusRow& row) {
  WriteNode(row, s.nodeNumber);
  std::string line = s.baudText;
  // A line that error-corrects says so; a local one has no such line (a
  // telnet node's drop file may name no port and still say it does).
  if (s.localMode == 0 && s.errorCorrecting != 0 && s.baudText != "LOCAL") line += "E";
  int after = Write(row, 3, "(" + line + ") " + s.userName);
  std::string title = s.doorTitle + s.doorVersion;
  int centred = (79 - static_cast<int>(title.size())) / 2;
  Write(row, std::max(centred, after + 1), title);
  WriteMinutes(row, s.minutesUsed);
  if (IsPcboardCall(s)) Write(row, 74, s.sysopNext.substr(0, 1), kNextActionAttribute);
  Write(row, 75, s.loginTimeText);
}

// The number between "Sec(" and ")=" has no value of its own: it shows 0.
// Numbers keep their sign place, as everywhere in the game's texts.
void LayoutBottomRow(const SessionFacts& s, const ClockTime& now, StatusRow& row) {
  Write(row, 1, s.ansi == -1 ? "G" : "A");
  Write(row, 3, "(" + s.lastCallDate + ")  ");
  Write(row, 15, "Sec(" + SignedDecimalText(0) + ")=" + SignedDecimalText(s.securityLevel));
  Write(row, 27, "Times On=" + TimesOnText(s.timesOn) + "  Up:Dn=" + SignedDecimalText(s.uploads) + ":" +
                     SignedDecimalText(s.downloads));
  Write(row, 60, "HOME=Help");
  WriteMinutes(row, s.minutesLeft);
  Write(row, 75, TwoDigits(now.hour) + ":" + TwoDigits(now.minute));
}

// The arrow glyphs of the PC character set: up, down, right, left.
constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;
constexpr char kRightArrow = 26;
constexpr char kLeftArrow = 27;

std::string ArrowKeysLegend(bool pcboard) {
  if (pcboard) {
    return std::string("ALT-N = NEXT   ALT-X = DOS    ") + kUpArrow + " = Time+   " + kDownArrow + " = Time-   " +
           kRightArrow + " = Level+   " + kLeftArrow + " = Level-";
  }
  return std::string(" ") + kUpArrow + " = Add Time     " + kDownArrow + " = Subtract Time     " + kRightArrow +
         " = Add Level     " + kLeftArrow + " = Subtract Level ";
}

const char* YesNo(int flag) { return flag != 0 ? "Y" : "N"; }

}  // namespace

std::string TimesOnText(int times_on) {
  std::string digits = std::to_string(times_on);
  if (times_on < 10) return times_on < 0 ? digits : " " + digits;
  // Thousands separated by commas, built from the left.
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

StatusRows LayoutStatusBar(const SessionFacts& s, const ClockTime& now) {
  StatusRows rows{BlankRow(), BlankRow()};
  LayoutTopRow(s, rows.top);
  LayoutBottomRow(s, now, rows.bottom);
  return rows;
}

StatusRow FoldStatusBar(const StatusRows& rows) {
  constexpr size_t kBottomFrom = 59;  // column 60, where "HOME=Help" starts
  StatusRow folded = rows.top;
  std::copy(rows.bottom.begin() + kBottomFrom, rows.bottom.end(), folded.begin() + kBottomFrom);
  return folded;
}

StatusRow FoldStatusHelp(const StatusRows& rows) { return rows.bottom; }

StatusRows LayoutStatusHelp(const SessionFacts& s) {
  StatusRows rows{BlankRow(), BlankRow()};
  WriteNode(rows.top, s.nodeNumber);
  Write(rows.top, 3, ArrowKeysLegend(IsPcboardCall(s)));
  Write(rows.bottom, 1, "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat");
  Write(rows.bottom, 12, YesNo(s.printFlag));
  Write(rows.bottom, 24, YesNo(s.pageFlag));
  Write(rows.bottom, 47, YesNo(s.alarm));
  return rows;
}

}  // namespace door
