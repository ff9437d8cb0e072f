/*
 * The vector points towards the light, and w 0 marks it as a direction, not a position.
 */
#include "framework/effects/light_direction.h"

#include "engine/render/material.h"

ENGINE_DEFINE_COMPONENT(LightDirection)

void LightDirection::update() {
  const engine::Vector3 toLight = -transform()->forward();
  engine::Shader::setGlobalVector("_LightDir", engine::Vector4(toLight.x, toLight.y, toLight.z, 0.0f));
}
