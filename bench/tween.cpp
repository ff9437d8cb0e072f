// One player stepping 10,000 tweens (half moving objects, half fading materials) for
// 600 frames at 60 frames a second; the tween_step counter is the time per tween-step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/game_object.h"
#include "framework/tween/corvel_tween.h"

namespace {

constexpr int TWEENS = 10000;
constexpr int FRAMES = 600;
constexpr float FRAME = 1.0f / 60.0f;

void BM_AutoplayPositionAndColour(benchmark::State& state) {
  using namespace CorvelTween;
  Autoplayer player;
  std::vector<engine::GameObject*> objects;
  std::vector<std::shared_ptr<engine::Material>> materials;
  Extras looping;
  looping.loop = Loop::PingPongRepeat;
  for (int i = 0; i < TWEENS / 2; ++i) {
    auto* object = engine::GameObject::create("moving");
    objects.push_back(object);
    float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
    tweenPos(object->transform(), player, engine::Vector3(static_cast<float>(i), 1, 2), d, looping);
    materials.push_back(std::make_shared<engine::Material>());
    tweenCol(materials.back(), player, engine::Color(1, 0, 0, 0), d, looping);
  }
  for (auto _ : state) {
    for (int frame = 0; frame < FRAMES; ++frame) autoplay(player, FRAME);
    benchmark::DoNotOptimize(materials.data());
  }
  state.counters["tween_step"] = benchmark::Counter(
      static_cast<double>(TWEENS) * FRAMES,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  for (auto* object : objects) engine::destroyImmediate(object);
}

}  // namespace

BENCHMARK(BM_AutoplayPositionAndColour)->Unit(benchmark::kMillisecond);
