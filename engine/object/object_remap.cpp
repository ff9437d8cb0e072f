#include "engine/object/object_remap.h"

#include <stdexcept>

namespace engine {

namespace {

constexpr std::size_t kMinSlots = 8;

// Full at three quarters: the slots for `count` entries.
std::size_t slotsFor(std::size_t count) {
  std::size_t slots = kMinSlots;
  while (slots - slots / 4 < count) slots *= 2;
  return slots;
}

}  // namespace

std::size_t ObjectRemap::slotOf(const Object* original) const {
  // Fibonacci hashing: the product's top bits mix every bit of the address.
  const auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(original)) * 0x9E3779B97F4A7C15ull;
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = static_cast<std::size_t>(hash >> shift_);
  while (slots_[slot].first && slots_[slot].first != original) slot = (slot + 1) & mask;
  return slot;
}

void ObjectRemap::rehash(std::size_t slotCount) {
  std::vector<value_type> old = std::move(slots_);
  slots_.assign(slotCount, value_type{nullptr, nullptr});
  shift_ = 64;
  for (std::size_t n = slotCount; n > 1; n /= 2) --shift_;
  for (const value_type& entry : old) {
    if (entry.first) slots_[slotOf(entry.first)] = entry;
  }
}

void ObjectRemap::reserve(std::size_t count) {
  const std::size_t slots = slotsFor(count);
  if (slots > slots_.size()) rehash(slots);
}

Object*& ObjectRemap::operator[](const Object* original) {
  if (!original) throw std::invalid_argument("ObjectRemap: a null original has no copy");
  if (size_ + 1 > slots_.size() - slots_.size() / 4) rehash(slots_.empty() ? kMinSlots : 2 * slots_.size());
  value_type& entry = slots_[slotOf(original)];
  if (!entry.first) {
    entry.first = original;
    ++size_;
  }
  return entry.second;
}

const ObjectRemap::value_type* ObjectRemap::find(const Object* original) const {
  if (!original || slots_.empty()) return end();
  const value_type& entry = slots_[slotOf(original)];
  return entry.first ? &entry : end();
}

Object* ObjectRemap::at(const Object* original) const {
  const value_type* entry = find(original);
  if (!entry) throw std::out_of_range("ObjectRemap: no copy of the object");
  return entry->second;
}

}  // namespace engine
