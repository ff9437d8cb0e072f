#pragma once
// The sound player. A 2D sound plays a CorvelAudioClip on a pooled engine source of the player's
// own object and is heard at full level everywhere; a 3D sound plays a CorvelAudioSource of a scene
// object. Every play registers a handle; once per frame the player starts the delayed sounds whose
// time has come, applies the fade curves and removes the sounds that have ended.
//
// Use it through its static functions: each makes the player (a kept-across-loads object named
// "CorvelAudio") when it is missing. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "framework/audio/corvel_audio_clip.h"
#include "framework/audio/corvel_audio_source.h"

// The handle of one registered sound.
struct CorvelSound {
  // Null for a 2D sound.
  engine::Ref<CorvelAudioSource> corvelSource;
  // The settings whose curves apply.
  CorvelAudioClipRef corvelClip;
  engine::Ref<engine::AudioSource> source;
  // Linear volume at full level.
  float maxVolume = 1.0f;
  // Game time at which the sound starts or started.
  float startTime = 0.0f;
  bool started = false;
  // Game time at which `stop` began a fade-out; -1 when none.
  float forceFadeOutTime = -1.0f;
  // The source component and engine source were made for this sound and go with it.
  bool isCopy = false;
};

// Null when nothing was played.
using CorvelSoundRef = std::shared_ptr<CorvelSound>;

class CorvelAudio : public engine::Component {
 public:
  using CreateSoundDelegate = std::function<CorvelSoundRef(
      CorvelAudioSource* corvelSource, const CorvelAudioClipRef& corvelClip, engine::AudioSource* source)>;
  using UpdateDelegate = std::function<void()>;

  static inline engine::Ref<CorvelAudio> instance;

  // In order of registration, the newest last.
  std::vector<CorvelSoundRef> sounds;
  // Idle engine sources on the player's own object: the pool for 2D sounds.
  std::vector<engine::Ref<engine::AudioSource>> freeAudioSources;
  CreateSoundDelegate createSound;
  // Run by the player's per-frame callback.
  UpdateDelegate updateDelegate;
  bool use2DPooling = true;

  static void init();
  // Destroys the player's object at once.
  static void destroy();

  // Null for missing settings or settings without a clip, and while a 2D sound of a clip with the
  // same name is still delayed or started less than `spacing` seconds ago.
  static CorvelSoundRef play2D(const CorvelAudioClipRef& corvelClip, float spacing);
  // play2D of a clip drawn by the global random; null for no clips.
  static CorvelSoundRef playRandom2D(const std::vector<CorvelAudioClipRef>& clips, float spacing);
  // Plays the source with its own settings, or with `newCorvelClip` (which then becomes its
  // settings). A source whose sound fades out after a stop gets that sound back; a busy source
  // plays again through a copy when it can be copied, else keeps its sound.
  static CorvelSoundRef play3D(CorvelAudioSource* corvelSource, const CorvelAudioClipRef& newCorvelClip);
  // True while the handle is registered: delayed, playing or fading out.
  static bool isPlaying(const CorvelSoundRef& sound);
  // Fades the sound out along its settings' fade-out curve, or removes it at once without one.
  static void stop(const CorvelSoundRef& sound);
  static void stopAll();
  // Unregisters the sound and releases its source at once.
  static void removeSound(const CorvelSoundRef& sound);
  static void doFade(const CorvelSoundRef& sound);
  static bool is2DSound(const CorvelSound& sound) { return !sound.corvelSource; }

  static CorvelSoundRef defaultCreateSound(CorvelAudioSource* corvelSource, const CorvelAudioClipRef& corvelClip,
                                           engine::AudioSource* source);
  static void defaultUpdate();

 protected:
  void update() override;
};

// The base of the scenes' sound libraries of clip settings.
class CorvelAudioLib : public engine::Component {};
ENGINE_DECLARE_COMPONENT(CorvelAudioLib)
