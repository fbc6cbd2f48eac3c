// Place numbers the lobby hands to the error trap with a file's error, so
// HATCH.ERR tells which step failed.
#ifndef NOVADRIFT_LOBBY_PLACES_H_
#define NOVADRIFT_LOBBY_PLACES_H_

namespace lobby {

enum Place : int {
  kPlaceConfigLine = 2104,      // the games-per-caller line
  kPlaceNodeMarker = 2107,      // the return path: marker and lock
  kPlaceOpeningScreen = 2110,   // open.fil
  kPlaceCallerLookup = 2112,    // user.nd: find or enrol
  kPlaceStatusReload = 2113,    // caller record and games.nd
  kPlaceHeader = 2116,          // an involved game's header
  kPlaceOutcomes = 2117,        // judging the games, reading their outcome files
  kPlaceEndScreen = 2118,       // noting that the caller saw a game's end
  kPlaceGeneration = 2400,      // saving a new galaxy
  kPlaceNewGameNumber = 2401,   // files left under the number a new galaxy would take
  kPlacePlay = 2501,            // the game lock of a game to play
  kPlaceJoin = 2502,            // joining
  kPlaceHandOff = 2505,         // the hand-off file, the node marker, the game lock
  kPlaceStartTurn = 2506,       // starting nd2
  kPlaceScore = 2600,           // building a score
};

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_PLACES_H_
