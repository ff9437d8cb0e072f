// The polyomino packing bench: the whole enumeration of its 467 x 45 exact-cover problem by our
// resumable solver, a cover at a time to a counting sink, against the textbook dancing-links
// floor (bench/dlx_floor.h) on the same matrix, in alternating rounds. Before timing, both must
// find the 69,120 covers in the same order (a running digest of their rows) with the same search
// nodes and link updates, so they do the same work. Goal: ours at most 1.0x the floor's time,
// aiming at 0.9x. Beside it, the matrix build in µs, and the bench run through its scene with its
// real log lines to a null sink and to a buffered file (no goal: the log's cost dominates).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/scene_components.h"
#include "bench/dlx_floor.h"
#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "puzzles/place/exact_cover.h"
#include "puzzles/place/polyomino.h"

namespace {

// Counts covers and folds their rows into a 64-bit FNV-1a digest, a cover ending with -1.
struct CoverSink {
  std::uint64_t covers = 0;
  std::uint64_t digest = 0xcbf29ce484222325ULL;

  void add(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      digest ^= (bits >> shift) & 0xffu;
      digest *= 0x100000001b3ULL;
    }
  }
  void cover(const int* rows, int count) {
    ++covers;
    for (int i = 0; i < count; ++i) add(rows[i]);
    add(-1);
  }
};

void visitFloorCover(void* context, const int* rows, int count) { static_cast<CoverSink*>(context)->cover(rows, count); }

std::vector<std::vector<int>> packingMatrix() {
  const std::vector<PolyominoGeneration::Polyomino> shapes = PolyominoGeneration::createTetrominoes();
  return PolyominoGeneration::createPackingMatrix(PolyominoGeneration::createPieceList(shapes),
                                                  SetsCreation::createNewBoard(6, 6));
}

struct Work {
  CoverSink sink;
  std::uint64_t nodes = 0;
  std::uint64_t updates = 0;
  bool operator==(const Work& other) const {
    return sink.covers == other.sink.covers && sink.digest == other.sink.digest && nodes == other.nodes &&
           updates == other.updates;
  }
};

// One whole enumeration by ExactCover::next(), timed from the first call to the last.
double oursRound(const ExactCover& built, Work& work) {
  ExactCover solver = built;  // a fresh search, copied before the clock starts
  work = {};
  const double seconds = bench_support::secondsOf([&] {
    while (const std::optional<std::span<const int>> cover = solver.next()) {
      work.sink.cover(cover->data(), static_cast<int>(cover->size()));
    }
  });
  work.nodes = solver.searchNodes();
  work.updates = solver.linkUpdates();
  return seconds;
}

double floorRound(const std::vector<int>& flat, int rows, int columns, Work& work) {
  work = {};
  DlxFloor floor;
  if (!dlx_floor_init(&floor, flat.data(), rows, columns, visitFloorCover, &work.sink)) {
    dlx_floor_free(&floor);
    return 0;
  }
  const double seconds = bench_support::secondsOf([&] { dlx_floor_solve(&floor); });
  work.nodes = floor.searchNodes;
  work.updates = floor.linkUpdates;
  dlx_floor_free(&floor);
  return seconds;
}

}  // namespace

static void BM_PackingEnumeration(benchmark::State& state) {
  const std::vector<std::vector<int>> matrix = packingMatrix();
  const int rows = static_cast<int>(matrix.size());
  const int columns = static_cast<int>(matrix.front().size());
  std::vector<int> flat;
  for (const std::vector<int>& row : matrix) flat.insert(flat.end(), row.begin(), row.end());
  const ExactCover built = ExactCover::fromMatrix(matrix);

  Work ours;
  Work floor;
  oursRound(built, ours);
  floorRound(flat, rows, columns, floor);
  if (ours.sink.covers != 69120 || !(ours == floor)) {
    state.SkipWithError("the solver and the floor do not do the same work");
    return;
  }
  bench_support::pairedTimedRounds(
      state, [&] { return oursRound(built, ours); }, [&] { return floorRound(flat, rows, columns, floor); }, 1e3,
      1.0, "ms");
  state.counters["covers"] = static_cast<double>(ours.sink.covers);
  state.counters["search_nodes"] = static_cast<double>(ours.nodes);
  state.counters["link_updates"] = static_cast<double>(ours.updates);
}
BENCHMARK(BM_PackingEnumeration)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_PackingMatrixBuild(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::vector<int>> matrix = packingMatrix();
    benchmark::DoNotOptimize(matrix.data());
  }
}
BENCHMARK(BM_PackingMatrixBuild)->Unit(benchmark::kMicrosecond);

// The bench in its scene: loaded, then its first frame, which runs it to its last cover.
static void runPackingScene(benchmark::State& state, engine::LogSink sink) {
  registerSceneComponents();
  std::uint64_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::setLogSink({});
    const bool loaded = engine::SceneManager::loadScene("PackingBench");
    engine::setLogSink([&](engine::LogLevel level, const std::string& message) {
      ++lines;
      sink(level, message);
    });
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError("the scene PackingBench does not load");
      break;
    }
    engine::Host::step(1);
  }
  engine::setLogSink({});
  state.counters["lines_per_run"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}

static void BM_PackingBenchToNullSink(benchmark::State& state) {
  runPackingScene(state, [](engine::LogLevel, const std::string& message) { benchmark::DoNotOptimize(message.data()); });
}
BENCHMARK(BM_PackingBenchToNullSink)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_PackingBenchToBufferedFile(benchmark::State& state) {
  std::FILE* file = std::tmpfile();
  if (!file) {
    state.SkipWithError("no temporary file");
    return;
  }
  std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
  runPackingScene(state, [file](engine::LogLevel, const std::string& message) {
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
  });
  std::fclose(file);
}
BENCHMARK(BM_PackingBenchToBufferedFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
