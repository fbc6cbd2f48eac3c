// The game's dice: numbers uniform in [0, 1), seeded from the time of day
// as the game has always done, or from a fixed seed in tests.
#ifndef NOVADRIFT_GAME_RANDOM_H_
#define NOVADRIFT_GAME_RANDOM_H_

#include <cstdint>
#include <random>

namespace game {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}

  // Starts the sequence again from `seed`.
  void Seed(uint64_t seed) { engine_.seed(seed); }

  // Seeds from the clock's time of day (seconds since midnight and the
  // sub-second part), so two games started at different moments differ.
  void SeedFromTimeOfDay();

  // The next number, uniform in [0, 1).
  double Next();

  // floor(Next() * n) + 1: uniform in 1..n.
  int Roll(int n) { return static_cast<int>(Next() * n) + 1; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace game

#endif  // NOVADRIFT_GAME_RANDOM_H_
