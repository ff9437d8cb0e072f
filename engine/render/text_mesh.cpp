#include "engine/render/text_mesh.h"

#include "engine/object/game_object.h"
#include "engine/ui/text_extent.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TextMesh)

Bounds TextMesh::localBounds() const {
  const TextExtent extent = measureText(text);
  const Vector3 size(extent.longest * kCharacterAdvance * characterSize, extent.lines * kLineHeight * characterSize,
                     0.0f);
  const Vector3 center((0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y, 0.0f);
  return Bounds(center, size);
}

}  // namespace engine
