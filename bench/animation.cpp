// One frame of 1,000 looping animations over 20-keyframe timelines played forward, beside a
// plain loop doing the same work for a second, identical set of 1,000 animated objects: over
// flat per-animation arrays (progress, rate, last frame, key cache, the transform and its
// timeline's keyframes) the same single-precision arithmetic in the same order (the frame-gap
// rule, the wrap of a looping progress, the keyframe scan from the cache, the lerps and the
// nlerp), writing the same local poses into the transforms. After the rounds both sets must hold
// the same progress and poses bit for bit. Goal: at most 1.5x the plain loop, and under 2 % of a
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/paired_rounds.h"
#include "engine/host.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"

namespace {

constexpr int ANIMATIONS = 1000;
constexpr int KEYFRAMES = 20;
constexpr int PASSES = 10;  // frames of play per round

TimelineRef twentyKeyframes(int seed) {
  auto timeline = std::make_shared<Timeline>();
  for (int k = 0; k < KEYFRAMES; ++k) {
    const float f = static_cast<float>(k + seed % 5);
    timeline->frames.push_back(Frame{engine::Vector3(f, 0.5f * f, 0), engine::Quaternion::euler(0, 10.0f * f, 0),
                                     engine::Vector3(1, 1 + 0.1f * f, 1), static_cast<float>(k) / (KEYFRAMES - 1)});
  }
  timeline->duration = 1.0f;
  return timeline;
}

std::vector<AnimatedTransform*> animations() {
  std::vector<AnimatedTransform*> anims;
  for (int i = 0; i < ANIMATIONS; ++i) {
    auto* anim = engine::GameObject::create("Anim")->addComponent<AnimatedTransform>();
    anim->timeline = twentyKeyframes(i);
    anim->loop = true;
    anim->duration = 500 + i % 700;
    AnimatedTransform::setCurrent(*anim, static_cast<float>(i % 100) / 100.0f, AnimatedTransform::FLAG_ALL);
    anims.push_back(anim);
  }
  return anims;
}

// The looping play of every animation with nothing around it.
struct PlainPlay {
  std::vector<float> progress;
  std::vector<float> rate;
  std::vector<int> lastFrame;
  std::vector<int> key;
  std::vector<engine::Transform*> transform;
  std::vector<const Frame*> frames;
  std::vector<int> last;
  std::vector<float> duration;

  explicit PlainPlay(const std::vector<AnimatedTransform*>& anims) {
    for (AnimatedTransform* anim : anims) {
      progress.push_back(anim->current);
      // Whole milliseconds of the timeline at speed 1.
      const float scaled = static_cast<float>(anim->duration != 0 ? anim->duration : 1000) * 1.0f;
      const int milliseconds = scaled >= static_cast<float>(INT_MAX) ? INT_MAX : scaled >= 1.0f ? static_cast<int>(scaled) : 1;
      rate.push_back(1000.0f / static_cast<float>(milliseconds));
      lastFrame.push_back(anim->lastFrame);
      key.push_back(0);
      transform.push_back(anim->transform());
      frames.push_back(anim->timeline->frames.data());
      last.push_back(static_cast<int>(anim->timeline->frames.size()) - 1);
      duration.push_back(anim->timeline->duration);
    }
  }

  static void pose(engine::Transform& to, const Frame& key) {
    to.setLocalPosition(key.position);
    to.setLocalRotation(key.rotation);
    to.setLocalScale(key.scale);
  }

  static engine::Quaternion nlerp(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
    const float wb = engine::Quaternion::dot(a, b) < 0.0f ? -t : t;
    const float wa = 1.0f - t;
    const engine::Quaternion q(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb);
    const float length = std::sqrt(engine::Quaternion::dot(q, q));
    if (length < engine::Mathf::Epsilon) return engine::Quaternion::identity;
    return engine::Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
  }

  void frame() {
    const int now = engine::Time::frameCount();
    const float delta = engine::Time::deltaTime();
    for (std::size_t i = 0; i < progress.size(); ++i) {
      const float step = rate[i] * (now - lastFrame[i] < 2 ? delta : 0.0f);
      const float moved = progress[i] + step;
      const bool inside = moved > 0.0f && moved < 1.0f;
      const float c = inside ? moved : moved - std::floor(moved);
      progress[i] = c;
      const float time = std::min(c * duration[i], duration[i]);
      const Frame* keys = frames[i];
      int from = key[i];
      if (from < 0 || from > last[i] || time < keys[from].timestamp) from = 0;
      if (!(time >= keys[from].timestamp)) {
        pose(*transform[i], keys[0]);
      } else {
        while (from < last[i] && time >= keys[from + 1].timestamp) ++from;
        if (from == last[i]) {
          pose(*transform[i], keys[from]);
        } else {
          const Frame& a = keys[from];
          const Frame& b = keys[from + 1];
          const float t = engine::Mathf::clamp01((time - a.timestamp) / (b.timestamp - a.timestamp));
          transform[i]->setLocalPosition(engine::Vector3::lerpUnclamped(a.position, b.position, t));
          transform[i]->setLocalRotation(nlerp(a.rotation, b.rotation, t));
          transform[i]->setLocalScale(engine::Vector3::lerpUnclamped(a.scale, b.scale, t));
        }
      }
      key[i] = from;
      lastFrame[i] = now;
    }
  }
};

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(const engine::Vector3& a, const engine::Vector3& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
bool sameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

void BM_PlayBesidePlainLoop(benchmark::State& state) {
  std::vector<AnimatedTransform*> played = animations();
  std::vector<AnimatedTransform*> twins = animations();
  engine::Host::step();  // a frame time to play with
  PlainPlay plain(twins);
  bench_support::pairedRounds(
      state,
      [&] {
        for (int pass = 0; pass < PASSES; ++pass) {
          for (AnimatedTransform* anim : played) {
            benchmark::DoNotOptimize(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
          }
        }
      },
      [&] {
        for (int pass = 0; pass < PASSES; ++pass) plain.frame();
      },
      1e6, PASSES, "us_per_frame");
  state.counters["frame_share_pct"] = state.counters["path_us_per_frame"] / 16667.0 * 100.0;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const engine::Transform* a = played[i]->transform();
    const engine::Transform* b = twins[i]->transform();
    if (!sameBits(played[i]->current, plain.progress[i]) || !sameBits(a->localPosition(), b->localPosition()) ||
        !sameBits(a->localRotation(), b->localRotation()) || !sameBits(a->localScale(), b->localScale())) {
      state.SkipWithError("play and the plain loop differ");
      break;
    }
  }
  for (AnimatedTransform* anim : played) engine::destroyImmediate(anim->gameObject());
  for (AnimatedTransform* anim : twins) engine::destroyImmediate(anim->gameObject());
}

}  // namespace

BENCHMARK(BM_PlayBesidePlainLoop)->Iterations(101)->Unit(benchmark::kMicrosecond);
