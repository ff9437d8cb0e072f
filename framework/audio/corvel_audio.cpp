#include "framework/audio/corvel_audio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
// The sound records scenes carry register with the player, which every game with sound links.
#include "framework/audio/audio_records.h"

ENGINE_DEFINE_COMPONENT(CorvelAudioLib)

namespace {

// A float in its shortest round-trip form ("3", "2.5").
std::string floatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A stop at game time 0 stores 0 as its time: every time not -1 is a fade-out under way.
bool fadingOutAfterStop(const CorvelSound& sound) { return sound.forceFadeOutTime >= 0.0f; }

bool playsClipNamed(const CorvelSound& sound, const std::string& name) {
  return sound.source && sound.source->clip && sound.source->clip->name() == name;
}

}  // namespace

float CorvelAudioClip::linearVolume(float volumeDB) { return std::pow(10.0f, volumeDB / 20.0f); }

float CorvelAudioClip::compressReverbZoneMix(float mix) {
  return mix <= 1.0f ? mix : 1.0f + (mix - 1.0f) * 0.1f;
}

void CorvelAudio::init() {
  if (instance) return;
  engine::GameObject* object = engine::GameObject::create("CorvelAudio");
  engine::SceneManager::dontDestroyOnLoad(object);
  CorvelAudio* player = object->addComponent<CorvelAudio>();
  instance = player;
  if (!player->createSound) player->createSound = &CorvelAudio::defaultCreateSound;
  if (!player->updateDelegate) player->updateDelegate = &CorvelAudio::defaultUpdate;
}

void CorvelAudio::destroy() {
  if (instance) engine::destroyImmediate(instance->gameObject());
  instance = nullptr;
}

void CorvelAudio::update() {
  if (updateDelegate) updateDelegate();
}

CorvelSoundRef CorvelAudio::defaultCreateSound(CorvelAudioSource* corvelSource, const CorvelAudioClipRef& corvelClip,
                                               engine::AudioSource* source) {
  auto sound = std::make_shared<CorvelSound>();
  sound->corvelSource = corvelSource;
  sound->corvelClip = corvelClip;
  sound->source = source;

  int delayMS = 0;
  if (corvelSource) {
    sound->maxVolume = CorvelAudioClip::linearVolume(corvelSource->effectiveVolumeDB());
    source->volume = sound->maxVolume;
    const float base = 1.0f + corvelSource->effectivePitch();
    const float halfWidth = corvelSource->effectiveRandomizePitch();
    source->pitch = engine::Random::range(base - halfWidth, base + halfWidth);
    delayMS = corvelSource->effectiveDelayMS();
  } else {
    sound->maxVolume = CorvelAudioClip::linearVolume(corvelClip->volumeDB);
    source->volume = sound->maxVolume;
    const float base = 1.0f + corvelClip->pitch;
    source->pitch = engine::Random::range(base - corvelClip->randomizePitch, base + corvelClip->randomizePitch);
    source->loop = corvelClip->loop;
    source->reverbZoneMix = CorvelAudioClip::compressReverbZoneMix(corvelClip->reverbZoneMix);
    delayMS = corvelClip->delayMS;
  }

  sound->startTime = engine::Time::time() + static_cast<float>(delayMS) / 1000.0f;
  sound->started = delayMS == 0;
  if (CorvelAudioClip::curveUsed(corvelClip->fadeIn)) {
    source->volume = corvelClip->fadeIn.evaluate(0.0f) * sound->maxVolume;
  }
  sound->forceFadeOutTime = -1.0f;
  instance->sounds.push_back(sound);
  return sound;
}

CorvelSoundRef CorvelAudio::play2D(const CorvelAudioClipRef& corvelClip, float spacing) {
  init();
  if (!corvelClip || !corvelClip->clip) return nullptr;

  const float now = engine::Time::time();
  for (const CorvelSoundRef& sound : instance->sounds) {
    if (!is2DSound(*sound) || !playsClipNamed(*sound, corvelClip->clip->name())) continue;
    if (!sound->started || now - sound->startTime < spacing) return nullptr;
  }

  engine::AudioSource* source = nullptr;
  auto& pool = instance->freeAudioSources;
  if (!pool.empty()) {
    source = pool.back();
    pool.pop_back();
  } else {
    source = instance->gameObject()->addComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0.0f;
  }
  source->clip = corvelClip->clip;
  source->outputAudioMixerGroup = corvelClip->output;
  CorvelSoundRef sound = instance->createSound(nullptr, corvelClip, source);
  if (sound->started) source->play();
  return sound;
}

CorvelSoundRef CorvelAudio::playRandom2D(const std::vector<CorvelAudioClipRef>& clips, float spacing) {
  init();
  if (clips.empty()) return nullptr;
  const int index = engine::Random::range(0, static_cast<int>(clips.size()));
  return play2D(clips[static_cast<std::size_t>(index)], spacing);
}

CorvelSoundRef CorvelAudio::play3D(CorvelAudioSource* corvelSource, const CorvelAudioClipRef& newCorvelClip) {
  init();
  const std::string& name = corvelSource->gameObject()->name();
  if (!corvelSource->corvelClip && !newCorvelClip) {
    engine::log("CorvelAudioSource '" + name + "' does not have corvelClip attached!");
    return nullptr;
  }
  if (!corvelSource->source) {
    engine::log("CorvelAudioSource '" + name + "' does not have source attached!");
    return nullptr;
  }
  if (!corvelSource->source->clip && !newCorvelClip) {
    engine::log("CorvelAudioSource '" + name + "' does not have clip attached to source!");
    return nullptr;
  }

  CorvelSoundRef found;
  for (const CorvelSoundRef& sound : instance->sounds) {
    if (sound->source == corvelSource->source) {
      found = sound;
      break;
    }
  }

  CorvelSoundRef sound;
  if (found && fadingOutAfterStop(*found)) {
    // Revived: the fade-in runs again from the current level.
    found->forceFadeOutTime = -1.0f;
    if (found->started) found->startTime = engine::Time::time();
    return found;
  }
  if (found && !corvelSource->canBeCopied) {
    engine::log("CorvelAudio.play3D called on audio source '" + name +
                "' that's already playing and hasn't been stopped! Consider using 'canBeCopied' property.");
    return found;
  }
  if (found) {
    engine::GameObject* object = corvelSource->gameObject();
    auto* copy = object->addComponent<CorvelAudioSource>();
    engine::componentType<CorvelAudioSource>().copyFields(*corvelSource, *copy);
    auto* copySource = object->addComponent<engine::AudioSource>();
    copySource->spatialBlend = 1.0f;
    copy->source = copySource;
    copy->corvelClip = newCorvelClip ? newCorvelClip : corvelSource->corvelClip;
    copy->setupAudioSource();
    sound = instance->createSound(copy, copy->corvelClip, copySource);
    sound->isCopy = true;
  } else {
    if (newCorvelClip) {
      corvelSource->corvelClip = newCorvelClip;
      corvelSource->setupAudioSource();
    }
    sound = instance->createSound(corvelSource, corvelSource->corvelClip, corvelSource->source);
  }
  if (sound->started) sound->source->play();
  return sound;
}

bool CorvelAudio::isPlaying(const CorvelSoundRef& sound) {
  init();
  if (!sound) return false;
  const auto& sounds = instance->sounds;
  return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

void CorvelAudio::stop(const CorvelSoundRef& sound) {
  init();
  if (!sound) {
    engine::logError("Sound is NULL!!!");
    return;
  }
  if (sound->corvelClip && sound->corvelClip->fadeOut.keys.size() >= 2) {
    sound->forceFadeOutTime = engine::Time::time();
  } else {
    removeSound(sound);
  }
}

void CorvelAudio::stopAll() {
  init();
  // Newest first; a stop may remove its sound from the list.
  const std::vector<CorvelSoundRef> registered = instance->sounds;
  for (auto it = registered.rbegin(); it != registered.rend(); ++it) stop(*it);
}

void CorvelAudio::removeSound(const CorvelSoundRef& sound) {
  init();
  auto& sounds = instance->sounds;
  const auto found = std::find(sounds.begin(), sounds.end(), sound);
  if (found == sounds.end()) return;
  sounds.erase(found);

  if (engine::AudioSource* source = sound->source) {
    source->stop();
    if (is2DSound(*sound)) {
      if (instance->use2DPooling) {
        instance->freeAudioSources.push_back(source);
      } else {
        engine::destroyImmediate(source);
      }
    }
  }
  if (sound->isCopy) {
    if (sound->source) engine::destroy(sound->source);
    if (sound->corvelSource) engine::destroy(sound->corvelSource);
  }
}

void CorvelAudio::doFade(const CorvelSoundRef& sound) {
  engine::AudioSource* source = sound->source;
  const CorvelAudioClip& settings = *sound->corvelClip;
  const float now = engine::Time::time();

  if (fadingOutAfterStop(*sound)) {
    const float elapsed = now - sound->forceFadeOutTime;
    source->volume = std::min(source->volume, settings.fadeOut.evaluate(elapsed) * sound->maxVolume);
    if (elapsed > CorvelAudioClip::curveLength(settings.fadeOut)) removeSound(sound);
    return;
  }

  const float t = now - sound->startTime;
  float target = sound->maxVolume;
  bool fadedIn = false;
  bool fadedOut = false;
  if (CorvelAudioClip::curveUsed(settings.fadeIn) && t <= CorvelAudioClip::curveLength(settings.fadeIn)) {
    target = std::max(source->volume, settings.fadeIn.evaluate(t) * sound->maxVolume);
    fadedIn = true;
  }
  if (!source->loop && CorvelAudioClip::curveUsed(settings.fadeOut) && source->clip) {
    const float clipLength = source->clip->length;
    float fadeLength = CorvelAudioClip::curveLength(settings.fadeOut);
    if (fadeLength > clipLength) {
      engine::log("CorvelAudio - Clip '" + source->clip->name() + "' has longer fade out time than clip time. (" +
                  floatText(fadeLength) + " " + floatText(clipLength) + ")");
      fadeLength = clipLength;
    }
    if (t >= clipLength - fadeLength) {
      target = std::min(source->volume, settings.fadeOut.evaluate(t - (clipLength - fadeLength)) * sound->maxVolume);
      fadedOut = true;
    }
  }
  source->volume = target;
  if (fadedIn && fadedOut) {
    engine::log("CorvelAudio - FadeIn/FadeOut intersection for '" + source->clip->name() + "'!");
  }
}

void CorvelAudio::defaultUpdate() {
  auto& sounds = instance->sounds;
  const float now = engine::Time::time();
  // Newest first, so that removals during the walk leave the rest in place.
  for (std::size_t i = sounds.size(); i-- > 0;) {
    if (i >= sounds.size()) continue;
    const CorvelSoundRef sound = sounds[i];
    engine::AudioSource* source = sound->source;
    if (!source) {
      removeSound(sound);
    } else if (!sound->started) {
      if (now >= sound->startTime) {
        sound->started = true;
        source->play();
      }
    } else if (source->loop || source->isPlaying()) {
      doFade(sound);
    } else {
      removeSound(sound);
    }
  }
}
