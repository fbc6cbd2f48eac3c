// A turn for tests: a door session wired to fakes (door::SessionTest), a
// game folder of its own that is also the current directory, and a small
// game in memory that a test shapes and, when the turn must load it, writes
// to the folder.
#ifndef NOVADRIFT_TURN_TESTING_TURN_FIXTURE_H_
#define NOVADRIFT_TURN_TESTING_TURN_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "door/console/screen.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"
#include "game/caller_registry.h"
#include "game/galaxy_files.h"
#include "game/hand_off.h"
#include "game/markers.h"
#include "game/ship_table.h"
#include "turn/fleet_rules.h"
#include "turn/turn.h"

namespace turn {

// The ship table of these tests (the one the game first shipped with): the
// tests keep their figures whatever data/gal2.dat holds now.
inline constexpr char kShipTableText[] =
    " 2, 1,\"Explorer       \",12,30, 0\r\n"
    " 3, 2,\"Scout          \",24,18, 1\r\n"
    " 5, 3,\"Destroyer      \",14,10, 5\r\n"
    " 6, 8,\"Escort         \",12, 8, 2\r\n"
    "15, 4,\"Colony Ship    \", 8,12, 0\r\n"
    "22,12,\"Battlecruiser  \",18,10,16\r\n"
    "90,30,\"Dreadnaught    \", 6, 5,24\r\n";

// The session clock's day (door::FakeClock starts on it) as a header's
// lastPlayed writes it.
inline constexpr char kClockDay[] = "12-14-2026";

class TurnTest : public door::SessionTest {
 protected:
  static constexpr int kGame = 1;

  TurnTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nd2-test-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    turn.dir = folder_;
    EXPECT_TRUE(game::ParseShipTable(kShipTableText, &turn.ships).ok());
    MakeGame();
  }
  ~TurnTest() override {
    game::TakeBackHandOff(folder_, 1);  // the game locks the test took
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(folder_);
  }

  // Game 1 as the turn of player 1 holds it: two players, 100 planets,
  // planet n at (n, n, n) with tech 4, defenses 3, resources 2, bank 0 and
  // owned by nobody; five fleet slots a player, all empty; day 1, no turns.
  void MakeGame() {
    game::GameHeader& h = turn.header();
    h.playerCount = 2;
    h.galaxySize = 100;
    h.fleetsPerPlayer = 5;
    h.planetCount = 100;
    h.gameDay = 1;
    h.victoryType = 2;
    h.victoryTarget = 50;
    h.lastPlayed = "01-02-2026";
    h.empireName[1] = "Ann's Empire";
    h.empireName[2] = "Bob's Empire";
    for (int n = 1; n <= h.planetCount; ++n) {
      game::PlanetRecord& p = turn.planet(n);
      p.x = p.y = p.z = n;
      p.tech = 4;
      p.defenses = 3;
      p.resources = 2;
    }
    turn.playerNo = 1;
    turn.gameNo = kGame;
    turn.gameText = " 1";
  }

  // Slot `f` of `player` becomes a fleet of tech 10 with `ships`, at planet
  // `at` and bound for `destination`.
  game::FleetRecord& PutFleet(int player, int f, int at, int destination, std::array<int, 7> ships) {
    game::FleetRecord& fleet = turn.fleet(player, f);
    fleet.x = fleet.y = fleet.z = at;
    fleet.destination = destination;
    fleet.tech = 10;
    fleet.ships = ships;
    RecomputeFleet(fleet, turn.ships);
    return fleet;
  }

  // The folder as the lobby leaves it for `player`'s turn: the game in
  // memory saved, the hand-off, the caller registry, the ship table and the
  // hints.
  void WriteFolder(int player) {
    ASSERT_TRUE(game::SaveGame(folder_, kGame, *turn.game).ok());
    game::HandOff hand_off;
    hand_off.userRecordNo = 3;
    hand_off.gameNo = kGame;
    hand_off.playerNo = player;
    // The lobby of node 1 took the game: this process holds its lock.
    game::LockAttempt taken;
    ASSERT_TRUE(game::TryLockGame(folder_, kGame, 1, &taken).ok());
    ASSERT_TRUE(taken.locked);
    ASSERT_TRUE(game::WriteNodeMarker(folder_, 1, kGame).ok());
    ASSERT_TRUE(game::WriteHandOff(folder_, 1, hand_off).ok());
    ASSERT_TRUE(game::CreateCallerRegistry(folder_).ok());
    WriteFile("gal2.dat", kShipTableText);
    WriteFile("hints.txt", "Hint one: build fleets.\r\nHint two: settle planets.\r\n");
  }

  void WriteFile(const std::string& name, const std::string& contents) {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << contents;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(folder_ + "/" + name); }

  // Runs a flow that ends the program; true when it ended through the
  // host (SaveAndReturn and the error trap both end there in tests).
  template <typename Flow>
  bool Ends(Flow flow) {
    try {
      flow();
    } catch (const door::FakeExit&) {
      return true;
    }
    return false;
  }

  // True when exactly one program replaced the turn, and it was nd1.
  bool WentBackToLobby() const { return host.execs.size() == 1 && host.execs[0].path == "/opt/novadrift/nd1"; }

  // Game 1 as the folder holds it now.
  std::unique_ptr<game::Game> Saved() const {
    auto g = std::make_unique<game::Game>();
    EXPECT_TRUE(game::LoadGame(folder_, kGame, g.get()).ok());
    return g;
  }

  // The caller's screen as it stood just before `until` was first sent (at
  // the end of what was sent when it never was). Read from the bytes the
  // caller got, so it survives the error trap's use of the local screen.
  door::Screen CallerScreen(const std::string& until = "") const {
    std::string_view sent = line.sent();
    door::Screen screen;
    screen.Write(until.empty() ? sent : sent.substr(0, sent.find(until)));
    return screen;
  }
  // One row of such a screen, trailing blanks removed.
  static std::string Row(const door::Screen& screen, int row) {
    std::string text = screen.RowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // How often `text` was sent to the caller.
  int TimesSent(const std::string& text) const {
    int count = 0;
    for (size_t at = line.sent().find(text); at != std::string::npos; at = line.sent().find(text, at + 1)) ++count;
    return count;
  }
  // Seconds the session's clock has run.
  int64_t SecondsPassed() { return clock.MonotonicMs() / 1000; }

  Turn turn;
  std::string folder_;

 private:
  std::filesystem::path old_cwd_;
};

}  // namespace turn

#endif  // NOVADRIFT_TURN_TESTING_TURN_FIXTURE_H_
