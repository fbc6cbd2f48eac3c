// A new galaxy: its planets scattered through the cube, its header filled
// in for the creator, and the game entered into the registry. The drawing
// itself needs no screen; GenerateGalaxy (flows.h) shows it to the caller.
#ifndef NOVADRIFT_LOBBY_GALAXY_GENERATION_H_
#define NOVADRIFT_LOBBY_GALAXY_GENERATION_H_

#include <functional>
#include <string>

#include "game/galaxy.h"
#include "game/game_registry.h"
#include "game/random.h"
#include "lobby/state.h"

namespace lobby {

// One progress dot for every this many planets.
inline constexpr int kPlanetsPerDot = 35;

// The column of the `k`-th dot (from 1) of a progress row: the dots run on
// from column 23, past the row's label. Columns past 80 are held at 80 by
// DoorPrint.
inline int DotColumn(int k) { return 22 + k; }

// One planet drawn from `random` in this order: x, y, z in 1..galaxySize,
// tech in 1..16, resources in 1..20. Defenses 1, nobody's, an empty bank.
game::PlanetRecord NewPlanet(int galaxySize, game::Random& random);

// Fills planets 1..planetCount of `galaxy` (its header already set) from
// `random`, planet by planet, and calls `planetDone(p)` after planet p.
void ScatterPlanets(game::Random& random, game::Game* galaxy,
                    const std::function<void(int planet)>& planetDone = nullptr);

// The header of a new game: the seven configured values of `settings`,
// `today` as lastPlayed, `creatorEmpire` (kept as given, the full
// 20-character field) in slot 1 and "None" in slots 2..playerCount, no
// turns played anywhere.
game::GameHeader NewGameHeader(const game::GameHeader& settings, const std::string& creatorEmpire,
                               const std::string& today);

// Everything of "Generate & start a new galaxy" short of the hand-off: the
// "Generating:" and "Saving Galaxy:" rows with their dots, the new game
// entered with CreateGame for the caller (lobby.userRecordNo) on
// lobby.nodeNumber, and on success lobby.caller read back from "user.nd".
// A file error ends in the error trap.
game::Creation BuildAndEnterGalaxy(Lobby& lobby, const game::GameHeader& settings, game::Random& random);

}  // namespace lobby

#endif  // NOVADRIFT_LOBBY_GALAXY_GENERATION_H_
