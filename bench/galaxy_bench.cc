// Load, save, encoding and generation of the largest game (4 players, 19
// fleets each, 900 planets), as Google Benchmark measures them:
//
//   build/bench/galaxy_bench [--benchmark_filter=...]
//
// After the table it prints the processor time a load and an encoding of the
// largest game take together, against its target (under 0.15 ms); the exit
// code is 1 when the target is missed. With repetitions, each one's median.
//
// The saves and loads go to a folder on the disk the benchmark runs from
// (ND_BENCH_DIR to choose another; /tmp is often memory and would hide the
// syncs a real save pays for).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "game/galaxy.h"
#include "game/galaxy_files.h"
#include "game/journal_commit.h"
#include "game/random.h"
#include "lobby/galaxy_generation.h"

namespace {

std::unique_ptr<game::Game> LargestGame() {
  auto g = std::make_unique<game::Game>();
  game::GameHeader& h = g->header;
  h.playerCount = game::kMaxPlayers;
  h.galaxySize = 500;
  h.fleetsPerPlayer = game::kMaxFleets;
  h.planetCount = game::kMaxPlanets;
  h.gameDay = 40;
  h.victoryType = 1;
  h.victoryTarget = 2500;
  h.lastPlayed = "06-15-1994";
  for (int p = 1; p <= h.playerCount; ++p) {
    h.empireName[p] = "Empire " + std::to_string(p);
    h.turnsPlayed[p] = 40;
  }
  for (int n = 1; n <= h.planetCount; ++n) {
    game::PlanetRecord& pl = g->planets[n];
    pl.x = 1 + n * 37 % 500;
    pl.y = 1 + n * 91 % 500;
    pl.z = 1 + n * 53 % 500;
    pl.tech = 1 + n % 40;
    pl.defenses = n % 300 - 20;
    pl.resources = 1 + n % 20;
    pl.owner = n % 5;
    pl.bank = n * 7 % 2000;
  }
  for (int p = 1; p <= h.playerCount; ++p) {
    for (int f = 1; f <= h.fleetsPerPlayer; ++f) {
      game::FleetRecord& fl = g->fleets[p][f];
      fl.x = 10 * f;
      fl.y = 20 * p;
      fl.z = f + p;
      fl.sensor = 20 + f;
      fl.move = 10 + p;
      fl.destination = p * f;
      fl.tech = 10 + f;
      for (int t = 0; t < game::kShipTypes; ++t) fl.ships[t] = p + f + t;
    }
    for (int n = 1; n <= h.planetCount; ++n) g->knowledge[p][n] = (n + p) % 3;
  }
  return g;
}

// A folder for the game files, made once and removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("ND_BENCH_DIR");
    std::string pattern = std::string(base != nullptr ? base : ".") + "/nd_bench.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void Fail(benchmark::State& state, const game::Status& s) { state.SkipWithError(s.ToString().c_str()); }

// A whole save: encoding, the new files written and synced, the commit.
void BM_SaveLargestGame(benchmark::State& state) {
  auto game = LargestGame();
  for (auto _ : state) {
    game::Status s = game::SaveGame(Folder().path(), 1, *game);
    if (!s.ok()) return Fail(state, s);
  }
}
BENCHMARK(BM_SaveLargestGame)->Unit(benchmark::kMillisecond);

// The same save while another program on the same disk keeps writing (a
// BBS receiving an upload, a mail tosser): the save waits for its own files,
// not for everything the other program has written meanwhile.
void BM_SaveLargestGameBesideABusyWriter(benchmark::State& state) {
  auto game = LargestGame();
  const std::string scratch = Folder().path() + "/busy_writer.tmp";
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const std::string block(1 << 20, 'x');
    while (!done.load()) {
      std::FILE* f = std::fopen(scratch.c_str(), "wb");
      for (int i = 0; f != nullptr && i < 256 && !done.load(); ++i) std::fwrite(block.data(), 1, block.size(), f);
      if (f != nullptr) std::fclose(f);
    }
  });
  for (auto _ : state) {
    game::Status s = game::SaveGame(Folder().path(), 1, *game);
    if (!s.ok()) {
      Fail(state, s);
      break;
    }
  }
  done = true;
  writer.join();
  std::remove(scratch.c_str());
}
BENCHMARK(BM_SaveLargestGameBesideABusyWriter)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A whole load: the four files read, checked and decoded.
void BM_LoadLargestGame(benchmark::State& state) {
  auto game = LargestGame();
  game::Status s = game::SaveGame(Folder().path(), 1, *game);
  if (!s.ok()) return Fail(state, s);
  auto loaded = std::make_unique<game::Game>();
  for (auto _ : state) {
    s = game::LoadGame(Folder().path(), 1, loaded.get());
    if (!s.ok()) return Fail(state, s);
  }
}
BENCHMARK(BM_LoadLargestGame)->Unit(benchmark::kMillisecond);

// The processor's part of a save: the four files' contents, no disk.
void BM_EncodeLargestGame(benchmark::State& state) {
  auto game = LargestGame();
  for (auto _ : state) {
    std::vector<game::FileUpdate> updates;
    game::Status s = game::AppendGameFiles(1, *game, &updates);
    if (!s.ok()) return Fail(state, s);
    benchmark::DoNotOptimize(updates.data());
  }
}
BENCHMARK(BM_EncodeLargestGame)->Unit(benchmark::kMicrosecond);

// A new galaxy of 900 planets scattered (what the caller waits for behind
// the progress dots, the drawing aside).
void BM_ScatterLargestGalaxy(benchmark::State& state) {
  auto galaxy = LargestGame();
  game::Random random(1994);
  for (auto _ : state) {
    lobby::ScatterPlanets(random, galaxy.get());
    benchmark::DoNotOptimize(galaxy->planets[game::kMaxPlanets].x);
  }
}
BENCHMARK(BM_ScatterLargestGalaxy)->Unit(benchmark::kMillisecond);

constexpr double kLoadAndEncodeTargetMs = 0.15;

// The console table, and the CPU time per iteration of each benchmark, in
// milliseconds, kept for the target.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  TargetReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      double ms = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      cpu_ms_[run.run_name.function_name].push_back(ms);
    }
  }

  // Prints the load and the encoding against the target; 1 when missed, 0
  // when met or when either did not run.
  int Verdict() {
    if (!cpu_ms_.contains("BM_LoadLargestGame") || !cpu_ms_.contains("BM_EncodeLargestGame")) return 0;
    double load = Median(cpu_ms_["BM_LoadLargestGame"]);
    double encode = Median(cpu_ms_["BM_EncodeLargestGame"]);
    bool met = load + encode < kLoadAndEncodeTargetMs;
    std::printf("load + encoding of the largest game: %.3f + %.3f = %.3f ms CPU (target under %.2f ms) %s\n",
                load, encode, load + encode, kLoadAndEncodeTargetMs, met ? "met" : "NOT MET");
    return met ? 0 : 1;
  }

 private:
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }

  std::map<std::string, std::vector<double>> cpu_ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.Verdict();
}
