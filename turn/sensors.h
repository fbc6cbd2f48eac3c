// What the sensor screens share with the known-galaxy log: the planet entry
// both list, the listing of entries a few to a screen row, and the size of a
// page of such a list.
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

// The entries of a page of the sweeps and the galaxy log: 19 rows of two,
// rows 3 to 21; the continue prompt takes row 23.
inline constexpr int kEntriesPerPage = 38;
// The entries of such a page that stay in sight once the fleet menu is
// drawn over rows 18 to 22 (rows 3 to 17): a last page longer than this
// waits at the continue prompt before the menu comes back.
inline constexpr int kEntriesAboveFleetMenu = 30;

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
