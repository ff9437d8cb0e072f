#pragma once
// The link between a lock and its hint board. The room wires the pair (board, the board's zoom
// copy, then the lock) through `hintFor`, `hintedBy` and `copyOf`; a link that is missing or
// leads to another kind of puzzle is an authoring fault that must not end the room build, so it
// is logged with both objects and the puzzle that finds it stays inert, drawing nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "framework/animation/animated_transform.h"
#include "room/seg_scriptable.h"

template <class Wanted>
Wanted* lockPartner(const SegScriptable& self, SegScriptable* partner, std::string_view link,
                    std::string_view wantedKind) {
  Wanted* wanted = dynamic_cast<Wanted*>(partner);
  if (!wanted) {
    const std::string found = partner ? "'" + partner->gameObject()->name() + "'" : std::string("none");
    engine::logError("'" + self.gameObject()->name() + "': " + std::string(link) + " is " + found +
                     ", not a " + std::string(wantedKind) + "; the puzzle stays inert");
  }
  return wanted;
}

// A part count the puzzle cannot work with: logged with the object's name.
inline void logPartCount(const SegScriptable& self, std::string_view parts, int found,
                         std::string_view wanted) {
  engine::logError("'" + self.gameObject()->name() + "': " + std::to_string(found) + " " +
                   std::string(parts) + ", " + std::string(wanted) + " needed");
}

// The index of the part the hit touched: the part whose object carries the hit collider or is an
// ancestor of it; -1 for none.
inline int hitPart(const engine::RaycastHit& hit, const std::vector<engine::Ref<AnimatedTransform>>& parts) {
  for (engine::Transform* at = hit.collider ? hit.transform() : nullptr; at; at = at->parent()) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i] && parts[i]->transform() == at) return static_cast<int>(i);
    }
  }
  return -1;
}

// The AnimatedTransforms of the object's direct children that have one, in child order.
inline std::vector<engine::Ref<AnimatedTransform>> animatedChildren(engine::GameObject* go) {
  std::vector<engine::Ref<AnimatedTransform>> found;
  for (int i = 0; i < go->transform()->childCount(); ++i) {
    if (auto* anim = go->transform()->getChild(i)->gameObject()->getComponent<AnimatedTransform>()) {
      found.emplace_back(anim);
    }
  }
  return found;
}

// The direct children of the object, in child order.
inline std::vector<engine::Ref<engine::GameObject>> directChildren(engine::GameObject* go) {
  std::vector<engine::Ref<engine::GameObject>> children;
  for (int i = 0; i < go->transform()->childCount(); ++i) {
    children.emplace_back(go->transform()->getChild(i)->gameObject());
  }
  return children;
}

// The hotspots the parts show now.
inline std::vector<int> currentHotspots(const std::vector<engine::Ref<AnimatedTransform>>& parts) {
  std::vector<int> positions;
  for (const auto& part : parts) positions.push_back(part ? part->currentHotspot : -1);
  return positions;
}
