// Time to make one maze, knight-move or fill-the-grid level while the room is built: 1,000
// levels per kind and board size, each from its own seed and timed alone, beside the floor the
// draw order fixes: the same number of draws through the same kind of RandomRange binding and
// nothing else. The worst case that matters is the fill-the-grid path search on 5 x 5.
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/level_timings.h"
#include "engine/log.h"
#include "puzzles/grid/fill_grid_board.h"
#include "puzzles/grid/knight_move_board.h"
#include "puzzles/grid/maze_board.h"
#include "room/srand.h"

using CorvelUtils::Srand;
using bench_support::mean;
using bench_support::microsecondsSince;

namespace {

constexpr int kLevels = 1000;

enum Kind { kMaze, kKnight, kFill };

// One level of the kind; its attempts (runs for the knight) and search nodes.
struct Made {
  double attempts = 0;
  double nodes = 0;
};

Made makeLevel(Kind kind, int size, const RandomRange& randomRange) {
  switch (kind) {
    case kMaze: {
      MazeBoard board;
      benchmark::DoNotOptimize(board.generate(randomRange, size, size));
      return {1, static_cast<double>(size * size)};
    }
    case kKnight: {
      KnightMoveBoard board;
      benchmark::DoNotOptimize(board.generate(randomRange, size, size, 0));
      return {static_cast<double>(board.runs()), 0};
    }
    case kFill: {
      FillGridBoard board;
      benchmark::DoNotOptimize(board.generate(randomRange, size, size));
      return {static_cast<double>(board.attempts()), static_cast<double>(board.nodes())};
    }
  }
  return {};
}

}  // namespace

static void BM_GridLevels(benchmark::State& state) {
  const auto kind = static_cast<Kind>(state.range(0));
  const int size = static_cast<int>(state.range(1));
  // The knight's generator logs two lines a level: kept out of the timings.
  engine::setLogSink([](engine::LogLevel, const std::string&) {});
  std::vector<double> levelTimes;
  std::vector<double> floorTimes;
  std::vector<double> nodes;
  double attempts = 0;
  double draws = 0;
  for (auto _ : state) {
    levelTimes.clear();
    floorTimes.clear();
    nodes.clear();
    attempts = 0;
    draws = 0;
    for (int seed = 0; seed < kLevels; ++seed) {
      Srand srand;
      Srand::init(srand, seed);
      long count = 0;
      const RandomRange randomRange = bench_support::countingDraws(srand, count);
      const auto start = std::chrono::steady_clock::now();
      const Made made = makeLevel(kind, size, randomRange);
      levelTimes.push_back(microsecondsSince(start));
      attempts += made.attempts;
      nodes.push_back(made.nodes);
      draws += static_cast<double>(count);

      floorTimes.push_back(bench_support::drawFloorMicroseconds(seed, count, 2));
    }
  }
  engine::setLogSink({});
  bench_support::reportAgainstFloor(state, levelTimes, floorTimes);
  state.counters["attempts"] = attempts / kLevels;
  state.counters["nodes_mean"] = mean(nodes);
  state.counters["nodes_max"] = bench_support::maximum(nodes);
  state.counters["draws"] = draws / kLevels;
}
BENCHMARK(BM_GridLevels)
    ->ArgNames({"kind", "size"})
    ->Args({kMaze, 4})
    ->Args({kMaze, 6})
    ->Args({kKnight, 4})
    ->Args({kKnight, 5})
    ->Args({kKnight, 6})
    ->Args({kFill, 4})
    ->Args({kFill, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
