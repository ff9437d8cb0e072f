/*
 * Lays out a tree of rectangles in two passes: fitters size their objects from the leaves up, then
 * groups place their children from the top down. LayoutPlan walks the tree once and keeps both
 * lists until the root or the world's structure number changes. Fitters ask a group or a text for
 * its preferred size; groups read the children's current rectangles and write back through
 * setInsetAndSizeFromParentEdge. Both passes skip inactive objects and what lies below them.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(HorizontalLayoutGroup)
ENGINE_DEFINE_COMPONENT(VerticalLayoutGroup)
ENGINE_DEFINE_COMPONENT(GridLayoutGroup)
ENGINE_DEFINE_COMPONENT(ContentSizeFitter)
namespace {

using Edge = RectTransform::Edge;

// 0, 0.5 or 1 of the free room before the block, across (axis 0) or down (axis 1).
float alignmentShare(TextAnchor alignment, int axis) {
  // The anchor values count row by row, three to a row: index 5 is part 2 across and part 1 down,
  // so all of the free room goes before the block across and half of it down.
  int index = static_cast<int>(alignment);
  int part = axis == 0 ? index % 3 : index / 3;
  return static_cast<float>(part) * 0.5f;
}

// Rounds up for counts of zero or more: 7 cells in columns of 3 need 3 columns. A divisor of zero
// or less gives 0.
int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// The rectangles under an active one that layout goes into: the active ones (a child of an
// active object is active in the hierarchy when it is itself).
template <class Visit>
void forEachLaidOutChild(const RectTransform& rect, Visit&& visit) {
  for (int i = 0; i < rect.childCount(); ++i) {
    auto* child = detail::componentAs<RectTransform>(rect.getChild(i));
    if (child && child->gameObject()->activeSelf()) visit(*child);
  }
}

template <class T>
void addComponentsOf(const GameObject& object, std::vector<T*>& out) {
  for (Component* component : object.components()) {
    if (T* typed = detail::componentAs<T>(component)) out.push_back(typed);
  }
}

// Sizing goes from the leaves up.
void planFits(const RectTransform& rect, std::vector<ContentSizeFitter*>& out) {
  // Children come before their own object, because a group's preferred size is summed from child
  // rectangles that their fitters must already have set.
  forEachLaidOutChild(rect, [&](const RectTransform& child) { planFits(child, out); });
  addComponentsOf(*rect.gameObject(), out);
}

// Placing goes from the top down.
void planArranges(const RectTransform& rect, std::vector<LayoutGroup*>& out) {
  // The object's own groups come first: a grid resizes its children, and the groups inside those
  // children align against the new size.
  addComponentsOf(*rect.gameObject(), out);
  forEachLaidOutChild(rect, [&](const RectTransform& child) { planArranges(child, out); });
}

}  // namespace

RectTransform* LayoutGroup::rectTransform() const { return detail::componentAs<RectTransform>(transform()); }

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> children;
  for (int i = 0; i < transform()->childCount(); ++i) {
    auto* child = detail::componentAs<RectTransform>(transform()->getChild(i));
    if (child && child->gameObject()->activeSelf()) children.push_back(child);
  }
  return children;
}

// With a width of 300, padding 10 left and 20 right and a block of 100, 270 is available; centred,
// the block starts at 10 + 170 * 0.5 = 95. A block larger than the area makes the free room
// negative, so a centred or end-aligned one starts before the padding.
float LayoutGroup::alignedStart(int axis, float size) const {
  Rect area = rectTransform() ? rectTransform()->rect() : Rect();
  float available = axis == 0 ? area.width - static_cast<float>(padding.horizontal())
                              : area.height - static_cast<float>(padding.vertical());
  float before = static_cast<float>(axis == 0 ? padding.left : padding.top);
  return before + (available - size) * alignmentShare(childAlignment, axis);
}

void HorizontalOrVerticalLayoutGroup::arrange() {
  int along = vertical_ ? 1 : 0;
  int across = 1 - along;
  std::vector<RectTransform*> children = layoutChildren();
  float total = 0.0f;
  for (RectTransform* child : children) total += child->rect().size()[along];
  // Spacing stands between children only; the check also keeps the unsigned size() - 1 from
  // wrapping on an empty list.
  if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
  float at = alignedStart(along, total);
  // Children of 50 and 70 with spacing 10 make a total of 130; starting at 0 they go to 0 and 60.
  // Each child ends up anchored to the left and top edges with its size kept, so one that was
  // stretched by its anchors no longer follows its parent's size.
  for (RectTransform* child : children) {
    Vector2 size = child->rect().size();
    float cross = alignedStart(across, size[across]);
    float x = vertical_ ? cross : at;
    float y = vertical_ ? at : cross;
    child->setInsetAndSizeFromParentEdge(Edge::Left, x, size.x);
    child->setInsetAndSizeFromParentEdge(Edge::Top, y, size.y);
    at += size[along] + spacing;
  }
}

// Sums sizes along the axis and takes the largest across it: 50 by 20 and 70 by 30 in a row with
// spacing 10 need 130 by 30 plus padding. Without children the padding alone is left.
Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  int along = vertical_ ? 1 : 0;
  int across = 1 - along;
  std::vector<RectTransform*> children = layoutChildren();
  Vector2 size;
  for (RectTransform* child : children) {
    Vector2 childSize = child->rect().size();
    size[along] += childSize[along];
    size[across] = std::max(size[across], childSize[across]);
  }
  if (!children.empty()) size[along] += spacing * static_cast<float>(children.size() - 1);
  return size + Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
}

void GridLayoutGroup::gridFor(int count, int& columns, int& rows) const {
  // A count below 1 is taken as 1, which also keeps the divisors below positive.
  int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    rows = ceilDiv(count, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = ceilDiv(count, rows);
  } else {
    Rect area = rectTransform() ? rectTransform()->rect() : Rect();
    if (startAxis == Axis::Horizontal) {
      // n cells have only n - 1 gaps, so one extra spacing lets the room be divided by cell plus
      // gap: 320 wide with cells of 100 and spacing 10 gives 330.001 / 110, so 3 columns. The
      // 0.001 keeps an exact fit from losing a column to float rounding.
      float room = area.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f;
      columns = std::max(1, static_cast<int>(std::floor(room / (cellSize.x + spacing.x))));
      rows = ceilDiv(count, columns);
    } else {
      float room = area.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f;
      rows = std::max(1, static_cast<int>(std::floor(room / (cellSize.y + spacing.y))));
      columns = ceilDiv(count, rows);
    }
  }
}

void GridLayoutGroup::arrange() {
  std::vector<RectTransform*> children = layoutChildren();
  int count = static_cast<int>(children.size());
  if (count == 0) return;
  int columns = 1;
  int rows = 1;
  gridFor(count, columns, rows);
  bool byRows = startAxis == Axis::Horizontal;
  // The cells in use.
  int usedColumns = byRows ? std::min(columns, count) : ceilDiv(count, rows);
  // Alignment works on the cells really filled: 4 children in a fixed 6 columns, filled by rows,
  // form a block 4 wide and 1 high.
  int usedRows = byRows ? ceilDiv(count, columns) : std::min(rows, count);
  Vector2 block(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
  float left = alignedStart(0, block.x);
  float top = alignedStart(1, block.y);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < count; ++i) {
    int column = byRows ? i % columns : i / rows;
    int row = byRows ? i / columns : i % rows;
    // Mirroring happens inside the used cells, so the block stays where the alignment put it. With
    // 3 used columns, child 3 of a row-first grid falls on column 0 of row 1 and moves to column
    // 2.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    children[static_cast<std::size_t>(i)]->setInsetAndSizeFromParentEdge(
        Edge::Left, left + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
    children[static_cast<std::size_t>(i)]->setInsetAndSizeFromParentEdge(
        Edge::Top, top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
  }
}

Vector2 GridLayoutGroup::preferredSize() const {
  int count = static_cast<int>(layoutChildren().size());
  int columns = 1;
  int rows = 1;
  gridFor(count, columns, rows);
  if (constraint == Constraint::Flexible) {
    // Wanted: a square-ish block; the rows follow from the columns the width holds.
    int square = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    // Only the count along the start axis is replaced: 5 children ask for 3 columns, while the
    // rows stay those gridFor found for the current width.
    if (startAxis == Axis::Horizontal) {
      columns = square;
    } else {
      rows = square;
    }
  }
  // No cells take no room; without the check the gap term would turn negative.
  auto extent = [](int cells, float cell, float gap) {
    return cells <= 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
  };
  return Vector2(extent(columns, cellSize.x, spacing.x) + static_cast<float>(padding.horizontal()),
                 extent(rows, cellSize.y, spacing.y) + static_cast<float>(padding.vertical()));
}

void ContentSizeFitter::fit() {
  auto* rect = detail::componentAs<RectTransform>(transform());
  if (!rect) return;
  Vector2 preferred;
  // An active, enabled group decides before a text on the same object. With neither, the size is
  // left as it is.
  if (auto* group = gameObject()->getComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) {
    preferred = group->preferredSize();
  } else if (auto* text = gameObject()->getComponent<Text>(); text && text->isActiveAndEnabled()) {
    preferred = Vector2(text->preferredWidth(), text->preferredHeight());
  } else {
    return;
  }
  if (horizontalFit == FitMode::PreferredSize) {
    rect->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
  }
  if (verticalFit == FitMode::PreferredSize) {
    rect->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
  }
}

// The plan lives for this call only, so the tree is walked afresh each time.
void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform* root) {
  LayoutPlan once;
  once.layOut(root);
}

void LayoutPlan::plan(RectTransform* root) {
  // Set before the early return, so a null or inactive root also counts as planned, with empty
  // lists, until the root or the structure number changes.
  planned_ = true;
  root_ = root;
  structure_ = detail::World::structure();
  fitters_.clear();
  groups_.clear();
  if (!root || !root->gameObject()->activeInHierarchy()) return;
  planFits(*root, fitters_);
  planArranges(*root, groups_);
}

void LayoutPlan::layOut(RectTransform* root) {
  // The lists hold plain pointers that the plan does not own, so they are used again only while
  // the structure number matches the one they were collected under.
  if (!planned_ || root != root_ || structure_ != detail::World::structure()) plan(root);
  // Sizing and placing move rectangles only; the tree stays as planned.
  for (ContentSizeFitter* fitter : fitters_) {
    if (fitter->isActiveAndEnabled()) fitter->fit();
  }
  // Runs after all fitters, so groups see the fitted sizes; a grid then overwrites a fitted child
  // size with its cell size.
  for (LayoutGroup* group : groups_) {
    if (group->isActiveAndEnabled()) group->arrange();
  }
}

}  // namespace engine
