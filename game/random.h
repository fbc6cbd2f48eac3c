// The game's dice: numbers uniform in [0, 1), seeded from the time of day
// as the game has always done, or from a fixed seed in tests. The time is
// the caller's: the dice never read a clock.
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

  // Seeds from a moment of the day, `seconds_of_day` since midnight and `ms`
  // (0..999) into the second, so two games started at different moments
  // differ.
  void SeedFromTimeOfDay(int seconds_of_day, int ms) {
    Seed(static_cast<uint64_t>(seconds_of_day) * 1000 + static_cast<uint64_t>(ms));
  }

  // The next number, uniform in [0, 1).
  double Next();

  // floor(Next() * n) + 1: uniform in 1..n.
  int Roll(int n) { return static_cast<int>(Next() * n) + 1; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace game

#endif  // NOVADRIFT_GAME_RANDOM_H_
