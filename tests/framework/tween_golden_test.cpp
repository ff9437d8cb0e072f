// Pinned samples of tween stepping: every loop mode, ease and awkward duration stepped through a
// fixed run of frame times, and a player stepping value and material tweens with callbacks and
// chains. Each run is folded into an FNV-1a digest of the exact bits (values, elapsed times,
// flags, callback counts), so a change to any single sample changes the digest.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/tween/corvel_tween.h"

using namespace CorvelTween;

namespace {

struct Digest {
  std::uint64_t value = 0xCBF29CE484222325u;
  void add(std::uint32_t bits) {
    for (int i = 0; i < 4; ++i) {
      value ^= (bits >> (8 * i)) & 0xFF;
      value *= 0x100000001B3u;
    }
  }
  void add(float f) { add(std::bit_cast<std::uint32_t>(f)); }
  void add(bool b) { add(static_cast<std::uint32_t>(b)); }
  void add(int i) { add(static_cast<std::uint32_t>(i)); }
  void add(const engine::Color& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
};

// Frame times of a run: ordinary frames, a zero step, long stalls crossing whole cycles.
constexpr float STEPS[] = {1.0f / 60.0f, 0.1f, 0.0f, 0.37f, 1.0f / 30.0f, 0.5f, 2.25f, 0.013f};

Extras settingsOf(Loop loop, int ease, float offset) {
  Extras extras;
  extras.loop = loop;
  extras.offset = offset;
  switch (ease) {
    case 0: break;  // the defaults' curve
    case 1: extras.easeCurve = EaseCurve::Physical(); break;
    case 2: extras.easeCurve = EaseCurve::EaseLinear(); break;
    case 3: extras.easeFunc = &EaseFunc::EaseOutBounce; break;
    default: extras.easeFunc = &EaseFunc::EaseInOutBack; break;
  }
  return extras;
}

}  // namespace

TEST(TweenGolden, SteppedSamplesMatchTheirDigest) {
  Digest digest;
  int samples = 0;
  for (Loop loop : {Loop::Once, Loop::Repeat, Loop::PingPongOnce, Loop::PingPongRepeat}) {
    for (int ease = 0; ease < 5; ++ease) {
      for (float duration : {1.0f, 0.35f, 0.0f, -1.0f}) {
        for (float offset : {0.0f, -0.2f, 0.7f}) {
          auto tween = tweenFloat(-3.0f, 5.0f, duration, settingsOf(loop, ease, offset));
          for (int k = 0; k < 40; ++k) {
            bool started = false;
            bool ended = false;
            float value = eval(*tween, started, ended, STEPS[k % 8]);
            digest.add(value);
            digest.add(started);
            digest.add(ended);
            digest.add(tween->elapsed);
            digest.add(getElapsedTime(*tween));
            digest.add(getRevTime(*tween, false));
            ++samples;
          }
        }
      }
    }
  }
  EXPECT_EQ(samples, 9600);
  EXPECT_EQ(digest.value, 0x108790E51CB41E02u) << std::hex << digest.value;
}

TEST(TweenGolden, PlayerRunMatchesItsDigest) {
  Autoplayer player;
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<float> evaluated(24, 0.0f);
  int starts = 0;
  int ends = 0;
  for (int i = 0; i < 24; ++i) {
    Loop loop = static_cast<Loop>(i % 4);
    float duration = 0.2f + 0.15f * static_cast<float>(i % 5);
    auto value = tweenFloat(player, 0.0f, static_cast<float>(i), duration,
                            settingsOf(loop, i % 5, i % 3 == 0 ? -0.1f : 0.0f));
    value->onStart = [&starts] { ++starts; };
    value->onEnd = [&ends] { ++ends; };
    value->onEval = [&evaluated, i](const float& v) { evaluated[static_cast<std::size_t>(i)] = v; };
    auto material = std::make_shared<engine::Material>();
    material->setColor(engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    materials.push_back(material);
    auto fade = tweenCol(material, player, engine::Color(1, 0, 0, 0), duration,
                         settingsOf(loop, (i + 2) % 5, 0.0f));
    fade->onEnd = [&ends] { ++ends; };
    if (i % 4 == 0) {
      // Once and ended: its follow-up runs from the next pass.
      auto next = tweenCol(material, engine::Color(0, 1, 0, 1), 0.3f, settingsOf(Loop::Once, 2, 0.0f));
      next->onStart = [&starts] { ++starts; };
      fade->chains.push_back(next);
    }
  }
  Digest digest;
  for (int frame = 0; frame < 120; ++frame) {
    autoplay(player, STEPS[frame % 8] * 0.5f);
    for (float v : evaluated) digest.add(v);
    for (const auto& material : materials) digest.add(material->color());
    digest.add(starts);
    digest.add(ends);
    digest.add(static_cast<int>(player.tweens.size()));
  }
  EXPECT_EQ(digest.value, 0x7768A88387C75AACu) << std::hex << digest.value;
}
