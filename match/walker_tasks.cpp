// The room walker's answers to the conditions on the player (walker_tasks.h).
#include "match/walker_tasks.h"

#include "engine/device.h"
#include "engine/ui/selectable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/touch/touch_target.h"
#include "match/powerup_records.h"
#include "match/walker_adapters.h"
#include "room/segment.h"
#include "ui/screens/gameplay_ui.h"

namespace {

std::optional<engine::Vector2> onScreenPoint(const engine::GameObject& object) {
  const std::optional<engine::Vector2> at = walker_adapters::screenPointOf(object);
  if (!at || at->x < 0.0f || at->y < 0.0f || at->x >= static_cast<float>(engine::Device::screenWidth()) ||
      at->y >= static_cast<float>(engine::Device::screenHeight())) {
    return std::nullopt;
  }
  return at;
}

TouchTarget* taskTargetOf(engine::GameObject& object, TTAction action) {
  for (TouchTarget* tt : object.getComponentsInChildren<TouchTarget>()) {
    if (tt->action == action) return tt;
  }
  return nullptr;
}

std::optional<TaskMove> dreamMove(const Condition& dream) {
  TaskMove move;
  engine::Button* circle = GameplayUI::Powerups_Dream_CircleClick.get();
  const engine::Image* ring = GameplayUI::Powerups_Dream_CircleClick_CircleShrinking.get();
  if (!circle || !ring) return move;
  const engine::Vector2 size = ring->rectTransform()->sizeDelta();
  if (size.x <= DREAM_CLICK_AT * dream.reqCircleSize.x && size.x >= dream.reqCircleSizeMinOffset.x &&
      size.y >= dream.reqCircleSizeMinOffset.y) {
    move.button = circle;
    move.what = "the Dream's circle";
  }
  return move;
}

std::optional<TaskMove> squidMove(Room& room) {
  TaskMove move;
  if (!room.squidPowerup) return move;
  engine::Transform* overlay = room.squidPowerup->transform();
  for (int i = 0; i < overlay->childCount(); ++i) {
    engine::GameObject* splat = overlay->getChild(i)->gameObject();
    if (!splat->activeSelf()) continue;
    const std::optional<engine::Vector2> at = onScreenPoint(*splat);
    if (!at) continue;
    for (int leg = 0; leg <= SQUID_RUB_LEGS; ++leg) {
      move.rub.push_back(*at + engine::Vector2(leg % 2 ? SQUID_RUB_PIXELS : -SQUID_RUB_PIXELS, 0.0f));
    }
    move.what = "the ink's splat " + splat->name();
    return move;
  }
  return move;
}

std::optional<TaskMove> fireMove(Room& room) {
  TaskMove move;
  if (!room.powerupFires) return move;
  for (const engine::Ref<engine::GameObject>& fire : *room.powerupFires) {
    if (!fire || !fire->activeSelf()) continue;
    // Fires burn in front of the room's slots, before anything else a finger could meet there: on
    // the screen it is tapped where it is, else the room is panned until it shows.
    move.tap = onScreenPoint(*fire);
    if (!move.tap) move.target = taskTargetOf(*fire, TTAction::ExtinguishFire);
    move.what = "the burning fire " + fire->name();
    return move;
  }
  return move;
}

// A poof behind what is still shut (a cabinet's door, a drawer) cannot be reached yet: with none
// open to reach, the Quest asks nothing for now and play goes on, which opens the way to them.
std::optional<TaskMove> questMove(const Room& room, const Condition& quest) {
  for (const engine::Ref<SegPoof>& poof : quest.questPoofs) {
    if (!poof || !poof->gameObject()->activeSelf() || !room.isSegPieceEnabled(poof.get())) continue;
    TaskMove move;
    move.target = taskTargetOf(*poof->gameObject(), TTAction::Poof);
    move.what = "the quest's poof " + poof->pname.value;
    if (move.target) return move;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TaskMove> taskMove(Room& room, const Condition& condition) {
  const PID& id = condition.id;
  if (id == ConditionIds::Freeze) {
    TaskMove move;
    move.button = GameplayUI::Powerups_Freeze.get();
    move.what = "the ice";
    return move;
  }
  if (id == ConditionIds::Dream) return dreamMove(condition);
  if (id == ConditionIds::Squid) return squidMove(room);
  if (id == ConditionIds::Fire) return fireMove(room);
  if (id == ConditionIds::Quest) return questMove(room, condition);
  return std::nullopt;
}

std::optional<TaskMove> butterflyMove(Room& room) {
  for (const std::shared_ptr<ItemButterfly>& bug : room.itemButterflies) {
    // A beaten one (no hits left) flies off and takes no taps; one pulsing from a hit lets the
    // next tap through only once the pulse is over.
    if (!bug || !bug->butterfly || bug->healthPoints <= 0 || bug->hitTween) continue;
    engine::GameObject& go = *bug->butterfly->gameObject();
    if (!go.activeInHierarchy()) continue;
    const std::optional<engine::Vector2> at = onScreenPoint(go);
    if (!at) continue;
    TaskMove move;
    move.tap = at;
    move.what = "the butterfly on " + (bug->item ? bug->item->pname.value : std::string("-"));
    return move;
  }
  return std::nullopt;
}
