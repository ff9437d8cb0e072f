#include "engine/object/builder.h"

#include "engine/object/world.h"
#include "engine/scene/scene.h"

namespace engine {

GameObject* buildTree(std::string name, const std::function<void(GameObject& root)>& build,
                      Transform* parent, bool active) {
  GameObject* root = detail::World::create(std::move(name), parent,
                                           parent ? nullptr : SceneManager::activeScene(), false);
  Ref<GameObject> held(root);
  build(*root);
  if (held) root->setActive(active);
  return held.get();
}

}  // namespace engine
