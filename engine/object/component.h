#pragma once
// A component: behaviour and data attached to a game object, driven through lifecycle hooks.
//
// Order of the hooks: `awake` once, when its object is first active in the hierarchy (at once
// for components added to or copied into an active tree); `onEnable` each time it becomes enabled
// and active; `start` once, at the beginning of the first frame in which it is enabled and active,
// before its first `update`; `update` every frame while enabled and active; `onDisable` when it
// stops being enabled and active (also before it is destroyed); `onDestroy` once, if it woke.
#include <string>
#include <vector>

#include "engine/object/object.h"

namespace engine {

class ComponentType;
class GameObject;
class Transform;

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
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationPause(bool paused) { (void)paused; }
  virtual void onApplicationFocus(bool focused) { (void)focused; }
  virtual void onApplicationQuit() {}

 private:
  friend class detail::World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
};

}  // namespace engine
