#pragma once
// A sound source on a scene object: plays its settings on the engine audio source of the same
// object as a 3D sound. Each setting can be overridden on the component: a pair's value counts
// when both `overrides` and the pair's flag are set, otherwise the clip's value counts.
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "framework/audio/corvel_audio_clip.h"

// The settings a sound source may put in place of its clip's, each with its flag.
struct CorvelAudioOverrides {
  bool overrideVolume = false;
  float volumeDB = 0.0f;
  bool overridePitch = false;
  float pitch = 0.0f;
  bool overrideRandPitch = false;
  float randomizePitch = 0.0f;
  bool overrideLoop = false;
  bool loop = false;
  bool overrideDelay = false;
  int delayMS = 0;
  bool overrideReverbZoneMix = false;
  float reverbZoneMix = 1.0f;

  template <class V>
  void fields(V& v) {
    v("overrideVolume", overrideVolume);
    v("volumeDB", volumeDB);
    v("overridePitch", overridePitch);
    v("pitch", pitch);
    v("overrideRandPitch", overrideRandPitch);
    v("randomizePitch", randomizePitch);
    v("overrideLoop", overrideLoop);
    v("loop", loop);
    v("overrideDelay", overrideDelay);
    v("delayMS", delayMS);
    v("overrideReverbZoneMix", overrideReverbZoneMix);
    v("reverbZoneMix", reverbZoneMix);
  }
};

class CorvelAudioSource : public engine::Component, public CorvelAudioOverrides {
 public:
  CorvelAudioClipRef corvelClip;
  engine::Ref<engine::AudioSource> source;
  // Plays itself when its object wakes.
  bool playOnAwake = false;
  // A busy source may be played again through a temporary copy.
  bool canBeCopied = false;
  bool overrides = false;

  // Puts loop, reverb mix, clip and output on the engine source, with volume 1, pitch 1, mute
  // and play-on-awake off (the sound player sets volume and pitch when it plays).
  void setupAudioSource();
  void changeCorvelClipAtRuntime(const CorvelAudioClipRef& clip);

  // The values that count, the component's or the clip's.
  float effectiveVolumeDB() const;
  float effectivePitch() const;
  float effectiveRandomizePitch() const;
  int effectiveDelayMS() const;

  template <class V>
  void fields(V& v) {
    v("corvelClip", corvelClip);
    v("source", source);
    v("playOnAwake", playOnAwake);
    v("canBeCopied", canBeCopied);
    v("overrides", overrides);
    CorvelAudioOverrides::fields(v);
  }

 protected:
  void awake() override;
};
ENGINE_DECLARE_COMPONENT(CorvelAudioSource)

// The room event that plays a room sound source.
enum class ZarvoAudioEvent : std::int32_t {
  Animate = 0,             // its object's keyframed animation moves; stopped when it ends
  Custom = 1,              // no room event
  Show = 2,                // a finished piece's action shows its object
  Hide = 3,                // a finished piece's action hides its object
  Poof = 4,                // its object vanishes in a poof
  ItemInsertionStart = 5,  // an item from the inventory lands in its place
  ItemInsertionEnd = 6,    // the item's insertion is complete
  PickupKey = 7,           // its item is picked up: played as a 2D sound instead of the default
};

// The sound source of the room scenes.
class ZarvoAudioSource : public CorvelAudioSource {
 public:
  ZarvoAudioEvent eventType = ZarvoAudioEvent::Animate;

  template <class V>
  void fields(V& v) {
    CorvelAudioSource::fields(v);
    v("eventType", eventType);
  }
};
ENGINE_DECLARE_COMPONENT(ZarvoAudioSource)
