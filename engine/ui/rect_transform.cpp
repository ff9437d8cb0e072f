/*
 * Keeps two descriptions of a UI element's place in step: the anchored position and the
 * transform's local position. place() writes the local position from the anchored one and
 * remembers what it wrote; syncFromTransform() compares against that memory to notice a direct
 * move or a new parent. Since this happens on demand, const readers such as anchoredPosition() and
 * worldCorners() may move the transform. Changes to anchors, pivot or size go through
 * changeGeometry, which also places the rectangles below anew.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

namespace engine {

ENGINE_DEFINE_COMPONENT(RectTransform)
namespace {

// The rectangles below `root`, parents before children, through rectangles only.
void collectBelow(const Transform& root, std::vector<RectTransform*>& out) {
  for (int i = 0; i < root.childCount(); ++i) {
    auto* child = detail::componentAs<RectTransform>(root.getChild(i));
    // A plain transform ends the walk: parentRect looks at the direct parent only, so rectangles
    // below it do not depend on this one.
    if (!child) continue;
    out.push_back(child);
    collectBelow(*child, out);
  }
}

Vector2 xy(const Vector3& v) { return Vector2(v.x, v.y); }

}  // namespace

// The rectangles below are synced before the change, because a direct move is turned into an
// anchored position using the parent's rectangle as it is then. Synced afterwards, it would be
// measured against the new size and the element would shift.
template <class F>
void RectTransform::changeGeometry(F&& change) {
  std::vector<RectTransform*> below;
  collectBelow(*this, below);
  for (RectTransform* rect : below) rect->syncFromTransform();
  syncFromTransform();
  change();
  place();
  for (RectTransform* rect : below) rect->place();
}

void RectTransform::setAnchorMin(const Vector2& anchor) {
  if (anchorMin_.equals(anchor)) return;
  changeGeometry([&] { anchorMin_ = anchor; });
}
void RectTransform::setAnchorMax(const Vector2& anchor) {
  if (anchorMax_.equals(anchor)) return;
  changeGeometry([&] { anchorMax_ = anchor; });
}
void RectTransform::setPivot(const Vector2& pivot) {
  if (pivot_.equals(pivot)) return;
  changeGeometry([&] { pivot_ = pivot; });
}
void RectTransform::setSizeDelta(const Vector2& size) {
  if (sizeDelta_.equals(size)) return;
  changeGeometry([&] { sizeDelta_ = size; });
}

Vector2 RectTransform::anchoredPosition() const {
  syncFromTransform();
  return anchoredPosition_;
}

// No sync is needed, as the old value is overwritten along with any direct move. The size stays
// the same, so nothing below has to be placed again.
void RectTransform::setAnchoredPosition(const Vector2& position) {
  anchoredPosition_ = position;
  place();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::scale(sizeDelta_, pivot_);
}

void RectTransform::setOffsetMin(const Vector2& offset) {
  // Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5 and
  // anchored position 0, going from -50 to -30 gives size delta 80 and position 10, so offsetMax
  // is still 50.
  Vector2 change = offset - offsetMin();
  changeGeometry([&] {
    sizeDelta_ -= change;
    anchoredPosition_ += Vector2::scale(change, Vector2::one - pivot_);
  });
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::setOffsetMax(const Vector2& offset) {
  Vector2 change = offset - offsetMax();
  changeGeometry([&] {
    sizeDelta_ += change;
    anchoredPosition_ += Vector2::scale(change, pivot_);
  });
}

// Found from the anchors, size deltas and pivots up the chain, never from transforms. In a parent
// 400 wide, anchors 0.25 to 0.75 and a size delta of -20 give 180, from -90 to 90 with pivot 0.5.
Rect RectTransform::rect() const {
  Vector2 parentSize = parentRect() ? parentRect()->rect().size() : Vector2();
  Vector2 size = Vector2::scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect(-Vector2::scale(size, pivot_), size);
}

std::array<Vector3, 4> RectTransform::localCorners() const {
  Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
  // Every rectangle up the chain stands where its anchored position says.
  for (const Transform* at = this; at; at = at->parent()) {
    // transformPoint goes by the transforms, so a pending placement anywhere above would give
    // stale corners.
    if (auto* rect = dynamic_cast<const RectTransform*>(at)) rect->syncFromTransform();
  }
  std::array<Vector3, 4> corners = localCorners();
  for (Vector3& corner : corners) corner = transformPoint(corner);
  return corners;
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 parentSize = parentRect() ? parentRect()->rect().size() : Vector2();
  Vector2 delta = sizeDelta_;
  // Takes off what the anchors already span: 300 wanted in a parent 400 wide with anchors 0 to 1
  // gives a delta of -100.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(delta);
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Left || edge == Edge::Right) ? 0 : 1;
  bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  float anchor = fromEnd ? 1.0f : 0.0f;
  // Measured from the chosen edge to the pivot, with y pointing up: inset 10 and size 50 at pivot
  // 0.5 give 35 from the left but -35 from the top.
  float position = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  // A layout repeated with the same result stops here, without walking the rectangles below.
  // anchoredPosition() syncs first, so a direct move is still noticed and undone.
  if (anchorMin_[i] == anchor && anchorMax_[i] == anchor && sizeDelta_[i] == size &&
      anchoredPosition()[i] == position) {
    return;
  }
  changeGeometry([&] {
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    anchoredPosition_[i] = position;
  });
}

RectTransform* RectTransform::parentRect() const { return detail::componentAs<RectTransform>(parent()); }

void RectTransform::awake() { syncFromTransform(); }

Vector2 RectTransform::anchorReference() const {
  RectTransform* parent = parentRect();
  if (!parent) return Vector2();
  Rect area = parent->rect();
  // With anchors 0 and 1 and pivot 0.25 the reference lies a quarter of the way across: at -100 in
  // a parent reaching from -200 to 200.
  Vector2 anchor = anchorMin_ + Vector2::scale(anchorMax_ - anchorMin_, pivot_);
  return area.min() + Vector2::scale(area.size(), anchor);
}

void RectTransform::syncFromTransform() const {
  // Until the first placement the anchored position wins over whatever x and y the transform
  // holds.
  if (!placed_) {
    place();
    return;
  }
  Vector2 local = xy(localPosition());
  if (!local.equals(placedAt_)) {
    // Moved directly: the anchored position follows the transform.
    anchoredPosition_ = local - anchorReference();
    placedAt_ = local;
    placedUnder_ = parent();
  } else if (placedUnder_.get() != parent()) {
    // Moved under another parent with its local values: it stands anew in the new rectangle.
    place();
  }
}

void RectTransform::place() const {
  Vector2 local = anchorReference() + anchoredPosition_;
  auto* self = const_cast<RectTransform*>(this);
  // z is not governed by the anchors and is carried over.
  self->setLocalPosition(Vector3(local.x, local.y, localPosition().z));
  placed_ = true;
  // Remembered so that the next sync does not take this move for a direct one.
  placedAt_ = local;
  placedUnder_ = parent();
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
  // This also syncs the whole chain, which position() and inverseTransformPoint() below rely on.
  std::array<Vector3, 4> corners = rect.worldCorners();
  Vector3 normal = Vector3::cross(corners[1] - corners[0], corners[3] - corners[0]);
  if (normal.sqrMagnitude() == 0.0f) {
    // A rectangle of no area still has its transform's plane.
    normal = rect.rotation() * Vector3::back;
  }
  // The screen point looks along the world z axis onto the plane.
  float facing = normal.z;
  // Compared with the normal's length, so the test depends on the tilt and not on the rectangle's
  // size. localPoint is left untouched on failure.
  if (std::fabs(facing) < 1e-6f * normal.magnitude()) return false;
  Vector3 onPlane = rect.position();
  Vector3 start(screenPoint.x, screenPoint.y, 0.0f);
  // The ray starts at z 0 and runs along z, so this distance is the world z of the hit: 5 for an
  // unrotated rectangle at z 5. The normal's sign cancels out.
  float along = Vector3::dot(normal, onPlane - start) / facing;
  Vector3 hit(screenPoint.x, screenPoint.y, along);
  localPoint = xy(rect.inverseTransformPoint(hit));
  return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint) {
  Vector2 local;
  if (!screenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  // Comparing in local space makes the test hold for rotated and scaled elements too.
  Rect area = rect.rect();
  // Both edges belong to the rectangle.
  return local.x >= area.xMin() && local.x <= area.xMax() && local.y >= area.yMin() &&
         local.y <= area.yMax();
}

}  // namespace engine
