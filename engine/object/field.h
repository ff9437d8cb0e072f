#pragma once
// Serialized fields. A component type names its fields once, in declaration order:
//
//   template <class V> void fields(V& v) { v("fieldOfView", fieldOfView); v("target", target); }
//
// The same visitor serves the scene reader and writer, instantiate (copy, then remap handles into
// the copied tree) and tests. A field's type is handled by FieldTraits<T>: numbers, booleans,
// strings, enums (as their integer), the math types (as arrays), handles (as paths), vectors of
// these, and structs with their own `fields`. Other types specialise FieldTraits.
#include <concepts>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"
#include "engine/object/object.h"

namespace engine {

class GameObject;

// Original object -> its copy, for handles inside a copied tree.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// Scene reading: handles are resolved by path once the whole tree exists.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // `reference` is {"ref": "Root/Child", "component": "Camera"} (component optional); `assign`
  // receives the object found, or null.
  virtual void resolveLater(const nlohmann::json& reference, std::function<void(Object*)> assign) = 0;
};

// Scene writing: the path of an object inside the trees being written, empty outside them.
class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  virtual std::string pathOf(const GameObject* object) const = 0;
};

// Writes {"ref": path} for a game object and adds "component" for a component; null when the
// object is gone or outside the written trees.
nlohmann::json writeReference(const Object* object, FieldWriteContext& context);

struct AnyFieldVisitor {
  template <class F>
  void operator()(const char*, F&) {}
};

template <class T>
concept HasFields = requires(T& value, AnyFieldVisitor& visitor) { value.fields(visitor); };

template <class T>
struct FieldTraits;

struct FieldWriter {
  nlohmann::json& out;
  FieldWriteContext& context;
  template <class F>
  void operator()(const char* name, F& field) {
    FieldTraits<F>::write(out[name], field, context);
  }
};

struct FieldReader {
  const nlohmann::json& in;
  FieldReadContext& context;
  template <class F>
  void operator()(const char* name, F& field) {
    auto found = in.find(name);
    if (found != in.end()) FieldTraits<F>::read(*found, field, context);
  }
};

struct FieldRemapper {
  const ObjectRemap& remap;
  template <class F>
  void operator()(const char*, F& field) {
    FieldTraits<F>::remap(field, remap);
  }
};

struct FieldNameCollector {
  std::vector<std::string>& names;
  template <class F>
  void operator()(const char* name, F&) {
    names.emplace_back(name);
  }
};

// Copying walks two instances of the same type in step: first collect the source's field
// addresses, then assign them in the same order to the destination.
struct FieldAddressCollector {
  std::vector<const void*>& addresses;
  template <class F>
  void operator()(const char*, F& field) {
    addresses.push_back(&field);
  }
};

struct FieldAssigner {
  const std::vector<const void*>& addresses;
  std::size_t next = 0;
  template <class F>
  void operator()(const char*, F& field) {
    field = *static_cast<const F*>(addresses[next++]);
  }
};

template <class T>
struct FieldTraits {
  static void write(nlohmann::json& out, T& value, FieldWriteContext& context) {
    if constexpr (HasFields<T>) {
      out = nlohmann::json::object();
      FieldWriter writer{out, context};
      value.fields(writer);
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<std::underlying_type_t<T>>(value);
    } else {
      out = value;
    }
  }
  static void read(const nlohmann::json& in, T& value, FieldReadContext& context) {
    if constexpr (HasFields<T>) {
      FieldReader reader{in, context};
      value.fields(reader);
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(in.get<std::underlying_type_t<T>>());
    } else {
      value = in.get<T>();
    }
  }
  static void remap(T& value, const ObjectRemap& remap) {
    if constexpr (HasFields<T>) {
      FieldRemapper remapper{remap};
      value.fields(remapper);
    }
  }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static void write(nlohmann::json& out, Ref<T>& value, FieldWriteContext& context) {
    out = writeReference(value.get(), context);
  }
  static void read(const nlohmann::json& in, Ref<T>& value, FieldReadContext& context) {
    value = nullptr;
    if (in.is_null()) return;
    context.resolveLater(in, [&value](Object* found) { value = dynamic_cast<T*>(found); });
  }
  static void remap(Ref<T>& value, const ObjectRemap& remap) {
    auto found = remap.find(value.get());
    if (found != remap.end()) value = static_cast<T*>(found->second);
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void write(nlohmann::json& out, std::vector<E>& value, FieldWriteContext& context) {
    out = nlohmann::json::array();
    for (auto& element : value) FieldTraits<E>::write(out.emplace_back(), element, context);
  }
  static void read(const nlohmann::json& in, std::vector<E>& value, FieldReadContext& context) {
    value.clear();
    value.resize(in.size());  // before reading: handles resolve into stable elements
    for (std::size_t i = 0; i < value.size(); ++i) FieldTraits<E>::read(in.at(i), value[i], context);
  }
  static void remap(std::vector<E>& value, const ObjectRemap& remap) {
    for (auto& element : value) FieldTraits<E>::remap(element, remap);
  }
};

namespace detail {
// Math values as JSON arrays of their float components.
template <class T, std::size_t N>
struct FloatArrayTraits {
  static void write(nlohmann::json& out, T& value, FieldWriteContext&) {
    out = nlohmann::json::array();
    for (std::size_t i = 0; i < N; ++i) out.push_back(value[static_cast<int>(i)]);
  }
  static void read(const nlohmann::json& in, T& value, FieldReadContext&) {
    if (!in.is_array() || in.size() != N) {
      throw std::runtime_error("expected an array of " + std::to_string(N) + " numbers");
    }
    for (std::size_t i = 0; i < N; ++i) value[static_cast<int>(i)] = in[i].get<float>();
  }
  static void remap(T&, const ObjectRemap&) {}
};
}  // namespace detail

template <>
struct FieldTraits<Vector2> : detail::FloatArrayTraits<Vector2, 2> {};
template <>
struct FieldTraits<Vector3> : detail::FloatArrayTraits<Vector3, 3> {};
template <>
struct FieldTraits<Vector4> : detail::FloatArrayTraits<Vector4, 4> {};
template <>
struct FieldTraits<Quaternion> : detail::FloatArrayTraits<Quaternion, 4> {};
template <>
struct FieldTraits<Color> : detail::FloatArrayTraits<Color, 4> {};

// [x, y]
template <>
struct FieldTraits<Vector2Int> {
  static void write(nlohmann::json& out, Vector2Int& value, FieldWriteContext&) {
    out = nlohmann::json::array({value.x, value.y});
  }
  static void read(const nlohmann::json& in, Vector2Int& value, FieldReadContext&) {
    if (!in.is_array() || in.size() != 2) throw std::runtime_error("expected an array of 2 integers");
    value = Vector2Int(in[0].get<int>(), in[1].get<int>());
  }
  static void remap(Vector2Int&, const ObjectRemap&) {}
};

// [x, y, width, height]
template <>
struct FieldTraits<Rect> {
  static void write(nlohmann::json& out, Rect& value, FieldWriteContext&) {
    out = nlohmann::json::array({value.x, value.y, value.width, value.height});
  }
  static void read(const nlohmann::json& in, Rect& value, FieldReadContext&) {
    if (!in.is_array() || in.size() != 4) throw std::runtime_error("expected an array of 4 numbers");
    value = Rect(in[0].get<float>(), in[1].get<float>(), in[2].get<float>(), in[3].get<float>());
  }
  static void remap(Rect&, const ObjectRemap&) {}
};

// [time, value, inTangent, outTangent]
template <>
struct FieldTraits<Keyframe> {
  static void write(nlohmann::json& out, Keyframe& key, FieldWriteContext&) {
    out = nlohmann::json::array({key.time, key.value, key.inTangent, key.outTangent});
  }
  static void read(const nlohmann::json& in, Keyframe& key, FieldReadContext&) {
    if (!in.is_array() || in.size() != 4) throw std::runtime_error("expected an array of 4 numbers");
    key = Keyframe(in[0].get<float>(), in[1].get<float>(), in[2].get<float>(), in[3].get<float>());
  }
  static void remap(Keyframe&, const ObjectRemap&) {}
};

// The list of its keys.
template <>
struct FieldTraits<AnimationCurve> {
  static void write(nlohmann::json& out, AnimationCurve& curve, FieldWriteContext& context) {
    FieldTraits<std::vector<Keyframe>>::write(out, curve.keys, context);
  }
  static void read(const nlohmann::json& in, AnimationCurve& curve, FieldReadContext& context) {
    FieldTraits<std::vector<Keyframe>>::read(in, curve.keys, context);
  }
  static void remap(AnimationCurve&, const ObjectRemap&) {}
};

}  // namespace engine
