// Time to make one connect-the-colours level while the room is built: 1,000 levels per board
// size and difficulty, each from its own seed and timed alone, beside the floor the draw order
// fixes: the same number of draws through the same kind of RandomRange binding and nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "puzzles/grid/color_conn_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;

namespace {

constexpr int kLevels = 1000;

double microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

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
      const RandomRange randomRange = [&srand, &count](int min, int max) {
        ++count;
        return Srand::next(srand, min, max);
      };
      auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(board.generate(randomRange, size, difficulty));
      levelTimes.push_back(microsecondsSince(start));
      attempts += board.attempts();
      draws += static_cast<double>(count);

      Srand floorSrand;
      Srand::init(floorSrand, seed);
      long floorCount = 0;
      const RandomRange floorRange = [&floorSrand, &floorCount](int min, int max) {
        ++floorCount;
        return Srand::next(floorSrand, min, max);
      };
      int sum = 0;
      start = std::chrono::steady_clock::now();
      for (long i = 0; i < count; ++i) sum += floorRange(0, 2);
      benchmark::DoNotOptimize(sum);
      floorTimes.push_back(microsecondsSince(start));
    }
  }
  state.counters["mean_us"] = mean(levelTimes);
  state.counters["p99_us"] = percentile(levelTimes, 0.99);
  state.counters["max_us"] = percentile(levelTimes, 1.0);
  state.counters["attempts"] = attempts / kLevels;
  state.counters["draws"] = draws / kLevels;
  state.counters["floor_mean_us"] = mean(floorTimes);
  state.counters["floor_p99_us"] = percentile(floorTimes, 0.99);
  state.counters["mean_over_floor"] = mean(levelTimes) / mean(floorTimes);
  state.counters["p99_over_floor"] = percentile(levelTimes, 0.99) / percentile(floorTimes, 0.99);
}
BENCHMARK(BM_ColorConnLevels)
    ->ArgNames({"size", "difficulty"})
    ->Args({5, 3})
    ->Args({5, 4})
    ->Args({6, 5})
    ->Args({7, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
