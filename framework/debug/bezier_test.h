#pragma once
// A test screen: copies of a UI object travel along a quadratic Bézier curve between two
// handles, one copy every 0.1 s; the start handle can be dragged with the mouse, and the
// control point sits beside the middle of the line, bent away from the lower handle.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

// One copy on its way along the curve as it was when the copy was made.
struct Play {
  engine::Ref<engine::GameObject> go;
  engine::Vector2 startPos;
  engine::Vector2 endPos;
  engine::Vector2 controlPos;
  float timestamp = 0.0f;
  // Seconds from start to end.
  float duration = 0.0f;
};

class BezierTest : public engine::Component {
 public:
  // Scene field "start" (the name of the start hook is taken).
  engine::Ref<engine::RectTransform> startHandle;
  engine::Ref<engine::RectTransform> end;
  engine::Ref<engine::RectTransform> control;
  // Copied for every Play.
  engine::Ref<engine::GameObject> playPref;
  std::vector<Play> plays;
  // Game time of the last copy.
  float spawnTimestamp = 0.0f;
  // The start handle is being dragged.
  bool pressed = false;

  template <class V>
  void fields(V& v) {
    v("start", startHandle);
    v("end", end);
    v("control", control);
    v("playPref", playPref);
  }

 protected:
  void start() override;
  void update() override;
};
ENGINE_DECLARE_COMPONENT(BezierTest)
