#pragma once
// A map that enumerates its entries in the order they were first inserted. Wherever the order of
// a dictionary's entries feeds a seeded draw, a message or a file, both players must see the same
// order on every device, which no hashed container promises: these maps take its place. Lookups
// walk the entries, which suits the small tables (powerup levels, id tables) that use it.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator find(const K& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const K& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
  }
  bool contains(const K& key) const { return find(key) != end(); }

  // The value of the key, added last (default-made) when the map has none.
  V& operator[](const K& key) {
    auto found = find(key);
    if (found != end()) return found->second;
    return entries_.emplace_back(key, V{}).second;
  }
  V& at(const K& key) {
    auto found = find(key);
    if (found == end()) throw std::out_of_range("OrderedMap: no such key");
    return found->second;
  }
  const V& at(const K& key) const {
    auto found = find(key);
    if (found == end()) throw std::out_of_range("OrderedMap: no such key");
    return found->second;
  }
  // A key already present keeps its place.
  void insert_or_assign(const K& key, V value) { (*this)[key] = std::move(value); }
  // The later entries move up; true when the key was there.
  bool erase(const K& key) {
    auto found = find(key);
    if (found == end()) return false;
    entries_.erase(found);
    return true;
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<value_type> entries_;
};

}  // namespace engine
