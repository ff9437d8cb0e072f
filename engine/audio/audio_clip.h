#pragma once
// Sound as records: a clip is a name and a length; nothing is heard.
#include "engine/render/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip() = default;
  AudioClip(std::string name, float length) : Asset(std::move(name)), length(length) {}

  // Seconds.
  float length = 0.0f;

  template <class V>
  void fields(V& v) {
    v("length", length);
  }
};

}  // namespace engine
