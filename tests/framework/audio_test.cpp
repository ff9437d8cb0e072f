#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "tests/support/log_capture.h"

using engine::AnimationCurve;
using engine::AudioSource;
using engine::GameObject;
using engine::Host;
using engine::Keyframe;
using engine::Time;
using testing_support::LogCapture;

namespace {

std::shared_ptr<engine::AudioClip> clip(const std::string& name, float length) {
  return std::make_shared<engine::AudioClip>(name, length);
}

CorvelAudioClipRef settings(std::shared_ptr<engine::AudioClip> audio) {
  auto result = std::make_shared<CorvelAudioClip>();
  result->clip = std::move(audio);
  return result;
}

// From `from` to `to` in a straight line over `seconds`.
AnimationCurve line(float from, float to, float seconds) {
  const float slope = (to - from) / seconds;
  return AnimationCurve({Keyframe(0.0f, from, slope, slope), Keyframe(seconds, to, slope, slope)});
}

// Returns the lower end of every float range and records the ranges asked for.
class LowestDraw final : public engine::Random::Generator {
 public:
  explicit LowestDraw(std::vector<std::pair<float, float>>& asked) : asked_(asked) {}
  int range(int min, int max) override { return max - 1 > min ? max - 1 : min; }
  float range(float min, float max) override {
    asked_.emplace_back(min, max);
    return min;
  }
  float value() override { return 0.0f; }

 private:
  std::vector<std::pair<float, float>>& asked_;
};

// A scene object with an engine source and a sound source driving it.
CorvelAudioSource* sourceObject(const std::string& name, CorvelAudioClipRef corvelClip, bool canBeCopied = false) {
  GameObject* object = GameObject::create(name);
  auto* engineSource = object->addComponent<AudioSource>();
  engineSource->playOnAwake = false;
  engineSource->spatialBlend = 1.0f;
  auto* corvel = object->addComponent<CorvelAudioSource>();
  corvel->source = engineSource;
  corvel->corvelClip = std::move(corvelClip);
  corvel->canBeCopied = canBeCopied;
  corvel->setupAudioSource();
  return corvel;
}

class AudioTest : public testing::Test {
 protected:
  void SetUp() override { Host::setFixedStep(0.125f); }
};

}  // namespace

TEST_F(AudioTest, LevelsInDecibelsAndReverbMixOfA2DSound) {
  struct Case {
    float volumeDB;
    float volume;
    float reverbZoneMix;
    float appliedMix;
  };
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 1.0f, 1.0f},
      {-6.0f, 0.501187f, 2.0f, 1.1f},
      {6.0f, 1.995262f, 0.5f, 0.5f},
      {-20.0f, 0.1f, 11.0f, 2.0f},
      {-80.0f, 0.0001f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto corvelClip = settings(clip("tone " + std::to_string(c.volumeDB), 1.0f));
    corvelClip->volumeDB = c.volumeDB;
    corvelClip->reverbZoneMix = c.reverbZoneMix;
    const CorvelSoundRef sound = CorvelAudio::play2D(corvelClip, 0.0f);
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->maxVolume, c.volume, c.volume * 1e-5f) << c.volumeDB;
    EXPECT_FLOAT_EQ(sound->source->volume, sound->maxVolume);
    EXPECT_FLOAT_EQ(sound->source->reverbZoneMix, c.appliedMix) << c.reverbZoneMix;
    EXPECT_EQ(sound->source->spatialBlend, 0.0f);
  }
}

TEST_F(AudioTest, PitchIsDrawnAroundTheBasePitchBothEndsIncluded) {
  std::vector<std::pair<float, float>> asked;
  engine::Random::setGenerator(std::make_unique<LowestDraw>(asked));
  auto corvelClip = settings(clip("chirp", 1.0f));
  corvelClip->pitch = 0.25f;
  corvelClip->randomizePitch = 0.125f;
  corvelClip->loop = true;
  const CorvelSoundRef sound = CorvelAudio::play2D(corvelClip, 0.0f);
  EXPECT_EQ(asked, (std::vector<std::pair<float, float>>{{1.125f, 1.375f}}));
  EXPECT_EQ(sound->source->pitch, 1.125f);
  EXPECT_TRUE(sound->source->loop);

  // A sound source's own values count when their overrides are on.
  auto* corvel = sourceObject("Door", corvelClip);
  corvel->overrides = true;
  corvel->overridePitch = true;
  corvel->pitch = -0.5f;
  corvel->overrideVolume = true;
  corvel->volumeDB = -20.0f;
  const CorvelSoundRef sound3D = CorvelAudio::play3D(corvel, nullptr);
  ASSERT_NE(sound3D, nullptr);
  EXPECT_EQ(asked.back(), (std::pair<float, float>{0.375f, 0.625f}));
  EXPECT_FLOAT_EQ(sound3D->maxVolume, 0.1f);
  engine::Random::setGenerator(nullptr);
}

TEST_F(AudioTest, SpacingRule) {
  Host::setFixedStep(0.05f);
  auto beep = settings(clip("beep", 1.0f));
  // Spacing 0: the same clip twice in one frame plays twice, on two pooled sources.
  const CorvelSoundRef first = CorvelAudio::play2D(beep, 0.0f);
  const CorvelSoundRef second = CorvelAudio::play2D(beep, 0.0f);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->source, second->source);
  CorvelAudio::removeSound(first);
  CorvelAudio::removeSound(second);

  // Spacing 0.1: other settings of a clip with the same name count too.
  auto beepAgain = settings(clip("beep", 1.0f));
  ASSERT_NE(CorvelAudio::play2D(beep, 0.1f), nullptr);
  Host::step();
  EXPECT_FLOAT_EQ(Time::time(), 0.05f);
  EXPECT_EQ(CorvelAudio::play2D(beepAgain, 0.1f), nullptr);
  EXPECT_NE(CorvelAudio::play2D(settings(clip("boop", 1.0f)), 0.1f), nullptr);
  Host::step();
  EXPECT_EQ(Time::time(), 0.1f);
  EXPECT_NE(CorvelAudio::play2D(beepAgain, 0.1f), nullptr);
}

TEST_F(AudioTest, ADelayedSoundRegistersAtOnceAndStartsOnTime) {
  auto delayed = settings(clip("delayed", 1.0f));
  delayed->delayMS = 250;
  const CorvelSoundRef sound = CorvelAudio::play2D(delayed, 0.0f);
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(CorvelAudio::isPlaying(sound));
  EXPECT_FALSE(sound->started);
  EXPECT_FALSE(sound->source->isPlaying());
  EXPECT_EQ(sound->startTime, 0.25f);
  // Even with spacing 0 the same clip waits until the first has started.
  EXPECT_EQ(CorvelAudio::play2D(delayed, 0.0f), nullptr);

  Host::step();  // 0.125
  EXPECT_FALSE(sound->started);
  EXPECT_EQ(CorvelAudio::play2D(delayed, 0.0f), nullptr);
  Host::step();  // 0.25
  EXPECT_TRUE(sound->started);
  EXPECT_TRUE(sound->source->isPlaying());
  EXPECT_NE(CorvelAudio::play2D(delayed, 0.0f), nullptr);
}

TEST_F(AudioTest, AOneShotEndsAfterItsLengthAndItsSourceReturnsToThePool) {
  const CorvelSoundRef shortSound = CorvelAudio::play2D(settings(clip("short", 0.25f)), 0.0f);
  const CorvelSoundRef longSound = CorvelAudio::play2D(settings(clip("long", 0.5f)), 0.0f);
  Host::step(2);
  EXPECT_FALSE(CorvelAudio::isPlaying(shortSound));
  EXPECT_TRUE(CorvelAudio::isPlaying(longSound));
  Host::step(2);
  EXPECT_FALSE(CorvelAudio::isPlaying(longSound));
  auto& pool = CorvelAudio::instance->freeAudioSources;
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool.back(), longSound->source);

  // The most recently freed source plays next; no new source is made.
  const CorvelSoundRef next = CorvelAudio::play2D(settings(clip("next", 1.0f)), 0.0f);
  EXPECT_EQ(next->source, longSound->source);
  EXPECT_EQ(CorvelAudio::instance->gameObject()->getComponents<AudioSource>().size(), 2u);

  // A loop plays on.
  auto loop = settings(clip("loop", 0.25f));
  loop->loop = true;
  const CorvelSoundRef looping = CorvelAudio::play2D(loop, 0.0f);
  Host::step(8);
  EXPECT_TRUE(CorvelAudio::isPlaying(looping));
}

TEST_F(AudioTest, StopWithAndWithoutAFadeOutCurve) {
  auto oneKey = settings(clip("oneKey", 10.0f));
  oneKey->loop = true;
  oneKey->fadeOut = AnimationCurve({Keyframe(0.0f, 1.0f)});
  auto twoKeys = settings(clip("twoKeys", 10.0f));
  twoKeys->loop = true;
  twoKeys->fadeOut = line(1.0f, 0.0f, 0.5f);

  Host::step();
  const CorvelSoundRef cut = CorvelAudio::play2D(oneKey, 0.0f);
  const CorvelSoundRef faded = CorvelAudio::play2D(twoKeys, 0.0f);
  CorvelAudio::stop(cut);
  EXPECT_FALSE(CorvelAudio::isPlaying(cut));
  EXPECT_FALSE(cut->source->isPlaying());

  CorvelAudio::stop(faded);
  EXPECT_EQ(faded->forceFadeOutTime, 0.125f);
  std::vector<float> volumes;
  while (CorvelAudio::isPlaying(faded)) {
    Host::step();
    volumes.push_back(faded->source->volume);
  }
  // 0.125 s, 0.25, 0.375, 0.5 into a 0.5 s fade: falling; removed on the first step beyond it.
  EXPECT_EQ(volumes, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
  EXPECT_FALSE(faded->source->isPlaying());

  LogCapture log;
  CorvelAudio::stop(nullptr);
  EXPECT_TRUE(log.contains("Sound is NULL!!!", engine::LogLevel::Error));
}

TEST_F(AudioTest, AStopAtGameTimeZeroStillEndsTheSound) {
  auto music = settings(clip("music", 30.0f));
  music->loop = true;
  music->fadeOut = line(1.0f, 0.0f, 0.25f);
  ASSERT_EQ(Time::time(), 0.0f);
  const CorvelSoundRef sound = CorvelAudio::play2D(music, 0.0f);
  CorvelAudio::stop(sound);
  EXPECT_EQ(sound->forceFadeOutTime, 0.0f);

  // A source stopped at time 0 is taken back by play3D, as any fading one.
  auto* corvel = sourceObject("Radio", music);
  const CorvelSoundRef radio = CorvelAudio::play3D(corvel, nullptr);
  CorvelAudio::stop(radio);
  EXPECT_EQ(radio->forceFadeOutTime, 0.0f);
  EXPECT_EQ(CorvelAudio::play3D(corvel, nullptr), radio);
  EXPECT_EQ(radio->forceFadeOutTime, -1.0f);

  Host::step();
  EXPECT_TRUE(CorvelAudio::isPlaying(sound));
  EXPECT_EQ(sound->source->volume, 0.5f);
  Host::step(2);
  EXPECT_FALSE(CorvelAudio::isPlaying(sound));
  EXPECT_FALSE(sound->source->isPlaying());
  EXPECT_TRUE(CorvelAudio::isPlaying(radio));
}

TEST_F(AudioTest, FadeInRisesAndNeverLowersTheLevel) {
  auto swell = settings(clip("swell", 10.0f));
  swell->fadeIn = line(0.0f, 1.0f, 0.5f);
  const CorvelSoundRef sound = CorvelAudio::play2D(swell, 0.0f);
  EXPECT_EQ(sound->source->volume, 0.0f);
  Host::step();
  EXPECT_EQ(sound->source->volume, 0.25f);
  sound->source->volume = 0.875f;
  Host::step();
  EXPECT_EQ(sound->source->volume, 0.875f);
  Host::step(3);
  EXPECT_EQ(sound->source->volume, 1.0f);
}

TEST_F(AudioTest, AFadeOutLongerThanTheClipCoversTheWholeClipAndIsLoggedEveryStep) {
  auto shortClip = settings(clip("Whoosh", 2.0f));
  shortClip->fadeOut = line(1.0f, 0.0f, 3.0f);
  LogCapture log;
  const CorvelSoundRef sound = CorvelAudio::play2D(shortClip, 0.0f);
  Host::setFixedStep(0.5f);
  std::vector<float> volumes;
  for (int frame = 0; frame < 3; ++frame) {
    Host::step();
    volumes.push_back(sound->source->volume);
  }
  // The 3 s curve from its start over the 2 s clip.
  EXPECT_THAT(volumes, testing::Pointwise(testing::FloatEq(), {1.0f - 0.5f / 3.0f, 1.0f - 1.0f / 3.0f, 0.5f}));
  int messages = 0;
  for (const auto& entry : log.entries()) {
    if (entry.message == "CorvelAudio - Clip 'Whoosh' has longer fade out time than clip time. (3 2)") ++messages;
  }
  EXPECT_EQ(messages, 3);
  Host::step();
  EXPECT_FALSE(CorvelAudio::isPlaying(sound));
}

TEST_F(AudioTest, WhereFadeInAndFadeOutMeetTheFadeOutWinsAndItIsLogged) {
  auto brief = settings(clip("Brief", 1.0f));
  brief->fadeIn = line(0.5f, 1.0f, 1.0f);
  brief->fadeOut = line(1.0f, 0.0f, 1.0f);
  LogCapture log;
  const CorvelSoundRef sound = CorvelAudio::play2D(brief, 0.0f);
  EXPECT_EQ(sound->source->volume, 0.5f);
  Host::step(6);
  // 0.75 s in: the fade-in asks for 0.875, the fade-out for 0.25.
  EXPECT_EQ(sound->source->volume, 0.25f);
  EXPECT_TRUE(log.contains("CorvelAudio - FadeIn/FadeOut intersection for 'Brief'!"));
}

TEST_F(AudioTest, Play3DRefusals) {
  struct Case {
    const char* what;
    bool corvelClip;
    bool engineSource;
    bool engineClip;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no settings", false, true, true, "CorvelAudioSource 'Box' does not have corvelClip attached!"},
      {"no engine source", true, false, true, "CorvelAudioSource 'Box' does not have source attached!"},
      {"engine source without clip", true, true, false,
       "CorvelAudioSource 'Box' does not have clip attached to source!"},
  };
  for (const Case& c : cases) {
    auto* corvel = sourceObject("Box", settings(clip("creak", 1.0f)));
    if (!c.corvelClip) corvel->corvelClip = nullptr;
    if (!c.engineClip) corvel->source->clip = nullptr;
    if (!c.engineSource) corvel->source = nullptr;
    LogCapture log;
    EXPECT_EQ(CorvelAudio::play3D(corvel, nullptr), nullptr) << c.what;
    ASSERT_EQ(log.entries().size(), 1u) << c.what;
    EXPECT_EQ(log.entries()[0].message, c.message) << c.what;
  }
}

TEST_F(AudioTest, Play3DReviveBusyAndCopies) {
  auto creak = settings(clip("creak", 10.0f));
  creak->fadeIn = line(0.0f, 1.0f, 0.5f);
  creak->fadeOut = line(1.0f, 0.0f, 1.0f);
  auto* busy = sourceObject("Chest", creak);

  const CorvelSoundRef sound = CorvelAudio::play3D(busy, nullptr);
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(CorvelAudio::is2DSound(*sound));
  EXPECT_TRUE(busy->source->isPlaying());
  {
    LogCapture log;
    EXPECT_EQ(CorvelAudio::play3D(busy, nullptr), sound);
    EXPECT_TRUE(log.contains("CorvelAudio.play3D called on audio source 'Chest' that's already playing and "
                             "hasn't been stopped! Consider using 'canBeCopied' property."));
  }

  // Revive: the same handle, the fade-in again from the current level.
  Host::step(4);
  CorvelAudio::stop(sound);
  Host::step(2);
  const float faded = sound->source->volume;
  EXPECT_LT(faded, 1.0f);
  EXPECT_EQ(CorvelAudio::play3D(busy, nullptr), sound);
  EXPECT_EQ(sound->forceFadeOutTime, -1.0f);
  EXPECT_EQ(sound->startTime, Time::time());
  EXPECT_EQ(CorvelAudio::instance->sounds.size(), 1u);
  Host::step();
  EXPECT_EQ(sound->source->volume, faded);  // max(current, 0.25)
  Host::step(4);
  EXPECT_EQ(sound->source->volume, 1.0f);

  // Copies: a second handle on a copy of the source, destroyed with its sound only.
  busy->canBeCopied = true;
  auto other = settings(clip("slam", 10.0f));
  const CorvelSoundRef copied = CorvelAudio::play3D(busy, other);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, sound);
  EXPECT_TRUE(copied->isCopy);
  EXPECT_NE(copied->corvelSource, busy);
  EXPECT_EQ(copied->corvelSource->corvelClip, other);
  EXPECT_EQ(copied->source->clip->name(), "slam");
  EXPECT_EQ(copied->source->spatialBlend, 1.0f);
  EXPECT_TRUE(copied->corvelSource->canBeCopied);
  EXPECT_EQ(busy->corvelClip, creak);
  GameObject* chest = busy->gameObject();
  EXPECT_EQ(chest->getComponents<CorvelAudioSource>().size(), 2u);

  CorvelAudio::removeSound(copied);
  Host::step();
  EXPECT_FALSE(copied->source);
  EXPECT_FALSE(copied->corvelSource);
  EXPECT_EQ(chest->getComponents<CorvelAudioSource>(), std::vector<CorvelAudioSource*>{busy});
  EXPECT_EQ(chest->getComponents<AudioSource>().size(), 1u);
  EXPECT_TRUE(CorvelAudio::isPlaying(sound));
  EXPECT_TRUE(CorvelAudio::instance->freeAudioSources.empty());
}

TEST_F(AudioTest, ANewClipGivenToAnIdleSourceBecomesItsOwn) {
  auto* corvel = sourceObject("Bell", settings(clip("ding", 1.0f)));
  auto dong = settings(clip("dong", 1.0f));
  dong->loop = true;
  dong->reverbZoneMix = 2.0f;
  const CorvelSoundRef sound = CorvelAudio::play3D(corvel, dong);
  EXPECT_EQ(corvel->corvelClip, dong);
  EXPECT_EQ(corvel->source->clip->name(), "dong");
  EXPECT_TRUE(corvel->source->loop);
  EXPECT_FLOAT_EQ(corvel->source->reverbZoneMix, 1.1f);
  EXPECT_EQ(sound->corvelSource, corvel);
}

TEST_F(AudioTest, LosingTheEngineSourceRemovesTheSound) {
  auto hum = settings(clip("hum", 1.0f));
  hum->loop = true;
  auto* corvel = sourceObject("Lamp", hum);
  const CorvelSoundRef sound = CorvelAudio::play3D(corvel, nullptr);
  engine::destroy(corvel->gameObject());
  Host::step(2);
  EXPECT_FALSE(CorvelAudio::isPlaying(sound));
  EXPECT_TRUE(CorvelAudio::instance->freeAudioSources.empty());
}

TEST_F(AudioTest, StopAllAndRandomPlays) {
  std::vector<std::pair<float, float>> asked;
  engine::Random::setGenerator(std::make_unique<LowestDraw>(asked));
  EXPECT_EQ(CorvelAudio::playRandom2D({}, 0.0f), nullptr);
  auto a = settings(clip("a", 1.0f));
  auto b = settings(clip("b", 1.0f));
  const CorvelSoundRef picked = CorvelAudio::playRandom2D({a, b}, 0.0f);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->corvelClip, b);  // the draw gave the last index

  auto loop = settings(clip("loop", 1.0f));
  loop->loop = true;
  const CorvelSoundRef looping = CorvelAudio::play2D(loop, 0.0f);
  CorvelAudio::stopAll();
  EXPECT_TRUE(CorvelAudio::instance->sounds.empty());
  EXPECT_FALSE(looping->source->isPlaying());
  engine::Random::setGenerator(nullptr);
}

TEST_F(AudioTest, ASourcePlayingOnAwakePlaysWhenItsObjectWakes) {
  auto chime = settings(clip("chime", 1.0f));
  CorvelAudioSource* corvel = nullptr;
  engine::buildTree("Clock", [&](GameObject& root) {
    auto* engineSource = root.addComponent<AudioSource>();
    corvel = root.addComponent<CorvelAudioSource>();
    corvel->source = engineSource;
    corvel->corvelClip = chime;
    corvel->playOnAwake = true;
    corvel->setupAudioSource();
  });
  ASSERT_EQ(CorvelAudio::instance->sounds.size(), 1u);
  EXPECT_EQ(CorvelAudio::instance->sounds[0]->corvelSource, corvel);
  EXPECT_TRUE(corvel->source->isPlaying());
}

TEST_F(AudioTest, OldHandlesAfterThePlayerIsDestroyed) {
  auto loop = settings(clip("loop", 1.0f));
  loop->loop = true;
  const CorvelSoundRef old = CorvelAudio::play2D(loop, 0.0f);
  engine::destroyImmediate(CorvelAudio::instance->gameObject());
  EXPECT_FALSE(CorvelAudio::isPlaying(old));
  const CorvelSoundRef fresh = CorvelAudio::play2D(loop, 0.0f);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(CorvelAudio::isPlaying(fresh));
  EXPECT_EQ(CorvelAudio::instance->sounds.size(), 1u);
  Host::step();
  EXPECT_TRUE(CorvelAudio::isPlaying(fresh));

  CorvelAudio::destroy();
  EXPECT_FALSE(CorvelAudio::instance);
}
