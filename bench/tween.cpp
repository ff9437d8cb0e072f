// One player stepping 10,000 tweens (half moving objects, half fading materials, ping-pong
// repeating on the default ease curve) beside a plain loop doing the same work on bare arrays:
// the same elapsed update, ping-pong wrap, curve ease and lerp over 10,000 values. Per-frame
// times in µs; "ratio" is the player over the plain loop. Goal: at most 3x the plain loop and
// at most 2 % of a 16.7 ms frame (333 µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/paired_rounds.h"
#include "engine/object/game_object.h"
#include "framework/tween/corvel_tween.h"

namespace {

constexpr int TWEENS = 10000;
constexpr int FRAMES = 60;
constexpr float FRAME = 1.0f / 60.0f;

float durationOf(int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; }

// The tween's work with nothing around it: one float per tween, the two kinds alternating.
struct PlainTweens {
  std::vector<float> elapsed = std::vector<float>(TWEENS, 0.0f);
  std::vector<float> duration;
  std::vector<float> start = std::vector<float>(TWEENS, 0.0f);
  std::vector<float> end;
  std::vector<float> value = std::vector<float>(TWEENS, 0.0f);
  const engine::AnimationCurve& curve = *CorvelTween::EaseCurve::EaseInOut();

  PlainTweens() {
    for (int i = 0; i < TWEENS; ++i) {
      duration.push_back(durationOf(i / 2));
      end.push_back(static_cast<float>(i));
    }
  }

  void frame(float dt) {
    for (int i = 0; i < TWEENS; ++i) {
      float d = duration[i];
      float e = elapsed[i] += dt;
      float cur = std::clamp(e - std::floor(e / d) * d, 0.0f, d);
      float t = std::clamp(cur / d, 0.0f, 1.0f);
      t = t <= 0.5f ? 2.0f * t : (t - 0.5f) * -2.0f + 1.0f;
      float p = curve.evaluate(t);
      value[i] = start[i] + (end[i] - start[i]) * p;
    }
    benchmark::DoNotOptimize(value.data());
  }
};

void BM_AutoplayBesidePlainLoop(benchmark::State& state) {
  using namespace CorvelTween;
  Autoplayer player;
  std::vector<engine::GameObject*> objects;
  std::vector<std::shared_ptr<engine::Material>> materials;
  Extras looping;
  looping.loop = Loop::PingPongRepeat;
  for (int i = 0; i < TWEENS / 2; ++i) {
    auto* object = engine::GameObject::create("moving");
    objects.push_back(object);
    float d = durationOf(i);
    tweenPos(object->transform(), player, engine::Vector3(static_cast<float>(i), 1, 2), d, looping);
    materials.push_back(std::make_shared<engine::Material>());
    tweenCol(materials.back(), player, engine::Color(1, 0, 0, 0), d, looping);
  }
  PlainTweens plain;
  bench_support::pairedRounds(
      state,
      [&] {
        for (int frame = 0; frame < FRAMES; ++frame) autoplay(player, FRAME);
        benchmark::DoNotOptimize(materials.data());
      },
      [&] {
        for (int frame = 0; frame < FRAMES; ++frame) plain.frame(FRAME);
      },
      1e6, FRAMES, "us_per_frame");
  state.counters["frame_share_pct"] = state.counters["path_us_per_frame"] / 16667.0 * 100.0;
  for (auto* object : objects) engine::destroyImmediate(object);
}
BENCHMARK(BM_AutoplayBesidePlainLoop)->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace
