// One TouchMove delivery of the room (the hit query under the finger, the links back to the
// targets, the sort, the walk keeping the puzzle's hits, the dispatch) among 200 touch targets of
// a zoomed puzzle, against the bare ray cast of the same scene. Goal: at most 1.5x the bare cast,
// and well under 1 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/touch_wall.h"
#include "engine/physics/physics.h"
#include "framework/touch/touch_target.h"

namespace {

// A puzzle that only counts its events.
class CountingPuzzle : public SegScriptable {
 public:
  long events = 0;
  void import(const ScriptableImportInfo&) override {}
  void init(ScriptableInitInfo&) override {}
  void update(ScriptableUpdateInfo& info) override { events += static_cast<long>(info.hits.size()) + 1; }
  void reset() override {}
  void DEBUG_Solve() override {}
};

struct Scene : TouchWall {
  Scene() : TouchWall("Puzzle") {
    puzzle = root->addComponent<CountingPuzzle>();
    puzzle->seg = seg;
    puzzle->counters = SegPieceCounters{0, 1, 0, 1, 0};
    puzzle->initialized = true;
    seg->scriptable = puzzle;
    buildParts([&](engine::GameObject* part, int) { TouchTarget::add(part, TTAction::Interaction, seg, puzzle); });
    room->zoomCameraTo(camera->transform()->position(), engine::Quaternion::identity, nullptr, nullptr, 1.0f);
    room->touchInteraction = std::make_unique<TouchInteraction>();
    auto touch = std::make_shared<ExTouch>();
    touch->pos = centre;
    room->touchInteraction->firstTouch = touch;
    room->scriptableInteractedWith = puzzle;
  }

  CountingPuzzle* puzzle = nullptr;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

void BM_RoomTouchMoveDelivery(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.room->touchMove();
  benchmark::DoNotOptimize(s.puzzle->events);
}

void BM_BareRaycastAll(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::raycastAll(s.ray).size());
}

}  // namespace

BENCHMARK(BM_RoomTouchMoveDelivery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaycastAll)->Unit(benchmark::kMicrosecond);
