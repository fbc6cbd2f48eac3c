// A table numbered from 1, as the game's files and screens number players,
// planets, fleets, games and a caller's game slots: table[n] for n in
// 1..kLast, no casts at the call sites. Number 0 exists too; the tables
// that use it say what it means (nobody's planets, an empty slot).
#ifndef NOVADRIFT_GAME_NUMBERED_H_
#define NOVADRIFT_GAME_NUMBERED_H_

#include <array>
#include <cassert>
#include <cstddef>

namespace game {

//
// An aggregate like the std::array it holds: Numbered<int, 4> turns = {0, 3,
// 3} sets numbers 0, 1 and 2.
template <class T, int kLast>
struct Numbered {
  using Entries = std::array<T, kLast + 1>;
  static constexpr int kLastNumber = kLast;

  constexpr T& operator[](int n) { return entries[Index(n)]; }
  constexpr const T& operator[](int n) const { return entries[Index(n)]; }

  void fill(const T& value) { entries.fill(value); }

  // Every entry, number 0 first.
  constexpr auto begin() { return entries.begin(); }
  constexpr auto end() { return entries.end(); }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }

  bool operator==(const Numbered&) const = default;
  bool operator==(const Entries& other) const { return entries == other; }

  static constexpr size_t Index(int n) {
    assert(n >= 0 && n <= kLast);
    return static_cast<size_t>(n);
  }

  Entries entries{};
};

}  // namespace game

#endif  // NOVADRIFT_GAME_NUMBERED_H_
