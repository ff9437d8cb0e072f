// One TouchMove delivery of the room (the hit query under the finger, the links back to the
// targets, the sort, the walk keeping the puzzle's hits, the dispatch) among 200 touch targets of
// a zoomed puzzle, against the bare ray cast of the same scene. Goal: at most 1.5x the bare cast,
// and well under 1 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "framework/touch/touch_target.h"
#include "framework/touch/touch_target_hits.h"
#include "match/room.h"

namespace {

constexpr int TARGETS = 200;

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

struct Scene {
  Scene() {
    engine::GameObject* cameraObject = engine::GameObject::create("Camera");
    cameraObject->transform()->setPosition(engine::Vector3(0.1f, 0.1f, -10.0f));
    camera = cameraObject->addComponent<engine::Camera>();
    room = engine::GameObject::create("Room")->addComponent<Room>();
    room->player.camera = camera;
    engine::GameObject* root = engine::GameObject::create("Puzzle");
    auto* seg = root->addComponent<Segment>();
    puzzle = root->addComponent<CountingPuzzle>();
    puzzle->seg = seg;
    puzzle->counters = SegPieceCounters{0, 1, 0, 1, 0};
    puzzle->initialized = true;
    seg->scriptable = puzzle;
    // A 20 x 10 wall of the puzzle's parts, two rows deep along the ray at the centre.
    for (int i = 0; i < TARGETS; ++i) {
      auto* part = engine::GameObject::create("Part", root->transform());
      part->transform()->setPosition(engine::Vector3(static_cast<float>(i % 20 - 10) * 0.5f,
                                                     static_cast<float>(i / 20 % 5 - 2) * 0.5f,
                                                     static_cast<float>(i / 100)));
      TouchTarget::add(part, TTAction::Interaction, seg, puzzle);
    }
    room->zoomCameraTo(cameraObject->transform()->position(), engine::Quaternion::identity, nullptr, nullptr, 1.0f);
    room->touchInteraction = std::make_unique<TouchInteraction>();
    auto touch = std::make_shared<ExTouch>();
    const engine::Vector3 screen = camera->worldToScreenPoint(engine::Vector3(0.1f, 0.1f, 0.0f));
    touch->pos = engine::Vector2(screen.x, screen.y);
    room->touchInteraction->firstTouch = touch;
    room->scriptableInteractedWith = puzzle;
    ray = TouchTargetHits::rayThrough(*camera, touch->pos);
  }

  engine::Camera* camera = nullptr;
  Room* room = nullptr;
  CountingPuzzle* puzzle = nullptr;
  engine::Ray ray;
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
