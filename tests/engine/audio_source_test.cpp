// Sound sources as records: a clip plays for its length of game time, loops wrap, and the
// source follows its object's state; mixers expose their parameters.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

// Steps of an eighth of a second keep the clock exact.
class AudioClock : public ::testing::Test {
 protected:
  void SetUp() override { Host::setFixedStep(0.125f); }

  AudioSource* speaker() {
    AudioSource* source = GameObject::create("speaker")->addComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>("door", 0.5f);
    return source;
  }
};

TEST_F(AudioClock, AClipEndsAfterItsLength) {
  AudioSource* source = speaker();
  EXPECT_FALSE(source->isPlaying());  // playOnAwake found no clip when it was added
  source->play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  Host::step(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.375f);
  Host::step(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  // It stays ended, even when it is given a longer clip.
  source->clip = std::make_shared<AudioClip>("long", 10.0f);
  EXPECT_FALSE(source->isPlaying());
  // Playing again starts from the beginning; so does playing while playing.
  source->play();
  Host::step(2);
  source->play();
  Host::step(1);
  EXPECT_EQ(source->time(), 0.125f);
}

TEST_F(AudioClock, LoopsWrapAndStopEnds) {
  AudioSource* source = speaker();
  source->loop = true;
  source->play();
  Host::step(5);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.125f);
  source->setTime(0.25f);
  EXPECT_EQ(source->time(), 0.25f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioClock, PlayOnAwakeAndDeactivationFollowTheObject) {
  auto clip = std::make_shared<AudioClip>("hum", 4.0f);
  AudioSource* source = nullptr;
  GameObject* object = buildTree("fan", [&](GameObject& root) {
    source = root.addComponent<AudioSource>();
    source->clip = clip;
  });
  EXPECT_TRUE(source->isPlaying());
  object->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->playOnAwake = false;
  object->setActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST(AudioMixer, ExposedParametersOnly) {
  AudioMixer mixer;
  mixer.exposeParameter("musicVolume", -80.0f);
  float value = 1.0f;
  ASSERT_TRUE(mixer.getFloat("musicVolume", value));
  EXPECT_EQ(value, -80.0f);
  EXPECT_TRUE(mixer.setFloat("musicVolume", -3.5f));
  mixer.getFloat("musicVolume", value);
  EXPECT_EQ(value, -3.5f);
  EXPECT_FALSE(mixer.setFloat("lowpass", 5000.0f));
  EXPECT_FALSE(mixer.getFloat("lowpass", value));
  EXPECT_EQ(value, -3.5f);
}

}  // namespace
}  // namespace engine
