#pragma once
// A mixer with its exposed float parameters (group volumes in dB, filter cut-offs in Hz), and
// the groups that sources send their sound to.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/asset.h"

namespace engine {

struct AudioMixerParameter {
  std::string name;
  float value = 0.0f;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

class AudioMixer : public Asset {
 public:
  // False (and nothing changes) when the mixer exposes no parameter of that name.
  bool setFloat(std::string_view name, float value);
  bool getFloat(std::string_view name, float& value) const;
  const std::vector<AudioMixerParameter>& parameters() const { return parameters_; }
  // Exposes a parameter with its starting value (scene data does the same).
  void exposeParameter(std::string name, float value);

  template <class V>
  void fields(V& v) {
    v("parameters", parameters_);
  }

 private:
  std::vector<AudioMixerParameter> parameters_;
};

class AudioMixerGroup : public Asset {
 public:
  std::shared_ptr<AudioMixer> audioMixer;

  template <class V>
  void fields(V& v) {
    v("audioMixer", audioMixer);
  }
};

}  // namespace engine
