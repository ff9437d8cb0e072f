#pragma once
// Scenes: a scene is a file under data/scenes/ of the data root (its name the file's name, see
// scene_file.h) holding a tree of objects. SceneManager keeps the loaded scenes in load order; objects marked to survive loads
// move out of them into a scene of their own that no lookup over loaded scenes sees.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {

namespace detail {
class World;
struct SceneAccess;
}  // namespace detail

// Scenes stay valid objects after they are unloaded (isLoaded false), so a kept pointer is safe.
class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // The root objects in order (a copy: callers may destroy or move them while iterating).
  std::vector<GameObject*> rootObjects() const { return roots_; }

 private:
  friend class detail::World;
  friend struct detail::SceneAccess;
  std::string name_;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load. The file is read in the first frame after the request (progress
// 0.9); from the next frame on the scene is activated as soon as activation is allowed, then
// `isDone` and progress 1.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void setAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

 private:
  friend struct detail::SceneAccess;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowSceneActivation_ = true;
};

class SceneManager {
 public:
  // Loads at once when called outside a frame; inside a frame (from a component) the load
  // completes at the start of the next frame, so no caller is destroyed under its own feet.
  // False (and an error logged) when the scene cannot be read. Single mode unloads every loaded
  // scene (destroying its objects, and those made outside any scene) when the new one activates.
  static bool loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Null (and an error logged) when the scene cannot be read. Loads queue: one held at 0.9 holds
  // those asked for after it.
  static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name,
                                                         LoadSceneMode mode = LoadSceneMode::Single);

  static int sceneCount();
  static Scene* sceneAt(int index);
  static Scene* getSceneByName(std::string_view name);
  // Where new root objects go: the last scene loaded in single mode unless set otherwise.
  static Scene* activeScene();
  static bool setActiveScene(Scene* scene);

  // Moves the object's root out of the loaded scenes so that loads no longer destroy it.
  static void dontDestroyOnLoad(GameObject* object);

  // Host: finishes the loads whose time has come (the first step of every frame).
  static void processLoads();
};

}  // namespace engine
