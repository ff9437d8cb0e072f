#pragma once
// Changes a material's main texture offset every `interval` seconds to a pair drawn from the
// global random source. Each pair is drawn as whole numbers from 0 up to 1 exclusive, so the
// offset is always (0, 0); every change still costs two draws of the global random, which other
// users of that source see.
#include <memory>

#include "engine/object/component_type.h"
#include "engine/render/material.h"

class RandomMaterialOffset : public engine::Component {
 public:
  std::shared_ptr<engine::Material> mat;
  float interval = 1.0f;
  // Seconds since the last change.
  float t = 0.0f;

  template <class V>
  void fields(V& v) {
    v("mat", mat);
    v("interval", interval);
  }

 protected:
  void update() override;
};
ENGINE_DECLARE_COMPONENT(RandomMaterialOffset)
