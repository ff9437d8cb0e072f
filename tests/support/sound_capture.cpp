#include "tests/support/sound_capture.h"

#include <memory>

namespace testing_support {

SoundCapture::SoundCapture() {
  CorvelAudio::init();
  previous_ = CorvelAudio::instance->createSound;
  CorvelAudio::instance->createSound = [this](CorvelAudioSource* corvelSource,
                                              const CorvelAudioClipRef& corvelClip,
                                              engine::AudioSource* source) {
    played_.push_back(corvelClip && corvelClip->clip ? corvelClip->clip->name() : std::string());
    return previous_(corvelSource, corvelClip, source);
  };
}

SoundCapture::~SoundCapture() {
  if (CorvelAudio::instance) CorvelAudio::instance->createSound = previous_;
}

CorvelAudioClipRef testClip(const std::string& name, float seconds) {
  auto settings = std::make_shared<CorvelAudioClip>();
  settings->clip = std::make_shared<engine::AudioClip>(name, seconds);
  return settings;
}

}  // namespace testing_support
