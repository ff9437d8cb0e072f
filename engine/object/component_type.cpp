#include "engine/object/component_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/log.h"
#include "engine/object/game_object.h"

namespace engine {

namespace {

struct TypeRegistry {
  std::map<std::string, const ComponentType*, std::less<>> byName;
  std::map<std::type_index, const ComponentType*> byType;
  // byType's entries by the address of their type_info: every copy and scene write looks types
  // up, and comparing type_info names down the map costs more than the copy's own work.
  std::unordered_map<const std::type_info*, const ComponentType*> byAddress;
  std::uint32_t count = 0;
};

TypeRegistry& registeredTypes() {
  static TypeRegistry instance;
  return instance;
}

}  // namespace

const ComponentType* ComponentRegistry::find(std::string_view name) {
  auto found = registeredTypes().byName.find(name);
  return found == registeredTypes().byName.end() ? nullptr : found->second;
}

const ComponentType* ComponentRegistry::find(const std::type_info& type) {
  if (auto known = registeredTypes().byAddress.find(&type); known != registeredTypes().byAddress.end()) return known->second;
  // A type_info object of another address can still name a registered type.
  auto found = registeredTypes().byType.find(std::type_index(type));
  return found == registeredTypes().byType.end() ? nullptr : found->second;
}

std::uint32_t ComponentRegistry::add(const ComponentType& type) {
  auto typed = registeredTypes().byType.emplace(std::type_index(type.typeInfo()), &type).first;
  registeredTypes().byAddress.emplace(&type.typeInfo(), typed->second);
  auto [at, added] = registeredTypes().byName.emplace(type.name(), &type);
  if (!added && at->second != &type) {
    logError("Two component types are named \"" + type.name() + "\"; scene files find the first");
  }
  return registeredTypes().count++;
}

namespace detail {

std::string shortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Cut the namespaces (and class scopes) outside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace detail

nlohmann::json writeReference(const Object* object, FieldWriteContext& context) {
  if (!object) return nullptr;
  if (auto* gameObject = dynamic_cast<const GameObject*>(object)) {
    nlohmann::json path = context.pathOf(gameObject);
    if (path.is_null()) return nullptr;
    return {{"ref", std::move(path)}};
  }
  auto* component = static_cast<const Component*>(object);
  nlohmann::json path = context.pathOf(component->gameObject());
  if (path.is_null()) return nullptr;
  const ComponentType& type = component->type();
  nlohmann::json reference = {{"ref", std::move(path)}, {"component", type.name()}};
  // Where the object holds several of the type (derived ones included), the index says which.
  std::size_t index = 0;
  std::size_t count = 0;
  for (const Component* other : component->gameObject()->components()) {
    if (!type.isInstance(*other)) continue;
    if (other == component) index = count;
    ++count;
  }
  if (count > 1) reference["index"] = index;
  return reference;
}

}  // namespace engine
