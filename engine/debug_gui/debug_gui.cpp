#include "engine/debug_gui/debug_gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <utility>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/text_extent.h"

namespace engine {
namespace {

struct Interaction {
  enum Kind { Click, Type, Scroll } kind = Click;
  Vector2 point;
  std::string text;
  Vector2 delta;
};

// An open scroll view: where its content's origin lies on the screen and what of it shows.
struct ScrollFrame {
  Vector2 origin;
  Rect visible;
};

// An open layout group, in the coordinates of the calls around it.
struct GuiLayoutGroup {
  bool horizontal = false;
  bool area = false;
  Rect rect;
  bool fixedHeight = false;
  float cursor = 0.0f;  // the next position along the group
  float cross = 0.0f;   // the largest size across the group so far
  int record = -1;
};

struct GuiState {
  int depth = 0;
  bool enabled = true;
  Color color = Color::white;
  GuiMatrix matrix;
  GuiSkin skin;
  bool inPass = false;
  std::vector<GuiElement> recording;
  std::vector<GuiElement> last;
  std::deque<Interaction> queue;
  // The interaction of the running pass, until handled. A flag rather than std::optional:
  // GCC 12 reports a false maybe-uninitialized on assigning into an optional holding a string.
  Interaction current;
  bool hasCurrent = false;
  std::vector<ScrollFrame> scrolls;
  std::vector<GuiLayoutGroup> groups;
};

GuiState& guiState() {
  static GuiState gui;
  return gui;
}

Rect screenRect() {
  return Rect(0.0f, 0.0f, static_cast<float>(Device::screenWidth()),
              static_cast<float>(Device::screenHeight()));
}

Rect intersect(const Rect& a, const Rect& b) {
  float xMin = std::max(a.xMin(), b.xMin());
  float yMin = std::max(a.yMin(), b.yMin());
  float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
  float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
  return Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

Rect toScreen(const Rect& rect) {
  if (guiState().scrolls.empty()) return rect;
  Vector2 origin = guiState().scrolls.back().origin;
  return Rect(rect.x + origin.x, rect.y + origin.y, rect.width, rect.height);
}

Rect visibleArea() {
  return guiState().scrolls.empty() ? screenRect() : guiState().scrolls.back().visible;
}

GuiElement& record(GuiElementKind kind, const Rect& position, std::string_view text,
                   const GuiStyle& style) {
  GuiElement element;
  element.kind = kind;
  element.rect = toScreen(position);
  element.text = std::string(text);
  element.style = style;
  element.depth = guiState().depth;
  element.visible = visibleArea();
  element.enabled = guiState().enabled;
  element.color = guiState().color;
  element.matrix = guiState().matrix;
  if (!guiState().inPass) logError("DebugGui: drawing outside an interface pass");
  guiState().recording.push_back(std::move(element));
  return guiState().recording.back();
}

// The running pass's interaction of that kind when it falls on the element just recorded.
const Interaction* take(Interaction::Kind kind, const GuiElement& element) {
  GuiState& gui = guiState();
  if (!gui.hasCurrent || gui.current.kind != kind || !element.enabled) return nullptr;
  const Vector2& point = gui.current.point;
  if (!element.rect.contains(point) || !element.visible.contains(point)) return nullptr;
  return &gui.current;
}

void handled() { guiState().hasCurrent = false; }

const GuiStyle& styleOr(const GuiStyle* style, const GuiStyle& fallback) {
  return style ? *style : fallback;
}

// Layout ---------------------------------------------------------------------------------------

GuiLayoutGroup& currentGroup() {
  auto& groups = guiState().groups;
  if (groups.empty()) {
    // Layout calls outside an area lay out top to bottom over the whole screen.
    GuiLayoutGroup top;
    top.area = true;
    top.rect = screenRect();
    top.fixedHeight = true;
    top.cursor = top.rect.y;
    groups.push_back(top);
  }
  return groups.back();
}

Vector2 naturalSize(std::string_view text) {
  const TextExtent extent = measureText(text);
  return Vector2(DebugGuiLayout::kPadding + extent.longest * DebugGuiLayout::kCharWidth,
                 extent.lines * DebugGuiLayout::kLineHeight);
}

// Takes the next place of the current group for an element of that size.
Rect advance(GuiLayoutGroup& group, float width, float height) {
  Rect placed;
  if (group.horizontal) {
    placed = Rect(group.cursor, group.rect.y, width, height);
    group.cursor += width;
    group.cross = std::max(group.cross, height);
  } else {
    placed = Rect(group.rect.x, group.cursor, width, height);
    group.cursor += height;
    group.cross = std::max(group.cross, width);
  }
  return placed;
}

Rect place(std::string_view text, const GuiOptions& options, const GuiStyle& style) {
  GuiLayoutGroup& group = currentGroup();
  Vector2 natural = naturalSize(text);
  float width = options.width ? *options.width
                : style.fixedWidth > 0.0f ? style.fixedWidth
                : group.horizontal ? natural.x
                                   : group.rect.width;
  float height = options.height ? *options.height
                 : style.fixedHeight > 0.0f ? style.fixedHeight
                                            : natural.y;
  return advance(group, width, height);
}

void beginGroup(bool horizontal, const GuiOptions& options, const GuiStyle* style) {
  GuiLayoutGroup& parent = currentGroup();
  GuiLayoutGroup group;
  group.horizontal = horizontal;
  float x = parent.horizontal ? parent.cursor : parent.rect.x;
  float y = parent.horizontal ? parent.rect.y : parent.cursor;
  // A group is as wide as asked or as its parent leaves room; its height is asked or, at its
  // end, that of its contents (until then it reaches as far down as its parent).
  float width = options.width ? *options.width
                : parent.horizontal ? std::max(0.0f, parent.rect.xMax() - parent.cursor)
                                    : parent.rect.width;
  float height = options.height ? *options.height
                 : parent.horizontal ? parent.rect.height
                                     : std::max(0.0f, parent.rect.yMax() - parent.cursor);
  group.rect = Rect(x, y, width, height);
  group.fixedHeight = options.height.has_value();
  group.cursor = horizontal ? x : y;
  record(GuiElementKind::Group, group.rect, "", style ? *style : GuiStyle{});
  group.record = static_cast<int>(guiState().recording.size()) - 1;
  guiState().groups.push_back(group);
}

void endGroup(bool horizontal, const char* what) {
  auto& groups = guiState().groups;
  if (groups.size() < 2 || groups.back().area || groups.back().horizontal != horizontal) {
    logError(std::string("DebugGuiLayout: ") + what + " without its begin");
    return;
  }
  GuiLayoutGroup group = groups.back();
  groups.pop_back();
  float height = group.rect.height;
  if (!group.fixedHeight) height = group.horizontal ? group.cross : group.cursor - group.rect.y;
  Rect placed = advance(groups.back(), group.rect.width, height);
  guiState().recording[static_cast<std::size_t>(group.record)].rect = toScreen(placed);
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Moves `matrix` by p -> pivot + m (p - pivot) after what it did so far.
GuiMatrix aroundPivot(const GuiMatrix& matrix, const GuiMatrix& m, const Vector2& pivot) {
  GuiMatrix around = m;
  around.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
  around.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
  return matrix.followedBy(around);
}

bool clickMiddle(GuiElementKind kind, std::string_view text) {
  const GuiElement* element = DebugGui::find(kind, text);
  if (!element) return false;
  DebugGui::click(element->rect.center());
  return true;
}

}  // namespace

GuiMatrix GuiMatrix::followedBy(const GuiMatrix& then) const {
  GuiMatrix out;
  out.a = then.a * a + then.c * b;
  out.b = then.b * a + then.d * b;
  out.c = then.a * c + then.c * d;
  out.d = then.b * c + then.d * d;
  out.tx = then.a * tx + then.c * ty + then.tx;
  out.ty = then.b * tx + then.d * ty + then.ty;
  return out;
}

const GuiStyle* GuiSkin::find(std::string_view name) const {
  std::string wanted = lowered(name);
  for (const GuiStyle* style : {&box, &label, &button, &textField, &toggle, &scrollView,
                                &horizontalScrollbar, &verticalScrollbar}) {
    if (lowered(style->name) == wanted) return style;
  }
  return nullptr;
}

int DebugGui::depth() { return guiState().depth; }
void DebugGui::setDepth(int depth) { guiState().depth = depth; }
GuiSkin& DebugGui::skin() { return guiState().skin; }
bool DebugGui::enabled() { return guiState().enabled; }
void DebugGui::setEnabled(bool enabled) { guiState().enabled = enabled; }
Color DebugGui::color() { return guiState().color; }
void DebugGui::setColor(const Color& color) { guiState().color = color; }
const GuiMatrix& DebugGui::matrix() { return guiState().matrix; }
void DebugGui::setMatrix(const GuiMatrix& matrix) { guiState().matrix = matrix; }

void DebugGui::scaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
  GuiMatrix m;
  m.a = scale.x;
  m.d = scale.y;
  guiState().matrix = aroundPivot(guiState().matrix, m, pivot);
}

// Screen y points down, so a positive angle turns clockwise on the screen.
void DebugGui::rotateAroundPivot(float degrees, const Vector2& pivot) {
  const float radians = degrees * Mathf::Deg2Rad;
  GuiMatrix m;
  m.a = std::cos(radians);
  m.b = std::sin(radians);
  m.c = -std::sin(radians);
  m.d = std::cos(radians);
  guiState().matrix = aroundPivot(guiState().matrix, m, pivot);
}

void DebugGui::drawTexture(const Rect& position) { record(GuiElementKind::Texture, position, "", GuiStyle{}); }

void DebugGui::box(const Rect& position, std::string_view text, const GuiStyle* style) {
  record(GuiElementKind::Box, position, text, styleOr(style, guiState().skin.box));
}

void DebugGui::label(const Rect& position, std::string_view text, const GuiStyle* style) {
  record(GuiElementKind::Label, position, text, styleOr(style, guiState().skin.label));
}

bool DebugGui::button(const Rect& position, std::string_view text, const GuiStyle* style) {
  GuiElement& element = record(GuiElementKind::Button, position, text, styleOr(style, guiState().skin.button));
  if (!take(Interaction::Click, element)) return false;
  handled();
  element.value = true;
  return true;
}

std::string DebugGui::textField(const Rect& position, std::string_view text, const GuiStyle* style) {
  GuiElement& element =
      record(GuiElementKind::TextField, position, text, styleOr(style, guiState().skin.textField));
  if (const Interaction* typed = take(Interaction::Type, element)) {
    element.text = typed->text;
    handled();
  } else if (take(Interaction::Click, element)) {
    handled();  // a click only focuses the field
  }
  return element.text;
}

bool DebugGui::toggle(const Rect& position, bool value, std::string_view text, const GuiStyle* style) {
  GuiElement& element = record(GuiElementKind::Toggle, position, text, styleOr(style, guiState().skin.toggle));
  element.value = value;
  if (take(Interaction::Click, element)) {
    handled();
    element.value = !value;
  }
  return element.value;
}

Vector2 DebugGui::beginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                  bool alwaysShowHorizontal, bool alwaysShowVertical,
                                  const GuiStyle* horizontalScrollbar,
                                  const GuiStyle* verticalScrollbar) {
  GuiElement& element = record(GuiElementKind::ScrollView, position, "", guiState().skin.scrollView);
  float maxX = std::max(0.0f, viewRect.width - position.width);
  float maxY = std::max(0.0f, viewRect.height - position.height);
  if (const Interaction* scrolled = take(Interaction::Scroll, element)) {
    scrollPosition += scrolled->delta;
    handled();
  }
  scrollPosition.x = std::clamp(scrollPosition.x, 0.0f, maxX);
  scrollPosition.y = std::clamp(scrollPosition.y, 0.0f, maxY);
  element.scrollPosition = scrollPosition;
  element.viewRect = viewRect;
  element.horizontalScrollbar =
      horizontalScrollbar && (alwaysShowHorizontal || viewRect.width > position.width);
  element.verticalScrollbar =
      verticalScrollbar && (alwaysShowVertical || viewRect.height > position.height);
  ScrollFrame frame;
  frame.origin = element.rect.position() + viewRect.position() - scrollPosition;
  frame.visible = intersect(element.rect, element.visible);
  guiState().scrolls.push_back(frame);
  return scrollPosition;
}

Vector2 DebugGui::beginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect) {
  return beginScrollView(position, scrollPosition, viewRect, false, false,
                         &guiState().skin.horizontalScrollbar, &guiState().skin.verticalScrollbar);
}

void DebugGui::endScrollView() {
  if (guiState().scrolls.empty()) {
    logError("DebugGui: endScrollView without beginScrollView");
    return;
  }
  guiState().scrolls.pop_back();
}

void DebugGui::beginPass() {
  GuiState& gui = guiState();
  gui.inPass = true;
  gui.recording.clear();
  gui.scrolls.clear();
  gui.groups.clear();
  gui.hasCurrent = !gui.queue.empty();
  if (gui.hasCurrent) {
    gui.current = std::move(gui.queue.front());
    gui.queue.pop_front();
  }
}

void DebugGui::endPass() {
  GuiState& gui = guiState();
  // The implicit whole-screen group is the only one that may stay open.
  bool openGroups = gui.groups.size() > 1 || (gui.groups.size() == 1 && !gui.groups.front().area);
  if (openGroups || !gui.scrolls.empty()) {
    logError("DebugGui: a pass ended with layout groups or scroll views open");
  }
  gui.groups.clear();
  gui.scrolls.clear();
  gui.hasCurrent = false;  // an interaction that nothing took is dropped
  gui.last = std::move(gui.recording);
  gui.recording.clear();
  gui.inPass = false;
}

const std::vector<GuiElement>& DebugGui::drawn() { return guiState().last; }

const GuiElement* DebugGui::find(GuiElementKind kind, std::string_view text) {
  for (const GuiElement& element : guiState().last) {
    if (element.kind == kind && element.text == text) return &element;
  }
  return nullptr;
}

void DebugGui::click(const Vector2& point) {
  guiState().queue.push_back(Interaction{Interaction::Click, point, "", Vector2()});
}

void DebugGui::type(const Vector2& point, std::string text) {
  guiState().queue.push_back(Interaction{Interaction::Type, point, std::move(text), Vector2()});
}

void DebugGui::scroll(const Vector2& point, const Vector2& delta) {
  guiState().queue.push_back(Interaction{Interaction::Scroll, point, "", delta});
}

bool DebugGui::pressButton(std::string_view text) { return clickMiddle(GuiElementKind::Button, text); }
bool DebugGui::pressToggle(std::string_view text) { return clickMiddle(GuiElementKind::Toggle, text); }

void DebugGui::reset() { guiState() = GuiState(); }

// DebugGuiLayout -------------------------------------------------------------------------------

void DebugGuiLayout::beginArea(const Rect& screenRect) {
  currentGroup();
  GuiLayoutGroup area;
  area.area = true;
  area.rect = screenRect;
  area.fixedHeight = true;
  area.cursor = screenRect.y;
  record(GuiElementKind::Group, screenRect, "", GuiStyle{});
  area.record = static_cast<int>(guiState().recording.size()) - 1;
  guiState().groups.push_back(area);
}

void DebugGuiLayout::endArea() {
  auto& groups = guiState().groups;
  if (groups.size() < 2 || !groups.back().area) {
    logError("DebugGuiLayout: endArea without beginArea");
    return;
  }
  groups.pop_back();
}

void DebugGuiLayout::beginHorizontal(const GuiOptions& options, const GuiStyle* style) {
  beginGroup(true, options, style);
}
void DebugGuiLayout::endHorizontal() { endGroup(true, "endHorizontal"); }
void DebugGuiLayout::beginVertical(const GuiOptions& options, const GuiStyle* style) {
  beginGroup(false, options, style);
}
void DebugGuiLayout::endVertical() { endGroup(false, "endVertical"); }

void DebugGuiLayout::space(float pixels) {
  GuiLayoutGroup& group = currentGroup();
  Rect placed = group.horizontal ? advance(group, pixels, 0.0f) : advance(group, 0.0f, pixels);
  record(GuiElementKind::Space, placed, "", GuiStyle{});
}

void DebugGuiLayout::box(std::string_view text, const GuiOptions& options, const GuiStyle* style) {
  const GuiStyle& used = styleOr(style, guiState().skin.box);
  DebugGui::box(place(text, options, used), text, &used);
}

void DebugGuiLayout::label(std::string_view text, const GuiOptions& options, const GuiStyle* style) {
  const GuiStyle& used = styleOr(style, guiState().skin.label);
  DebugGui::label(place(text, options, used), text, &used);
}

bool DebugGuiLayout::button(std::string_view text, const GuiOptions& options, const GuiStyle* style) {
  const GuiStyle& used = styleOr(style, guiState().skin.button);
  return DebugGui::button(place(text, options, used), text, &used);
}

std::string DebugGuiLayout::textField(std::string_view text, const GuiOptions& options,
                                      const GuiStyle* style) {
  const GuiStyle& used = styleOr(style, guiState().skin.textField);
  return DebugGui::textField(place(text, options, used), text, &used);
}

bool DebugGuiLayout::toggle(bool value, std::string_view text, const GuiOptions& options,
                            const GuiStyle* style) {
  const GuiStyle& used = styleOr(style, guiState().skin.toggle);
  return DebugGui::toggle(place(text, options, used), value, text, &used);
}

}  // namespace engine
