#pragma once
// The visible elements of a UI: images, raw images and texts, each on a rect transform. Nothing
// is drawn; their state is kept for code and tests, and their rectangles are what pointers hit.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/object/component_type.h"
#include "engine/render/asset.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;
class RectTransform;

// A font as a named asset: texts compare their fonts by identity.
class Font : public Asset {
 public:
  template <class V>
  void fields(V&) {}
};

class Graphic : public Component {
 public:
  Color color = Color::white;
  // Null: the default UI material.
  std::shared_ptr<Material> material;
  // Pointers can hit it.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest canvas at or above it.
  Canvas* canvas() const;
  // Whether a pointer at a screen point hits it: active, enabled, a raycast target, the point
  // inside its rectangle and no canvas group above letting pointers through.
  bool hitBy(const Vector2& screenPoint) const;

  // Asks the UI pass of the next frame to rebuild the geometry; a new graphic starts dirty.
  void setVerticesDirty() { verticesDirty_ = true; }
  bool verticesDirty() const { return verticesDirty_; }
  // UI pass: fills the geometry anew when it is dirty.
  void rebuildGeometry();
  // The geometry of the last rebuild.
  const VertexHelper& geometry() const { return geometry_; }

 protected:
  // Fills the geometry; graphics without a geometry of their own leave it empty.
  virtual void onPopulateMesh(VertexHelper& geometry) { geometry.clear(); }

  template <class V>
  void graphicFields(V& v) {
    v("color", color);
    v("material", material);
    v("raycastTarget", raycastTarget);
  }

 private:
  bool verticesDirty_ = true;
  VertexHelper geometry_;
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;

  // How much of a filled image shows, 0 to 1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  template <class V>
  void fields(V& v) {
    graphicFields(v);
    v("sprite", sprite);
    v("fillAmount", fillAmount_);
  }

 private:
  float fillAmount_ = 1.0f;
};
ENGINE_DECLARE_COMPONENT(Image)

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // The part of the texture shown, in texture coordinates.
  Rect uvRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);

  template <class V>
  void fields(V& v) {
    graphicFields(v);
    v("texture", texture);
    v("uvRect", uvRect);
  }
};
ENGINE_DECLARE_COMPONENT(RawImage)

// A text label, plain or, when marked so, with rich-text tags ("<b>", "<color=#ff0000>" ...), which
// take no room.
// Text is measured with fixed metrics: every character is kCharacterAdvance font sizes wide and
// every line kLineHeight font sizes high.
class Text : public Graphic {
 public:
  static constexpr float kCharacterAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;

  std::string text;
  bool richText = false;  // plain unless the scene marks it rich text
  std::shared_ptr<Font> font;
  float fontSize = 36.0f;
  // Auto-sizing picks the largest font size from min to max at which the text fits its
  // rectangle, when the text is laid out.
  bool enableAutoSizing = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  Color outlineColor = Color::black;
  float outlineWidth = 0.0f;
  // Where the text sits in its rectangle (kept as set, nothing is drawn).
  TextAnchor alignment = TextAnchor::UpperLeft;

  // Lays the text out now; with auto-sizing `fontSize` is then the size chosen.
  void forceMeshUpdate();
  // The text as shown: rich-text tags removed; what stands between "<noparse>" and "</noparse>"
  // is shown as it stands.
  std::string parsedText() const;
  // A text that shows `plain` as it stands inside a rich text: every "<" is shown, never read as
  // the start of a tag.
  static std::string escapeRichText(std::string_view plain);
  // The size the text takes at the current font size.
  float preferredWidth() const;
  float preferredHeight() const;

  template <class V>
  void fields(V& v) {
    graphicFields(v);
    v("text", text);
    v("richText", richText);
    v("font", font);
    v("fontSize", fontSize);
    v("enableAutoSizing", enableAutoSizing);
    v("fontSizeMin", fontSizeMin);
    v("fontSizeMax", fontSizeMax);
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    v("alignment", alignment);
  }
};
ENGINE_DECLARE_COMPONENT(Text)

}  // namespace engine
