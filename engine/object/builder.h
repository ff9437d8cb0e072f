#pragma once
// Building a tree in code with its wake held: the root stays inactive while `build` adds
// children, components and field values, then takes `active`, so every component wakes with its
// fields already set (as when a scene is loaded).
#include <functional>
#include <string>

#include "engine/object/game_object.h"

namespace engine {

GameObject* buildTree(std::string name, const std::function<void(GameObject& root)>& build,
                      Transform* parent = nullptr, bool active = true);

}  // namespace engine
