// One player stepping 10,000 tweens (half moving objects, half fading materials, ping-pong
// repeating on the default ease curve) beside a plain loop doing the same work on bare arrays:
// the same elapsed update, ping-pong wrap, curve ease and lerp of 5,000 Vector3 and 5,000 Color
// values, which after the rounds must equal the player's positions and colours bit for bit. Per-frame
// times in µs; "ratio" is the player over the plain loop. Goal: at most 3x the plain loop and
// at most 2 % of a 16.7 ms frame (333 µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/paired_rounds.h"
#include "engine/object/game_object.h"
#include "framework/tween/corvel_tween.h"

namespace {

constexpr int TWEENS = 10000;
constexpr int FRAMES = 60;
constexpr float FRAME = 1.0f / 60.0f;

float durationOf(int i) { return 0.5f + static_cast<float>(i % 7) * 0.25f; }

// The player's work with nothing around it, in flat arrays: for each tween the elapsed update,
// the ping-pong cycle, the same curve ease and the lerp of a Vector3 or a Color, the two kinds
// alternating as the player's tweens do.
struct PlainTweens {
  std::vector<float> elapsed = std::vector<float>(TWEENS, 0.0f);
  std::vector<float> duration;
  std::vector<engine::Vector3> startPos;
  std::vector<engine::Vector3> endPos;
  std::vector<engine::Vector3> pos;
  std::vector<engine::Color> startCol;
  std::vector<engine::Color> endCol;
  std::vector<engine::Color> col;
  const engine::AnimationCurve& curve = *CorvelTween::EaseCurve::EaseInOut();

  // The eased progress of tween i after dt more seconds.
  float progress(int i, float dt) {
    const float d = duration[i];
    const float e = elapsed[i] += dt;
    const float cur = std::clamp(e - std::floor(e / d) * d, 0.0f, d);
    float t = std::clamp(std::max(0.0f, cur) / d, 0.0f, 1.0f);
    t = t <= 0.5f ? 2.0f * t : (t - 0.5f) * -2.0f + 1.0f;
    return curve.evaluate(t);
  }

  void frame(float dt) {
    for (int i = 0; i < TWEENS / 2; ++i) {
      const float p = progress(2 * i, dt);
      pos[i] = startPos[i] + (endPos[i] - startPos[i]) * p;
      const float q = progress(2 * i + 1, dt);
      col[i] = startCol[i] + (endCol[i] - startCol[i]) * q;
    }
    benchmark::DoNotOptimize(pos.data());
    benchmark::DoNotOptimize(col.data());
  }
};

void BM_AutoplayBesidePlainLoop(benchmark::State& state) {
  using namespace CorvelTween;
  Autoplayer player;
  std::vector<engine::GameObject*> objects;
  std::vector<std::shared_ptr<engine::Material>> materials;
  PlainTweens plain;
  Extras looping;
  looping.loop = Loop::PingPongRepeat;
  for (int i = 0; i < TWEENS / 2; ++i) {
    auto* object = engine::GameObject::create("moving");
    objects.push_back(object);
    float d = durationOf(i);
    const engine::Vector3 to(static_cast<float>(i), 1, 2);
    plain.startPos.push_back(object->transform()->position());
    plain.endPos.push_back(to);
    tweenPos(object->transform(), player, to, d, looping);
    materials.push_back(std::make_shared<engine::Material>());
    const engine::Color fade(1, 0, 0, 0);
    plain.startCol.push_back(materials.back()->color());
    plain.endCol.push_back(fade);
    tweenCol(materials.back(), player, fade, d, looping);
    plain.duration.push_back(d);
    plain.duration.push_back(d);
  }
  plain.pos = plain.startPos;
  plain.col = plain.startCol;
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
  // The same work gives the same bits.
  auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
  for (int i = 0; i < TWEENS / 2; ++i) {
    const engine::Vector3 at = objects[i]->transform()->position();
    const engine::Color shown = materials[i]->color();
    if (!same(at.x, plain.pos[i].x) || !same(at.y, plain.pos[i].y) || !same(at.z, plain.pos[i].z) ||
        !same(shown.r, plain.col[i].r) || !same(shown.g, plain.col[i].g) || !same(shown.b, plain.col[i].b) ||
        !same(shown.a, plain.col[i].a)) {
      state.SkipWithError("the player and the plain loop differ");
      break;
    }
  }
  for (auto* object : objects) engine::destroyImmediate(object);
}
BENCHMARK(BM_AutoplayBesidePlainLoop)->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace
