#include "engine/render/primitive.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

std::shared_ptr<Mesh> quadMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto quad = std::make_shared<Mesh>();
    quad->setName("Quad");
    quad->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    quad->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    quad->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    quad->subMeshes = {{0, 3, 1, 3, 0, 2}};
    return quad;
  }();
  return mesh;
}

}  // namespace

GameObject* createPrimitive(PrimitiveType type) {
  (void)type;  // the quad is the only primitive the game makes
  GameObject* object = GameObject::create("Quad");
  object->addComponent<MeshFilter>()->sharedMesh = quadMesh();
  object->addComponent<MeshRenderer>()->setSharedMaterial(
      AssetLibrary<Material>::getOrCreate("Default-Material"));
  object->addComponent<MeshCollider>();
  return object;
}

}  // namespace engine
