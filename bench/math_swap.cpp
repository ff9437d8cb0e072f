// Time to make one arithmetic-grid level while the room is built: 10,000 levels per difficulty 5
// to 9, each from its own seed and timed alone (the generator called until it gives a level, as
// the puzzle's init does), beside the floor the draw order fixes: the same number of draws through
// the same kind of RandomRange binding and nothing else. The goal is a 99th percentile under
// 0.2 ms, 1.2 % of a frame.
#include <chrono>
#include <vector>

#include "bench/level_timings.h"
#include "engine/log.h"
#include "puzzles/picture/math_swap_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;
using bench_support::microsecondsSince;

namespace {

constexpr int kLevels = 10000;
constexpr int kMinDifficulty = 5;

}  // namespace

static void BM_MathSwapLevels(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  const int goal = (difficulty - kMinDifficulty) * 10 - 10;
  // The generator logs three lines a call: kept out of the timings but for the sink's call.
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  std::vector<double> levelTimes;
  std::vector<double> floorTimes;
  double calls = 0;
  double draws = 0;
  for (auto _ : state) {
    levelTimes.clear();
    floorTimes.clear();
    calls = 0;
    draws = 0;
    for (int seed = 0; seed < kLevels; ++seed) {
      Srand srand;
      Srand::init(srand, seed);
      long count = 0;
      const RandomRange randomRange = bench_support::countingDraws(srand, count);
      const auto start = std::chrono::steady_clock::now();
      MathSwapSet set;
      do {
        set = MathSwapBoard::levelGenerator(randomRange, difficulty, goal);
        calls += 1;
      } while (set.empty());
      benchmark::DoNotOptimize(set);
      levelTimes.push_back(microsecondsSince(start));
      draws += static_cast<double>(count);

      floorTimes.push_back(bench_support::drawFloorMicroseconds(seed, count, 9));
    }
  }
  engine::setLogSink({});
  bench_support::reportAgainstFloor(state, levelTimes, floorTimes);
  state.counters["calls"] = calls / kLevels;
  state.counters["draws"] = draws / kLevels;
}
BENCHMARK(BM_MathSwapLevels)->ArgName("difficulty")->DenseRange(5, 9)->Iterations(1)->Unit(benchmark::kMillisecond);
