#include "engine/scene/scene_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_includes.h"

namespace engine {

namespace {

using nlohmann::json;

// One step of a path: a name, and which of the siblings of that name (all of them when absent).
struct PathStep {
  std::string name;
  std::optional<std::size_t> index;
};

std::string describe(const json& reference) { return reference.dump(); }

class ReadContext : public FieldReadContext {
 public:
  ReadContext(std::string source, const json* records) : source_(std::move(source)) { records_ = records; }

  void resolveLater(const json& reference, std::function<bool(Object*)> assign) override {
    pending_.push_back({reference, std::move(assign), location()});
  }

  std::string location() const override {
    std::string where = source_;
    if (!objectPath_.empty()) where += ", object \"" + objectPath_ + "\"";
    if (!component_.empty()) where += ", component " + component_;
    const std::string field = fieldPath();
    if (!field.empty()) where += ", field " + field;
    return where;
  }

  // Where the fields being read belong.
  void enterObject(std::string path) { objectPath_ = std::move(path); }
  void enterComponent(std::string type) { component_ = std::move(type); }

  void resolve(const std::vector<GameObject*>& roots) {
    for (Pending& entry : pending_) {
      Object* found = find(entry, roots);
      if (!entry.assign(found)) {
        throw FieldError(entry.location + ": the reference " + describe(entry.reference) +
                         " finds an object of another type");
      }
    }
  }

 private:
  struct Pending {
    json reference;
    std::function<bool(Object*)> assign;
    std::string location;
  };

  [[noreturn]] static void failAt(const Pending& entry, const std::string& problem) {
    throw FieldError(entry.location + ": the reference " + describe(entry.reference) + " " + problem);
  }

  static std::vector<PathStep> steps(const Pending& entry) {
    const json& path = entry.reference["ref"];
    std::vector<PathStep> result;
    if (path.is_string()) {
      std::string_view rest = path.get_ref<const std::string&>();
      for (;;) {
        std::size_t slash = rest.find('/');
        result.push_back({std::string(rest.substr(0, slash)), std::nullopt});
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
      return result;
    }
    for (const json& step : path) {
      if (step.is_string()) {
        result.push_back({step.get<std::string>(), std::nullopt});
      } else if (step.is_array() && step.size() == 2 && step[0].is_string() && step[1].is_number_unsigned()) {
        result.push_back({step[0].get<std::string>(), step[1].get<std::size_t>()});
      } else {
        failAt(entry, "has a path step that is neither a name nor [name, index]");
      }
    }
    if (result.empty()) failAt(entry, "has an empty path");
    return result;
  }

  // The objects among `candidates` that the step names.
  static std::vector<GameObject*> take(const std::vector<GameObject*>& candidates, const PathStep& step) {
    std::vector<GameObject*> named;
    for (GameObject* candidate : candidates) {
      if (candidate->name() == step.name) named.push_back(candidate);
    }
    if (!step.index) return named;
    if (*step.index >= named.size()) return {};
    return {named[*step.index]};
  }

  static std::vector<GameObject*> childrenOf(GameObject* object) {
    std::vector<GameObject*> children;
    Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) children.push_back(transform->getChild(i)->gameObject());
    return children;
  }

  static Object* find(const Pending& entry, const std::vector<GameObject*>& roots) {
    const json& reference = entry.reference;
    if (!reference.is_object() || !reference.contains("ref") ||
        !(reference["ref"].is_string() || reference["ref"].is_array())) {
      failAt(entry, "is not {\"ref\": path}");
    }
    const std::vector<PathStep> path = steps(entry);
    std::vector<GameObject*> found = take(roots, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
      // Siblings of one name under one parent are told apart by the index; a plain step follows
      // every object of its name.
      std::vector<GameObject*> next;
      for (GameObject* at : found) {
        for (GameObject* child : take(childrenOf(at), path[i])) next.push_back(child);
      }
      found = std::move(next);
    }
    if (found.empty()) failAt(entry, "finds no object");
    if (found.size() > 1) failAt(entry, "is ambiguous: it finds " + std::to_string(found.size()) + " objects");
    GameObject* object = found.front();
    if (!reference.contains("component")) return object;

    const json& typeName = reference["component"];
    const ComponentType* type = typeName.is_string() ? ComponentRegistry::find(typeName.get<std::string>()) : nullptr;
    if (!type) failAt(entry, "names an unknown component type");
    std::vector<Component*> instances;
    for (Component* component : object->components()) {
      if (type->isInstance(*component)) instances.push_back(component);
    }
    if (reference.contains("index")) {
      const json& index = reference["index"];
      if (!index.is_number_unsigned() || index.get<std::size_t>() >= instances.size()) {
        failAt(entry, "finds no component of that type and index");
      }
      return instances[index.get<std::size_t>()];
    }
    if (instances.empty()) failAt(entry, "finds no component of that type");
    if (instances.size() > 1) {
      failAt(entry, "is ambiguous: the object has " + std::to_string(instances.size()) + " components of that type");
    }
    return instances.front();
  }

  std::string source_;
  std::string objectPath_;
  std::string component_;
  std::vector<Pending> pending_;
};

class WriteContext : public FieldWriteContext {
 public:
  explicit WriteContext(const std::vector<GameObject*>& roots) : roots_(roots) {}

  json pathOf(const GameObject* object) const override {
    if (!object) return nullptr;
    std::vector<const GameObject*> chain;
    for (const Transform* at = object->transform(); at; at = at->parent()) chain.push_back(at->gameObject());
    const GameObject* root = chain.back();
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) return nullptr;

    json steps = json::array();
    std::string plain;
    bool exact = true;  // the plain form names the same single object
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const GameObject* at = *it;
      std::vector<const GameObject*> siblings;
      if (const Transform* parent = at->transform()->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) siblings.push_back(parent->getChild(i)->gameObject());
      } else {
        siblings.assign(roots_.begin(), roots_.end());
      }
      std::size_t index = 0;
      std::size_t sameName = 0;
      for (const GameObject* sibling : siblings) {
        if (sibling->name() != at->name()) continue;
        if (sibling == at) index = sameName;
        ++sameName;
      }
      if (sameName > 1) {
        steps.push_back(json::array({at->name(), index}));
        exact = false;
      } else {
        steps.push_back(at->name());
      }
      if (at->name().find('/') != std::string::npos) exact = false;
      if (it != chain.rbegin()) plain += '/';
      plain += at->name();
    }
    if (exact) return plain;
    return steps;
  }

 private:
  const std::vector<GameObject*>& roots_;
};

std::string pathText(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* at = object.transform()->parent(); at; at = at->parent()) {
    path = at->gameObject()->name() + "/" + path;
  }
  return path;
}

Vector3 readVector3(const json& value) {
  if (!value.is_array() || value.size() != 3) throw std::runtime_error("expected an array of 3 numbers");
  return Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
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
  context.enterObject(pathText(object));
  context.enterComponent({});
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
      context.enterComponent(typeName);
      type->readFields(*component, entry, context);
    }
    context.enterComponent({});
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

ObjectTree readObjectTree(const json& file, Scene* scene, std::string_view source) {
  if (hasIncludes(file)) {
    const json expanded = expandIncludes(file, source, [](std::string_view name) {
      return readObjectTreeFile(dataRoot() / "templates", name, "Template");
    });
    return readObjectTree(expanded, scene, source);
  }
  ObjectTree tree;
  if (!file.is_object() || !file.contains("roots") || !file["roots"].is_array()) {
    throw std::runtime_error("an object-tree file is {\"roots\": [...]}");
  }
  auto records = file.find("records");
  ReadContext context(std::string(source), records == file.end() ? nullptr : &*records);
  try {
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
  json file = {{"roots", std::move(rootsData)}};
  if (!context.records().empty()) file["records"] = context.records();
  return file;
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
