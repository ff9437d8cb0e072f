#pragma once
// The geometry a UI graphic hands the UI when it is rebuilt: vertices and triangles. Nothing is
// drawn; the last geometry is kept on the graphic for code and tests.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Vector3 normal;
  Vector4 tangent;
  Color color = Color::white;
  Vector2 uv0;
  Vector2 uv1;
  Vector2 uv2;
  Vector2 uv3;
};

class VertexHelper {
 public:
  void clear() {
    vertices_.clear();
    indices_.clear();
  }
  void addVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  // Three vertex indices of one triangle, in drawing order.
  void addTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
