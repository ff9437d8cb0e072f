#pragma once
// A text drawn in the scene (a name tag over a character, say), as a renderer record: the text,
// the size of a character in the object's own units and the anchor the text is laid out around.
// Nothing is drawn; its bounds are those the text would take, measured as the UI measures texts.
#include <string>

#include "engine/math/vector2.h"
#include "engine/render/renderer.h"

namespace engine {

class TextMesh : public Renderer {
 public:
  // Character width and line height, as fractions of `characterSize`.
  static constexpr float kCharacterAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;

  std::string text;
  float characterSize = 1.0f;
  Color color = Color::white;
  // Where (0, 0) of the object lies in the text's box: (0.5, 0.5) at its centre.
  Vector2 anchor = Vector2(0.5f, 0.5f);

  Bounds localBounds() const override;

  template <class V>
  void fields(V& v) {
    Renderer::fields(v);
    v("text", text);
    v("characterSize", characterSize);
    v("color", color);
    v("anchor", anchor);
  }
};

ENGINE_DECLARE_COMPONENT(TextMesh)

}  // namespace engine
