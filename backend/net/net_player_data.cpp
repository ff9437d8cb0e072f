// PLAYER_DATA as the room sends it: the local player's state as the opponent mirrors it.
#include "backend/net/net_client.h"
#include "match/player.h"
#include "room/pid.h"

namespace {

NetItem netItem(const Item& item, bool powerup) {
  NetItem out;
  out.id = item.id.value();
  std::vector<std::string> parts;
  // An item lists its parts' ids, but a powerup with id "a" goes out as id "a" with partsIds
  // ["a"].
  if (powerup) {
    parts.push_back(item.id.value());
  } else {
    for (const PID& part : item.partsIds) parts.push_back(part.value());
  }
  out.partsIds = std::move(parts);
  return out;
}

// Each kind sends the values its mirror shows; every other kind its id alone.
NetCondition netCondition(const Condition& condition) {
  NetCondition out;
  out.id = condition.id.value();
  const PID& id = condition.id;
  // Fire passes this test and the next, so it carries all four values. Daze sends fireTimer alone,
  // with both counts and fireTime left at 0.
  if (id == ConditionIds::Freeze || id == ConditionIds::Dream || id == ConditionIds::Squid || id == ConditionIds::Shield ||
      id == ConditionIds::Fire) {
    out.currentCount = condition.currentCount;
    out.reqCount = condition.reqCount;
  }
  if (id == ConditionIds::Fire) {
    out.fireTimer = condition.fireTimer;
    out.fireTime = condition.fireTime;
  }
  if (id == ConditionIds::Daze) out.fireTimer = condition.fireTimer;
  return out;
}

}  // namespace

// Builds a fresh copy on each call, because the send thread encodes it later, when the player may
// already have changed. Null entries are skipped, so a list can be shorter than the player's own
// and positions in it need not match. Without a camera the position stays absent instead of
// becoming 0, 0, 0.
std::shared_ptr<NetPlayer> NetClient::makePlayerData(const Player& player) {
  auto data = std::make_shared<NetPlayer>();
  if (player.camera) {
    const engine::Vector3 at = player.camera->transform()->position();
    data->position = NetVector3{at.x, at.y, at.z};
  }
  std::vector<std::optional<NetItem>> items;
  for (const std::shared_ptr<Item>& item : player.inventory.items) {
    if (item) items.emplace_back(netItem(*item, false));
  }
  data->items = std::move(items);
  std::vector<std::optional<NetItem>> powerups;
  for (const std::shared_ptr<Item>& powerup : player.inventory.powerups) {
    if (powerup) powerups.emplace_back(netItem(*powerup, true));
  }
  data->powerups = std::move(powerups);
  // One entry on the camera state stack is enough to count as zoomed.
  data->inZoomCamera = !player.camState.stack.empty();
  std::vector<std::optional<NetCondition>> conditions;
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition) conditions.emplace_back(netCondition(*condition));
  }
  data->conditions = std::move(conditions);
  data->progress = NetRoomProgress{player.progress.points, player.progress.maxPoints};
  data->hasLastKey = player.hasLastKey;
  return data;
}

// The copy is made before sendPacketToServer checks for a connection, so the work is done even
// when the packet is then dropped.
void NetClient::sendPlayerData(const Player& player) {
  sendPacketToServer(NetMessage::PLAYER_DATA, makePlayerData(player));
}
