// The tetromino set-up's generator loop (calls until a level comes) from 1,000 fixed seeds per
// difficulty on the 6 x 6 and 6 x 5 boards, each seed timed alone with the binding showing its
// seeded source (as the room hands it while it builds), beside the same number of draws
// taken through the binding (a std::function over Srand::next) and nothing else, in the same run.
// Calls, attempts and draws are fixed by the seeds (the draws counted in an untimed run through
// the binding, which must give the same level); the times are the room build's (not a frame's).
// Goals: the 99th percentile under 5 ms, the worst under 50 ms, and the loop's mean at most three
// times its draws' floor.
//
// BM_TetrominoDraggedFrame: one frame of the play with a piece dragged over the 6 x 6 template
// (the drag along the piece's plane and the sort of the 36 cell markers by distance from its
// anchor) against a floor in alternating rounds: the markers' world positions read into an array,
// their distances to one point and a stable sort of (distance, index), the work the frame cannot
// avoid. Goals: at most twice the floor, and under 0.5 % of a 16.7 ms frame (84 us).
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "bench/level_timings.h"
#include "bench/paired_rounds.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "framework/touch/ex_touch.h"
#include "puzzles/place/tetromino.h"
#include "puzzles/place/tetromino_board.h"
#include "room/seeded_draws.h"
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
      long drawn = 0;
      ScriptableInitInfo info;
      info.randomRange = SeededDraws{bench_support::countingDraws(srand, drawn), &srand};
      const auto start = std::chrono::steady_clock::now();
      const TetrominoBoard::Generation generation = TetrominoBoard::generate(info, width, height, difficulty);
      levelTimes.push_back(microsecondsSince(start));
      benchmark::DoNotOptimize(generation.tetrominoSet);
      if (!generation.tetrominoSet) ++unmade;
      Srand::init(srand, seed);
      info.randomRange = bench_support::countingDraws(srand, drawn);
      if (TetrominoBoard::generate(info, width, height, difficulty).tetrominoSet != generation.tetrominoSet) {
        state.SkipWithError("the seeded source and its binding gave different levels");
        return;
      }
      calls.push_back(generation.calls);
      attempts.push_back(generation.attempts);
      draws.push_back(static_cast<double>(drawn));
      floorTimes.push_back(bench_support::drawFloorMicroseconds(seed, drawn, TetrominoBoard::TETRO_VARIANTS_COUNT));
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

namespace {

constexpr int kDraggedFrames = 200;

}  // namespace

static void BM_TetrominoDraggedFrame(benchmark::State& state) {
  engine::GameObject* root = engine::instantiate(engine::Templates::load("Puzzles/Tetromino"));
  Tetris& puzzle = *root->getComponent<Tetris>();
  engine::GameObject* eye = engine::GameObject::create("Camera");
  eye->transform()->setPosition(engine::Vector3(0.0f, 0.0f, -2.0f));
  engine::Camera* camera = eye->addComponent<engine::Camera>();
  Srand srand;
  Srand::init(srand, 1);
  ScriptableInitInfo init;
  init.randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
  puzzle.difficulty = 4;
  puzzle.inFocus = true;
  puzzle.init(init);
  if (!puzzle.tetrominoSet) {
    state.SkipWithError("no level");
    return;
  }
  // The first piece picked and lifted; the finger then moves over the board, a frame a step.
  ScriptableUpdateInfo info;
  info.e = ScriptableEvent::TouchDown;
  info.camera = camera;
  engine::RaycastHit hit;
  hit.collider = puzzle.tetrominoes.front().gameObject->getComponent<engine::BoxCollider>();
  info.hits.push_back(hit);
  puzzle.update(info);
  info.e = ScriptableEvent::Update;
  info.hits.clear();
  info.input = std::make_shared<ExTouch>();
  std::vector<engine::Vector2> points;
  std::vector<engine::Vector3> anchors;  // about where the frames hold the anchor
  for (int i = 0; i < kDraggedFrames; ++i) {
    const engine::Vector3 at = puzzle.empties[static_cast<std::size_t>((i * 7) % 36)]->transform()->position();
    const engine::Vector3 screen = camera->worldToScreenPoint(at);
    points.emplace_back(screen.x, screen.y);
    anchors.push_back(at + engine::Vector3::forward * Tetris::TETROMINO_LIFT_DISTANCE);
  }
  const auto frames = [&] {
    for (const engine::Vector2& point : points) {
      info.input->pos = point;
      puzzle.update(info);
    }
    benchmark::DoNotOptimize(puzzle.activeEmpty);
  };
  std::vector<engine::Vector3> positions(puzzle.empties.size());
  std::vector<std::pair<float, int>> keys(puzzle.empties.size());
  const auto floor = [&] {
    for (const engine::Vector3& from : anchors) {
      for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = puzzle.empties[i]->transform()->position();
      for (std::size_t i = 0; i < positions.size(); ++i) keys[i] = {engine::Vector3::distance(positions[i], from), static_cast<int>(i)};
      std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      benchmark::DoNotOptimize(keys.front());
    }
  };
  bench_support::pairedRounds(state, frames, floor, 1e6, kDraggedFrames, "us");
  engine::destroyImmediate(root);
  engine::destroyImmediate(eye);
}
BENCHMARK(BM_TetrominoDraggedFrame)->Unit(benchmark::kMicrosecond);
