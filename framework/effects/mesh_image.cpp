/*
 * Rebuilds the UI geometry from the mesh: each vertex is normalised to the bounds, centred, scaled
 * and turned. Vertices are added in mesh order, so the triangle indices of all sub-meshes are used
 * unchanged.
 */
#include "framework/effects/mesh_image.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/log.h"
#include "engine/math/quaternion.h"

ENGINE_DEFINE_COMPONENT(MeshImage)

namespace {

template <class T>
T at(const std::vector<T>& values, std::size_t index) {
  return index < values.size() ? values[index] : T();
}

// The vertex's place in the bounds from 0 to 1 along one axis; the middle on a flat axis.
float normalised(float value, float minimum, float size) {
  return size != 0.0f ? (value - minimum) / size : 0.5f;
}

}  // namespace

void MeshImage::onPopulateMesh(engine::VertexHelper& geometry) {
  geometry.clear();
  // Tested after the clear, so a graphic without a mesh ends up with empty geometry.
  if (!mesh) return;

  const engine::Bounds bounds = mesh->bounds();
  const engine::Vector3 minimum = bounds.min();
  const engine::Vector3 size = bounds.size();
  if (size.x == 0.0f || size.y == 0.0f || size.z == 0.0f) {
    engine::logWarning("MeshImage " + gameObject()->name() +
                       ": the mesh is flat along an axis; it is drawn at the middle of that axis");
  }

  engine::Vector3 scale = engine::Vector3::one;
  const float largest = std::max({size.x, size.y, size.z});
  // A size of (4, 2, 1) gives the scale (1, 0.5, 0.25); without the flag each axis is stretched to
  // 1. The check on `largest` avoids dividing by zero for a mesh shrunk to a point.
  if (preserveAspect && largest > 0.0f) scale = size / largest;

  const engine::Quaternion turn = engine::Quaternion::euler(rotation);
  for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
    const engine::Vector3 vertex = mesh->vertices[i];
    const float nx = normalised(vertex.x, minimum.x, size.x);
    const float ny = normalised(vertex.y, minimum.y, size.y);
    const float nz = normalised(vertex.z, minimum.z, size.z);
    const engine::Vector4 tangent = at(mesh->tangents, i);
    const engine::Vector3 turnedTangent =
        turn * engine::Vector3(tangent.x, tangent.y, tangent.z);

    engine::UIVertex out;
    // Subtracting nz flips the depth: the minimum z lands at +0.5 and the maximum at -0.5, before
    // scale and turn.
    out.position =
        turn * engine::Vector3((nx - 0.5f) * scale.x, (ny - 0.5f) * scale.y, (0.5f - nz) * scale.z);
    out.normal = turn * at(mesh->normals, i);
    // Only x, y and z form a direction to be turned; w is passed through as it is.
    out.tangent = engine::Vector4(turnedTangent.x, turnedTangent.y, turnedTangent.z, tangent.w);
    out.color = color;
    out.uv0 = at(mesh->uv, i);
    geometry.addVert(out);
  }

  for (const std::vector<int>& triangles : mesh->subMeshes) {
    // The bound skips an incomplete last triple: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      geometry.addTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
    }
  }
}
