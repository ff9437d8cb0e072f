// The hit query of one touch among 200 touch targets (cast, links back to the targets, sort)
// against the bare ray cast of the same scene. Goal: at most 1.5x the bare cast, and well under
// 1 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "framework/touch/touch_target.h"
#include "framework/touch/touch_target_hits.h"

namespace {

constexpr int TARGETS = 200;

// A 20 x 10 wall of targets, two rows deep along the ray at the centre.
std::vector<engine::GameObject*> wall() {
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < TARGETS; ++i) {
    auto* object = engine::GameObject::create("Part");
    object->transform()->setPosition(
        engine::Vector3(static_cast<float>(i % 20 - 10) * 0.5f, static_cast<float>(i / 20 % 5 - 2) * 0.5f,
                        static_cast<float>(i / 100)));
    TouchTarget::add(object, TTAction::Interaction, nullptr, nullptr);
    objects.push_back(object);
  }
  return objects;
}

const engine::Ray kRay{{0.1f, 0.1f, -10}, {0, 0, 1}};

void BM_TouchTargetHitQuery(benchmark::State& state) {
  std::vector<engine::GameObject*> objects = wall();
  TouchTargetHits query;
  for (auto _ : state) benchmark::DoNotOptimize(query.query(kRay, false, 0.0f).size());
  for (auto* object : objects) engine::destroyImmediate(object);
}

void BM_BareRaycastAll(benchmark::State& state) {
  std::vector<engine::GameObject*> objects = wall();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::raycastAll(kRay).size());
  for (auto* object : objects) engine::destroyImmediate(object);
}

}  // namespace

BENCHMARK(BM_TouchTargetHitQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRaycastAll)->Unit(benchmark::kMicrosecond);
