// The tetromino set-up's generator loop (calls until a level comes) from 1,000 fixed seeds per
// difficulty on the 6 x 6 and 6 x 5 boards, each seed timed alone, beside the same number of draws
// taken from Srand::next alone in the same run. Calls, attempts and draws are fixed by the seeds;
// the times are the room build's (not a frame's). Goals: the 99th percentile under 5 ms, the
// worst under 50 ms, and the loop's mean at most three times its draws' floor.
#include <chrono>
#include <vector>

#include "bench/level_timings.h"
#include "puzzles/place/tetromino_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;
using bench_support::mean;
using bench_support::microsecondsSince;
using bench_support::percentile;

namespace {

constexpr int kTetrominoSeeds = 1000;

void reportCounts(benchmark::State& state, const char* name, const std::vector<double>& values) {
  state.counters[std::string(name) + "_mean"] = mean(values);
  state.counters[std::string(name) + "_p99"] = percentile(values, 0.99);
  state.counters[std::string(name) + "_max"] = percentile(values, 1.0);
}

}  // namespace

static void BM_TetrominoSetUp(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int difficulty = static_cast<int>(state.range(2));
  std::vector<double> levelTimes, floorTimes, calls, attempts, draws;
  int unmade = 0;
  for (auto _ : state) {
    levelTimes.clear();
    floorTimes.clear();
    calls.clear();
    attempts.clear();
    draws.clear();
    unmade = 0;
    for (int seed = 1; seed <= kTetrominoSeeds; ++seed) {
      Srand srand;
      Srand::init(srand, seed);
      long long drawn = 0;
      ScriptableInitInfo info;
      info.randomRange = [&srand, &drawn](int min, int max) {
        ++drawn;
        return Srand::next(srand, min, max);
      };
      auto start = std::chrono::steady_clock::now();
      const TetrominoBoard::Generation generation = TetrominoBoard::generate(info, width, height, difficulty);
      levelTimes.push_back(microsecondsSince(start));
      benchmark::DoNotOptimize(generation.tetrominoSet);
      if (!generation.tetrominoSet) ++unmade;
      calls.push_back(generation.calls);
      attempts.push_back(generation.attempts);
      draws.push_back(static_cast<double>(drawn));

      Srand floor;
      Srand::init(floor, seed);
      int sink = 0;
      start = std::chrono::steady_clock::now();
      for (long long i = 0; i < drawn; ++i) sink += Srand::next(floor, 0, 7);
      floorTimes.push_back(microsecondsSince(start));
      benchmark::DoNotOptimize(sink);
    }
  }
  bench_support::reportAgainstFloor(state, levelTimes, floorTimes);
  reportCounts(state, "calls", calls);
  reportCounts(state, "attempts", attempts);
  reportCounts(state, "draws", draws);
  state.counters["unmade"] = unmade;
}
BENCHMARK(BM_TetrominoSetUp)
    ->ArgNames({"width", "height", "difficulty"})
    ->ArgsProduct({{6}, {6, 5}, {4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
