// Movement sounds: the Animate sound sources of an animated object play while its progress
// moved by more than 0.1 over the last 15 frames and stop once it rests.
#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "framework/animation/animated_transform.h"

void AnimatedTransform::start() {
  sounds.clear();
  for (ZarvoAudioSource* source : gameObject()->getComponents<ZarvoAudioSource>()) {
    if (source->eventType != ZarvoAudioEvent::Animate) continue;
    AnimationSound sound;
    sound.corvelSource = source;
    // A source that played on awake already has its sound.
    if (source->playOnAwake && CorvelAudio::instance) {
      for (const CorvelSoundRef& playing : CorvelAudio::instance->sounds) {
        if (playing->corvelSource.get() == source) {
          sound.sound = playing;
          break;
        }
      }
    }
    sounds.push_back(std::move(sound));
  }
  if (!sounds.empty()) currentTracking = CurrentTracking{.active = true};
}

void AnimatedTransform::update() {
  CurrentTracking& tracking = currentTracking;
  if (!tracking.active || ignoreSounds) return;
  constexpr int n = CurrentTracking::SAMPLES;
  tracking.samples[tracking.at] = current;
  tracking.sampledCount = std::min(tracking.sampledCount + 1, n);
  tracking.at = (tracking.at + 1) % n;

  // From the oldest valid sample to the newest.
  float motion = 0.0f;
  const int oldest = (tracking.at - tracking.sampledCount + n) % n;
  for (int k = 1; k < tracking.sampledCount; ++k) {
    motion += std::fabs(tracking.samples[(oldest + k) % n] - tracking.samples[(oldest + k - 1) % n]);
  }

  for (AnimationSound& sound : sounds) {
    if (motion > 0.1f) {
      if (!sound.sound && sound.corvelSource) sound.sound = CorvelAudio::play3D(sound.corvelSource, nullptr);
    } else if (sound.sound) {
      CorvelAudio::stop(sound.sound);
      sound.sound = nullptr;
    }
  }
}
