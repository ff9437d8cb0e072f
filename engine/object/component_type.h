#pragma once
// The registry of component types: a type's name (its class name without namespaces, as scene
// files write it) and its field visitor, for the scene reader and writer, instantiate and tests.
//
// Every type is registered on its first addComponent. A type that scene files name must also be
// registered up front: by ENGINE_DECLARE_COMPONENT(Type) after its class in its header and
// ENGINE_DEFINE_COMPONENT(Type) in one source file, or, for a type that one source file keeps to
// itself, by ENGINE_REGISTER_COMPONENT(Type) there.
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/component.h"
#include "engine/object/field.h"

namespace engine {

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  const std::type_info& typeInfo() const { return *typeInfo_; }
  // Its place in the registry, in order of registration: a dense key for per-type answers.
  std::uint32_t index() const { return index_; }

  // Adds a component of this type to the object (see GameObject::addComponent).
  Component* addTo(GameObject& object) const { return add_(object); }
  // True for components of this type or of a type derived from it.
  bool isInstance(const Component& component) const { return isInstance_(component); }

  // The field visitor applied to a component of this type.
  void copyFields(const Component& from, Component& to) const { copy_(from, to); }
  void remapFields(Component& component, const ObjectRemap& remap) const { remap_(component, remap); }
  void writeFields(Component& component, nlohmann::json& out, FieldWriteContext& context) const {
    write_(component, out, context);
  }
  void readFields(Component& component, const nlohmann::json& in, FieldReadContext& context) const {
    read_(component, in, context);
  }
  std::vector<std::string> fieldNames(Component& component) const { return names_(component); }

 private:
  template <class T>
  friend const ComponentType& componentType();
  ComponentType() = default;

  std::string name_;
  const std::type_info* typeInfo_ = nullptr;
  std::uint32_t index_ = detail::kNoTypeIndex;
  Component* (*add_)(GameObject&) = nullptr;
  bool (*isInstance_)(const Component&) = nullptr;
  void (*copy_)(const Component&, Component&) = nullptr;
  void (*remap_)(Component&, const ObjectRemap&) = nullptr;
  void (*write_)(Component&, nlohmann::json&, FieldWriteContext&) = nullptr;
  void (*read_)(Component&, const nlohmann::json&, FieldReadContext&) = nullptr;
  std::vector<std::string> (*names_)(Component&) = nullptr;
};

class ComponentRegistry {
 public:
  static const ComponentType* find(std::string_view name);
  static const ComponentType* find(const std::type_info& type);

  // Registers a type under its name and returns its index; a second type with the same name is
  // an error (logged) and is then found by its C++ type only.
  static std::uint32_t add(const ComponentType& type);
};

namespace detail {
template <class T>
Component* addComponentOf(GameObject& object);
}  // namespace detail

template <class T>
const ComponentType& componentType() {
  static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
  static const ComponentType& registered = [] () -> const ComponentType& {
    static ComponentType type;
    type.name_ = detail::shortTypeName(typeid(T));
    type.typeInfo_ = &typeid(T);
    type.add_ = [](GameObject& object) -> Component* { return detail::addComponentOf<T>(object); };
    type.isInstance_ = [](const Component& component) {
      return dynamic_cast<const T*>(&component) != nullptr;
    };
    type.copy_ = [](const Component& from, Component& to) {
      if constexpr (HasFields<T>) {
        std::vector<const void*> addresses;
        FieldAddressCollector collector{addresses};
        const_cast<T&>(static_cast<const T&>(from)).fields(collector);
        FieldAssigner assigner{addresses};
        static_cast<T&>(to).fields(assigner);
      } else {
        (void)from;
        (void)to;
      }
    };
    type.remap_ = [](Component& component, const ObjectRemap& remap) {
      if constexpr (HasFields<T>) {
        FieldRemapper remapper{remap};
        static_cast<T&>(component).fields(remapper);
      } else {
        (void)component;
        (void)remap;
      }
    };
    type.write_ = [](Component& component, nlohmann::json& out, FieldWriteContext& context) {
      if constexpr (HasFields<T>) {
        FieldWriter writer{out, context};
        static_cast<T&>(component).fields(writer);
      } else {
        (void)component;
        (void)out;
        (void)context;
      }
    };
    type.read_ = [](Component& component, const nlohmann::json& in, FieldReadContext& context) {
      if constexpr (HasFields<T>) {
        FieldReader reader{in, context};
        static_cast<T&>(component).fields(reader);
      } else {
        (void)component;
        (void)in;
        (void)context;
      }
    };
    type.names_ = [](Component& component) {
      std::vector<std::string> names;
      if constexpr (HasFields<T>) {
        FieldNameCollector collector{names};
        static_cast<T&>(component).fields(collector);
      } else {
        (void)component;
      }
      return names;
    };
    type.index_ = ComponentRegistry::add(type);
    return type;
  }();
  return registered;
}

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type) \
  inline const ::engine::ComponentType& engineRegisteredComponent_##Type = ::engine::componentType<Type>();

// A type's field visitors are large: built in every file that includes its header, they made most
// of the build's compile time. The header's declaration leaves them to the one source file that
// defines them (a missing definition fails the link); every program that links a file including
// the header still registers the type up front.
#define ENGINE_DECLARE_COMPONENT(Type) \
  extern template const ::engine::ComponentType& ::engine::componentType<Type>(); \
  ENGINE_REGISTER_COMPONENT(Type)
#define ENGINE_DEFINE_COMPONENT(Type) template const ::engine::ComponentType& ::engine::componentType<Type>();

// Registering a type instantiates detail::addComponentOf<T>, whose body needs the whole
// GameObject: every file that registers a component must see it, or an optimised build may leave
// the function undefined.
#include "engine/object/game_object.h"
