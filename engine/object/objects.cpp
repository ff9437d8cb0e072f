#include <algorithm>
#include <limits>
#include <map>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/scene/scene.h"
#include "engine/time.h"

namespace engine {

namespace {

struct PendingDestroy {
  Ref<Object> target;
  float due;
};

}  // namespace

namespace detail {

// What decides whether a component is due in a pass: the tree (which objects are active, which
// components are made, woken or destroyed), the components enabled or disabled, those started.
struct PassChanges {
  std::uint64_t structure = 0;
  std::uint64_t enables = 0;
  std::uint64_t starts = 0;
  bool operator==(const PassChanges&) const = default;
};

// The components one pass of the frame goes through, in creation order, and those of them that
// were due when nothing that decides it had changed since: while nothing changes, the pass calls
// only these, each still looked at in its turn.
struct PassList {
  std::vector<std::shared_ptr<Life>> entries;
  std::vector<std::size_t> due;  // positions in entries
  bool dueKnown = false;
  PassChanges dueAt;
};

}  // namespace detail

namespace {

struct ObjectsState {
  std::uint64_t nextSerial = 1;
  std::map<std::uint64_t, std::unique_ptr<GameObject>> objects;  // creation order
  std::vector<Ref<Component>> components;                        // creation order
  // The frame's passes go through shorter lists: the components not yet started, and those
  // whose type may have an update of its own. Each pass drops from its list what can no longer
  // concern it (destroyed, started, a type found to have no update).
  detail::PassList starting;
  detail::PassList updating;
  std::vector<bool> withoutUpdate;  // by type index: the type's update is the empty one
  int passesRunning = 0;  // the lists change only while no pass goes through them
  detail::PassChanges changes;
  std::vector<PendingDestroy> pendingDestroys;  // request order
};

ObjectsState& objectsState() {
  static ObjectsState instance;
  return instance;
}

// The object and its descendants, parents before children.
template <class Entry>
void collectTree(GameObject& object, std::vector<Entry>& out) {
  out.emplace_back(&object);
  const Transform* transform = object.transform();
  for (int i = 0; i < transform->childCount(); ++i) collectTree(*transform->getChild(i)->gameObject(), out);
}

const GameObject& rootOf(const GameObject& object) {
  const Transform* at = object.transform();
  while (at->parent()) at = at->parent();
  return *at->gameObject();
}

}  // namespace

namespace detail {

GameObject* World::create(std::string name, Transform* parent, Scene* scene, bool active) {
  changedStructure();
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* object = owned.get();
  object->name_ = std::move(name);
  object->activeSelf_ = active;
  object->serial_ = objectsState().nextSerial++;
  objectsState().objects.emplace(object->serial_, std::move(owned));
  object->attach(std::make_unique<Transform>(), componentType<Transform>().index());
  if (parent) {
    object->transform()->parent_ = parent;
    parent->children_.push_back(object->transform());
  } else {
    linkRoot(*object, scene);
  }
  refreshActivation(*object);
  return object;
}

Component* World::attach(GameObject& object, std::unique_ptr<Component> owned, std::uint32_t typeIndex) {
  changedStructure();
  Component* component = owned.get();
  component->gameObject_ = &object;
  component->typeIndex_ = typeIndex;
  auto* newTransform = dynamic_cast<Transform*>(component);
  if (newTransform && !object.components_.empty()) {
    // A specialised transform takes the place of the plain one, with its pose and hierarchy.
    Transform* old = object.transform();
    newTransform->parent_ = old->parent_;
    newTransform->children_ = std::move(old->children_);
    newTransform->localPosition_ = old->localPosition_;
    newTransform->localRotation_ = old->localRotation_;
    newTransform->localScale_ = old->localScale_;
    for (Transform* child : newTransform->children_) child->parent_ = newTransform;
    if (old->parent_) {
      auto& siblings = old->parent_->children_;
      *std::find(siblings.begin(), siblings.end(), old) = newTransform;
    }
    newTransform->awoken_ = old->awoken_;
    object.components_.front() = std::move(owned);
  } else {
    object.components_.push_back(std::move(owned));
  }
  objectsState().components.emplace_back(component);
  objectsState().starting.entries.push_back(component->life());
  objectsState().updating.entries.push_back(component->life());
  if (!object.destroying_ && object.activeInHierarchy()) {
    if (!component->awoken_) {
      component->awoken_ = true;
      guardHook(component, "awake", [&] { component->awake(); });
    }
    if (component->life()->object && component->enabled_ && !component->enableCalled_ &&
        object.activeInHierarchy()) {
      component->enableCalled_ = true;
      guardHook(component, "onEnable", [&] { component->onEnable(); });
    }
  }
  return component;
}

bool World::activeInHierarchy(const GameObject& object) {
  const Transform* at = object.transform();
  while (true) {
    const GameObject* node = at->gameObject();
    if (!node->activeSelf_) return false;
    if (!at->parent()) return !node->template_;
    at = at->parent();
  }
}

bool World::activationHookDue(const GameObject& node, bool active) {
  if (active && !node.activeSelf_) return false;  // nothing below wakes or enables
  if (!active || !node.destroying_) {
    for (const auto& component : node.components_) {
      if (active ? !component->destroying_ && (!component->awoken_ || (component->enabled_ && !component->enableCalled_))
                 : component->enableCalled_) {
        return true;
      }
    }
  }
  const Transform* transform = node.transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    if (activationHookDue(*transform->getChild(i)->gameObject(), active)) return true;
  }
  return false;
}

void World::refreshActivation(GameObject& object) {
  changedStructure();
  const bool active = object.activeInHierarchy();
  // Most changes (a new object, a move under an inactive parent) call no hook: they allocate
  // nothing. Hooks may change the tree, so the ones due run over a snapshot of handles.
  if (!activationHookDue(object, active)) return;
  std::vector<Ref<GameObject>> objects;
  collectTree(object, objects);
  std::vector<Ref<Component>> components;
  if (active) {
    for (const Ref<GameObject>& node : objects) {
      if (!node || node->destroying_ || !node->activeInHierarchy()) continue;
      components.clear();
      for (const auto& component : node->components_) components.emplace_back(component.get());
      for (const Ref<Component>& component : components) {
        if (!component || component->destroying_) continue;
        if (!component->awoken_) {
          component->awoken_ = true;
          guardHook(component, "awake", [&] { component->awake(); });
        }
        if (component && node && component->enabled_ && !component->enableCalled_ &&
            node->activeInHierarchy()) {
          component->enableCalled_ = true;
          guardHook(component, "onEnable", [&] { component->onEnable(); });
        }
      }
    }
  } else {
    for (const Ref<GameObject>& node : objects) {
      if (!node) continue;
      components.clear();
      for (const auto& component : node->components_) components.emplace_back(component.get());
      for (const Ref<Component>& component : components) {
        if (component && component->enableCalled_) {
          component->enableCalled_ = false;
          guardHook(component, "onDisable", [&] { component->onDisable(); });
        }
      }
    }
  }
}

void World::setEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  ++objectsState().changes.enables;
  if (enabled) {
    if (component.awoken_ && !component.enableCalled_ && !component.destroying_ &&
        component.gameObject_->activeInHierarchy()) {
      component.enableCalled_ = true;
      guardHook(&component, "onEnable", [&] { component.onEnable(); });
    }
  } else if (component.enableCalled_) {
    component.enableCalled_ = false;
    guardHook(&component, "onDisable", [&] { component.onDisable(); });
  }
}

void World::requestDestroy(Object* object, float delay) {
  if (!object || object->destroying_) return;
  float due = Time::time() + std::max(delay, 0.0f);
  if (object->destroyRequested_) {
    for (PendingDestroy& pending : objectsState().pendingDestroys) {
      if (pending.target.get() == object) pending.due = std::min(pending.due, due);
    }
    return;
  }
  object->destroyRequested_ = true;
  objectsState().pendingDestroys.push_back({Ref<Object>(object), due});
}

void World::destroyNow(Object* object) {
  if (!object || object->destroying_) return;
  changedStructure();
  if (auto* component = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(component)) {
      logError("A transform cannot be destroyed on its own; destroy its game object");
      return;
    }
    if (component->gameObject_->destroying_) return;  // goes with its object
    component->destroying_ = true;
    if (component->enableCalled_) {
      component->enableCalled_ = false;
      guardHook(component, "onDisable", [&] { component->onDisable(); });
    }
    if (component->awoken_) guardHook(component, "onDestroy", [&] { component->onDestroy(); });
    auto& list = component->gameObject_->components_;
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const auto& owned) { return owned.get() == component; });
    if (found == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*found);
    list.erase(found);
    owned->life()->object = nullptr;
    changedStructure();  // again: the hooks above ran on the tree before the change
    return;
  }
  auto* root = static_cast<GameObject*>(object);
  std::vector<GameObject*> tree;
  collectTree(*root, tree);
  if (std::any_of(tree.begin(), tree.end(), [](GameObject* node) { return node->destroying_; })) {
    // Asked for from an onDestroy inside this tree: finish that destroy first.
    requestDestroy(root, 0.0f);
    return;
  }
  for (GameObject* node : tree) {
    node->destroying_ = true;
    for (const auto& component : node->components_) component->destroying_ = true;
  }
  for (GameObject* node : tree) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* component = node->components_[i].get();
      if (component->enableCalled_) {
        component->enableCalled_ = false;
        guardHook(component, "onDisable", [&] { component->onDisable(); });
      }
    }
  }
  for (GameObject* node : tree) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component* component = node->components_[i].get();
      if (component->awoken_) guardHook(component, "onDestroy", [&] { component->onDestroy(); });
    }
  }
  Transform* transform = root->transform();
  if (transform->parent_) {
    auto& siblings = transform->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), transform));
    transform->parent_ = nullptr;
  } else {
    unlinkRoot(*root);
  }
  changedStructure();  // again: the hooks above ran on the tree before the change
  // Every handle reads null before any memory goes, children first.
  for (GameObject* node : tree) {
    node->life()->object = nullptr;
    for (const auto& component : node->components_) component->life()->object = nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> doomed;
  for (auto node = tree.rbegin(); node != tree.rend(); ++node) {
    auto found = objectsState().objects.find((*node)->serial_);
    doomed.push_back(std::move(found->second));
    objectsState().objects.erase(found);
  }
  for (auto& node : doomed) {
    while (!node->components_.empty()) node->components_.pop_back();
  }
}

void World::linkRoot(GameObject& object, Scene* scene, int index) {
  changedStructure();
  object.scene_ = scene;
  if (!scene) return;
  auto& roots = scene->roots_;
  if (index < 0 || index > static_cast<int>(roots.size())) {
    roots.push_back(&object);
  } else {
    roots.insert(roots.begin() + index, &object);
  }
}

void World::unlinkRoot(GameObject& object) {
  changedStructure();
  if (object.scene_) {
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
  object.scene_ = nullptr;
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) {
  std::vector<Ref<GameObject>> objects;
  for (auto& [serial, object] : objectsState().objects) objects.emplace_back(object.get());
  for (const Ref<GameObject>& object : objects) {
    if (object && !object->destroying_ && !rootOf(*object).template_) visit(*object);
  }
}

std::vector<Ref<Component>> World::liveComponents() {
  auto& list = objectsState().components;
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Component>& c) { return !c; }),
             list.end());
  return list;
}

std::uint64_t World::structure() { return objectsState().changes.structure; }
void World::changedStructure() { ++objectsState().changes.structure; }

template <class Keep, class IsDue, class Visit>
void World::pass(PassList& list, bool startsMatter, Keep&& keep, IsDue&& isDue, Visit&& visit) {
  ObjectsState& state = objectsState();
  // A pass inside another (a frame stepped from a hook) changes no list: it goes through all.
  const bool outermost = state.passesRunning == 0;
  if (outermost && (!list.dueKnown || !(list.dueAt == state.changes))) {
    std::erase_if(list.entries, [&](const std::shared_ptr<Life>& entry) {
      return !entry->object || !keep(*static_cast<const Component*>(entry->object));
    });
    list.due.clear();
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      if (isDue(*static_cast<const Component*>(list.entries[i]->object))) list.due.push_back(i);
    }
    list.dueKnown = true;
    list.dueAt = state.changes;
  }
  // Like a copy of the list taken now: what is added during the pass lies beyond `count`, and
  // an entry destroyed before its turn reads null. Nothing is dropped while it runs, so each
  // entry keeps its component's life record alive.
  ++state.passesRunning;
  const std::size_t count = list.entries.size();
  auto visitAt = [&](std::size_t i) {
    const Life& life = *list.entries[i];
    if (life.object) visit(*static_cast<Component*>(life.object), life);
  };
  std::size_t rest = 0;  // where the pass goes on through every entry
  if (outermost) {
    rest = count;
    const PassChanges before = state.changes;
    auto changed = [&] {
      return state.changes.structure != before.structure || state.changes.enables != before.enables ||
             (startsMatter && state.changes.starts != before.starts);
    };
    for (const std::size_t i : list.due) {
      visitAt(i);
      // Something that decides who is due changed: from here on, every entry is looked at.
      if (changed()) {
        rest = i + 1;
        break;
      }
    }
  }
  for (std::size_t i = rest; i < count; ++i) visitAt(i);
  --state.passesRunning;
}

void World::startPending() {
  auto due = [](const Component& component) {
    return !component.started_ && component.awoken_ && component.enabled_ && !component.destroying_ &&
           component.gameObject_->activeInHierarchy();
  };
  pass(
      objectsState().starting, false, [](const Component& component) { return !component.started_; }, due,
      [&](Component& component, const Life& life) {
        if (!due(component)) return;
        component.started_ = true;
        ++objectsState().changes.starts;
        guardHeldHook(component, life, "start", [&] { component.start(); });
      });
}

void World::updateActive() {
  const std::vector<bool>& without = objectsState().withoutUpdate;
  auto hasUpdate = [&](const Component& component) {
    return component.typeIndex_ >= without.size() || !without[component.typeIndex_];
  };
  auto due = [](const Component& component) {
    return component.started_ && component.enabled_ && !component.destroying_ &&
           component.gameObject_->activeInHierarchy();
  };
  pass(
      objectsState().updating, true, hasUpdate,
      [&](const Component& component) { return hasUpdate(component) && due(component); },
      [&](Component& component, const Life& life) {
        if (due(component)) guardHeldHook(component, life, "update", [&] { component.update(); });
      });
}

std::vector<Component*> World::dueToUpdate() {
  std::vector<Component*> due;
  const std::vector<bool>& without = objectsState().withoutUpdate;
  for (const std::shared_ptr<Life>& life : objectsState().updating.entries) {
    auto* component = static_cast<Component*>(life->object);
    if (!component || !component->started_ || !component->enabled_ || component->destroying_ ||
        !component->gameObject_->activeInHierarchy()) {
      continue;
    }
    if (component->typeIndex_ < without.size() && without[component->typeIndex_]) continue;
    due.push_back(component);
  }
  return due;
}

bool World::dueToStart() {
  for (const std::shared_ptr<Life>& life : objectsState().starting.entries) {
    auto* component = static_cast<Component*>(life->object);
    if (component && !component->started_ && component->awoken_ && component->enabled_ &&
        !component->destroying_ && component->gameObject_->activeInHierarchy()) {
      return true;
    }
  }
  return false;
}

void World::runUpdate(Component& component) {
  guardHeldHook(component, *component.life(), "update", [&] { component.update(); });
}

void World::markWithoutUpdate(const Component& component) {
  std::vector<bool>& without = objectsState().withoutUpdate;
  const std::uint32_t index = component.typeIndex_;
  if (index == kNoTypeIndex) return;
  if (index >= without.size()) without.resize(index + 1, false);
  without[index] = true;
  objectsState().updating.dueKnown = false;  // the next pass drops the type's components
}

void World::runDueDestroys(float now) {
  // Destroys requested while these run (from onDestroy) are carried out in the same pass.
  auto& pending = objectsState().pendingDestroys;
  bool more = true;
  while (more) {
    more = false;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (!pending[i].target) {
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        continue;
      }
      if (pending[i].due > now) continue;
      Ref<Object> target = pending[i].target;
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      destroyNow(target.get());
      more = true;
      break;
    }
  }
}

bool World::receivesApplicationHooks(const Ref<Component>& component) {
  return component && component->awoken_ && component->enabled_ && !component->destroying_ &&
         component->gameObject_->activeInHierarchy();
}

void World::applicationPause(bool paused) {
  for (const Ref<Component>& component : liveComponents()) {
    if (receivesApplicationHooks(component)) guardHook(component, "onApplicationPause", [&] { component->onApplicationPause(paused); });
  }
}

void World::applicationFocus(bool focused) {
  for (const Ref<Component>& component : liveComponents()) {
    if (receivesApplicationHooks(component)) guardHook(component, "onApplicationFocus", [&] { component->onApplicationFocus(focused); });
  }
}

void World::applicationQuit() {
  for (const Ref<Component>& component : liveComponents()) {
    if (receivesApplicationHooks(component)) guardHook(component, "onApplicationQuit", [&] { component->onApplicationQuit(); });
  }
}

void collectInChildren(const GameObject& object, bool includeInactive,
                       std::vector<const GameObject*>& out) {
  if (!includeInactive && !object.activeInHierarchy()) return;
  out.push_back(&object);
  for (int i = 0; i < object.transform()->childCount(); ++i) {
    collectInChildren(*object.transform()->getChild(i)->gameObject(), includeInactive, out);
  }
}

void findObject(const std::function<bool(GameObject&)>& visit) {
  bool stop = false;
  World::forEachObject([&](GameObject& object) {
    if (!stop) stop = visit(object);
  });
}

}  // namespace detail

GameObject* GameObject::create(std::string name, Transform* parent) {
  return detail::World::create(std::move(name), parent, parent ? nullptr : SceneManager::activeScene());
}

bool GameObject::activeInHierarchy() const { return detail::World::activeInHierarchy(*this); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  detail::World::refreshActivation(*this);
}

Scene* GameObject::scene() const { return rootOf(*this).scene_; }

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> list;
  for (const auto& component : components_) list.push_back(component.get());
  return list;
}

Component* GameObject::attach(std::unique_ptr<Component> component, std::uint32_t typeIndex) {
  return detail::World::attach(*this, std::move(component), typeIndex);
}

Transform* Component::transform() const { return gameObject_->transform(); }
void Component::update() { detail::World::markWithoutUpdate(*this); }
const std::string& Component::name() const { return gameObject_->name(); }
void Component::setEnabled(bool enabled) { detail::World::setEnabled(*this, enabled); }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

const ComponentType& Component::type() const {
  const ComponentType* found = ComponentRegistry::find(typeid(*this));
  // Every component comes through addComponent, which registers its type first.
  return *found;
}

void destroy(Object* object, float delay) { detail::World::requestDestroy(object, delay); }
void destroyImmediate(Object* object) { detail::World::destroyNow(object); }

}  // namespace engine
