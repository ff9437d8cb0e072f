#include "engine/scene/scene.h"

namespace engine {

Scene* SceneManager::activeScene() { return nullptr; }

}  // namespace engine
namespace engine {
void SceneManager::processLoads() {}
}
