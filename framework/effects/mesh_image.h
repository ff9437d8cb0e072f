#pragma once
// A UI graphic that shows a 3D mesh inside the UI: the mesh, turned by `rotation`, fills a box
// of side 1 centred on the graphic's origin (smaller along its shorter axes when
// `preserveAspect`); its size on screen comes from the object's own scale. Depth is flipped, so
// the mesh's near side faces the viewer.
#include <memory>

#include "engine/math/vector3.h"
#include "engine/render/mesh.h"
#include "engine/ui/graphic.h"

class MeshImage : public engine::Graphic {
 public:
  std::shared_ptr<engine::Mesh> mesh;
  // Euler angles in degrees.
  engine::Vector3 rotation;
  // Not read when the geometry is built.
  bool ortho = false;
  bool preserveAspect = false;

  template <class V>
  void fields(V& v) {
    graphicFields(v);
    v("mesh", mesh);
    v("rotation", rotation);
    v("ortho", ortho);
    v("preserveAspect", preserveAspect);
  }

 protected:
  // A mesh lacking normals, tangents or texture coordinates for a vertex reads them as zero; a
  // flat axis of the bounds maps every vertex to the centre of that axis (with a warning).
  void onPopulateMesh(engine::VertexHelper& geometry) override;
};
ENGINE_DECLARE_COMPONENT(MeshImage)
