#pragma once
// Timings of many levels made one at a time, each timed alone, and their report beside the floor
// the draw order fixes (the same number of draws and nothing else): means, the 99th percentile
// and the worst case, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "room/srand.h"

namespace bench_support {

inline double microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The value at `fraction` of the sorted values (1.0: the largest), without interpolation.
inline double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// 0 for no values.
inline double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// 0 for no values.
inline double maximum(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A binding of the seeded source that counts the draws made through it.
inline RandomRange countingDraws(CorvelUtils::Srand& srand, long& count) {
  return [&srand, &count](int min, int max) {
    ++count;
    return CorvelUtils::Srand::next(srand, min, max);
  };
}

// The floor of a level made from `seed` with `count` draws: the same draws through the same kind
// of binding and nothing else, in microseconds.
inline double drawFloorMicroseconds(int seed, long count, int max) {
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, seed);
  long floorCount = 0;
  const RandomRange range = countingDraws(srand, floorCount);
  int sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < count; ++i) sum += range(0, max);
  benchmark::DoNotOptimize(sum);
  return microsecondsSince(start);
}

// The levels' mean, 99th percentile and worst time, the floor's mean and 99th percentile, and the
// levels' over the floor's.
inline void reportAgainstFloor(benchmark::State& state, const std::vector<double>& levelTimes,
                               const std::vector<double>& floorTimes) {
  state.counters["mean_us"] = mean(levelTimes);
  state.counters["p99_us"] = percentile(levelTimes, 0.99);
  state.counters["max_us"] = percentile(levelTimes, 1.0);
  state.counters["floor_mean_us"] = mean(floorTimes);
  state.counters["floor_p99_us"] = percentile(floorTimes, 0.99);
  state.counters["mean_over_floor"] = mean(levelTimes) / mean(floorTimes);
  state.counters["p99_over_floor"] = percentile(levelTimes, 0.99) / percentile(floorTimes, 0.99);
}

}  // namespace bench_support
