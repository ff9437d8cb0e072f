#pragma once
// A sound source as a record: its clip and settings, and whether it plays. A playing source
// plays its clip from its start; it stops by itself once the clip's length of game time has
// passed, unless it loops. Pitch does not change how long a clip plays.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  // 0 is fully 2D, 1 fully 3D.
  float spatialBlend = 0.0f;
  float reverbZoneMix = 1.0f;
  bool mute = false;
  // Plays each time the source becomes enabled and active.
  bool playOnAwake = true;

  // Starts the clip from its beginning (again, when playing); nothing without a clip.
  void play();
  void stop();
  bool isPlaying() const;
  // Seconds into the clip; 0 when not playing.
  float time() const;
  void setTime(float seconds);

  template <class V>
  void fields(V& v) {
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("spatialBlend", spatialBlend);
    v("reverbZoneMix", reverbZoneMix);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Game time since the clip's start.
  float elapsed() const;

  mutable bool playing_ = false;
  float startTime_ = 0.0f;
};

ENGINE_DECLARE_COMPONENT(AudioSource)

}  // namespace engine
