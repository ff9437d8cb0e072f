#pragma once
// A component: behaviour and data attached to a game object, driven through lifecycle hooks.
//
// Order of the hooks: `awake` once, when its object is first active in the hierarchy (at once
// for components added to or copied into an active tree); `onEnable` each time it becomes enabled
// and active; `start` once, at the beginning of the first frame in which it is enabled and active,
// before its first `update`; `update` every frame while enabled and active; `onDisable` when it
// stops being enabled and active (also before it is destroyed); `onDestroy` once, if it woke.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/object.h"

namespace engine {

class Component;
class ComponentType;
class GameObject;
class Transform;

namespace detail {
// The component as a T, or null: dynamic_cast's answer, learned once per registered type of
// component (a dynamic_cast compares type names up the class tree, and a frame asks thousands of
// times). Components of derived types are found as before.
template <class T>
T* componentAs(Component* component);
// A component whose type is not (yet) known to the registry.
inline constexpr std::uint32_t kNoTypeIndex = 0xffffffffu;
}  // namespace detail

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // The registered type of this component (its name and field visitor).
  const ComponentType& type() const;

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent(bool includeInactive = false) const;

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool paused) { (void)paused; }
  virtual void onApplicationFocus(bool focused) { (void)focused; }
  virtual void onApplicationQuit() {}

 private:
  friend class detail::World;
  friend class GameObject;
  template <class T>
  friend T* detail::componentAs(Component* component);
  // Private, so that no override calls it: reaching it tells the engine that the component's type
  // has no update of its own, and the frame stops calling it for that type.
  virtual void update();

  GameObject* gameObject_ = nullptr;
  std::uint32_t typeIndex_ = detail::kNoTypeIndex;  // its type in the registry
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
};

namespace detail {

template <class T>
inline std::vector<std::int8_t> componentTypeAnswers;  // by type index: 0 unknown, 1 a T, -1 not

template <class T>
T* componentAs(Component* component) {
  if (!component) return nullptr;
  std::vector<std::int8_t>& answers = componentTypeAnswers<T>;
  const std::uint32_t index = component->typeIndex_;
  if (index < answers.size() && answers[index] != 0) {
    if (answers[index] < 0) return nullptr;
    if constexpr (requires(Component* c) { static_cast<T*>(c); }) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);
    }
  }
  T* found = dynamic_cast<T*>(component);
  if (index != kNoTypeIndex) {
    if (index >= answers.size()) answers.resize(index + 1, 0);
    answers[index] = found ? 1 : -1;
  }
  return found;
}

}  // namespace detail

}  // namespace engine
