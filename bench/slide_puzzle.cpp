// Time to make one token-sliding set with the authoring generator (three segments), beside the
// time to solve the same set breadth first, as a bot does: 1,000 sets from fixed seeds, each timed
// alone, in one run. The generator's farthest-cell search keeps cells found again at the same
// depth, so the longest node list it built is reported too.
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/level_timings.h"
#include "puzzles/picture/slide_puzzle_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;
using bench_support::mean;
using bench_support::microsecondsSince;

namespace {

constexpr int kSets = 1000;
constexpr int kSegments = 3;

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
  state.counters["generate_max_us"] = bench_support::maximum(generateTimes);
  state.counters["solve_mean_us"] = mean(solveTimes);
  state.counters["solve_max_us"] = bench_support::maximum(solveTimes);
  state.counters["longest_search_list"] = longestList;
  // The goal: a mean under a tenth of a 60 Hz frame.
  state.counters["generate_mean_of_frame_pct"] = mean(generateTimes) / 16700.0 * 100.0;
}
BENCHMARK(BM_SlidePuzzleGenerator)->Unit(benchmark::kMillisecond)->Iterations(1);
