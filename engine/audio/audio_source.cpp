#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource)

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  startTime_ = Time::time();
}

void AudioSource::stop() { playing_ = false; }

float AudioSource::elapsed() const { return Time::time() - startTime_; }

bool AudioSource::isPlaying() const {
  // An ended clip stays ended, whatever changes later.
  if (playing_ && clip && !loop && elapsed() >= clip->length) playing_ = false;
  return playing_ && clip && (!loop || clip->length > 0.0f);
}

float AudioSource::time() const {
  if (!isPlaying()) return 0.0f;
  float seconds = elapsed();
  return loop ? std::fmod(seconds, clip->length) : seconds;
}

void AudioSource::setTime(float seconds) {
  if (!playing_) return;
  startTime_ = Time::time() - seconds;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
