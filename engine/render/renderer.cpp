#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/object/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(MeshRenderer)
ENGINE_DEFINE_COMPONENT(SkinnedMeshRenderer)
ENGINE_DEFINE_COMPONENT(SpriteRenderer)
ENGINE_DEFINE_COMPONENT(LineRenderer)

namespace {

Bounds boxAround(const std::vector<Vector3>& points) {
  Bounds box(points.front(), Vector3::zero);
  for (const Vector3& point : points) box.encapsulate(point);
  return box;
}

}  // namespace

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
}

bool Renderer::owns(const Material* material) const {
  return std::any_of(ownCopies_.begin(), ownCopies_.end(),
                     [material](const auto& own) { return own.get() == material; });
}

const MaterialList& Renderer::materials() {
  for (auto& slot : materials_) {
    if (!slot || owns(slot.get())) continue;
    auto copy = std::make_shared<Material>(*slot);
    copy->setName(slot->name() + " (Instance)");
    copy->setOwner(this);
    ownCopies_.push_back(copy);
    slot = std::move(copy);
  }
  return materials_;
}

std::shared_ptr<Material> Renderer::material() {
  const MaterialList& own = materials();
  return own.empty() ? nullptr : own.front();
}

void Renderer::setMaterials(MaterialList materials) {
  materials_ = std::move(materials);
  ownCopies_ = materials_;
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
  ownCopies_.push_back(material);
  setSharedMaterial(std::move(material));
}

Bounds Renderer::bounds() const {
  return localBounds().transformed(transform()->localToWorldMatrix());
}

Bounds MeshRenderer::localBounds() const {
  const MeshFilter* filter = getComponent<MeshFilter>();
  return filter && filter->sharedMesh ? filter->sharedMesh->bounds() : Bounds();
}

Bounds SkinnedMeshRenderer::localBounds() const {
  return sharedMesh ? sharedMesh->bounds() : Bounds();
}

Bounds SpriteRenderer::localBounds() const { return sprite ? sprite->bounds() : Bounds(); }

void LineRenderer::setPositionCount(int count) {
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

Vector3 LineRenderer::getPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3();
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::setPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero);
  if (useWorldSpace) return boxAround(positions_);
  return Renderer::bounds();
}

Bounds LineRenderer::localBounds() const {
  if (positions_.empty()) return Bounds();
  if (!useWorldSpace) return boxAround(positions_);
  return boxAround(positions_).transformed(transform()->worldToLocalMatrix());
}

}  // namespace engine
