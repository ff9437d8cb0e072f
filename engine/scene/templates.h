#pragma once
// Object templates: trees kept out of every scene (they never wake or update), read by name from
// data/templates/ of the data root (same form as scene files, one root) and copied with
// instantiate.
#include <string_view>

#include "engine/object/game_object.h"

namespace engine {

class Templates {
 public:
  // The template's root, read on first use and kept; null (and an error logged) when it cannot
  // be read.
  static GameObject* load(std::string_view name);
};

}  // namespace engine
