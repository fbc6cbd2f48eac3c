// The rules a turn applies to the galaxy as it loads: the game day, the
// growth of unowned planets once per day, and the new player's home planet.
// Pure functions over the game's records; the screens live in turn.cc.
#ifndef NOVADRIFT_TURN_GROWTH_H_
#define NOVADRIFT_TURN_GROWTH_H_

#include "game/galaxy.h"
#include "game/random.h"

namespace turn {

// Counts the turn `player` is starting (turnsPlayed + 1) and moves the game
// day on when this turn is the first to reach a new day. Returns whether
// the unowned planets grow as this turn loads: the raised turn number
// differs from the game day as it was before. When all players keep pace
// that is once a day, on the first turn of the day; a player behind the
// game day triggers growth on each catch-up turn as well.
bool StartTurnDay(game::GameHeader& header, int player);

// A planet nobody owns: the planets neutral growth applies to.
inline bool IsNeutral(const game::PlanetRecord& planet) { return planet.owner <= 0; }

// One day of growth of an unowned planet: its bank earns 5 % interest
// (rounded down), then pays off negative defenses, and what is left goes
// into defenses, technology or resources, whichever the planet lacks first.
void GrowNeutralPlanet(game::PlanetRecord& planet);

// The home planet of a player's first turn: planets are drawn at random from
// the whole galaxy until one nobody owns comes up. Destroyed planets (a
// negative x) are never chosen. Returns 0 when no planet is free.
int DrawHomePlanet(const game::Game& game, game::Random& random);

// What a new home planet becomes; its position and bank stay as they are.
void SettleHomePlanet(game::Game& game, int planet, int player);

}  // namespace turn

#endif  // NOVADRIFT_TURN_GROWTH_H_
