#pragma once
// Small UI trees for tests: a screen canvas with a graphic raycaster and an event system, and
// rect-transform objects placed in one call.
#include <string>

#include "engine/math/math.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

struct Placement {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 sizeDelta{100.0f, 100.0f};
  engine::Vector2 anchoredPosition;
};

// A root overlay canvas named `name`, with a scaler of that reference resolution (matching
// width) and a graphic raycaster; an "EventSystem" object beside it unless asked not to.
engine::Canvas* makeCanvas(const std::string& name, engine::Vector2 referenceResolution,
                           bool withEventSystem = true);

// A new object with a rect transform under `parent`.
engine::RectTransform* makeRect(const std::string& name, engine::Transform* parent,
                                const Placement& placement);

// The middle of an element on the screen.
engine::Vector2 screenCenter(const engine::RectTransform& rect);

}  // namespace testing_support
