#pragma once
// Pointer events of the UI. Once per frame, after the frame's input, the current event system
// hit-tests every finger (or, without fingers, the mouse) against the raycasters of the enabled
// canvases and raises the events on the topmost element hit, each on the nearest object at or
// above it that handles that event:
//
//   press:   pointer down (whose handler becomes the pressed object; the click handler when no
//            object takes the down), and initialise-potential-drag on the drag handler;
//   move:    begin drag once the pointer has left its press position by the drag threshold,
//            then drag in every frame it moves; a drag taken by another object than the pressed
//            one lifts the press (pointer up, no click);
//   release: pointer up on the pressed object, click when the pointer is still over the pressed
//            object's click handler, then end drag.
//
// A press also selects: an object that does not handle selection clears the current
// selection; a selectable control selects itself.
#include <map>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"

namespace engine {

class BaseRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  BaseRaycaster* module = nullptr;
  // Order of drawing within its raycaster: higher is on top.
  int depth = 0;
  int sortingOrder = 0;
  Vector2 screenPosition;
  bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
 public:
  // The finger, or -1 for the mouse.
  int pointerId = 0;
  Vector2 position;
  // Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  RaycastResult pointerCurrentRaycast;
  // The element under the pointer; the object that took the press and the one that takes the
  // drag.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  bool isPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

// The events a component can handle.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& eventData) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& eventData) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& eventData) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& eventData) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(PointerEventData& eventData) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& eventData) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void onSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void onDeselect() = 0;
};

// What finds the elements under a pointer.
class BaseRaycaster : public Component {
 public:
  // Appends the hits at the pointer's position.
  virtual void raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// Hits the graphics of its canvas (not those of canvases nested in it), topmost first.
class GraphicRaycaster : public BaseRaycaster {
 public:
  void raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
};
ENGINE_DECLARE_COMPONENT(GraphicRaycaster)

class EventSystem : public Component {
 public:
  // Pixels a pointer travels from its press position before a drag begins.
  int pixelDragThreshold = 10;

  // The first of the enabled event systems, or null.
  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the selected object, then selects the new one (null: nothing).
  void setSelectedGameObject(GameObject* selected);
  bool alreadySelecting() const { return selecting_; }

  // Whether the last hit test of the pointer (a finger, -1: the mouse) found a UI element.
  bool isPointerOverGameObject(int pointerId) const;
  // The pointer's state while it is tracked (a finger from its press to its release), or null.
  const PointerEventData* pointerData(int pointerId) const;

  // Every hit at the pointer's position, topmost first: by the canvases' sorting order, then
  // by raycaster (the later enabled on top), then by depth.
  void raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  // UI system: the pointer events of this frame.
  void processInput();

  template <class V>
  void fields(V& v) {
    v("pixelDragThreshold", pixelDragThreshold);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void processPointer(PointerEventData& data, bool pressed, bool released, bool held);
  void processPress(PointerEventData& data, bool pressed, bool released);
  void processDrag(PointerEventData& data);

  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::map<int, PointerEventData> pointers_;
};
ENGINE_DECLARE_COMPONENT(EventSystem)

}  // namespace engine
