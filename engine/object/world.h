#pragma once
// The engine's side of the object tree: ownership of every game object, waking and disabling,
// destruction, and the per-frame passes the host runs. Not for game code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {
class Scene;
}

namespace engine::detail {

struct PassList;

class World {
 public:
  // A new object under `parent`, else at the root of `scene` (which may be null).
  static GameObject* create(std::string name, Transform* parent, Scene* scene, bool active = true);
  static Component* attach(GameObject& object, std::unique_ptr<Component> component, std::uint32_t typeIndex);

  // Wakes and enables what became active under `object`, disables what stopped being active.
  static void refreshActivation(GameObject& object);
  // Whether refreshing `node`'s subtree, active in the hierarchy or not, calls a hook.
  static bool activationHookDue(const GameObject& node, bool active);
  static void setEnabled(Component& component, bool enabled);
  static bool activeInHierarchy(const GameObject& object);

  static void requestDestroy(Object* object, float delay);
  static void destroyNow(Object* object);

  // Roots: moving an object in or out of a scene's list of roots.
  static void linkRoot(GameObject& object, Scene* scene, int index = -1);
  static void unlinkRoot(GameObject& object);
  static void markTemplate(GameObject& root) {
    changedStructure();
    root.template_ = true;
  }

  // A number that changes whenever the tree may have: an object or component made or destroyed,
  // an object moved, reordered, activated or deactivated. What is derived from the tree alone
  // (which objects are active, which components lie where) holds while it stays the same.
  static std::uint64_t structure();
  static void changedStructure();

  // Every live game object outside templates, in creation order.
  static void forEachObject(const std::function<void(GameObject&)>& visit);

  // The passes of a frame.
  static void startPending();
  static void updateActive();
  static void runDueDestroys(float now);
  static void applicationPause(bool paused);
  static void applicationFocus(bool focused);
  static void applicationQuit();
  // Reached from the empty update: components of this one's type are no longer updated.
  static void markWithoutUpdate(const Component& component);

  // For measuring the frame against a floor that does the same work directly (the benchmarks):
  // the components the update pass would call now, in its order, and one update as it runs it.
  static std::vector<Component*> dueToUpdate();
  static bool dueToStart();
  static void runUpdate(Component& component);

 private:
  template <class Keep, class IsDue, class Visit>
  static void pass(PassList& list, bool startsMatter, Keep&& keep, IsDue&& isDue, Visit&& visit);
  static std::vector<Ref<Component>> liveComponents();
  static bool receivesApplicationHooks(const Ref<Component>& component);
};

}  // namespace engine::detail
