#pragma once
// Original object -> its copy, for handles inside a copied tree. A copy of a large template holds
// an entry for each of its thousands of objects and components and then only looks them up, so
// the entries sit in one flat table (open addressing) rather than in an allocation each.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Object;

class ObjectRemap {
 public:
  using value_type = std::pair<const Object*, Object*>;

  std::size_t size() const { return size_; }
  // Room for `count` entries in all without growing.
  void reserve(std::size_t count);
  // The copy of `original` (not null), null when the entry is new.
  Object*& operator[](const Object* original);
  // The entry of `original`, else end(); a null original has none.
  const value_type* find(const Object* original) const;
  const value_type* end() const { return nullptr; }
  // The copy of `original`; std::out_of_range when it has none.
  Object* at(const Object* original) const;

 private:
  // The slot holding `original`, or the empty slot where it would go.
  std::size_t slotOf(const Object* original) const;
  void rehash(std::size_t slotCount);

  std::vector<value_type> slots_;  // a power of two of them; a null original marks an empty one
  std::size_t size_ = 0;
  int shift_ = 64;  // 64 - log2 of the slot count
};

}  // namespace engine
