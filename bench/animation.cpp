// One frame of 1,000 looping animations over 20-keyframe timelines played forward, against
// writing the same 1,000 local poses directly: the cost of sampling over plain pose writes.
// Goal: at most 3x the direct writes, and well under 2 % of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "framework/animation/animated_transform.h"

namespace {

constexpr int ANIMATIONS = 1000;
constexpr int KEYFRAMES = 20;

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
  engine::Host::step();  // a frame time to play with
  return anims;
}

void BM_PlayOneFrame(benchmark::State& state) {
  std::vector<AnimatedTransform*> anims = animations();
  for (auto _ : state) {
    for (AnimatedTransform* anim : anims) {
      benchmark::DoNotOptimize(AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL));
    }
  }
  for (AnimatedTransform* anim : anims) engine::destroyImmediate(anim->gameObject());
}

void BM_WriteLocalPosesDirectly(benchmark::State& state) {
  std::vector<AnimatedTransform*> anims = animations();
  std::vector<Frame> poses;
  for (AnimatedTransform* anim : anims) poses.push_back(anim->timeline->frames[KEYFRAMES / 2]);
  for (auto _ : state) {
    for (std::size_t i = 0; i < anims.size(); ++i) {
      engine::Transform* transform = anims[i]->transform();
      transform->setLocalPosition(poses[i].position);
      transform->setLocalRotation(poses[i].rotation);
      transform->setLocalScale(poses[i].scale);
      benchmark::DoNotOptimize(transform);
    }
  }
  for (AnimatedTransform* anim : anims) engine::destroyImmediate(anim->gameObject());
}

}  // namespace

BENCHMARK(BM_PlayOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLocalPosesDirectly)->Unit(benchmark::kMicrosecond);
