// Time to make one token-sliding set with the authoring generator (three segments), beside the
// time to solve the same set breadth first, as a bot does: 1,000 sets from fixed seeds, each timed
// alone, in one run. The generator's farthest-cell search keeps cells found again at the same
// depth, so the longest node list it built is reported too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "puzzles/picture/slide_puzzle_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;

namespace {

constexpr int kSets = 1000;
constexpr int kSegments = 3;

double microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

}  // namespace

static void BM_SlidePuzzleGenerator(benchmark::State& state) {
  std::vector<double> generateTimes;
  std::vector<double> solveTimes;
  int longestList = 0;
  int made = 0;
  for (auto _ : state) {
    generateTimes.clear();
    solveTimes.clear();
    longestList = 0;
    made = 0;
    for (int seed = 0; seed < kSets; ++seed) {
      Srand srand;
      Srand::init(srand, seed);
      ScriptableInitInfo info;
      info.randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
      SlidePuzzleBoard board;
      int longest = 0;
      auto start = std::chrono::steady_clock::now();
      const auto slides = board.levelGenerator(info, kSegments, &longest);
      generateTimes.push_back(microsecondsSince(start));
      longestList = std::max(longestList, longest);
      if (!slides) continue;
      ++made;
      board.setGrid();
      start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(board.solve());
      solveTimes.push_back(microsecondsSince(start));
    }
  }
  state.counters["sets_made"] = made;
  state.counters["generate_mean_us"] = mean(generateTimes);
  state.counters["generate_max_us"] = *std::max_element(generateTimes.begin(), generateTimes.end());
  state.counters["solve_mean_us"] = mean(solveTimes);
  state.counters["solve_max_us"] = solveTimes.empty() ? 0 : *std::max_element(solveTimes.begin(), solveTimes.end());
  state.counters["longest_search_list"] = longestList;
  // The goal: a mean under a tenth of a 60 Hz frame.
  state.counters["generate_mean_of_frame_pct"] = mean(generateTimes) / 16700.0 * 100.0;
}
BENCHMARK(BM_SlidePuzzleGenerator)->Unit(benchmark::kMillisecond)->Iterations(1);
