// One click of the room on the overview where nothing acts, so both passes run (the ray and the
// sphere hit queries, the links back to the targets, the sorts, the branch table for every hit,
// the zoom candidates' plans), among 200 touch targets: puzzle parts and, every tenth, a zoom
// target whose plan is invalid. Against the bare ray and sphere casts of the same scene. Goal: at
// most 1.5x the bare casts, and well under 1 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "bench/touch_wall.h"
#include "engine/physics/physics.h"
#include "framework/touch/touch_target.h"

namespace {

constexpr float SPHERE_RADIUS = 0.1f;  // the sphere pass's radius on the overview

class IdlePuzzle : public SegScriptable {
 public:
  void import(const ScriptableImportInfo&) override {}
  void init(ScriptableInitInfo&) override {}
  void update(ScriptableUpdateInfo&) override {}
  void reset() override {}
  void DEBUG_Solve() override {}
};

struct Scene : TouchWall {
  Scene() : TouchWall("Cabinet") {
    auto* puzzle = root->addComponent<IdlePuzzle>();
    puzzle->seg = seg;
    puzzle->counters = SegPieceCounters{0, 1, 0, 1, 0};
    seg->scriptable = puzzle;
    // An area nothing lists: a zoom target inside it has no valid plan.
    auto* unlisted = engine::GameObject::create("Unlisted", root->transform())->addComponent<SegCamArea>();
    unlisted->seg = seg;
    buildParts([&](engine::GameObject* part, int i) {
      if (i % 10 == 0) {
        auto* area = part->addComponent<SegCamArea>();
        area->seg = seg;
        area->counters = SegPieceCounters{0, 1, 0, 1, 0};
        area->inCamArea = unlisted;
        TouchTarget::add(part, TTAction::Zoom, seg, area);
      } else {
        TouchTarget::add(part, TTAction::Interaction, seg, puzzle);
      }
    });
    touch.pos = centre;
  }

  ExTouch touch;
};

Scene& scene() {
  static Scene instance;
  return instance;
}

void BM_RoomTouchClickNothingActs(benchmark::State& state) {
  Scene& s = scene();
  bool acted = false;
  for (auto _ : state) acted |= s.room->touchClick(s.touch, {});
  if (acted) state.SkipWithError("a target acted");
}

void BM_BareRaycastAndSphereCastAll(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Physics::raycastAll(s.ray).size());
    benchmark::DoNotOptimize(engine::Physics::sphereCastAll(s.ray, SPHERE_RADIUS).size());
  }
}

}  // namespace

BENCHMARK(BM_RoomTouchClickNothingActs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaycastAndSphereCastAll)->Unit(benchmark::kMicrosecond);
