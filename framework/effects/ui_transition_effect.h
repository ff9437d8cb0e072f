#pragma once
// A UI element's transition effect (a dissolve or fade over its graphic): the effect factor runs
// from 0, hidden, to 1, fully shown. Headless, only the factor is kept; code sets it directly.
#include "engine/object/component_type.h"

class UITransitionEffect : public engine::Component {
 public:
  float effectFactor = 1.0f;

  template <class V>
  void fields(V& v) {
    v("effectFactor", effectFactor);
  }
};
ENGINE_DECLARE_COMPONENT(UITransitionEffect)
