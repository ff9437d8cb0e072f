#pragma once
// The settings of one sound, made by the sound designers: the clip, where it is mixed, its level,
// pitch, loop, delay and reverb, and optional fade-in and fade-out curves.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/math/animation_curve.h"
#include "engine/render/asset.h"

class CorvelAudioClip : public engine::Asset {
 public:
  // Without a clip the settings play nothing.
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<engine::AudioMixerGroup> output;
  // Volume factor over the seconds since the sound started; used only with more than one key.
  engine::AnimationCurve fadeIn;
  // Volume factor over the seconds of the fade-out; used only with more than one key.
  engine::AnimationCurve fadeOut;
  float volumeDB = 0.0f;
  // The base pitch is 1 + pitch; a sound's pitch is drawn within randomizePitch around it.
  float pitch = 0.0f;
  float randomizePitch = 0.0f;
  bool loop = false;
  int delayMS = 0;
  // Above 1 the mix is compressed (see compressReverbZoneMix).
  float reverbZoneMix = 1.0f;

  template <class V>
  void fields(V& v) {
    v("clip", clip);
    v("output", output);
    v("fadeIn", fadeIn);
    v("fadeOut", fadeOut);
    v("volumeDB", volumeDB);
    v("pitch", pitch);
    v("randomizePitch", randomizePitch);
    v("loop", loop);
    v("delayMS", delayMS);
    v("reverbZoneMix", reverbZoneMix);
  }

  // The linear volume of a level in decibels: 10^(dB/20).
  static float linearVolume(float volumeDB);
  // Mixes up to 1 stay; above 1 only a tenth of the excess counts (2 becomes 1.1).
  static float compressReverbZoneMix(float mix);
  // A curve is used only when it has more than one key; its length is the time of its last key.
  static bool curveUsed(const engine::AnimationCurve& curve) { return curve.keys.size() > 1; }
  static float curveLength(const engine::AnimationCurve& curve) {
    return curve.keys.empty() ? 0.0f : curve.keys.back().time;
  }
};

using CorvelAudioClipRef = std::shared_ptr<CorvelAudioClip>;
