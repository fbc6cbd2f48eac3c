// The ship table "gal2.dat": seven ship types, read once when a turn starts.
//
// The file is a list of 42 items, six per type in the order cost, defense,
// name, move, sensor, war, for types 0 to 6. An item ends at a comma or a
// line end; blanks before an item are skipped, and so are blank lines. A text
// item may be enclosed in double quotes, which keep its blanks and commas; an
// unquoted item loses its trailing blanks. Items past the 42nd are ignored.
#ifndef NOVADRIFT_GAME_SHIP_TABLE_H_
#define NOVADRIFT_GAME_SHIP_TABLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "game/galaxy.h"
#include "game/status.h"

namespace game {

// The items of an item file, in order.
std::vector<std::string> SplitItems(std::string_view contents);

// Fills *table from the contents of a ship table; fewer than 42 items is
// 62 Input Past End, a number item that holds no number (ReadNumberItem of
// galaxy_codec.h; a blank one reads as 0) 63 Bad record number, and *table
// is then partly filled.
Status ParseShipTable(std::string_view contents, ShipTable* table);

// Reads "gal2.dat" (found without regard to case) in `dir`.
Status ReadShipTable(const std::string& dir, ShipTable* table);

}  // namespace game

#endif  // NOVADRIFT_GAME_SHIP_TABLE_H_
