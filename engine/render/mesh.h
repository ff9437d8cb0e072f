#pragma once
// Meshes as records: vertices with their normals, tangents and first texture coordinates, and
// triangle lists per sub-mesh. A mesh given without vertices (only a box) is its box.
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/asset.h"

namespace engine {

class Mesh : public Asset {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Vector2> uv;
  // Vertex indices, three per triangle, for each sub-mesh in order.
  std::vector<std::vector<int>> subMeshes;

  // The box around the vertices; the authored box for a mesh without vertices.
  Bounds bounds() const;
  void setBounds(const Bounds& bounds);

  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  // All sub-meshes' triangles, in order.
  std::vector<int> triangles() const;

  template <class V>
  void fields(V& v) {
    v("vertices", vertices);
    v("normals", normals);
    v("tangents", tangents);
    v("uv", uv);
    v("subMeshes", subMeshes);
    v("boundsCenter", boundsCenter_);
    v("boundsSize", boundsSize_);
  }

 private:
  Vector3 boundsCenter_;
  Vector3 boundsSize_;
};

// Hands its mesh to the renderer and the mesh collider on the same object.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  template <class V>
  void fields(V& v) {
    v("sharedMesh", sharedMesh);
  }
};
ENGINE_DECLARE_COMPONENT(MeshFilter)

}  // namespace engine
