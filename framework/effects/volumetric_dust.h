#pragma once
// The dust haze of a room scene: a marker that scenes put on their dust particle objects. Roots
// that hold one are switched on when the room starts, however the scene left them.
#include "engine/object/component.h"
#include "engine/object/component_type.h"

class VolumetricDust : public engine::Component {
 public:
  template <class V>
  void fields(V&) {}
};
ENGINE_REGISTER_COMPONENT(VolumetricDust)
