// Place numbers the turn program hands to the error trap with a file's
// error, so HATCH.ERR tells which step failed.
#ifndef NOVADRIFT_TURN_PLACES_H_
#define NOVADRIFT_TURN_PLACES_H_

namespace turn {

enum Place : int {
  kPlaceShipTable = 3206,  // gal2.dat
  kPlaceHandOff = 3207,    // the node's hand-off file and the game lock
  kPlaceLoad = 3210,       // the game's files
  kPlaceCaller = 3217,     // user.nd
  kPlaceSave = 3220,       // saving the game
  kPlaceReturn = 3227,     // starting nd1
};

}  // namespace turn

#endif  // NOVADRIFT_TURN_PLACES_H_
