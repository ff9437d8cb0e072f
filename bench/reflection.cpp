// The laser level generator: `generate` on a fresh board from 100 fixed seeds, each run timed
// alone, with its success, attempts, the states its searches copied and their deepest nesting,
// beside the same number of draws taken from Srand::next alone in the same run. An authoring
// tool's times, not a frame's; goals: mean under 20 ms, worst under 200 ms per level. The solver's
// progress log is dropped while timing.
#include <chrono>
#include <string>
#include <vector>

#include "bench/level_timings.h"
#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/scene/templates.h"
#include "puzzles/place/reflection.h"
#include "room/srand.h"

using bench_support::maximum;
using bench_support::mean;
using bench_support::microsecondsSince;
using CorvelUtils::Srand;

namespace {

constexpr int kSeeds = 100;

}  // namespace

static void BM_ReflectionGenerate(benchmark::State& state) {
  std::vector<double> times, floorTimes, tries, states, depths;
  int made = 0;
  engine::setLogSink([](engine::LogLevel, const std::string&) {});  // each failed attempt logs; the timing wants none
  const engine::GameObject* source = engine::Templates::load("Puzzles/Reflection");
  for (auto _ : state) {
    times.clear();
    floorTimes.clear();
    tries.clear();
    states.clear();
    depths.clear();
    made = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      state.PauseTiming();
      engine::GameObject* root = engine::instantiate(source);
      Reflection& puzzle = *root->getComponentInChildren<Reflection>(true);
      puzzle.prepareBoard();
      state.ResumeTiming();
      Srand srand;
      Srand::init(srand, seed);
      long long drawn = 0;
      ScriptableInitInfo info;
      info.randomRange = [&srand, &drawn](int min, int max) {
        ++drawn;
        return Srand::next(srand, min, max);
      };
      auto start = std::chrono::steady_clock::now();
      made += puzzle.generate(info);
      times.push_back(microsecondsSince(start));
      tries.push_back(puzzle.lastGeneratorStats.tries);
      states.push_back(static_cast<double>(puzzle.lastGeneratorStats.statesCreated));
      depths.push_back(puzzle.lastGeneratorStats.deepestResolverDepth);

      Srand floor;
      Srand::init(floor, seed);
      start = std::chrono::steady_clock::now();
      int sum = 0;
      for (long long i = 0; i < drawn; ++i) sum += Srand::next(floor, 0, 16);
      floorTimes.push_back(microsecondsSince(start));
      benchmark::DoNotOptimize(sum);
      state.PauseTiming();
      engine::destroyImmediate(root);
      state.ResumeTiming();
    }
  }
  engine::setLogSink({});
  state.counters["success_pct"] = 100.0 * made / kSeeds;
  state.counters["tries_mean"] = mean(tries);
  state.counters["states_mean"] = mean(states);
  state.counters["states_max"] = maximum(states);
  state.counters["depth_max"] = maximum(depths);
  state.counters["mean_ms"] = mean(times) / 1000.0;
  state.counters["max_ms"] = maximum(times) / 1000.0;
  state.counters["draws_floor_mean_us"] = mean(floorTimes);
}
BENCHMARK(BM_ReflectionGenerate)->Iterations(1)->Unit(benchmark::kMillisecond);
