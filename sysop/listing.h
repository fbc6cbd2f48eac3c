// The sysop's listings of a game folder, as text for a terminal: the games
// and the callers. Pure: over facts already read (folder.h).
#ifndef NOVADRIFT_SYSOP_LISTING_H_
#define NOVADRIFT_SYSOP_LISTING_H_

#include <string>
#include <vector>

#include "game/caller_registry.h"
#include "sysop/folder.h"

namespace sysop {

// Every game: its number, status, day, last played and size, then its
// players (empire names) with the turns each has played. Lines end in LF.
std::string GamesListing(const std::vector<GameFacts>& games);

// Every caller record in use: record number, name, empire, the games (and
// player slot in each), and the last call when the record keeps one.
std::string CallersListing(const game::CallerTable& callers);

// The games of the record that are not finished, as "game 2 (running)"
// texts: a caller in any of them may not be forgotten.
std::vector<std::string> GamesInPlay(const game::CallerRecord& caller, const std::vector<GameFacts>& games);

}  // namespace sysop

#endif  // NOVADRIFT_SYSOP_LISTING_H_
