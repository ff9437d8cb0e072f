#pragma once
// Feeds the game's shaders the direction of the light on its object: every frame the global
// shader vector "_LightDir" is the object's forward direction negated (w 0).
#include "engine/object/component_type.h"

class LightDirection : public engine::Component {
 protected:
  void update() override;
};
ENGINE_DECLARE_COMPONENT(LightDirection)
