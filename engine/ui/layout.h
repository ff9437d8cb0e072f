#pragma once
// Automatic layout. A layout group places the active rect-transform children of its object
// one after the other (or in a grid) inside its rectangle less its padding, aligned as asked;
// row and column groups keep each child's size, a grid gives every child its cell size. A
// content size fitter sizes its object to what its layout group (or its text) needs. Layouts
// are rebuilt every frame, before the frame's pointer events, and at once when asked.
#include <cstdint>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  template <class V>
  void fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  virtual void arrange() = 0;
  // The size the children need, padding included.
  virtual Vector2 preferredSize() const = 0;

 protected:
  template <class V>
  void layoutFields(V& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
  }
  RectTransform* rectTransform() const;
  // The children it lays out, in order.
  std::vector<RectTransform*> layoutChildren() const;
  // Where a block of `size` starts along an axis of the padded area (0: x from the left, 1: y
  // from the top), by the alignment.
  float alignedStart(int axis, float size) const;
};

// A row (horizontal) or a column (vertical), `spacing` pixels between children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;

  void arrange() override;
  Vector2 preferredSize() const override;

  template <class V>
  void fields(V& v) {
    layoutFields(v);
    v("spacing", spacing);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
ENGINE_DECLARE_COMPONENT(HorizontalLayoutGroup)

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};
ENGINE_DECLARE_COMPONENT(VerticalLayoutGroup)

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  // Flexible: as many columns (rows, when filling columns first) as the width (height) holds.
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize = Vector2(100.0f, 100.0f);
  Vector2 spacing;
  // Where the first child goes, and whether cells fill rows or columns first.
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void arrange() override;
  Vector2 preferredSize() const override;

  template <class V>
  void fields(V& v) {
    layoutFields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
  }

 private:
  // Columns and rows for `count` cells.
  void gridFor(int count, int& columns, int& rows) const;
};
ENGINE_DECLARE_COMPONENT(GridLayoutGroup)

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Sizes the object now.
  void fit();

  template <class V>
  void fields(V& v) {
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
  }
};
ENGINE_DECLARE_COMPONENT(ContentSizeFitter)

class LayoutRebuilder {
 public:
  // Lays out the tree under `root` now: sizes from the leaves up, then places from the top.
  static void forceRebuildLayoutImmediate(RectTransform* root);
};

// The layout of one tree as forceRebuildLayoutImmediate does it, with the walk of the tree done
// once for as long as the tree stays the same: the fitters in the order the sizing meets them
// (children before their parent), then the groups in the order the placing meets them (a parent
// before its children). Which fitter or group is enabled is asked at each layout, and every
// fitter and group lays out each time: a changed size, padding or text is always taken in.
class LayoutPlan {
 public:
  // Lays out the tree under `root` now, as forceRebuildLayoutImmediate(root) does.
  void layOut(RectTransform* root);

 private:
  void plan(RectTransform* root);

  std::uint64_t structure_ = 0;
  RectTransform* root_ = nullptr;
  bool planned_ = false;
  std::vector<ContentSizeFitter*> fitters_;
  std::vector<LayoutGroup*> groups_;
};

}  // namespace engine
