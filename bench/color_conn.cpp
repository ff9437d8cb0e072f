// Time to make one connect-the-colours level while the room is built: 1,000 levels per board
// size and difficulty, each from its own seed and timed alone, beside the floor the draw order
// fixes: the same number of draws through the same kind of RandomRange binding and nothing else.
#include <chrono>
#include <vector>

#include "bench/level_timings.h"
#include "puzzles/grid/color_conn_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;
using bench_support::microsecondsSince;

namespace {

constexpr int kLevels = 1000;

}  // namespace

static void BM_ColorConnLevels(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int difficulty = static_cast<int>(state.range(1));
  std::vector<double> levelTimes;
  std::vector<double> floorTimes;
  double attempts = 0;
  double draws = 0;
  for (auto _ : state) {
    levelTimes.clear();
    floorTimes.clear();
    attempts = 0;
    draws = 0;
    ColorConnBoard board;
    for (int seed = 0; seed < kLevels; ++seed) {
      Srand srand;
      Srand::init(srand, seed);
      long count = 0;
      const RandomRange randomRange = bench_support::countingDraws(srand, count);
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(board.generate(randomRange, size, difficulty));
      levelTimes.push_back(microsecondsSince(start));
      attempts += board.attempts();
      draws += static_cast<double>(count);

      floorTimes.push_back(bench_support::drawFloorMicroseconds(seed, count, 2));
    }
  }
  bench_support::reportAgainstFloor(state, levelTimes, floorTimes);
  state.counters["attempts"] = attempts / kLevels;
  state.counters["draws"] = draws / kLevels;
}
BENCHMARK(BM_ColorConnLevels)
    ->ArgNames({"size", "difficulty"})
    ->Args({5, 3})
    ->Args({5, 4})
    ->Args({6, 5})
    ->Args({7, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
