#pragma once
// The transform of a UI element: a rectangle placed inside its parent's rectangle.
//
// The anchors are two points of the parent's rectangle as fractions of its size (minimum and
// maximum corner); the element's own size is the anchors' span plus `sizeDelta`. The pivot is a
// point of the element's rectangle, also as fractions; the element's local position is the
// pivot's place in the parent, which lies `anchoredPosition` away from the anchor point (the
// anchors interpolated by the pivot). Without a parent rectangle the anchors span nothing.
//
// The local position of the transform follows these values: setting them moves the element, and
// moving the transform directly changes the anchored position it reports. When a rectangle
// changes size, the elements below it keep their anchored positions. In scene files the anchored
// position decides where an element stands; only the z of its "position" is used.
#include <array>

#include "engine/math/math.h"
#include "engine/object/component_type.h"
#include "engine/object/transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(const Vector2& anchor);
  Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(const Vector2& anchor);
  Vector2 pivot() const { return pivot_; }
  void setPivot(const Vector2& pivot);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(const Vector2& size);
  Vector2 anchoredPosition() const;
  void setAnchoredPosition(const Vector2& position);

  // The lower-left and upper-right corners relative to the anchor corners.
  Vector2 offsetMin() const;
  void setOffsetMin(const Vector2& offset);
  Vector2 offsetMax() const;
  void setOffsetMax(const Vector2& offset);

  // In local space: the pivot is at (0, 0).
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> localCorners() const;
  std::array<Vector3, 4> worldCorners() const;

  // The size along one axis, whatever the anchors span.
  void setSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the element to one edge of its parent, `inset` from it, with that size.
  void setInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent as a rectangle, or null.
  RectTransform* parentRect() const;

  template <class V>
  void fields(V& v) {
    if (placed_) syncFromTransform();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    v("pivot", pivot_);
  }

 protected:
  void awake() override;

 private:
  // Where the anchored position is measured from, in the parent's space.
  Vector2 anchorReference() const;
  // Takes in a move of the transform made behind our back (or a new parent).
  void syncFromTransform() const;
  // Moves the transform to where the anchored position says.
  void place() const;
  // Applies a change of this rectangle, keeping the anchored positions of the ones below it.
  template <class F>
  void changeGeometry(F&& change);

  Vector2 anchorMin_ = Vector2(0.5f, 0.5f);
  Vector2 anchorMax_ = Vector2(0.5f, 0.5f);
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_ = Vector2(100.0f, 100.0f);
  Vector2 pivot_ = Vector2(0.5f, 0.5f);

  // The local x and y last placed, and under which parent.
  mutable bool placed_ = false;
  mutable Vector2 placedAt_;
  mutable Ref<Transform> placedUnder_;
};

ENGINE_DECLARE_COMPONENT(RectTransform)

class RectTransformUtility {
 public:
  // The point of the element's plane under a screen point of an overlay canvas, in the
  // element's local space; false when the plane is edge-on to the screen.
  static bool screenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                 Vector2& localPoint);
  static bool rectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
};

}  // namespace engine
