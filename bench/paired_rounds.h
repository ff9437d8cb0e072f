#pragma once
// Times a path and its baseline in alternating rounds of the same run, so both see the same
// machine state, and reports the medians: the path's time, the baseline's and the median of the
// per-round ratios (path over baseline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench_support {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

template <class F>
double secondsOf(F&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each benchmark iteration is one round: the path and the baseline once each, in an order that
// alternates; each returns the seconds it measured itself (a path whose setup is not its cost
// times only the rest). `unit` scales the reported times (1e9 for ns, 1e6 for µs) and `perRound`
// divides them (the draws or items of one round), so the counters read per item.
template <class Path, class Baseline>
void pairedTimedRounds(benchmark::State& state, Path&& path, Baseline&& baseline, double unit,
                       double perRound, const std::string& unitName) {
  std::vector<double> pathTimes;
  std::vector<double> baselineTimes;
  std::vector<double> ratios;
  bool pathFirst = true;
  for (auto _ : state) {
    double p = 0;
    double b = 0;
    if (pathFirst) {
      p = path();
      b = baseline();
    } else {
      b = baseline();
      p = path();
    }
    pathFirst = !pathFirst;
    pathTimes.push_back(p);
    baselineTimes.push_back(b);
    ratios.push_back(p / b);
  }
  state.counters["path_" + unitName] = median(pathTimes) * unit / perRound;
  state.counters["baseline_" + unitName] = median(baselineTimes) * unit / perRound;
  state.counters["ratio"] = median(ratios);
}

// The same with the path and the baseline timed whole.
template <class Path, class Baseline>
void pairedRounds(benchmark::State& state, Path&& path, Baseline&& baseline, double unit,
                  double perRound, const std::string& unitName) {
  pairedTimedRounds(
      state, [&] { return secondsOf(path); }, [&] { return secondsOf(baseline); }, unit, perRound, unitName);
}

}  // namespace bench_support
