#include "engine/render/mesh.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshFilter)

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds(boundsCenter_, boundsSize_);
  Bounds box(vertices.front(), Vector3::zero);
  for (const Vector3& vertex : vertices) box.encapsulate(vertex);
  return box;
}

void Mesh::setBounds(const Bounds& bounds) {
  boundsCenter_ = bounds.center;
  boundsSize_ = bounds.size();
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& subMesh : subMeshes) all.insert(all.end(), subMesh.begin(), subMesh.end());
  return all;
}

}  // namespace engine
