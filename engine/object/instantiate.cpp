#include "engine/object/instantiate.h"

#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

struct CopiedComponent {
  const Component* original;
  Component* copy;
};

struct Copied {
  std::vector<std::pair<const GameObject*, GameObject*>> objects;
  std::vector<CopiedComponent> components;
};

// Copies `original`'s subtree below `copy` (already made) with the wake held by the caller.
void copyTree(const GameObject& original, GameObject& copy, Copied& copied) {
  copy.setTag(original.tag());
  copy.setLayer(original.layer());
  copied.objects.emplace_back(&original, &copy);

  const Transform* fromTransform = original.transform();
  const ComponentType& transformType = fromTransform->type();
  if (&transformType != &copy.transform()->type()) transformType.addTo(copy);
  for (const Component* component : original.components()) {
    const ComponentType& type = component == fromTransform ? transformType : component->type();
    Component* made = component == fromTransform ? copy.transform() : type.addTo(copy);
    if (!made) continue;
    type.copyFields(*component, *made);
    made->setEnabled(component->enabled());
    copied.components.push_back({component, made});
  }
  Transform* toTransform = copy.transform();
  toTransform->setLocalPosition(fromTransform->localPosition());
  toTransform->setLocalRotation(fromTransform->localRotation());
  toTransform->setLocalScale(fromTransform->localScale());

  for (int i = 0; i < fromTransform->childCount(); ++i) {
    const GameObject& child = *fromTransform->getChild(i)->gameObject();
    GameObject* childCopy = detail::World::create(child.name(), toTransform, nullptr, child.activeSelf());
    copyTree(child, *childCopy, copied);
  }
}

}  // namespace

namespace detail {

GameObject* instantiateTree(const GameObject& original, Transform* parent, bool worldPositionStays,
                            ObjectRemap& remap, const WorldPose* pose) {
  // The root stays inactive until every field is copied and remapped, so nothing wakes early.
  GameObject* copy =
      World::create(original.name() + "(Clone)", nullptr, SceneManager::activeScene(), false);
  Copied copied;
  copyTree(original, *copy, copied);
  // Filled once the tree is copied, the remap sizes its buckets once.
  remap.reserve(remap.size() + copied.objects.size() + copied.components.size());
  for (const auto& [from, to] : copied.objects) remap[from] = to;
  for (const CopiedComponent& entry : copied.components) remap[entry.original] = entry.copy;
  for (const CopiedComponent& entry : copied.components) entry.copy->type().remapFields(*entry.copy, remap);

  Transform* transform = copy->transform();
  const Transform* from = original.transform();
  if (!parent || worldPositionStays) {
    transform->setLocalPosition(from->position());
    transform->setLocalRotation(from->rotation());
    if (parent) transform->setLocalScale(from->lossyScale());
  }
  if (parent) transform->setParent(parent, worldPositionStays);
  if (pose) {
    transform->setPosition(pose->position);
    transform->setRotation(pose->rotation);
  }
  copy->setActive(original.activeSelf());
  return copy;
}

}  // namespace detail

GameObject* instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    logError("instantiate: the original is null");
    return nullptr;
  }
  ObjectRemap remap;
  return detail::instantiateTree(*original, parent, worldPositionStays, remap);
}

GameObject* instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  if (!original) {
    logError("instantiate: the original is null");
    return nullptr;
  }
  ObjectRemap remap;
  detail::WorldPose pose{position, rotation};
  return detail::instantiateTree(*original, parent, true, remap, &pose);
}

}  // namespace engine
