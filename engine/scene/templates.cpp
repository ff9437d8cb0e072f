#include "engine/scene/templates.h"

#include <map>
#include <string>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/resources.h"
#include "engine/scene/scene_file.h"

namespace engine {

namespace {

std::map<std::string, Ref<GameObject>, std::less<>>& loadedTemplates() {
  static std::map<std::string, Ref<GameObject>, std::less<>> templates;
  return templates;
}

}  // namespace

GameObject* Templates::load(std::string_view name) {
  auto found = loadedTemplates().find(name);
  if (found != loadedTemplates().end() && found->second) return found->second.get();
  std::optional<nlohmann::json> file = readObjectTreeFile(dataRoot() / "templates", name, "Template");
  if (!file) return nullptr;
  ObjectTree tree;
  try {
    tree = readObjectTree(*file, nullptr, "Template \"" + std::string(name) + "\"");
  } catch (const std::exception& error) {
    logError("Template \"" + std::string(name) + "\" could not be loaded: " + error.what());
    return nullptr;
  }
  if (tree.roots.size() != 1) {
    logError("Template \"" + std::string(name) + "\" must have exactly one root");
    for (GameObject* root : tree.roots) destroyImmediate(root);
    return nullptr;
  }
  GameObject* root = tree.roots.front();
  detail::World::markTemplate(*root);
  root->setActive(tree.rootActive.front());
  loadedTemplates()[std::string(name)] = root;
  return root;
}

}  // namespace engine
