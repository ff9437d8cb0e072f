#include <algorithm>
#include <deque>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_cancel.h"
#include "engine/scene/scene_file.h"

namespace engine {

namespace detail {
struct SceneAccess {
  static void setName(Scene& scene, std::string name) { scene.name_ = std::move(name); }
  static void setLoaded(Scene& scene, bool loaded) { scene.loaded_ = loaded; }
  static void setProgress(AsyncOperation& operation, float progress, bool done) {
    operation.progress_ = progress;
    operation.done_ = done;
  }
};
}  // namespace detail

namespace {

using detail::SceneAccess;

struct PendingLoad {
  std::string name;
  LoadSceneMode mode;
  nlohmann::json file;
  std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load asked for in a frame
  std::unique_ptr<Scene> scene;                // once built
  ObjectTree tree;
  bool built = false;
};

struct Scenes {
  std::vector<std::unique_ptr<Scene>> loaded;   // load order
  std::vector<std::unique_ptr<Scene>> unloaded;  // kept so that old pointers stay valid
  Scene* active = nullptr;
  std::unique_ptr<Scene> kept;  // objects that survive loads
  std::deque<PendingLoad> pending;
};

Scenes& scenes() {
  static Scenes instance;
  return instance;
}

std::optional<nlohmann::json> readScene(const std::string& name) {
  return readObjectTreeFile(dataRoot() / "scenes", name, "Scene");
}

// False when the file does not describe a tree (logged).
bool build(PendingLoad& load) {
  load.scene = std::make_unique<Scene>();
  try {
    load.tree = readObjectTree(load.file, load.scene.get(), "Scene \"" + load.name + "\"");
  } catch (const std::exception& error) {
    logError("Scene \"" + load.name + "\" could not be loaded: " + error.what());
    return false;
  }
  load.file = nullptr;
  load.built = true;
  return true;
}

void unloadAll() {
  Scenes& s = scenes();
  for (auto& scene : s.loaded) {
    for (GameObject* root : scene->rootObjects()) destroyImmediate(root);
    SceneAccess::setLoaded(*scene, false);
    s.unloaded.push_back(std::move(scene));
  }
  s.loaded.clear();
  s.active = nullptr;
  // Roots made while no scene was loaded go as well.
  std::vector<Ref<GameObject>> loose;
  detail::World::forEachObject([&](GameObject& object) {
    if (!object.transform()->parent() && !object.scene()) loose.emplace_back(&object);
  });
  for (const Ref<GameObject>& object : loose) destroyImmediate(object.get());
}

void activate(PendingLoad& load) {
  Scenes& s = scenes();
  if (load.mode == LoadSceneMode::Single) unloadAll();
  Scene* scene = load.scene.get();
  SceneAccess::setName(*scene, load.name);
  SceneAccess::setLoaded(*scene, true);
  s.loaded.push_back(std::move(load.scene));
  if (load.mode == LoadSceneMode::Single || !s.active) s.active = scene;
  activateObjectTree(load.tree);
  if (load.operation) {
    SceneAccess::setProgress(*load.operation, 1.0f, true);
  }
}

}  // namespace

bool SceneManager::loadScene(const std::string& name, LoadSceneMode mode) {
  std::optional<nlohmann::json> file = readScene(name);
  if (!file) return false;
  PendingLoad load{name, mode, std::move(*file), nullptr, nullptr, {}, false};
  if (Host::inFrame()) {
    scenes().pending.push_back(std::move(load));
    return true;
  }
  if (!build(load)) return false;
  activate(load);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  std::optional<nlohmann::json> file = readScene(name);
  if (!file) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  scenes().pending.push_back({name, mode, std::move(*file), operation, nullptr, {}, false});
  return operation;
}

void cancelSceneLoad(const std::shared_ptr<AsyncOperation>& operation) {
  if (!operation) return;
  auto& pending = scenes().pending;
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [&operation](const PendingLoad& load) { return load.operation == operation; }),
                pending.end());
}

void SceneManager::processLoads() {
  auto& pending = scenes().pending;
  // A load built in this frame activates in a later one; the first held load holds the rest.
  bool builtThisFrame = false;
  while (!pending.empty()) {
    PendingLoad& load = pending.front();
    if (!load.operation) {
      if (build(load)) activate(load);
      pending.pop_front();
      continue;
    }
    if (!load.built) {
      if (builtThisFrame) return;
      builtThisFrame = true;
      if (!build(load)) {
        SceneAccess::setProgress(*load.operation, load.operation->progress(), true);
        pending.pop_front();
        continue;
      }
      SceneAccess::setProgress(*load.operation, 0.9f, false);
      return;
    }
    if (!load.operation->allowSceneActivation()) return;
    activate(load);
    pending.pop_front();
  }
}

int SceneManager::sceneCount() { return static_cast<int>(scenes().loaded.size()); }

Scene* SceneManager::sceneAt(int index) {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return scenes().loaded[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::getSceneByName(std::string_view name) {
  for (auto& scene : scenes().loaded) {
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

Scene* SceneManager::activeScene() { return scenes().active; }

bool SceneManager::setActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  scenes().active = scene;
  return true;
}

void SceneManager::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Scenes& s = scenes();
  if (!s.kept) {
    s.kept = std::make_unique<Scene>();
    SceneAccess::setName(*s.kept, "DontDestroyOnLoad");
    SceneAccess::setLoaded(*s.kept, true);
  }
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene() == s.kept.get()) return;
  detail::World::unlinkRoot(*root);
  detail::World::linkRoot(*root, s.kept.get());
}

}  // namespace engine
