#pragma once
// Renderers as records: what would be drawn, with which materials, and where (world bounds).
//
// A renderer holds its materials in slot order. `sharedMaterials` are the assets as the scene
// gave them, possibly shared with other renderers; `materials()` turns every slot into this
// renderer's own copy on first use ("Name (Instance)"), so changing it touches no other
// renderer. Later calls hand out the same copies; a copy is gone with its renderer.
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

using MaterialList = std::vector<std::shared_ptr<Material>>;

class Renderer : public Component {
 public:
  const MaterialList& sharedMaterials() const { return materials_; }
  void setSharedMaterials(MaterialList materials) { materials_ = std::move(materials); }
  // The first slot, or null.
  std::shared_ptr<Material> sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> material);

  const MaterialList& materials();
  std::shared_ptr<Material> material();
  // Puts these materials into the slots as they are (they count as this renderer's own).
  void setMaterials(MaterialList materials);
  void setMaterial(std::shared_ptr<Material> material);

  // The box around what the renderer draws, in world space.
  virtual Bounds bounds() const;
  // The same in the object's own space.
  virtual Bounds localBounds() const = 0;

  template <class V>
  void fields(V& v) {
    v("materials", materials_);
  }

 private:
  bool owns(const Material* material) const;

  MaterialList materials_;
  MaterialList ownCopies_;
};

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
 public:
  Bounds localBounds() const override;
};

// Draws its own mesh, deformed by bones (not simulated: the bind pose counts).
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  Bounds localBounds() const override;

  template <class V>
  void fields(V& v) {
    Renderer::fields(v);
    v("sharedMesh", sharedMesh);
  }
};

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;

  Bounds localBounds() const override;

  template <class V>
  void fields(V& v) {
    Renderer::fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
  }
};

// A strip through a list of points, in world space or in the object's own space.
class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white;
  Color endColor = Color::white;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; extra points are dropped.
  void setPositionCount(int count);
  Vector3 getPosition(int index) const;
  void setPosition(int index, const Vector3& position);
  const std::vector<Vector3>& positions() const { return positions_; }
  void setPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

  Bounds bounds() const override;
  Bounds localBounds() const override;

  template <class V>
  void fields(V& v) {
    Renderer::fields(v);
    v("positions", positions_);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("startColor", startColor);
    v("endColor", endColor);
  }

 private:
  std::vector<Vector3> positions_;
};

ENGINE_DECLARE_COMPONENT(MeshRenderer)
ENGINE_DECLARE_COMPONENT(SkinnedMeshRenderer)
ENGINE_DECLARE_COMPONENT(SpriteRenderer)
ENGINE_DECLARE_COMPONENT(LineRenderer)

}  // namespace engine
