#include "framework/audio/corvel_audio_source.h"

#include "framework/audio/corvel_audio.h"

ENGINE_DEFINE_COMPONENT(CorvelAudioSource)
ENGINE_DEFINE_COMPONENT(ZarvoAudioSource)

void CorvelAudioSource::setupAudioSource() {
  if (!source) return;
  source->loop = overrides && overrideLoop ? loop : corvelClip && corvelClip->loop;
  source->volume = 1.0f;
  source->mute = false;
  source->pitch = 1.0f;
  source->playOnAwake = false;
  if (overrides && overrideReverbZoneMix) {
    source->reverbZoneMix = CorvelAudioClip::compressReverbZoneMix(reverbZoneMix);
  } else {
    source->reverbZoneMix = corvelClip ? CorvelAudioClip::compressReverbZoneMix(corvelClip->reverbZoneMix) : 1.0f;
  }
  source->clip = corvelClip ? corvelClip->clip : nullptr;
  source->outputAudioMixerGroup = corvelClip ? corvelClip->output : nullptr;
}

void CorvelAudioSource::changeCorvelClipAtRuntime(const CorvelAudioClipRef& clip) {
  corvelClip = clip;
  setupAudioSource();
}

float CorvelAudioSource::effectiveVolumeDB() const {
  return overrides && overrideVolume ? volumeDB : corvelClip->volumeDB;
}

float CorvelAudioSource::effectivePitch() const { return overrides && overridePitch ? pitch : corvelClip->pitch; }

float CorvelAudioSource::effectiveRandomizePitch() const {
  return overrides && overrideRandPitch ? randomizePitch : corvelClip->randomizePitch;
}

int CorvelAudioSource::effectiveDelayMS() const {
  return overrides && overrideDelay ? delayMS : corvelClip->delayMS;
}

void CorvelAudioSource::awake() {
  if (playOnAwake) CorvelAudio::play3D(this, nullptr);
}
