#pragma once
// The base of everything that lives in the object tree (game objects and their components), and
// the handle the game keeps across frames: a Ref reads as null once its object is destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
  Object* object;
};
class World;
}  // namespace detail

class Object {
 public:
  Object() : life_(std::make_shared<detail::Life>(detail::Life{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->object = nullptr; }

  // True between a destroy request and the end of the frame (or its delay) that carries it out.
  bool destroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 private:
  friend class detail::World;
  std::shared_ptr<detail::Life> life_;
  bool destroyRequested_ = false;
  bool destroying_ = false;
};

// A handle to an object. Compares and converts like a pointer; reads null after destruction.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : life_(object ? static_cast<const Object*>(object)->life() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  void reset() { life_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::Life> life_;
};

// Destroys at the end of the current frame, or `delay` seconds of game time later. Repeated
// requests are harmless; the earliest one wins.
void destroy(Object* object, float delay = 0.0f);
// Destroys at once: the object (with its children) and its handles read null on return.
void destroyImmediate(Object* object);

}  // namespace engine
