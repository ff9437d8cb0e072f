#pragma once
// A game object: a named node of the scene tree with a Transform and a list of components.
// Objects are created with GameObject::create (or copied with instantiate, or loaded with a
// scene) and belong to the engine until destroyed; code holds them by pointer for the moment
// and by Ref across frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/object/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // A new active object under `parent` (keeping the local pose at identity), or at the root of
  // the active scene.
  static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its parents (and not part of a template).
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform* transform() const { return static_cast<Transform*>(components_.front().get()); }
  // The scene it belongs to (through its root); null for templates and objects made outside one.
  Scene* scene() const;

  std::vector<Component*> components() const;

  template <class T>
  T* addComponent();
  Component* addComponent(const ComponentType& type) { return type.addTo(*this); }

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Self first, then the children depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // Self first, then up the parents; inactive objects only when asked.
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;

 private:
  friend class detail::World;
  template <class T>
  friend Component* detail::addComponentOf(GameObject&);
  GameObject() = default;
  Component* attach(std::unique_ptr<Component> component, std::uint32_t typeIndex);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool template_ = false;  // a template root: the tree never wakes
  Scene* scene_ = nullptr;  // roots only
  std::uint64_t serial_ = 0;  // creation order
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
template <class T>
Component* addComponentOf(GameObject& object) {
  const std::uint32_t typeIndex = componentType<T>().index();
  return object.attach(std::make_unique<T>(), typeIndex);
}
void collectInChildren(const GameObject& object, bool includeInactive,
                       std::vector<const GameObject*>& out);
// Live objects outside templates, in creation order, until `visit` returns true.
void findObject(const std::function<bool(GameObject&)>& visit);
}  // namespace detail

// The first component of a type on an object active in the hierarchy (any object when asked),
// in creation order of the objects; templates are not searched.
template <class T>
T* findObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  detail::findObject([&](GameObject& object) {
    if (!includeInactive && !object.activeInHierarchy()) return false;
    found = object.getComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
T* GameObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
  return static_cast<T*>(detail::addComponentOf<T>(*this));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& component : components_) {
    if (auto* found = detail::componentAs<T>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* typed = detail::componentAs<T>(component.get())) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objects;
  detail::collectInChildren(*this, includeInactive, objects);
  for (const GameObject* object : objects) {
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<const GameObject*> objects;
  detail::collectInChildren(*this, includeInactive, objects);
  std::vector<T*> found;
  for (const GameObject* object : objects) {
    for (T* typed : object->getComponents<T>()) found.push_back(typed);
  }
  return found;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
  for (Transform* at = transform(); at; at = at->parent()) {
    GameObject* object = at->gameObject();
    if (!includeInactive && !object->activeInHierarchy()) continue;
    if (T* found = object->getComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
  return gameObject_->getComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
  return gameObject_->getComponentInParent<T>(includeInactive);
}

}  // namespace engine
