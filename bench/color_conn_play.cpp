// The connect-the-colours puzzle's own cost on top of its level generator, on the 7 x 7 template:
// `init` of a copy for 200 fixed seeds against `generate` alone on the same seeds (goal: the glue
// adds at most 10 %; BM_InitAgainstGenerate gives the ratio of the two in alternating rounds, as
// the machine's speed drifts more between separate runs than the glue costs), and one frame of
// play on a full board, a six-cell move and the Update pass (goal: under 1 % of a 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "puzzles/grid/color_conn.h"
#include "room/srand.h"

using CorvelUtils::Srand;

namespace {

constexpr int kSeeds = 200;
constexpr int kSide = 7;
constexpr int kDifficulty = 6;

RandomRange seeded(Srand& srand, int seed) {
  Srand::init(srand, seed);
  return [&srand](int min, int max) { return Srand::next(srand, min, max); };
}

engine::GameObject* copy() { return engine::instantiate(engine::Templates::load("Puzzles/ColorConn7x7")); }

// A frame follows each board, as in the game: the engine lets go of a destroyed tree's
// component handles in its frame passes, so without them the heap would grow by every copy.
void destroyAndStep(engine::GameObject* root) {
  engine::destroyImmediate(root);
  engine::Host::step();
}

void generateSeed(int seed) {
  Srand srand;
  ColorConnBoard board;
  benchmark::DoNotOptimize(board.generate(seeded(srand, seed), kSide, kDifficulty));
}

void initSeed(engine::GameObject& root, int seed) {
  Srand srand;
  ScriptableInitInfo info;
  info.randomRange = seeded(srand, seed);
  ColorConn& puzzle = *root.getComponent<ColorConn>();
  puzzle.difficulty = kDifficulty;
  puzzle.init(info);
}

void BM_GenerateAlone(benchmark::State& state) {
  for (auto _ : state) {
    for (int seed = 0; seed < kSeeds; ++seed) generateSeed(seed);
  }
}
BENCHMARK(BM_GenerateAlone)->Unit(benchmark::kMillisecond);

// `init(root, seed)` timed on a copy per seed: one copy at a time, made and destroyed untimed, as
// a room holds one board per puzzle.
template <class Init>
void timeOnEachCopy(benchmark::State& state, Init&& init) {
  for (auto _ : state) {
    for (int seed = 0; seed < kSeeds; ++seed) {
      state.PauseTiming();
      engine::GameObject* root = copy();
      state.ResumeTiming();
      init(*root, seed);
      state.PauseTiming();
      destroyAndStep(root);
      state.ResumeTiming();
    }
  }
}

void BM_InitOfTheCopy(benchmark::State& state) { timeOnEachCopy(state, initSeed); }
BENCHMARK(BM_InitOfTheCopy)->Unit(benchmark::kMillisecond);

// The glue's own share of the above: init of the copy on the same levels, generated beforehand
// (the colour draws continue from where each seed's generator left the source).
void BM_InitOnGivenLevels(benchmark::State& state) {
  std::vector<ColorConnLevel> levels;
  std::vector<Srand> sources;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Srand srand;
    levels.push_back(*ColorConn::generatedLevel(seeded(srand, seed), kSide, kSide, kDifficulty));
    sources.push_back(srand);
  }
  timeOnEachCopy(state, [&](engine::GameObject& root, int seed) {
    Srand srand = sources[static_cast<std::size_t>(seed)];
    ScriptableInitInfo info;
    info.randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
    ColorConn& puzzle = *root.getComponent<ColorConn>();
    const ColorConnLevel& level = levels[static_cast<std::size_t>(seed)];
    puzzle.setLevelSource([&level](const RandomRange&, int, int, int) { return level; });
    puzzle.difficulty = kDifficulty;
    puzzle.init(info);
  });
}
BENCHMARK(BM_InitOnGivenLevels)->Unit(benchmark::kMillisecond);

// Init and generate alone in alternating rounds, each seed timed alone on both sides (the copies made
// and destroyed between the init calls, untimed): the median round ratio is init over generate.
void BM_InitAgainstGenerate(benchmark::State& state) {
  bench_support::pairedTimedRounds(
      state,
      [] {
        double seconds = 0;
        for (int seed = 0; seed < kSeeds; ++seed) {
          engine::GameObject* root = copy();
          seconds += bench_support::secondsOf([&] { initSeed(*root, seed); });
          destroyAndStep(root);
        }
        return seconds;
      },
      [] {
        double seconds = 0;
        for (int seed = 0; seed < kSeeds; ++seed) seconds += bench_support::secondsOf([&] { generateSeed(seed); });
        return seconds;
      },
      1e3, 1, "ms");
}
BENCHMARK(BM_InitAgainstGenerate)->Iterations(15)->Unit(benchmark::kMillisecond);

// One touch event on a tile, its hit on the tile's touch box.
void touch(ColorConn& puzzle, ScriptableEvent event, int tile) {
  ScriptableUpdateInfo info;
  info.e = event;
  engine::RaycastHit hit;
  hit.collider = puzzle.board[static_cast<std::size_t>(tile)].colliderObject->getComponent<engine::Collider>();
  info.hits.push_back(hit);
  puzzle.update(info);
}

// A full board, a pair per row: each frame redraws the first row, a six-cell move from its start
// (whose touch cuts the row's connected path) onto its end, then the Update pass.
void BM_FrameOnAFullBoard(benchmark::State& state) {
  engine::GameObject* root = copy();
  ColorConn& puzzle = *root->getComponent<ColorConn>();
  ColorConnLevel level;
  for (int row = 0; row < kSide; ++row) {
    level.pairs[static_cast<std::size_t>(2 * row)] = row * kSide;
    level.pairs[static_cast<std::size_t>(2 * row + 1)] = row * kSide + kSide - 1;
  }
  puzzle.setLevelSource([level](const RandomRange&, int, int, int) { return level; });
  Srand srand;
  ScriptableInitInfo info;
  info.randomRange = seeded(srand, 1);
  puzzle.init(info);
  for (int row = 0; row < kSide; ++row) {
    touch(puzzle, ScriptableEvent::TouchDown, row * kSide);
    touch(puzzle, ScriptableEvent::TouchMove, row * kSide + kSide - 1);
    touch(puzzle, ScriptableEvent::TouchUp, row * kSide + kSide - 1);
  }
  if (!puzzle.finished) state.SkipWithError("the board is not full");
  ScriptableUpdateInfo frame;
  frame.e = ScriptableEvent::Update;
  for (auto _ : state) {
    touch(puzzle, ScriptableEvent::TouchDown, 0);
    touch(puzzle, ScriptableEvent::TouchMove, kSide - 1);
    puzzle.update(frame);
    touch(puzzle, ScriptableEvent::TouchUp, kSide - 1);
  }
  engine::destroyImmediate(root);
}
BENCHMARK(BM_FrameOnAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
