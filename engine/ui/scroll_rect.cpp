#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ScrollRect)
namespace {

// How far an element dragged `overshoot` past its end goes: less and less of each further
// pixel, never more than the view's size.
float rubberBand(float overshoot, float viewSize) {
  if (viewSize == 0.0f) return 0.0f;
  return (1.0f - 1.0f / (std::fabs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize *
         Mathf::sign(overshoot);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport.get();
  return detail::componentAs<RectTransform>(transform());
}

ScrollRect::Extents ScrollRect::extents() const {
  Extents e{};
  RectTransform* view = viewRect();
  if (!view || !content) return e;
  Rect area = view->rect();
  e.viewMin = area.min();
  e.viewMax = area.max();
  std::array<Vector3, 4> corners = content->worldCorners();
  Vector3 first = view->inverseTransformPoint(corners[0]);
  e.contentMin = e.contentMax = Vector2(first.x, first.y);
  for (const Vector3& corner : corners) {
    Vector3 local = view->inverseTransformPoint(corner);
    e.contentMin = Vector2::min(e.contentMin, Vector2(local.x, local.y));
    e.contentMax = Vector2::max(e.contentMax, Vector2(local.x, local.y));
  }
  Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = e.viewSize()[axis] - e.contentSize()[axis];
    if (excess > 0.0f) {
      e.contentMin[axis] -= excess * pivot[axis];
      e.contentMax[axis] += excess * (1.0f - pivot[axis]);
    }
  }
  return e;
}

Vector2 ScrollRect::offsetFor(const Extents& e, const Vector2& delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    float low = e.contentMin[axis] + delta[axis];
    float high = e.contentMax[axis] + delta[axis];
    if (low > e.viewMin[axis]) {
      offset[axis] = e.viewMin[axis] - low;
    } else if (high < e.viewMax[axis]) {
      offset[axis] = e.viewMax[axis] - high;
    }
  }
  return offset;
}

float ScrollRect::normalizedPosition(int axis) const {
  Extents e = extents();
  float hidden = e.contentSize()[axis] - e.viewSize()[axis];
  if (hidden <= 0.0f) return e.viewMin[axis] > e.contentMin[axis] ? 1.0f : 0.0f;
  return (e.viewMin[axis] - e.contentMin[axis]) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const { return Vector2(normalizedPosition(0), normalizedPosition(1)); }

void ScrollRect::setNormalizedPosition(const Vector2& position) {
  setNormalizedPosition(position.x, 0);
  setNormalizedPosition(position.y, 1);
}

void ScrollRect::setNormalizedPosition(float position, int axis) {
  if (!content) return;
  Extents e = extents();
  float hidden = e.contentSize()[axis] - e.viewSize()[axis];
  float wantedMin = e.viewMin[axis] - position * hidden;
  Vector2 anchored = content->anchoredPosition();
  float moved = anchored[axis] + wantedMin - e.contentMin[axis];
  if (std::fabs(moved - anchored[axis]) > 0.01f) {
    anchored[axis] = moved;
    content->setAnchoredPosition(anchored);
    velocity_[axis] = 0.0f;
  }
}

void ScrollRect::setContentPosition(Vector2 position) {
  Vector2 current = content->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (!position.equals(current)) content->setAnchoredPosition(position);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(); }

void ScrollRect::onBeginDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  if (!isActiveAndEnabled() || !view || !content) return;
  pointerStart_ = Vector2();
  RectTransformUtility::screenPointToLocalPointInRectangle(*view, eventData.position, pointerStart_);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& eventData) {
  RectTransform* view = viewRect();
  if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
  Vector2 pointer;
  if (!RectTransformUtility::screenPointToLocalPointInRectangle(*view, eventData.position, pointer)) return;
  Extents e = extents();
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  Vector2 offset = offsetFor(e, position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] != 0.0f) position[axis] -= rubberBand(offset[axis], e.viewSize()[axis]);
    }
  }
  setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::update() {
  if (!content) return;
  Extents e = extents();
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = offsetFor(e, Vector2());
  if (dt > 0.0f) {
    if (!dragging_ && (!offset.equals(Vector2()) || !velocity_.equals(Vector2()))) {
      Vector2 current = content->anchoredPosition();
      Vector2 position = current;
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
          // Springs back to its end, critically damped.
          float speed = velocity_[axis];
          position[axis] = Mathf::smoothDamp(current[axis], current[axis] + offset[axis], speed, elasticity,
                                             Mathf::Infinity, dt);
          velocity_[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
        } else if (inertia) {
          velocity_[axis] *= std::pow(decelerationRate, dt);
          if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
          position[axis] += velocity_[axis] * dt;
        } else {
          velocity_[axis] = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) position += offsetFor(e, position - current);
      setContentPosition(position);
      e = extents();
    }
    if (dragging_ && inertia && havePrevious_) {
      // The speed of the drag, smoothed over about a tenth of a second.
      Vector2 dragVelocity = (content->anchoredPosition() - previousPosition_) / dt;
      velocity_ = Vector2::lerp(velocity_, dragVelocity, dt * 10.0f);
    }
  }
  Vector2 position = content->anchoredPosition();
  bool changed = !havePrevious_ || !position.equals(previousPosition_) ||
                 !e.viewMin.equals(previousExtents_.viewMin) || !e.viewMax.equals(previousExtents_.viewMax) ||
                 !e.contentMin.equals(previousExtents_.contentMin) ||
                 !e.contentMax.equals(previousExtents_.contentMax);
  if (changed) {
    havePrevious_ = true;
    previousPosition_ = position;
    previousExtents_ = e;
    onValueChanged.invoke(normalizedPosition());
  }
}

}  // namespace engine
