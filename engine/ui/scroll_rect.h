#pragma once
// A scroll list: a content rectangle moved inside a viewport by pointer drags. While dragged the
// content follows the pointer (past its ends only by a rubber-band fraction when elastic); let
// go it coasts on at the drag's speed, slowing by the deceleration rate per second, and an
// elastic list springs back inside its ends. Normalised positions run from 0 (content at its
// left or bottom end) to 1 (right or top end).
#include "engine/math/math.h"
#include "engine/object/component_type.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  Ref<RectTransform> content;
  // Null: the scroll list's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the spring back takes, roughly.
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of its speed a coasting list keeps after one second.
  float decelerationRate = 0.135f;

  // Called with the normalised position whenever the content or the bounds moved.
  UIEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void setNormalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const { return normalizedPosition(0); }
  void setHorizontalNormalizedPosition(float position) { setNormalizedPosition(position, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition(1); }
  void setVerticalNormalizedPosition(float position) { setNormalizedPosition(position, 1); }

  // Pixels per second in the content's parent space.
  Vector2 velocity() const { return velocity_; }
  void setVelocity(const Vector2& velocity) { velocity_ = velocity; }
  // Ends coasting at once.
  void stopMovement() { velocity_ = Vector2(); }

  RectTransform* viewRect() const;

  void onInitializePotentialDrag(PointerEventData& eventData) override;
  void onBeginDrag(PointerEventData& eventData) override;
  void onDrag(PointerEventData& eventData) override;
  void onEndDrag(PointerEventData& eventData) override;

  template <class V>
  void fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
  }

 protected:
  void update() override;

 private:
  // The view and the content's extent in the view's space; content smaller than the view is
  // taken as large as the view, growing away from its pivot.
  struct Extents {
    Vector2 viewMin, viewMax, contentMin, contentMax;
    Vector2 viewSize() const { return viewMax - viewMin; }
    Vector2 contentSize() const { return contentMax - contentMin; }
  };
  Extents extents() const;
  // How far the content, moved by `delta`, would have to move back to stand within the view.
  Vector2 offsetFor(const Extents& e, const Vector2& delta) const;
  float normalizedPosition(int axis) const;
  void setNormalizedPosition(float position, int axis);
  void setContentPosition(Vector2 position);

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool havePrevious_ = false;
  Vector2 previousPosition_;
  Extents previousExtents_{};
};
ENGINE_DECLARE_COMPONENT(ScrollRect)

}  // namespace engine
