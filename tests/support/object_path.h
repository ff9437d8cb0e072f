#pragma once
// The path of names from a scene root down to a component's object, as a binding finds it.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace testing_support {

inline std::string pathOf(const engine::Component* component) {
  std::string path;
  for (const engine::Transform* at = component->transform(); at; at = at->parent()) {
    path = at->gameObject()->name() + (path.empty() ? "" : "/" + path);
  }
  return path;
}

}  // namespace testing_support
