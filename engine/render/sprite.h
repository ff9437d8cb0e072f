#pragma once
// A sprite: a rectangle of a texture, in pixels, with its pivot and its pixels per world unit.
#include <memory>

#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/asset.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  // The pivot as a fraction of the rectangle, (0.5, 0.5) at its centre.
  Vector2 pivot = Vector2(0.5f, 0.5f);
  float pixelsPerUnit = 100.0f;

  Rect rect() const { return Rect(rect_.x, rect_.y, rect_.z, rect_.w); }
  void setRect(const Rect& rect) { rect_ = Vector4(rect.x, rect.y, rect.width, rect.height); }

  // In the sprite's own units, around its pivot.
  Bounds bounds() const {
    Vector3 size(rect_.z / pixelsPerUnit, rect_.w / pixelsPerUnit, 0.0f);
    Vector3 center((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
    return Bounds(center, size);
  }

  template <class V>
  void fields(V& v) {
    v("texture", texture);
    v("rect", rect_);
    v("pivot", pivot);
    v("pixelsPerUnit", pixelsPerUnit);
  }

 private:
  Vector4 rect_;  // x, y, width, height
};

}  // namespace engine
