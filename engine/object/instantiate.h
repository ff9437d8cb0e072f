#pragma once
// Copies of object trees (scene objects and templates alike). The copy has every serialized
// field of every component; handles that pointed into the original tree point into the copy,
// handles to anything else are kept. The copy's root is named after the original with "(Clone)"
// appended, and the copy wakes at once when it is active in the hierarchy.
#include "engine/math/math.h"
#include "engine/object/game_object.h"

namespace engine {

// Without a parent the copy is a root of the active scene at the original's world pose. Under a
// parent it keeps the original's local pose, or its world pose with `worldPositionStays`.
GameObject* instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// The copy at a world position and rotation.
GameObject* instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

namespace detail {
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
};
// The copy, and each original object and component -> its copy in `remap`. A given pose
// replaces the original's.
GameObject* instantiateTree(const GameObject& original, Transform* parent, bool worldPositionStays,
                            ObjectRemap& remap, const WorldPose* pose = nullptr);
}  // namespace detail

// Copies the component's whole object tree and returns the copy of the component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (!original) return nullptr;
  ObjectRemap remap;
  detail::instantiateTree(*original->gameObject(), parent, worldPositionStays, remap);
  return static_cast<T*>(remap.at(original));
}

}  // namespace engine
