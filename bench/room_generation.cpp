// Time of a generator run (one tree, the shared run the batch tool and the tests use) on the
// office theme at difficulties 2, 5 and 8 and on the generator's fixture room, 32 fixed seeds
// each, beside two floors measured in the same run on the same seeds:
// - floor 1: the run's draws alone, replayed into a fresh Srand at the seed (an untimed pass
//   records each seed's draws);
// - floor 2: resetRoom and instantiateFromRoomTree of the seed's tree with a match's powerup set
//   in a fresh generation context at a match seed: one build of the room.
// A run builds its room at least twice (the accepted try and the check build) and at most about
// ten times, so the goals are a median run within 4x floor 2 and a 99th percentile within 12x;
// the ratio to floor 1 is reported without a goal. Generation is an authoring step: no frame
// share. The scene load is untimed; the run loads the theme's valid-pair sets itself, and
// "pair_sets_ms" is that load alone, for the share it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "backend/scene_components.h"
#include "bench/paired_rounds.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "generator/room_generation_run.h"
#include "generator/valid_pair_sets.h"
#include "match/room.h"
// The generator's fixture room holds probe puzzles: registered by their header.
#include "tests/support/probe_puzzle.h"

namespace {

constexpr int kSeeds = 32;
constexpr int kMatchSeed = 77;

struct SeedRun {
  int seed{};
  RoomTree tree;
  std::vector<std::pair<int, int>> ranges;  // (min, max), in draw order, with the percent draws
  std::vector<bool> percent;                // per draw: a randomPercent
};

struct Theme {
  std::filesystem::path dataRoot;
  std::string scene;
  std::filesystem::path pairSets;
};

Room* loadScene(const Theme& theme) {
  engine::setDataRoot(theme.dataRoot);
  const bool loaded = engine::SceneManager::loadScene(theme.scene);
  engine::setDataRoot({});
  if (!loaded) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

GenerationRequest requestFor(const Theme& theme, int difficulty, int seed) {
  GenerationRequest request;
  request.difficulty = difficulty;
  request.seed = seed;
  request.pairSetsFile = theme.pairSets;
  return request;
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const std::size_t at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

// The tries of the run's success lines; every engine line is kept off the output.
struct TriesLog {
  int fitting = 0;
  int instantiation = 0;
  TriesLog() {
    engine::setLogSink([this](engine::LogLevel, const std::string& message) {
      const auto tries = [&message](const std::string& prefix) {
        return message.rfind(prefix, 0) == 0 ? std::atoi(message.c_str() + prefix.size()) : 0;
      };
      if (int t = tries("Fitting compartment success on ")) fitting = t;
      if (int t = tries("Filling dummy slots success on ")) instantiation = t;
    });
  }
  ~TriesLog() { engine::setLogSink({}); }
  TriesLog(const TriesLog&) = delete;
  TriesLog& operator=(const TriesLog&) = delete;
};

void runTheme(benchmark::State& state, const Theme& theme, int difficulty) {
  registerSceneComponents();
  TriesLog log;
  Room* room = loadScene(theme);
  if (!room) {
    state.SkipWithError("the room scene does not load");
    return;
  }
  // The untimed pass: the first 32 seeds that give a tree, with their draws.
  std::vector<SeedRun> runs;
  SeedRun* recording = nullptr;
  room->drawObserver = [&recording](int min, int max, int) {
    recording->ranges.emplace_back(min, max);
    recording->percent.push_back(false);
  };
  room->percentObserver = [&recording](double) {
    recording->ranges.emplace_back(0, 0);
    recording->percent.push_back(true);
  };
  for (int seed = 1; static_cast<int>(runs.size()) < kSeeds && seed <= 10 * kSeeds; ++seed) {
    SeedRun run;
    run.seed = seed;
    recording = &run;
    room->resetRoom();
    GeneratedRoom generated = runRoomGeneration(*room, requestFor(theme, difficulty, seed));
    if (!generated.tree) continue;
    run.tree = std::move(*generated.tree);
    runs.push_back(std::move(run));
  }
  room->drawObserver = nullptr;
  room->percentObserver = nullptr;
  if (static_cast<int>(runs.size()) < kSeeds) {
    state.SkipWithError("fewer than 32 seeds give a tree");
    return;
  }

  std::vector<double> generate, floor1, floor2, pairSets, fitting, instantiation, draws;
  std::size_t next = 0;
  for (auto _ : state) {
    const SeedRun& run = runs[next++ % runs.size()];
    room->resetRoom();
    generate.push_back(bench_support::secondsOf([&] {
      benchmark::DoNotOptimize(runRoomGeneration(*room, requestFor(theme, difficulty, run.seed)));
    }));
    fitting.push_back(log.fitting);
    instantiation.push_back(log.instantiation);
    draws.push_back(static_cast<double>(run.ranges.size()));

    floor1.push_back(bench_support::secondsOf([&] {
      CorvelUtils::Srand srand;
      CorvelUtils::Srand::init(srand, run.seed);
      double sum = 0;
      for (std::size_t i = 0; i < run.ranges.size(); ++i) {
        sum += run.percent[i] ? CorvelUtils::Srand::nextDouble(srand)
                              : CorvelUtils::Srand::next(srand, run.ranges[i].first, run.ranges[i].second);
      }
      benchmark::DoNotOptimize(sum);
    }));

    Room::roomParams.seed = kMatchSeed;
    room->initGen();
    const std::vector<PID>& powerups = Room::powerupSet(1);
    floor2.push_back(bench_support::secondsOf([&] {
      room->resetRoom();
      room->instantiateFromRoomTree(run.tree, powerups, Room::precomputePowerupSet(), powerups, false);
    }));

    pairSets.push_back(bench_support::secondsOf([&] { benchmark::DoNotOptimize(loadValidPairSets(theme.pairSets, *room->gen)); }));
    room->gen.reset();
  }
  const auto mean = [](const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  const double floor2Median = bench_support::median(floor2);
  state.counters["generate_mean_ms"] = mean(generate) * 1e3;
  state.counters["generate_median_ms"] = bench_support::median(generate) * 1e3;
  state.counters["generate_p99_ms"] = percentile(generate, 0.99) * 1e3;
  state.counters["generate_max_ms"] = *std::max_element(generate.begin(), generate.end()) * 1e3;
  state.counters["floor1_median_ms"] = bench_support::median(floor1) * 1e3;
  state.counters["floor2_median_ms"] = floor2Median * 1e3;
  state.counters["pair_sets_ms"] = bench_support::median(pairSets) * 1e3;
  state.counters["median_over_floor2"] = bench_support::median(generate) / floor2Median;
  state.counters["p99_over_floor2"] = percentile(generate, 0.99) / floor2Median;
  state.counters["median_over_floor1"] = bench_support::median(generate) / bench_support::median(floor1);
  state.counters["fitting_tries"] = mean(fitting);
  state.counters["instantiation_tries"] = mean(instantiation);
  state.counters["draws"] = mean(draws);
}

const Theme kOffice{QUORVIA_DATA_ROOT, "DetectiveOffice", std::filesystem::path(QUORVIA_DATA_ROOT) / "generator" / "DetectiveOffice.json"};
const Theme kFixture{QUORVIA_FIXTURES_ROOT "/room_generation", "GeneratorRoom",
                     QUORVIA_FIXTURES_ROOT "/room_generation/generator/GeneratorRoom.json"};

}  // namespace

static void BM_GenerateOffice(benchmark::State& state) { runTheme(state, kOffice, static_cast<int>(state.range(0))); }
BENCHMARK(BM_GenerateOffice)->Arg(2)->Arg(5)->Arg(8)->Iterations(2 * kSeeds)->Unit(benchmark::kMillisecond);

static void BM_GenerateFixtureRoom(benchmark::State& state) {
  runTheme(state, kFixture, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GenerateFixtureRoom)->Arg(2)->Arg(5)->Arg(8)->Iterations(2 * kSeeds)->Unit(benchmark::kMillisecond);
