#pragma once
// Serialized fields. A record names its fields once, in declaration order:
//
//   template <class V> void fields(V& v) { v("fieldOfView", fieldOfView); v("target", target); }
//
// That one declaration serves the scene reader and writer, instantiate (copy, then remap handles
// into the copied tree), tests, and the binary record format of backend/serialization (which
// writes the fields in the same order and ignores the names). A field visited with a trailing
// marker (`v("name", field, CorvelVersion{})`) is an ordinary field to the scene visitors.
//
// A field's type is handled by FieldTraits<T>: numbers, booleans, strings, enums (as their
// integer), the math types (as arrays), handles (as references by path), shared records (by the
// name of their declaration in the file), optionals (null when empty), vectors and ordered maps of
// these, and structs with their own `fields`. Other types specialise FieldTraits. A trait may
// give `readAbsent(value)`, what a field of that type becomes when the file leaves it out.
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"
#include "engine/object/object.h"
#include "engine/object/object_remap.h"
#include "engine/ordered_map.h"

namespace engine {

class GameObject;

// A field that cannot be read: the message names where (file, object, component, field).
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// "engine::Camera" -> "Camera".
std::string shortTypeName(const std::type_info& type);
}  // namespace detail

// Scene reading: handles are resolved by path once the whole tree exists; shared records are made
// once per declaration of the file being read.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // `reference` is {"ref": path, "component": type, "index": k} (component and index optional);
  // `assign` receives the object found and says whether it is of the field's type. A reference
  // that finds nothing, more than one object, or one of another type fails the read.
  virtual void resolveLater(const nlohmann::json& reference, std::function<bool(Object*)> assign) = 0;

  // The shared record declared under `name`, of the given type: made by `make` and filled by
  // `fill` from its declaration on first use, the same object on every later use.
  std::shared_ptr<void> sharedRecord(const std::string& name, const std::type_info& type,
                                     const std::function<std::shared_ptr<void>()>& make,
                                     const std::function<void(void*, const nlohmann::json&)>& fill);

  // Throws a FieldError that names where the problem is.
  [[noreturn]] void fail(const std::string& problem) const { throw FieldError(location() + ": " + problem); }
  // The field being read ("actions.enable[2]"), with whatever the context knows of its place.
  virtual std::string location() const { return "field " + fieldPath(); }
  std::string fieldPath() const;

  // Marks the field (or element) being read for as long as it lives.
  class Step {
   public:
    Step(FieldReadContext& context, std::string step) : context_(context) {
      context_.path_.push_back(std::move(step));
    }
    ~Step() { context_.path_.pop_back(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    FieldReadContext& context_;
  };

 protected:
  // The file's shared-record declarations ({"name": {fields...}}), or null when it has none.
  const nlohmann::json* records_ = nullptr;

 private:
  struct MadeRecord {
    std::type_index type;
    std::shared_ptr<void> record;
  };
  std::vector<std::string> path_;
  std::map<std::string, MadeRecord, std::less<>> made_;
};

// Scene writing: references to objects inside the trees being written, and the shared records
// the written fields name.
class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  // The exact path of an object inside the trees being written (a string, or an array of steps
  // where names repeat); null outside them.
  virtual nlohmann::json pathOf(const GameObject* object) const = 0;

  // The name under which the record (known by its address) is declared in the written file,
  // declaring it on first use: `preferred` when free, else made unique. `write` fills the
  // declaration.
  std::string declareRecord(const void* identity, const std::string& preferred,
                            const std::function<void(nlohmann::json&)>& write);
  // The declarations made, by name.
  const nlohmann::json& records() const { return records_; }

 private:
  std::map<const void*, std::string> names_;
  nlohmann::json records_ = nlohmann::json::object();
};

// Writes the reference to a game object or a component (with its type, and its index among the
// object's components of that type where there are several); null when the object is gone or
// outside the written trees.
nlohmann::json writeReference(const Object* object, FieldWriteContext& context);

struct AnyFieldVisitor {
  template <class F, class... Marks>
  void operator()(const char*, F&, Marks...) {}
};

template <class T>
concept HasFields = requires(T& value, AnyFieldVisitor& visitor) { value.fields(visitor); };

template <class T>
struct FieldTraits;

template <class T>
concept HasReadAbsent = requires(T& value) { FieldTraits<T>::readAbsent(value); };

struct FieldWriter {
  nlohmann::json& out;
  FieldWriteContext& context;
  template <class F, class... Marks>
  void operator()(const char* name, F& field, Marks...) {
    FieldTraits<F>::write(out[name], field, context);
  }
};

struct FieldReader {
  const nlohmann::json& in;
  FieldReadContext& context;
  template <class F, class... Marks>
  void operator()(const char* name, F& field, Marks...) {
    FieldReadContext::Step step(context, name);
    auto found = in.find(name);
    try {
      if (found != in.end()) {
        FieldTraits<F>::read(*found, field, context);
      } else if constexpr (HasReadAbsent<F>) {
        FieldTraits<F>::readAbsent(field);
      }
    } catch (const FieldError&) {
      throw;
    } catch (const std::exception& error) {
      context.fail(error.what());
    }
  }
};

struct FieldRemapper {
  const ObjectRemap& remap;
  template <class F, class... Marks>
  void operator()(const char*, F& field, Marks...) {
    FieldTraits<F>::remap(field, remap);
  }
};

struct FieldNameCollector {
  std::vector<std::string>& names;
  template <class F, class... Marks>
  void operator()(const char* name, F&, Marks...) {
    names.emplace_back(name);
  }
};

// Copying walks two instances of the same type in step: first collect the source's field
// addresses, then assign them in the same order to the destination.
struct FieldAddressCollector {
  std::vector<const void*>& addresses;
  template <class F, class... Marks>
  void operator()(const char*, F& field, Marks...) {
    addresses.push_back(&field);
  }
};

struct FieldAssigner {
  const std::vector<const void*>& addresses;
  std::size_t next = 0;
  template <class F, class... Marks>
  void operator()(const char*, F& field, Marks...) {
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
  // A record left out reads as one whose fields are all left out.
  static void readAbsent(T& value)
    requires HasFields<T>
  {
    struct NoContext : FieldReadContext {
      void resolveLater(const nlohmann::json&, std::function<bool(Object*)>) override {}
    } context;
    static const nlohmann::json empty = nlohmann::json::object();
    FieldReader reader{empty, context};
    value.fields(reader);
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
    context.resolveLater(in, [&value](Object* found) {
      value = dynamic_cast<T*>(found);
      return value != nullptr;
    });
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
    if (!in.is_array()) context.fail("expected an array");
    value.clear();
    value.resize(in.size());  // before reading: handles resolve into stable elements
    for (std::size_t i = 0; i < value.size(); ++i) {
      FieldReadContext::Step step(context, "[" + std::to_string(i) + "]");
      FieldTraits<E>::read(in.at(i), value[i], context);
    }
  }
  static void remap(std::vector<E>& value, const ObjectRemap& remap) {
    for (auto& element : value) FieldTraits<E>::remap(element, remap);
  }
};

// Null when empty.
template <class E>
struct FieldTraits<std::optional<E>> {
  static void write(nlohmann::json& out, std::optional<E>& value, FieldWriteContext& context) {
    if (!value) {
      out = nullptr;
      return;
    }
    FieldTraits<E>::write(out, *value, context);
  }
  static void read(const nlohmann::json& in, std::optional<E>& value, FieldReadContext& context) {
    if (in.is_null()) {
      value.reset();
      return;
    }
    value.emplace();
    FieldTraits<E>::read(in, *value, context);
  }
  static void remap(std::optional<E>& value, const ObjectRemap& remap) {
    if (value) FieldTraits<E>::remap(*value, remap);
  }
};

// A list of [key, value] pairs in insertion order.
template <class K, class V>
struct FieldTraits<OrderedMap<K, V>> {
  static void write(nlohmann::json& out, OrderedMap<K, V>& value, FieldWriteContext& context) {
    out = nlohmann::json::array();
    for (auto& [key, mapped] : value) {
      nlohmann::json& pair = out.emplace_back(nlohmann::json::array({nullptr, nullptr}));
      K keyCopy = key;
      FieldTraits<K>::write(pair[0], keyCopy, context);
      FieldTraits<V>::write(pair[1], mapped, context);
    }
  }
  static void read(const nlohmann::json& in, OrderedMap<K, V>& value, FieldReadContext& context) {
    if (!in.is_array()) context.fail("expected an array of [key, value] pairs");
    value.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
      FieldReadContext::Step step(context, "[" + std::to_string(i) + "]");
      const nlohmann::json& pair = in[i];
      if (!pair.is_array() || pair.size() != 2) context.fail("expected a [key, value] pair");
      K key{};
      FieldTraits<K>::read(pair[0], key, context);
      if (value.contains(key)) context.fail("a key is listed twice");
      FieldTraits<V>::read(pair[1], value[key], context);
    }
  }
  static void remap(OrderedMap<K, V>& value, const ObjectRemap& remap) {
    for (auto& entry : value) FieldTraits<V>::remap(entry.second, remap);
  }
};

// A plain record shared by every field that names it: a scene or template file declares it once
// under a name and refers to it by that name; loading gives one object per declaration, and
// copies of objects (instantiate) keep pointing at it. Two holders are equal when they hold the
// same record, which is the identity code may key on.
template <class T>
class SharedRecord {
 public:
  SharedRecord() = default;
  // A new record (the name is the one it is declared under when written).
  static SharedRecord make(std::string name = {}) {
    SharedRecord record;
    record.holder_ = std::make_shared<Holder>();
    record.holder_->name = std::move(name);
    return record;
  }

  T* get() const { return holder_ ? &holder_->value : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return holder_ != nullptr; }
  const std::string& name() const {
    static const std::string none;
    return holder_ ? holder_->name : none;
  }
  // The same for every holder of the record.
  const void* identity() const { return holder_.get(); }

  friend bool operator==(const SharedRecord& a, const SharedRecord& b) { return a.holder_ == b.holder_; }

 private:
  friend struct FieldTraits<SharedRecord<T>>;
  struct Holder {
    std::string name;
    T value{};
  };
  std::shared_ptr<Holder> holder_;
};

// {"record": name}; the declaration is {"name": {fields...}} under the file's "records".
template <class T>
struct FieldTraits<SharedRecord<T>> {
  using Holder = typename SharedRecord<T>::Holder;
  static void write(nlohmann::json& out, SharedRecord<T>& value, FieldWriteContext& context) {
    if (!value) {
      out = nullptr;
      return;
    }
    const std::string preferred = value.name().empty() ? detail::shortTypeName(typeid(T)) : value.name();
    T* record = value.get();
    out = {{"record", context.declareRecord(value.identity(), preferred, [record, &context](nlohmann::json& declaration) {
              FieldTraits<T>::write(declaration, *record, context);
            })}};
  }
  static void read(const nlohmann::json& in, SharedRecord<T>& value, FieldReadContext& context) {
    value = {};
    if (in.is_null()) return;
    if (!in.is_object() || !in.contains("record") || !in["record"].is_string()) {
      context.fail("a shared record is named as {\"record\": name}");
    }
    const std::string name = in["record"].get<std::string>();
    std::shared_ptr<void> made = context.sharedRecord(
        name, typeid(T),
        [&name] {
          auto holder = std::make_shared<Holder>();
          holder->name = name;
          return std::static_pointer_cast<void>(holder);
        },
        [&context](void* holder, const nlohmann::json& declaration) {
          FieldTraits<T>::read(declaration, static_cast<Holder*>(holder)->value, context);
        });
    value.holder_ = std::static_pointer_cast<Holder>(made);
  }
  // Copies share the record; handles inside it belong to whatever declared it.
  static void remap(SharedRecord<T>&, const ObjectRemap&) {}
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
