#pragma once
// Sound records that scenes carry as data.
#include <memory>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/asset.h"
#include "framework/audio/corvel_audio.h"
#include "framework/audio/corvel_audio_source.h"

// The room's mixer and the names of its exposed parameters: four levels in dB (moved towards 0 or
// -80 by the sound settings) and the soundtrack's two filters.
struct AudioChannels {
  std::shared_ptr<engine::AudioMixer> master;
  std::string soundtrackId;
  std::string ambienceId;
  std::string UIId;
  std::string sfxId;
  std::string soundtrackLowpassId;
  std::string soundtrackHighpassId;

  template <class V>
  void fields(V& v) {
    v("master", master);
    v("soundtrackId", soundtrackId);
    v("ambienceId", ambienceId);
    v("UIId", UIId);
    v("sfxId", sfxId);
    v("soundtrackLowpassId", soundtrackLowpassId);
    v("soundtrackHighpassId", soundtrackHighpassId);
  }
};

// The records below are authored data that no game code reads.

class CorvelAudioSourcePreset : public engine::Asset, public CorvelAudioOverrides {
 public:
  CorvelAudioClipRef corvelClip;

  template <class V>
  void fields(V& v) {
    v("corvelClip", corvelClip);
    CorvelAudioOverrides::fields(v);
  }
};

struct AudioVolumeSetting {
  bool muted = false;
  float prevVol = 0.0f;

  template <class V>
  void fields(V& v) {
    v("muted", muted);
    v("prevVol", prevVol);
  }
};

struct AudioVolumes {
  AudioVolumeSetting soundtrack;
  AudioVolumeSetting ambience;
  AudioVolumeSetting UI;
  AudioVolumeSetting sfx;

  template <class V>
  void fields(V& v) {
    v("soundtrack", soundtrack);
    v("ambience", ambience);
    v("UI", UI);
    v("sfx", sfx);
  }
};

// Markers on scene objects.
class AudioHintHide : public engine::Component {};
ENGINE_DECLARE_COMPONENT(AudioHintHide)
class AudioHintShow : public engine::Component {};
ENGINE_DECLARE_COMPONENT(AudioHintShow)

// A sound designer's test bench: the settings under test and the scene to return to.
class CorvelAudioClipTest : public engine::Component {
 public:
  CorvelAudioClipRef corvelClip;
  std::string prevScenePath;
  static inline bool testStarted = false;
  CorvelSoundRef sound;

  template <class V>
  void fields(V& v) {
    v("corvelClip", corvelClip);
    v("prevScenePath", prevScenePath);
  }
};
ENGINE_DECLARE_COMPONENT(CorvelAudioClipTest)

// Pairs an engine source with its sound source while scenes are authored; nothing at run time.
class CorvelAudioSourceLink : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  engine::Ref<CorvelAudioSource> corvelSource;

  template <class V>
  void fields(V& v) {
    v("source", source);
    v("corvelSource", corvelSource);
  }
};
ENGINE_DECLARE_COMPONENT(CorvelAudioSourceLink)
