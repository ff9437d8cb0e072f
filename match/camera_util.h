#pragma once
// Small helpers the camera's files share.
#include <algorithm>
#include <memory>

#include "engine/object/game_object.h"
#include "match/player.h"
#include "room/pid.h"

// The player's first condition of the kind, or null.
inline const Condition* heldCondition(const Player& player, const PID& id) {
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && condition->id == id) return condition.get();
  }
  return nullptr;
}

inline engine::Vector3 railPosition(const engine::Ref<engine::GameObject>& camera) {
  return camera ? camera->transform()->position() : engine::Vector3::zero;
}

inline engine::Quaternion railRotation(const engine::Ref<engine::GameObject>& camera) {
  return camera ? camera->transform()->rotation() : engine::Quaternion::identity;
}
