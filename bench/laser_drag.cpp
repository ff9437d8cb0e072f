// The laser puzzle's dragging frames: 10,000 Update passes of a four-pair level (level 3) with a
// mirror in hand sliding to its neighbouring cell and back, each frame timed alone, beside the
// same finger movement slid along the same lines with the beams not recomputed (the drag alone),
// in the same run. Reported as shares of a 16.7 ms frame; goal: the 99th percentile under 1 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/level_timings.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "puzzles/place/reflection.h"
#include "room/srand.h"

using bench_support::mean;
using bench_support::microsecondsSince;
using bench_support::percentile;
using CorvelUtils::Srand;

namespace {

constexpr int kFrames = 10000;
constexpr int kFramesPerCell = 20;
constexpr double kFrameUs = 16700.0;

struct Held {
  engine::GameObject* root = nullptr;
  Reflection* puzzle = nullptr;
  ExTouchRef finger = std::make_shared<ExTouch>();
  engine::Vector2 step;  // the finger's share of the screen per frame towards the neighbour
};

// A copy at difficulty 8 (of 5..8) from a fixed seed, its first mirror pressed, and the finger's
// step that slides it along its first open line.
Held pressFirstMirror() {
  Held held;
  held.root = engine::instantiate(engine::Templates::load("Puzzles/Reflection"));
  held.puzzle = held.root->getComponentInChildren<Reflection>(true);
  Srand srand;
  Srand::init(srand, 7);
  ScriptableInitInfo info;
  info.randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
  info.minDifficulty = 5;
  info.maxDifficulty = 8;
  held.puzzle->difficulty = 8;
  held.puzzle->init(info);
  engine::GameObject* mirror = held.puzzle->placedMirrors.front();
  ScriptableUpdateInfo down;
  down.e = ScriptableEvent::TouchDown;
  engine::RaycastHit hit;
  hit.collider = mirror->getComponent<engine::Collider>();
  down.hits.push_back(hit);
  held.puzzle->update(down);
  const int cell = held.puzzle->activeMirror.index;
  for (int line : ReflectionBoard::linesFromPoints()[static_cast<std::size_t>(cell)]) {
    const engine::Vector2Int ends = held.puzzle->pointLinesUpdated[static_cast<std::size_t>(line)];
    if (ends.x < 0) continue;
    const int other = ends.x == cell ? ends.y : ends.x;
    const engine::Vector3 world = (held.puzzle->gridSpotsGOs[static_cast<std::size_t>(other)]->transform()->position() -
                                   mirror->transform()->position()) *
                                  (1.0f / kFramesPerCell);
    const engine::Vector3 right = held.puzzle->transform()->right();
    const engine::Vector3 forward = held.puzzle->transform()->forward();
    held.step = {-engine::Vector3::dot(world, right) / Reflection::DRAG_SCALE,
                 engine::Vector3::dot(world, forward) / (Reflection::DRAG_SCALE * Reflection::DRAG_UP_SCALE)};
    break;
  }
  return held;
}

// Out to the neighbour and back, kFramesPerCell frames each way.
engine::Vector2 stepOf(const Held& held, int frame) {
  return (frame / kFramesPerCell) % 2 == 0 ? held.step : held.step * -1.0f;
}

void report(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& dragOnly) {
  state.counters["mean_frame_share_pct"] = 100.0 * mean(frames) / kFrameUs;
  state.counters["p99_frame_share_pct"] = 100.0 * percentile(frames, 0.99) / kFrameUs;
  state.counters["mean_us"] = mean(frames);
  state.counters["p99_us"] = percentile(frames, 0.99);
  state.counters["drag_only_mean_us"] = mean(dragOnly);
  state.counters["drag_only_p99_us"] = percentile(dragOnly, 0.99);
}

}  // namespace

static void BM_LaserDragFrames(benchmark::State& state) {
  std::vector<double> frames, dragOnly;
  for (auto _ : state) {
    frames.clear();
    dragOnly.clear();
    Held held = pressFirstMirror();
    Held alone = pressFirstMirror();
    ScriptableUpdateInfo info;
    info.e = ScriptableEvent::Update;
    info.input = held.finger;
    Reflection& p = *alone.puzzle;
    std::vector<engine::GameObject*> points(p.gridSpotsGOs.begin(), p.gridSpotsGOs.end());
    for (int frame = 0; frame < kFrames; ++frame) {
      held.finger->frameDeltaRel = stepOf(held, frame);
      auto start = std::chrono::steady_clock::now();
      held.puzzle->update(info);
      frames.push_back(microsecondsSince(start));

      // The drag step alone: the same movement slid along the same lines.
      const engine::Vector2 d = stepOf(alone, frame);
      engine::GameObject* mirror = p.activeMirror.mirrorGO;
      start = std::chrono::steady_clock::now();
      const engine::Vector3 m =
          (p.transform()->right() * -d.x + p.transform()->forward() * (Reflection::DRAG_UP_SCALE * d.y)) *
          Reflection::DRAG_SCALE;
      engine::Vector3 moved;
      float distance = -1.0f;
      p.iClosest = ScriptableOperations::dragAlongFork(points, mirror, ReflectionBoard::linesFromPoints(),
                                                       p.pointLinesUpdated, nullptr,
                                                       ScriptableOperations::movementInSliderSpace(*mirror, m), p.iPoint,
                                                       p.iLine, moved, distance, Reflection::TURN_RADIUS);
      dragOnly.push_back(microsecondsSince(start));
      benchmark::DoNotOptimize(moved);
    }
    engine::destroyImmediate(held.root);
    engine::destroyImmediate(alone.root);
  }
  report(state, frames, dragOnly);
}
BENCHMARK(BM_LaserDragFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
