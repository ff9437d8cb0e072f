#pragma once
// The immediate-mode debug interface: panels that draw themselves anew in every interface pass
// with calls such as `button(rect, "Clear")`, which returns true in the pass that handles a
// click on it. Nothing is drawn: each pass records what was drawn, where and with which style,
// so tests read the last pass back and press its buttons; their clicks, typing and scrolling are
// handled by the next pass.
//
// Coordinates are pixels from the top-left corner of the screen, as debug panels lay out.
// DebugGui places controls at given rectangles; DebugGuiLayout places them one after the other
// in areas and horizontal or vertical groups.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct GuiStyle {
  std::string name;
  int fontSize = 0;  // 0: the default size
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color textColor = Color::white;
  bool wordWrap = false;
  // Sizes that the automatic layout uses instead of its own (0: none).
  float fixedWidth = 0.0f;
  float fixedHeight = 0.0f;
};

// The styles controls use when none is given.
struct GuiSkin {
  GuiStyle box{"box"};
  GuiStyle label{"label", 0, TextAnchor::UpperLeft, Color::white, true};
  GuiStyle button{"button", 0, TextAnchor::MiddleCenter};
  GuiStyle textField{"textfield", 0, TextAnchor::UpperLeft};
  GuiStyle toggle{"toggle", 0, TextAnchor::UpperLeft};
  GuiStyle scrollView{"scrollview"};
  GuiStyle horizontalScrollbar{"horizontalscrollbar"};
  GuiStyle verticalScrollbar{"verticalscrollbar"};

  // The style of that name (compared without case), or null.
  const GuiStyle* find(std::string_view name) const;
};

enum class GuiElementKind { Box, Label, Button, TextField, Toggle, ScrollView, Group, Space, Texture };

// The transform of what is drawn: a point p is drawn at (a p.x + c p.y + tx, b p.x + d p.y + ty).
struct GuiMatrix {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vector2 apply(const Vector2& p) const { return Vector2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
  // This transform followed by `then`.
  GuiMatrix followedBy(const GuiMatrix& then) const;
  bool operator==(const GuiMatrix&) const = default;
};

// One recorded call of a pass.
struct GuiElement {
  GuiElementKind kind = GuiElementKind::Box;
  Rect rect;
  std::string text;
  GuiStyle style;
  int depth = 0;
  // Toggles: the state after this pass. Buttons: clicked in this pass.
  bool value = false;
  // Scroll views: the scroll position after this pass and the content rectangle.
  Vector2 scrollPosition;
  Rect viewRect;
  // Scroll views: the scroll bars shown (a null style hides one).
  bool horizontalScrollbar = false;
  bool verticalScrollbar = false;
  // The part of the screen the enclosing scroll views leave visible.
  Rect visible;
  // The state the element was drawn in: a disabled control takes no interaction.
  bool enabled = true;
  Color color = Color::white;
  GuiMatrix matrix;
};

class DebugGui {
 public:
  // Drawing depth of the calls that follow: a panel of lower depth lies on top.
  static int depth();
  static void setDepth(int depth);

  static GuiSkin& skin();

  // Whether the controls that follow take interactions, their tint, and the transform they are
  // drawn with. The transform only places drawings: controls take clicks where their rectangle
  // lies untransformed, so panels draw controls with the identity.
  static bool enabled();
  static void setEnabled(bool enabled);
  static Color color();
  static void setColor(const Color& color);
  static const GuiMatrix& matrix();
  static void setMatrix(const GuiMatrix& matrix);
  // Scales, or rotates clockwise by `degrees`, what follows around a screen point.
  static void scaleAroundPivot(const Vector2& scale, const Vector2& pivot);
  static void rotateAroundPivot(float degrees, const Vector2& pivot);
  // A plain texture filling the rectangle (a line, a patch of colour).
  static void drawTexture(const Rect& position);

  static void box(const Rect& position, std::string_view text = "", const GuiStyle* style = nullptr);
  static void label(const Rect& position, std::string_view text, const GuiStyle* style = nullptr);
  static bool button(const Rect& position, std::string_view text, const GuiStyle* style = nullptr);
  // The text, or what was typed into the field.
  static std::string textField(const Rect& position, std::string_view text,
                               const GuiStyle* style = nullptr);
  // The value, flipped by a click.
  static bool toggle(const Rect& position, bool value, std::string_view text,
                     const GuiStyle* style = nullptr);
  // Content drawn until endScrollView is placed in `viewRect` (relative to `position`), shifted
  // by the scroll position and seen through `position`. Returns the scroll position, moved by a
  // scroll over the view and kept inside the content. A null scroll-bar style hides that bar;
  // the skin's bars show when the content is larger than the view or when asked to always show.
  static Vector2 beginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                 bool alwaysShowHorizontal, bool alwaysShowVertical,
                                 const GuiStyle* horizontalScrollbar,
                                 const GuiStyle* verticalScrollbar);
  static Vector2 beginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect);
  static void endScrollView();

  // The pass: every call between begin and end is recorded; the oldest queued interaction is
  // handled during it. Ending a pass closes groups and views left open (with an error logged).
  static void beginPass();
  static void endPass();
  // What the last finished pass drew, in call order.
  static const std::vector<GuiElement>& drawn();
  // The first element of the last pass of that kind (and text, when given), or null.
  static const GuiElement* find(GuiElementKind kind, std::string_view text);

  // Interactions for the next pass, handled by the first control drawn there that contains the
  // point (and is visible through its scroll views).
  static void click(const Vector2& point);
  static void type(const Vector2& point, std::string text);
  static void scroll(const Vector2& point, const Vector2& delta);
  // Clicks the middle of the last pass's first button (or toggle) with that text; false when
  // there is none.
  static bool pressButton(std::string_view text);
  static bool pressToggle(std::string_view text);
  // Drops queued interactions, the recordings and the depth; the skin, the enabled state, the
  // colour and the transform return to their defaults.
  static void reset();
};

// Sizes of one layout element; the element's own size (or its style's fixed size) otherwise.
struct GuiOptions {
  std::optional<float> width = std::nullopt;
  std::optional<float> height = std::nullopt;
};

class DebugGuiLayout {
 public:
  // A fixed rectangle in which what follows is laid out top to bottom.
  static void beginArea(const Rect& screenRect);
  static void endArea();
  // Groups laying out their contents left to right or top to bottom; with a style they are
  // drawn as a box of that style.
  static void beginHorizontal(const GuiOptions& options = {}, const GuiStyle* style = nullptr);
  static void endHorizontal();
  static void beginVertical(const GuiOptions& options = {}, const GuiStyle* style = nullptr);
  static void endVertical();
  static void space(float pixels);

  static void box(std::string_view text, const GuiOptions& options = {}, const GuiStyle* style = nullptr);
  static void label(std::string_view text, const GuiOptions& options = {}, const GuiStyle* style = nullptr);
  static bool button(std::string_view text, const GuiOptions& options = {}, const GuiStyle* style = nullptr);
  static std::string textField(std::string_view text, const GuiOptions& options = {},
                               const GuiStyle* style = nullptr);
  static bool toggle(bool value, std::string_view text, const GuiOptions& options = {},
                     const GuiStyle* style = nullptr);

  // The size an element takes without options: its style's fixed size, else one line of
  // kLineHeight pixels per text line and kCharWidth pixels per character plus padding across.
  static constexpr float kLineHeight = 20.0f;
  static constexpr float kCharWidth = 8.0f;
  static constexpr float kPadding = 8.0f;
};

}  // namespace engine
