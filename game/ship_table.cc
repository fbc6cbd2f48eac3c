/*
 * Reads the ship table by first cutting the whole file into a flat list of text items with
 * SplitItems, then handing each run of six consecutive items to one ship type. ParseShipTable
 * checks only the item count up front and stops at the first item that does not read as a number,
 * so earlier types stay filled. ReadShipTable loads the file from `dir` and passes its contents to
 * ParseShipTable.
 */
#include "game/ship_table.h"

#include <iterator>

#include "game/file_format.h"
#include "game/file_read.h"
#include "game/galaxy_codec.h"
#include "game/text_number.h"

namespace game {
namespace {

constexpr int kItemsPerType = 6;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::vector<std::string> SplitItems(std::string_view in) {
  std::vector<std::string> items;
  size_t i = 0;
  // Set when the last item ended at a comma, so a line end or the input's end still yields an
  // empty item: "1,\r\n2" gives "1", "", "2".
  bool after_comma = false;  // an item is due even if it is empty
  while (i < in.size()) {
    while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) ++i;
    if (i == in.size()) break;
    if (IsLineEnd(in[i]) && !after_comma) {  // a blank line, or a line's end
      ++i;
      continue;
    }
    std::string item;
    if (in[i] == '"') {
      size_t close = in.find('"', i + 1);
      // An unclosed quote takes the rest of the input as the item.
      if (close == std::string_view::npos) close = in.size();
      item = std::string(in.substr(i + 1, close - i - 1));
      i = close + 1;
      while (i < in.size() && in[i] != ',' && !IsLineEnd(in[i])) ++i;  // after the quote
    } else {
      size_t start = i;
      while (i < in.size() && in[i] != ',' && !IsLineEnd(in[i])) ++i;
      item = std::string(TrimRight(in.substr(start, i - start)));
    }
    items.push_back(std::move(item));
    after_comma = i < in.size() && in[i] == ',';
    // For "\r\n" only the '\r' is consumed here; the '\n' is skipped at the loop top as a blank
    // line end, because after_comma is then false.
    if (i < in.size()) ++i;  // the comma, or the first character of a line end
  }
  // A trailing comma leaves one empty item: "1," gives "1", "".
  if (after_comma) items.emplace_back();
  return items;
}

Status ParseShipTable(std::string_view contents, ShipTable* table) {
  std::vector<std::string> items = SplitItems(contents);
  if (items.size() < static_cast<size_t>(kShipTypes * kItemsPerType)) {
    return Status::Error(ErrorCode::kInputPastEnd, kShipTableFile);
  }
  for (int t = 0; t < kShipTypes; ++t) {
    // Type t's items start at t*6, so type 2 uses items 12 to 17.
    const std::string* item = &items[static_cast<size_t>(t * kItemsPerType)];
    ShipType& type = (*table)[t];
    int* numbers[] = {&type.cost, &type.defense, &type.move, &type.sensor, &type.war};
    // Item 2 is the name, so the number items 0, 1, 3, 4 and 5 pair with cost, defense, move,
    // sensor and war in order.
    const std::string* number_items[] = {&item[0], &item[1], &item[3], &item[4], &item[5]};
    for (size_t i = 0; i < std::size(numbers); ++i) {
      if (!ReadNumberItem(*number_items[i], numbers[i])) {
        return Status::Error(ErrorCode::kBadRecordNumber,
                             std::string(kShipTableFile) + " type " + std::to_string(t) + ": not a number");
      }
    }
    type.name = item[2];
  }
  return Status::Ok();
}

Status ReadShipTable(const std::string& dir, ShipTable* table) {
  std::string contents;
  Status s = ReadWholeFile(dir, kShipTableFile, &contents);
  if (!s.ok()) return s;
  return ParseShipTable(contents, table);
}

}  // namespace game
