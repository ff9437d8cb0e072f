// The two powerups that act once and leave no condition: Pickpocket sends the collected items back
// into the room with the points they earned, and Bugs puts a butterfly on every visible item and
// poof, which hides it from taps until swatted three times.
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/localization.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// Undoes the player's pickups in one pass, and runs the butterflies from placement to departure.
// pickpocket walks the inventory, gives the room pieces back, takes the points off and leaves a
// short HUD animation behind. placeButterflies fills itemButterflies, updateButterflies moves and
// retires its records, and hitButterfly or sendButterflyAway turns one from fluttering to leaving.
// healthPoints tells the two phases apart, and timestamp changes meaning with them, so both have
// to be set together.
constexpr int kPickupPoints = 4;
// Shared by the four tweens of a stolen picture; the end of the move destroys the picture, so none
// of the others should outlast it.
constexpr float kStolenTime = 0.45f;
constexpr int kButterflyHealth = 3;
// Seconds for the way there and back, three in each direction.
constexpr float kFlutterCycle = 6.0f;
constexpr float kFlyOffTime = 3.0f;
// Compared with bounds extents, which are half sizes: a slot has to be more than 0.2 deep.
constexpr float kMinSlotHalfDepth = 0.1f;

// Every touch target of the piece's object that belongs to it takes touches again.
void reactivateTargetsOf(SegPiece& piece) {
  for (TouchTarget* tt : piece.gameObject()->getComponents<TouchTarget>()) {
    if (!tt->piece || tt->piece.get() == &piece) TouchTarget::reactivate(tt);
  }
}

// Shows a copy of the stolen-item picture at the slot's anchor, tilting, fading, shrinking and
// sliding 10 units left. The slot is counted from 0 and logged from 1; an index without an anchor
// is logged and shows nothing.
void playStolenItem(Room& room, int slot) {
  engine::Image* templ = GameplayUI::SafeArea_InventoryItems_Pickpocket_Image.get();
  const auto& anchors = GameplayUI::SafeArea_InventoryItems_Pickpocket_Pos_List;
  if (!templ || slot < 0 || static_cast<std::size_t>(slot) >= anchors.size() || !anchors[static_cast<std::size_t>(slot)]) {
    engine::logError("Pickpocket: the HUD has no stolen-item picture for slot " + std::to_string(slot + 1));
    return;
  }
  if (!room.twPlayer) return;
  engine::GameObject* copy = engine::instantiate(templ->gameObject(), templ->transform()->parent(), false);
  copy->setActive(true);
  auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform());
  const engine::Vector2 at = anchors[static_cast<std::size_t>(slot)]->anchoredPosition();
  rect->setAnchoredPosition(at);
  // Each on the room's player, with its default ease (EaseInOut).
  CorvelTween::Autoplayer& tw = *room.twPlayer;
  const engine::Vector3 angles = rect->localEulerAngles();
  CorvelTween::tweenLocRot(rect, tw, engine::Quaternion::euler(angles.x, angles.y, -15.0f), kStolenTime);
  if (auto* image = copy->getComponent<engine::Image>()) {
    CorvelTween::tweenCol(image, tw, engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0.3f), kStolenTime);
  }
  CorvelTween::tweenScale(rect, tw, engine::Vector3(1, 1, 1), engine::Vector3(0.9f, 0.9f, 0.9f), kStolenTime);
  auto move = CorvelTween::tweenAnchorPos(rect, tw, engine::Vector3(at.x - 10.0f, at.y, 0.0f), kStolenTime);
  // The callback holds a reference rather than a bare pointer, so it can tell whether the copy
  // still exists when the move ends.
  engine::Ref<engine::GameObject> held = copy;
  move->onEnd = [held] {
    if (held) engine::destroy(held.get());
  };
}

}  // namespace

// Items being put somewhere, and slots with no room pieces behind them, stay with the player. The
// list is walked live while removeFromInventory changes it, so the index order matters.
void Room::pickpocket() {
  // 1.
  std::vector<std::shared_ptr<Item>>& items = player.inventory.items;
  const std::size_t before = items.size();
  // 2. Last slot first; a slot removed at once leaves the earlier ones where they are.
  for (std::size_t k = items.size(); k-- > 0;) {
    // Copied, not referenced, because removing the slot takes this entry out of the list while the
    // item is still in use.
    const std::shared_ptr<Item> item = items[k];
    if (!item || item->putAnim || item->putAnim2 || item->segItems.empty()) continue;
    for (const engine::Ref<SegItem>& piece : item->segItems) {
      if (!piece) continue;
      piece->gameObject()->setActive(true);
      reactivateTargetsOf(*piece);
      // Clears the finished mark only; passing false leaves the enables and shows that the pickup
      // triggered as they are.
      segPieceUnfinished(piece.get(), false);
    }
    const bool lastKey = item->id == itemKeyID;
    // Filled parts are charged one by one, and None marks a part not yet found: a slot with 2 of 3
    // parts costs 8 points. The amount has to match PICKUP_ITEM_PROGRESS_POINTS for the score to
    // come out even.
    for (const PID& part : item->partsIds) {
      if (part != PID::None) decreaseProgressPoints(kPickupPoints, lastKey, "Pickpocket");
    }
    // With an icon still flying in or landing, the flying pictures are destroyed and the slot goes
    // at once, without the shrink and the stolen picture that a settled slot gets.
    if (!item->pickupAnims.empty() || !item->landAnims.empty()) {
      for (const std::shared_ptr<ItemPickupAnim>& flight : item->pickupAnims) {
        if (flight && flight->image) engine::destroyImmediate(flight->image->gameObject());
      }
      item->pickupAnims.clear();
      removeFromInventory(item, true);
    } else {
      removeFromInventory(item, false);
      playStolenItem(*this, static_cast<int>(k));
    }
  }
  // 3.
  if (items.size() < before) messageDisplay(Localization::lookupInDictionary("enemyStoleItems"));
  toggleMainGameplayUI(true, true, true, true);
}

// Covers active poofs and items other than put targets. A template without a usable Butterfly ends
// the whole run, since further copies would fail the same way.
void Room::placeButterflies() {
  engine::GameObject* templ = shared ? shared->butterflyPrefab.get() : nullptr;
  if (!templ) {
    engine::logError("Bugs: the room has no butterfly template; no butterflies come");
    return;
  }
  // 1.
  for (const engine::Ref<Segment>& seg : segList) {
    if (!seg) continue;
    for (const engine::Ref<SegPiece>& ref : seg->pieces) {
      SegPiece* piece = ref.get();
      if (!piece || !piece->gameObject()->activeInHierarchy()) continue;
      const auto* item = dynamic_cast<SegItem*>(piece);
      if (!dynamic_cast<SegPoof*>(piece) && !(item && item->type != ItemType::Put)) continue;
      // 1. A slot too shallow to show a butterfly in front of its contents.
      if (const SegSlot* slot = seg->mySlot.get()) {
        const auto* slotRenderer = slot->gameObject()->getComponent<engine::Renderer>();
        if (slotRenderer && !(slotRenderer->bounds().extents.z > kMinSlotHalfDepth)) continue;
      }
      // 2.
      engine::Transform* parent = piece->transform()->parent();
      // Placed beside the piece, under the same parent, so it follows the segment and both flutter
      // ends can be stored in that parent's space.
      engine::GameObject* copy = engine::instantiate(templ, parent, false);
      copy->setActive(true);
      auto* butterfly = copy->getComponent<Butterfly>();
      if (!butterfly || !butterfly->tt) {
        engine::logError("Bugs: the butterfly template has no Butterfly with a touch target");
        engine::destroyImmediate(copy);
        return;
      }
      // Ties the touch target to the piece, so that a tap on the butterfly can be traced to what
      // it covers.
      butterfly->tt->seg = seg;
      butterfly->tt->piece = piece;
      auto record = std::make_shared<ItemButterfly>();
      record->item = piece;
      record->butterfly = butterfly;
      // 3. Across the middle of the piece's front face.
      engine::Vector3 front = piece->transform()->position();
      if (const auto* renderer = piece->gameObject()->getComponent<engine::Renderer>()) {
        const engine::Bounds b = renderer->bounds();
        // The asked point lies 0.3 beyond the box, and closestPoint brings it back to the surface.
        // With centre (0, 0, 0) and a largest z of 0.5, the point (0, 0, 0.8) becomes (0, 0, 0.5).
        front = b.closestPoint(engine::Vector3(b.center.x, b.center.y, b.max().z + 0.3f));
      }
      const engine::Vector3 half(0.05f, 0.0f, 0.0f);
      record->leftLocalPos = parent ? parent->inverseTransformPoint(front - half) : front - half;
      record->rightLocalPos = parent ? parent->inverseTransformPoint(front + half) : front + half;
      // 4.
      record->healthPoints = kButterflyHealth;
      // A start up to one full cycle in the past puts the butterflies at different points of their
      // flutter.
      record->timestamp = engine::Time::time() + engine::Random::range(-6.0f, 0.0f);
      const float wings = engine::Random::range(0.0f, 1.0f);
      for (const engine::Ref<AnimatedTransform>& anim : butterfly->anims) {
        if (anim) anim->current = wings;
      }
      copy->transform()->setLocalPosition(record->leftLocalPos);
      // 5.
      itemButterflies.push_back(record);
    }
  }
  messageDisplay(Localization::lookupInDictionary("bugsNotification"));
}

// Moves the butterflies still to be beaten between their two ends and the beaten ones towards
// outPos. The backward walk keeps the index valid when a record is erased.
void Room::updateButterflies() {
  const float now = engine::Time::time();
  const float dt = engine::Time::deltaTime();
  for (std::size_t i = itemButterflies.size(); i-- > 0;) {
    ItemButterfly& bug = *itemButterflies[i];
    Butterfly* butterfly = bug.butterfly.get();
    const float a = now - bug.timestamp;
    // The butterfly's object is gone, so only its record is left to drop.
    if (!butterfly) {
      itemButterflies.erase(itemButterflies.begin() + static_cast<long>(i));
      continue;
    }
    engine::Transform* at = butterfly->transform();
    if (bug.healthPoints > 0) {
      float r = std::fmod(a, kFlutterCycle);
      if (r < 0.0f) r += kFlutterCycle;
      const float half = kFlutterCycle / 2.0f;
      // A triangle wave from 0 to 1 and back. At 1.5 s f is 0.5 on the way right; at 4.5 s it is 1
      // - 1.5 / 3 = 0.5 again, on the way left, with the yaw turned round.
      const float f = r <= half ? r / half : 1.0f - (r - half) / half;
      at->setLocalPosition(engine::Vector3::lerp(bug.leftLocalPos, bug.rightLocalPos, f));
      const engine::Vector3 angles = at->localEulerAngles();
      at->setLocalEulerAngles(engine::Vector3(angles.x, r < half ? 90.0f : -90.0f, angles.z));
      for (const engine::Ref<AnimatedTransform>& anim : butterfly->anims) {
        if (anim) AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 1.0f);
      }
      // Dropping the finished pulse is what lets hitButterfly count the next hit.
      if (bug.hitTween && CorvelTween::eval(*bug.hitTween, dt)) bug.hitTween.reset();
      continue;
    }
    // Using dt as the step gives one unit per second, so it covers at most about 3 units before
    // the time below runs out, and it is removed whether or not it has arrived.
    at->setPosition(engine::Vector3::moveTowards(at->position(), bug.outPos, dt));
    at->lookAt(bug.outPos);
    for (const engine::Ref<AnimatedTransform>& anim : butterfly->anims) {
      if (anim) AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 0.25f);
    }
    if (a > kFlyOffTime) {
      engine::destroy(butterfly->gameObject());
      itemButterflies.erase(itemButterflies.begin() + static_cast<long>(i));
    }
  }
}

// Beaten butterflies are passed over, so the piece is free for taps while its butterfly is still
// flying off.
ItemButterfly* Room::getBugOnItem(const SegPiece* piece) const {
  for (const std::shared_ptr<ItemButterfly>& bug : itemButterflies) {
    if (bug && bug->item.get() == piece && bug->healthPoints > 0) return bug.get();
  }
  return nullptr;
}

// Counts at most one hit per pulse. The third hit starts the departure, the earlier two a pulse.
void Room::hitButterfly(ItemButterfly& bug) {
  // 1. The pulse of the last hit still runs.
  if (bug.hitTween) return;
  // 2.-4.
  --bug.healthPoints;
  if (bug.healthPoints <= 0) {
    bug.healthPoints = 0;
    // From here timestamp is the start of the departure, from which updateButterflies measures
    // kFlyOffTime. Removing the touch target keeps taps off the leaving butterfly.
    bug.timestamp = engine::Time::time();
    if (player.camera) bug.outPos = player.camera->transform()->position() + engine::Vector3(0.0f, 5.0f, 5.0f);
    if (bug.butterfly && bug.butterfly->tt) TouchTarget::remove(bug.butterfly->tt.get());
  } else if (bug.butterfly) {
    CorvelTween::Extras pingPong;
    pingPong.loop = CorvelTween::Loop::PingPongOnce;
    engine::Transform* at = bug.butterfly->transform();
    // Grows to one and a half times and back. The early return above ensures no pulse is running,
    // so the scale read here is the resting one and repeated hits do not add up.
    bug.hitTween = CorvelTween::tweenScale(at, at->localScale() * 1.5f, 0.2f, pingPong);
  }
  // 5.
  if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->bugTouch, 0.0f);
}

// Enters the same departure as a last hit, but whatever hits were left and without the touch
// sound.
void Room::sendButterflyAway(ItemButterfly& bug) {
  bug.healthPoints = 0;
  bug.timestamp = engine::Time::time();
  if (player.camera) bug.outPos = player.camera->transform()->position() + engine::Vector3(0.0f, 5.0f, 5.0f);
  if (bug.butterfly && bug.butterfly->tt) TouchTarget::remove(bug.butterfly->tt.get());
}
