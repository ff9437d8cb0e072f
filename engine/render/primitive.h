#pragma once
// Ready-made objects with a mesh, a renderer and a collider.
#include <string>

#include "engine/object/game_object.h"

namespace engine {

enum class PrimitiveType { Quad = 5 };

// A new active object named after the type at the world origin: the quad is a 1 x 1 square in
// the x-y plane around its position, facing -z, with the shared "Default-Material" and a mesh
// collider.
GameObject* createPrimitive(PrimitiveType type);

}  // namespace engine
