#include "engine/scene/scene_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

using nlohmann::json;

class ReadContext : public FieldReadContext {
 public:
  void resolveLater(const json& reference, std::function<void(Object*)> assign) override {
    pending_.push_back({reference, std::move(assign)});
  }

  void resolve(const std::vector<GameObject*>& roots) {
    for (Pending& entry : pending_) entry.assign(find(entry.reference, roots));
  }

 private:
  struct Pending {
    json reference;
    std::function<void(Object*)> assign;
  };

  static Object* find(const json& reference, const std::vector<GameObject*>& roots) {
    if (!reference.is_object() || !reference.contains("ref") || !reference["ref"].is_string()) {
      logError("A reference must be {\"ref\": path}: " + reference.dump());
      return nullptr;
    }
    const std::string path = reference["ref"].get<std::string>();
    std::string_view rest = path;
    std::size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    Transform* at = nullptr;
    for (GameObject* root : roots) {
      if (root->name() == rootName) {
        at = root->transform()->find(rest);
        if (at) break;
      }
    }
    if (!at) {
      logError("Reference to a missing object \"" + path + "\"");
      return nullptr;
    }
    if (!reference.contains("component")) return at->gameObject();
    const std::string typeName = reference["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::find(typeName);
    if (type) {
      for (Component* component : at->gameObject()->components()) {
        if (type->isInstance(*component)) return component;
      }
    }
    logError("Reference to a missing component " + typeName + " on \"" + path + "\"");
    return nullptr;
  }

  std::vector<Pending> pending_;
};

class WriteContext : public FieldWriteContext {
 public:
  explicit WriteContext(const std::vector<GameObject*>& roots) : roots_(roots) {}

  std::string pathOf(const GameObject* object) const override {
    if (!object) return {};
    std::string path = object->name();
    const Transform* at = object->transform();
    while (at->parent()) {
      at = at->parent();
      path = at->gameObject()->name() + "/" + path;
    }
    for (GameObject* root : roots_) {
      if (root == at->gameObject()) return path;
    }
    return {};
  }

 private:
  const std::vector<GameObject*>& roots_;
};

Vector3 readVector3(const json& value) {
  Vector3 result;
  ReadContext none;
  FieldTraits<Vector3>::read(value, result, none);
  return result;
}

Quaternion readRotation(const json& value) {
  if (value.is_array() && value.size() == 3) {
    return Quaternion::euler(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  }
  if (value.is_array() && value.size() == 4) {
    return Quaternion(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value[3].get<float>());
  }
  throw std::runtime_error("a rotation is 3 Euler angles or 4 quaternion numbers");
}

void readObject(const json& data, GameObject& object, ReadContext& context) {
  if (data.contains("layer")) object.setLayer(data["layer"].get<int>());
  if (data.contains("tag")) object.setTag(data["tag"].get<std::string>());
  if (data.contains("components")) {
    for (const json& entry : data["components"]) {
      const std::string typeName = entry.at("type").get<std::string>();
      const ComponentType* type = ComponentRegistry::find(typeName);
      if (!type) {
        logError("Unknown component type " + typeName + " on \"" + object.name() + "\"");
        continue;
      }
      Component* component = type == &object.transform()->type() ? object.transform() : type->addTo(object);
      if (!component) continue;
      if (entry.contains("enabled")) component->setEnabled(entry["enabled"].get<bool>());
      type->readFields(*component, entry, context);
    }
  }
  Transform* transform = object.transform();
  if (data.contains("position")) transform->setLocalPosition(readVector3(data["position"]));
  if (data.contains("rotation")) transform->setLocalRotation(readRotation(data["rotation"]));
  if (data.contains("scale")) transform->setLocalScale(readVector3(data["scale"]));
  if (data.contains("children")) {
    for (const json& childData : data["children"]) {
      GameObject* child = detail::World::create(childData.at("name").get<std::string>(), transform,
                                                nullptr, childData.value("active", true));
      readObject(childData, *child, context);
    }
  }
}

json writeObject(GameObject& object, WriteContext& context) {
  json data;
  data["name"] = object.name();
  if (!object.activeSelf()) data["active"] = false;
  if (object.layer() != 0) data["layer"] = object.layer();
  if (object.tag() != "Untagged") data["tag"] = object.tag();
  Transform* transform = object.transform();
  Vector3 position = transform->localPosition();
  Quaternion rotation = transform->localRotation();
  Vector3 scale = transform->localScale();
  if (!position.equals(Vector3::zero)) data["position"] = {position.x, position.y, position.z};
  if (!rotation.equals(Quaternion::identity)) data["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
  if (!scale.equals(Vector3::one)) data["scale"] = {scale.x, scale.y, scale.z};

  json components = json::array();
  const ComponentType& plainTransform = componentType<Transform>();
  for (Component* component : object.components()) {
    if (&component->type() == &plainTransform) continue;
    json entry;
    entry["type"] = component->type().name();
    if (!component->enabled()) entry["enabled"] = false;
    component->type().writeFields(*component, entry, context);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) data["components"] = std::move(components);

  json children = json::array();
  for (int i = 0; i < transform->childCount(); ++i) {
    children.push_back(writeObject(*transform->getChild(i)->gameObject(), context));
  }
  if (!children.empty()) data["children"] = std::move(children);
  return data;
}

}  // namespace

ObjectTree readObjectTree(const json& file, Scene* scene) {
  ObjectTree tree;
  ReadContext context;
  try {
    if (!file.is_object() || !file.contains("roots") || !file["roots"].is_array()) {
      throw std::runtime_error("an object-tree file is {\"roots\": [...]}");
    }
    for (const json& rootData : file["roots"]) {
      GameObject* root =
          detail::World::create(rootData.at("name").get<std::string>(), nullptr, scene, false);
      tree.roots.push_back(root);
      tree.rootActive.push_back(rootData.value("active", true));
      readObject(rootData, *root, context);
    }
    context.resolve(tree.roots);
  } catch (...) {
    for (GameObject* root : tree.roots) destroyImmediate(root);
    throw;
  }
  return tree;
}

void activateObjectTree(const ObjectTree& tree) {
  std::vector<Ref<GameObject>> roots(tree.roots.begin(), tree.roots.end());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i]) roots[i]->setActive(tree.rootActive[i]);
  }
}

json writeObjectTree(const std::vector<GameObject*>& roots) {
  WriteContext context(roots);
  json rootsData = json::array();
  for (GameObject* root : roots) rootsData.push_back(writeObject(*root, context));
  return {{"roots", std::move(rootsData)}};
}

std::optional<std::filesystem::path> objectTreeFile(const std::filesystem::path& folder,
                                                    std::string_view name) {
  std::filesystem::path relative{std::string(name)};
  if (name.empty() || relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == ".." || part == ".") return std::nullopt;
  }
  return folder / (std::string(name) + ".json");
}

std::optional<json> readObjectTreeFile(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view kind) {
  auto path = objectTreeFile(folder, name);
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  if (!in) {
    logError(std::string(kind) + " \"" + std::string(name) + "\" not found");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const std::exception& error) {
    logError(std::string(kind) + " \"" + std::string(name) + "\" is not valid JSON: " + error.what());
    return std::nullopt;
  }
}

}  // namespace engine
