// The game's data model: one game (a galaxy) held whole in memory, in fixed
// tables sized for the largest game and indexed from 1 (index 0 is unused).
// Field layouts on disk: file_format.h. All values are 16-bit game values,
// held and computed in int.
#ifndef NOVADRIFT_GAME_GALAXY_H_
#define NOVADRIFT_GAME_GALAXY_H_

#include <array>
#include <string>

#include "game/file_format.h"
#include "game/fixed_text.h"
#include "game/numbered.h"

namespace game {

struct GameHeader {
  int playerCount = 0;
  int galaxySize = 0;
  int fleetsPerPlayer = 0;
  int planetCount = 0;
  int gameDay = 0;
  int victoryType = 0;
  int victoryTarget = 0;
  std::string lastPlayed;  // "MM-DD-YYYY"
  // Per player slot 1..playerCount. A free slot's name is "None". Names are
  // held without trailing blanks when read; whatever is set here is written.
  Numbered<std::string, kMaxPlayers> empireName;
  Numbered<int, kMaxPlayers> turnsPlayed{};

  bool operator==(const GameHeader&) const = default;
};

struct PlanetRecord {
  int x = 0;
  int y = 0;
  int z = 0;
  int tech = 0;
  int defenses = 0;
  int resources = 0;
  int owner = 0;  // player slot, 0 = nobody
  int bank = 0;
  FixedText<kReservedSize> reserved;  // kept as read

  bool operator==(const PlanetRecord&) const = default;
};

struct FleetRecord {
  int x = 0;
  int y = 0;
  int z = 0;
  int sensor = 0;  // 0 = empty slot
  int move = 0;
  int destination = 0;  // planet number, 0 = none
  int tech = 0;
  std::array<int, kShipTypes> ships{};  // by ship type 0..6
  FixedText<kReservedSize> reserved;  // kept as read

  bool operator==(const FleetRecord&) const = default;
};

// What one player knows of one planet.
struct KnowledgeRecord {
  static constexpr int kUnknown = 0;
  static constexpr int kDetected = 1;
  static constexpr int kKnownInFull = 2;
  int knowledge = kUnknown;

  bool operator==(const KnowledgeRecord&) const = default;
};

// One row of the ship table "gal2.dat".
struct ShipType {
  int cost = 0;     // credits per ship
  int defense = 0;  // damage one ship absorbs before it is lost
  std::string name;  // as stored, padded so the construction table lines up
  int move = 0;
  int sensor = 0;
  int war = 0;  // attack value per ship

  bool operator==(const ShipType&) const = default;
};

// Ship types 0..6 (Ex Sc De Es Cl Bc Dn). Type 4 is the colony ship, type 6
// the Dreadnaught.
using ShipTable = std::array<ShipType, kShipTypes>;

template <typename T>
using PlayerTable = Numbered<T, kMaxPlayers>;

// One whole game. Large (about 100 KB): keep it on the heap.
struct Game {
  GameHeader header;
  Numbered<PlanetRecord, kMaxPlanets> planets;
  PlayerTable<Numbered<FleetRecord, kMaxFleets>> fleets;
  // knowledge[player][planet]: KnowledgeRecord values 0..2.
  PlayerTable<Numbered<int, kMaxPlanets>> knowledge{};

  // Per-turn values of the turn program, never stored; LoadGame sets them
  // to 0 and the turn start-up fills them.
  PlayerTable<Numbered<int, kMaxFleets>> moveUsed{};
  Numbered<int, kMaxFleets> shotsFired{};  // fleets of the playing player
  PlayerTable<Numbered<int, kMaxFleets>> fleetSeen{};
};

// Record number of fleet `fleet` of player `player` in the fleet file.
inline int FleetRecordNumber(int player, int fleet, int fleets_per_player) {
  return (player - 1) * fleets_per_player + fleet;
}

// Record number of what `player` knows of `planet` in the knowledge file.
inline int KnowledgeRecordNumber(int player, int planet, int planet_count) {
  return (player - 1) * planet_count + planet;
}

// The base name of a game's files: its number without sign or blanks.
std::string GameBaseName(int game_no);

}  // namespace game

#endif  // NOVADRIFT_GAME_GALAXY_H_
