#include "engine/audio/audio_mixer.h"

namespace engine {

bool AudioMixer::setFloat(std::string_view name, float value) {
  for (auto& parameter : parameters_) {
    if (parameter.name == name) {
      parameter.value = value;
      return true;
    }
  }
  return false;
}

bool AudioMixer::getFloat(std::string_view name, float& value) const {
  for (const auto& parameter : parameters_) {
    if (parameter.name == name) {
      value = parameter.value;
      return true;
    }
  }
  return false;
}

void AudioMixer::exposeParameter(std::string name, float value) {
  if (!setFloat(name, value)) parameters_.push_back({std::move(name), value});
}

}  // namespace engine
