#include "lobby/galaxy_generation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "door/markup.h"
#include "door/testing/fake_host.h"
#include "door/testing/session_fixture.h"
#include "game/caller_registry.h"
#include "game/galaxy_files.h"
#include "game/game_registry.h"
#include "game/hand_off.h"
#include "game/markers.h"
#include "game/test_util.h"
#include "lobby/flows.h"

namespace lobby {
namespace {

constexpr int kNode = 2;
constexpr uint64_t kSeed = 1994;
// The session clock's day (door::FakeClock starts on it) as a header's
// lastPlayed writes it.
constexpr char kClockDay[] = "12-14-2026";

game::GameHeader Settings(int players, int planets, int size = 300, int fleets = 7) {
  game::GameHeader settings;
  settings.playerCount = players;
  settings.galaxySize = size;
  settings.fleetsPerPlayer = fleets;
  settings.planetCount = planets;
  settings.gameDay = 1;
  settings.victoryType = 2;
  settings.victoryTarget = planets / 20;
  return settings;
}

// A game folder with a registry holding one caller, "Red Empire", who has
// just chosen key 3 on node 2.
class GenerationTest : public door::SessionTest {
 protected:
  GenerationTest() : random(kSeed) {
    lobby.dir = dir.path();
    lobby.nodeNumber = kNode;
    EXPECT_TRUE(game::CreateCallerRegistry(dir.path()).ok());
    game::Enrolment enrolment;
    EXPECT_TRUE(game::EnrolCaller(dir.path(), game::CallerKey("Ann Smith"), "Red Empire", &enrolment).ok());
    lobby.userRecordNo = enrolment.recordNo;
    EXPECT_TRUE(game::ReadCaller(dir.path(), lobby.userRecordNo, &lobby.caller).ok());
    EXPECT_TRUE(game::LoadGames(dir.path(), &lobby.games).ok());
  }

  game::Creation Generate(const game::GameHeader& settings) {
    return BuildAndEnterGalaxy(lobby, settings, random);
  }

  // How many dots were printed at (`row`, `column`).
  int DotsAt(int row, int column) const {
    std::string dot = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f" +
                      door::RenderMarkup("@.@", 15, 0, false, true, false, true).coloured;
    int dots = 0;
    for (size_t at = line.sent().find(dot); at != std::string::npos; at = line.sent().find(dot, at + 1)) ++dots;
    return dots;
  }

  std::unique_ptr<game::Game> Load(int game_no) {
    auto loaded = std::make_unique<game::Game>();
    EXPECT_TRUE(game::LoadGame(dir.path(), game_no, loaded.get()).ok());
    return loaded;
  }

  game::testing::ScratchDir dir;
  Lobby lobby;
  game::Random random;
};

TEST(NewPlanetTest, DrawsXYZTechResourcesInThatOrder) {
  game::Random random(kSeed);
  game::Random twin(kSeed);
  for (int i = 0; i < 50; ++i) {
    game::PlanetRecord planet = NewPlanet(250, random);
    EXPECT_EQ(static_cast<int>(twin.Next() * 250) + 1, planet.x);
    EXPECT_EQ(static_cast<int>(twin.Next() * 250) + 1, planet.y);
    EXPECT_EQ(static_cast<int>(twin.Next() * 250) + 1, planet.z);
    EXPECT_EQ(static_cast<int>(twin.Next() * 16) + 1, planet.tech);
    EXPECT_EQ(static_cast<int>(twin.Next() * 20) + 1, planet.resources);
  }
}

TEST(NewGameHeaderTest, TheCreatorInSlotOneAndNobodyElse) {
  game::GameHeader header = NewGameHeader(Settings(3, 400), "Red Empire          ", "03-14-1994");
  EXPECT_EQ("Red Empire          ", header.empireName[1]);  // the whole field
  EXPECT_EQ("None", header.empireName[2]);
  EXPECT_EQ("None", header.empireName[3]);
  EXPECT_EQ("", header.empireName[4]);
  EXPECT_EQ((std::array<int, 5>{0, 0, 0, 0, 0}), header.turnsPlayed);
  EXPECT_EQ("03-14-1994", header.lastPlayed);
  EXPECT_EQ(1, header.gameDay);
  EXPECT_EQ(400, header.planetCount);
  EXPECT_EQ(20, header.victoryTarget);
}

TEST_F(GenerationTest, EveryPlanetLiesInTheCubeWithinItsRanges) {
  ASSERT_EQ(game::CreateOutcome::kCreated, Generate(Settings(2, 900, 150)).outcome);
  auto galaxy = Load(1);
  std::set<int> techs, resources;
  int lowest = 1000, highest = 0;
  for (int p = 1; p <= 900; ++p) {
    const game::PlanetRecord& planet = galaxy->planets[p];
    SCOPED_TRACE(p);
    for (int c : {planet.x, planet.y, planet.z}) {
      EXPECT_GE(c, 1);
      EXPECT_LE(c, 150);
      lowest = std::min(lowest, c);
      highest = std::max(highest, c);
    }
    techs.insert(planet.tech);
    resources.insert(planet.resources);
    EXPECT_EQ(1, planet.defenses);
    EXPECT_EQ(0, planet.owner);
    EXPECT_EQ(0, planet.bank);
  }
  EXPECT_LE(lowest, 3);  // spread through the whole cube
  EXPECT_GE(highest, 148);
  // 900 draws each reach every value, and nothing outside.
  EXPECT_EQ(16u, techs.size());
  EXPECT_EQ(1, *techs.begin());
  EXPECT_EQ(16, *techs.rbegin());
  EXPECT_EQ(20u, resources.size());
  EXPECT_EQ(1, *resources.begin());
  EXPECT_EQ(20, *resources.rbegin());
}

TEST_F(GenerationTest, AHundredPlanetsAndFourPlayersShowTheirDots) {
  ASSERT_EQ(game::CreateOutcome::kCreated, Generate(Settings(4, 100)).outcome);
  EXPECT_EQ(1, DotsAt(20, 23));  // planet 35
  EXPECT_EQ(1, DotsAt(20, 24));  // planet 70
  EXPECT_EQ(0, DotsAt(20, 25));
  EXPECT_EQ("Generating:" + Blanks(11) + "..", LocalRow(20));

  // Two dots for the planets, then two for each player's knowledge, from
  // column 23 again.
  EXPECT_EQ(2, DotsAt(21, 23));
  EXPECT_EQ(2, DotsAt(21, 24));
  for (int column = 25; column <= 30; ++column) EXPECT_EQ(1, DotsAt(21, column)) << column;
  EXPECT_EQ(0, DotsAt(21, 31));
  EXPECT_EQ("Saving Galaxy:" + Blanks(8) + std::string(8, '.'), LocalRow(21));
}

TEST_F(GenerationTest, TheLargestGalaxysDotsPileUpAtColumnEighty) {
  ASSERT_EQ(game::CreateOutcome::kCreated, Generate(Settings(4, 900, 500, 19)).outcome);
  EXPECT_EQ("Generating:" + Blanks(11) + std::string(25, '.'), LocalRow(20));
  // 25 planet dots, then 100 knowledge dots: the 58th reaches column 80 and
  // the 43 from there on all land on it.
  EXPECT_EQ(2, DotsAt(21, 47));
  EXPECT_EQ(1, DotsAt(21, 48));
  EXPECT_EQ(1, DotsAt(21, 79));
  EXPECT_EQ(43, DotsAt(21, 80));
  EXPECT_EQ("Saving Galaxy:" + Blanks(8) + std::string(58, '.'), LocalRow(21));
  EXPECT_EQ("", LocalRow(22));
}

TEST_F(GenerationTest, TheNewGameLoadsBackAsDrawn) {
  ASSERT_EQ(1, Generate(Settings(3, 200, 250, 5)).gameNo);
  auto galaxy = Load(1);
  const game::GameHeader& header = galaxy->header;
  EXPECT_EQ(3, header.playerCount);
  EXPECT_EQ(250, header.galaxySize);
  EXPECT_EQ(5, header.fleetsPerPlayer);
  EXPECT_EQ(200, header.planetCount);
  EXPECT_EQ(1, header.gameDay);
  EXPECT_EQ(2, header.victoryType);
  EXPECT_EQ(10, header.victoryTarget);
  EXPECT_EQ(kClockDay, header.lastPlayed);
  EXPECT_EQ("Red Empire", header.empireName[1]);
  EXPECT_EQ("None", header.empireName[2]);
  EXPECT_EQ("None", header.empireName[3]);
  EXPECT_EQ((std::array<int, 5>{0, 0, 0, 0, 0}), header.turnsPlayed);
  // The empire name is written as its whole 20-character field.
  EXPECT_NE(std::string::npos, dir.Read("1.gax").find("\r\nRed Empire          \r\n"));

  // The planets are the ones the same dice give.
  game::Random twin(kSeed);
  auto drawn = std::make_unique<game::Game>();
  drawn->header = header;
  ScatterPlanets(twin, drawn.get());
  for (size_t p = 1; p <= 200; ++p) EXPECT_EQ(drawn->planets[p], galaxy->planets[p]) << p;

  for (size_t player = 1; player <= 3; ++player) {
    for (size_t f = 1; f <= 5; ++f) EXPECT_EQ(0, galaxy->fleets[player][f].sensor) << player << " " << f;
    for (size_t p = 1; p <= 200; ++p) EXPECT_EQ(0, galaxy->knowledge[player][p]) << player << " " << p;
  }
  // Each planet record ends unowned, with an empty bank and blank reserve.
  std::string planets = dir.Read("1.PLT");
  ASSERT_EQ(200u * 48, planets.size());
  for (int p = 1; p <= 200; ++p) EXPECT_EQ(" 0   0" + Blanks(20), planets.substr((p - 1) * 48 + 22, 26)) << p;
  EXPECT_EQ(15u * 76, dir.Read("1.FLT").size());
  std::string unknown;
  for (int i = 0; i < 600; ++i) unknown += " 0";
  EXPECT_EQ(unknown, dir.Read("1.VIS"));
}

TEST_F(GenerationTest, TheGameIsRegisteredAndTheCallerIsPlayerOne) {
  ASSERT_EQ(1, Generate(Settings(3, 100)).gameNo);
  game::GamesTable games;
  ASSERT_TRUE(game::LoadGames(dir.path(), &games).ok());
  EXPECT_EQ(1, games.gameCount);
  EXPECT_EQ((game::GameEntry{game::GameEntry::kNeedsPlayers, 1, 2, 3}), games.games[1]);

  game::CallerRecord stored;
  ASSERT_TRUE(game::ReadCaller(dir.path(), lobby.userRecordNo, &stored).ok());
  EXPECT_EQ(1, stored.slotGame[1]);
  EXPECT_EQ(1, stored.slotPlayer[1]);
  EXPECT_EQ(stored, lobby.caller);  // what the hand-off will write back

  game::GameLock lock;
  ASSERT_TRUE(game::ReadGameLock(dir.path(), 1, &lock).ok());
  EXPECT_EQ(kNode, lock.node);
}

TEST_F(GenerationTest, ASecondGameTakesTheLowestFreeSlot) {
  ASSERT_EQ(1, Generate(Settings(2, 100)).gameNo);
  ASSERT_EQ(2, Generate(Settings(4, 300)).gameNo);
  EXPECT_EQ(1, lobby.caller.slotGame[1]);
  EXPECT_EQ(2, lobby.caller.slotGame[2]);
  EXPECT_EQ(1, lobby.caller.slotPlayer[2]);
  for (int k = 3; k <= 9; ++k) EXPECT_EQ(0, lobby.caller.slotGame[k]) << k;
  EXPECT_EQ(4, Load(2)->header.playerCount);
}

TEST_F(GenerationTest, AFullTableIsToldAndTheRegistryShownAfresh) {
  // Another node took the tenth place while this caller was configuring.
  game::GamesTable ten;
  ten.gameCount = 10;
  for (int g = 1; g <= 10; ++g) ten.games[g] = {game::GameEntry::kFull, 2, 2, 2};
  ASSERT_TRUE(game::RewriteGames(dir.path(), ten).ok());
  line.Type("\r");

  EXPECT_EQ(Next::kStatusAnew, GenerateGalaxy(lobby, Settings(2, 100), random));
  EXPECT_NE(std::string::npos,
            line.sent().find("\x1b[20;1f" +
                             door::RenderMarkup("No room for another galaxy, ask your ^Sysop^.", 15, 0, false, true,
                                                false, true)
                                 .coloured));
  EXPECT_EQ("", LocalRow(20));
  EXPECT_EQ(10, lobby.games.gameCount);
  EXPECT_FALSE(dir.Has("11.gax"));
  EXPECT_TRUE(host.execs.empty());
}

TEST_F(GenerationTest, ACallerInNineGamesIsToldSo) {
  // Nine games joined on other nodes meanwhile.
  game::CallerRecord busy = lobby.caller;
  for (int k = 1; k <= 9; ++k) busy.slotGame[k] = k;
  ASSERT_TRUE(game::WriteCaller(dir.path(), lobby.userRecordNo, busy).ok());
  line.Type("\r");

  EXPECT_EQ(Next::kStatusAnew, GenerateGalaxy(lobby, Settings(2, 100), random));
  EXPECT_NE(std::string::npos, line.sent().find("You are already involved in 9 games."));
  EXPECT_EQ(busy, lobby.caller);
  EXPECT_EQ(0, lobby.games.gameCount);
  EXPECT_FALSE(dir.Has("1.gax"));
}

// The hand-off and the error trap end the program, so these run in a child
// process, in the game folder, and report through the exit code.
class GenerationDeathTest : public GenerationTest {
 protected:
  // Generates a 2-player galaxy in the child and exits with 3 when `check`
  // holds afterwards, 2 when not.
  template <typename Holds>
  void GenerateInChild(Holds check) {
    if (chdir(dir.path().c_str()) != 0) std::_Exit(1);
    try {
      GenerateGalaxy(lobby, Settings(2, 100), random);
    } catch (const door::FakeExit&) {
    }
    std::_Exit(check() ? 3 : 2);
  }
};

TEST_F(GenerationDeathTest, TheCreatorIsHandedToTheFirstTurnAsPlayerOne) {
  host.execError = 0;  // the turn program starts
  EXPECT_EXIT(GenerateInChild([this] {
                game::HandOff hand_off;
                int marked = 0;
                // The lock goes on to the turn program with its descriptor.
                const std::string held = "pid=" + std::to_string(getpid()) + ";1=";
                return host.execs.size() == 1 && host.execs[0].path == "/opt/novadrift/nd2" &&
                       host.execs[0].env[game::kHeldLocksVariable].rfind(held, 0) == 0 &&
                       game::HoldsGameLock(dir.path(), 1) &&
                       game::DecodeHandOff(dir.Read("PLAYER2.ND"), &hand_off).ok() &&
                       hand_off.userRecordNo == lobby.userRecordNo && hand_off.gameNo == 1 &&
                       hand_off.playerNo == 1 && game::ReadNodeMarker(dir.path(), kNode, &marked).ok() &&
                       marked == 1;
              }),
              ::testing::ExitedWithCode(3), "");
}

// The turn program cannot start (here: it is missing): the caller keeps the
// new game, is told, and the lobby goes on; the hand-off's files and the
// lock are gone, and the sysop finds the reason in the error log.
TEST_F(GenerationTest, AHandOffThatCannotFinishIsTakenBack) {
  // The error log is written in the current directory: the game folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{before};
  line.Type("\r");
  EXPECT_EQ(Next::kStatusAnew, GenerateGalaxy(lobby, Settings(2, 100), random));
  ASSERT_EQ(1u, host.execs.size());
  EXPECT_NE(std::string::npos, line.sent().find("That game cannot be played now, please select another option."));
  EXPECT_EQ(1, lobby.games.gameCount);
  EXPECT_EQ(1, lobby.caller.slotGame[1]);
  EXPECT_FALSE(game::HoldsGameLock(dir.path(), 1));
  for (const char* name : {"1.loc", "2.nod", "PLAYER2.ND"}) EXPECT_FALSE(dir.Has(name)) << name;
  EXPECT_NE(std::string::npos, dir.Read("HATCH.ERR").find("ERROR #  53  in Line 2506 "));
}

TEST_F(GenerationDeathTest, AFileErrorEndsInTheTrapAtTheGenerationsPlace) {
  ASSERT_EQ(0, unlink((dir.path() + "/games.nd").c_str()));
  EXPECT_EXIT(GenerateInChild([this] {
                return host.execs.empty() && dir.Read("HATCH.ERR").find("in Line 2400") != std::string::npos;
              }),
              ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace lobby
