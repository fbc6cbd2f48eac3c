// A turn held in memory for the tests of the turn's screens: a small galaxy
// of 8 planets, two players with 3 fleet slots each, the session's caller
// line, screen and clock faked (door/session_fixture.h).
#ifndef NOVADRIFT_TURN_TESTING_SCREEN_TEST_FIXTURE_H_
#define NOVADRIFT_TURN_TESTING_SCREEN_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "door/testing/session_fixture.h"
#include "game/ship_table.h"
#include "turn/turn.h"

namespace turn::testing {

class TurnScreenTest : public door::SessionTest {
 protected:
  static constexpr int kPlanets = 8;

  TurnScreenTest() {
    game::GameHeader& h = turn.header();
    h.playerCount = 2;
    h.galaxySize = 40;
    h.fleetsPerPlayer = 3;
    h.planetCount = kPlanets;
    h.gameDay = 3;
    h.victoryType = 1;
    h.victoryTarget = 500;
    h.lastPlayed = "12-13-2026";
    h.empireName = {"", "Vega League", "Orion Pact"};
    h.turnsPlayed = {0, 3, 3};
    for (int n = 1; n <= kPlanets; ++n) {
      game::PlanetRecord& p = turn.planet(n);
      p.x = n;
      p.y = 2 * n;
      p.z = 3 * n;
      p.tech = 5;
      p.resources = 3;
      p.owner = 0;
    }
    turn.playerNo = 1;
    EXPECT_TRUE(game::ParseShipTable(kShipTable, &turn.ships).ok());
  }

  // Gives planet `n` to `owner` with these values.
  game::PlanetRecord& SetPlanet(int n, int owner, int resources, int defenses, int tech, int bank) {
    game::PlanetRecord& p = turn.planet(n);
    p.owner = owner;
    p.resources = resources;
    p.defenses = defenses;
    p.tech = tech;
    p.bank = bank;
    return p;
  }

  // What the caller was sent, with the ANSI sequences (colours, cursor
  // moves) taken out: the text of one print reads as one piece.
  std::string SentText() const {
    std::string text;
    const std::string& sent = line.sent();
    for (size_t i = 0; i < sent.size(); ++i) {
      if (sent[i] == '\x1b' && i + 1 < sent.size() && sent[i + 1] == '[') {
        for (i += 2; i < sent.size() && (sent[i] < 0x40 || sent[i] > 0x7e); ++i) {
        }
        continue;
      }
      text += sent[i];
    }
    return text;
  }

  // How often the caller's screen was cleared.
  int ScreenClears() const {
    int count = 0;
    const std::string& sent = line.sent();
    for (size_t at = sent.find("\x1b[2J"); at != std::string::npos; at = sent.find("\x1b[2J", at + 1)) ++count;
    return count;
  }

  // How often `text` was shown to the caller.
  int Shown(const std::string& text) const {
    std::string sent = SentText();
    int count = 0;
    for (size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + 1)) ++count;
    return count;
  }

  // The ship types of these tests (the table the game first shipped with,
  // not data/gal2.dat): cost, defense, name, move, sensor, war.
  static constexpr const char* kShipTable =
      " 2, 1,\"Explorer       \",12,30, 0\r\n"
      " 3, 2,\"Scout          \",24,18, 1\r\n"
      " 5, 3,\"Destroyer      \",14,10, 5\r\n"
      " 6, 8,\"Escort         \",12, 8, 2\r\n"
      "15, 4,\"Colony Ship    \", 8,12, 0\r\n"
      "22,12,\"Battlecruiser  \",18,10,16\r\n"
      "90,30,\"Dreadnaught    \", 6, 5,24\r\n";

  Turn turn;
};

}  // namespace turn::testing

#endif  // NOVADRIFT_TURN_TESTING_SCREEN_TEST_FIXTURE_H_
