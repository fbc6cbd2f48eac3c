// What the sensor screens share with the known-galaxy log: the planet entry
// both list, and the listing of entries a few to a screen row.
#ifndef NOVADRIFT_TURN_SENSORS_H_
#define NOVADRIFT_TURN_SENSORS_H_

#include <string>

#include "turn/state.h"

namespace turn {

// Planet `n` as the planet sweep and the galaxy log list it, `distance`
// units away: number and position, then technology, resources and
// defenses (12 blanks unless the player knows the planet in full), the
// distance, and the owner mark (the owner's digit, "*" for the player's
// own, a blank when unowned or not known in full).
std::string PlanetEntry(Turn& turn, int n, int distance);

// Entries printed `perRow` to a screen row at column 1, the rows one below
// the other from `firstRow`. Within a row `separator` goes before every
// entry but the first and `trailer` after every entry but the last.
class RowList {
 public:
  RowList(int perRow, int firstRow, std::string separator, std::string trailer = "");

  void Add(const std::string& entry);
  // Prints a row left unfinished by the last Add.
  void Finish();
  // Entries added so far.
  int count() const { return count_; }

 private:
  int perRow_;
  int firstRow_;
  std::string separator_;
  std::string trailer_;
  std::string line_;
  int count_ = 0;
};

}  // namespace turn

#endif  // NOVADRIFT_TURN_SENSORS_H_
