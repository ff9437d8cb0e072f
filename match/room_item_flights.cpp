// Icons flying between the room and the inventory: the bowed Bezier flights, the landing bounce
// and counter, the frame's item step (puzzle and put flights, removal shrinks, refusal wiggles,
// the slot tint), an item's insertion in the room, and the arrows that show a new player where a
// held item goes.
#include <algorithm>

#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/animation/animated_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/audio/corvel_audio_source.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "room/seg_scriptable.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// Shared by the slide and the fade of every arrow, so hidePutItemHints can drop them all from
// twPlayer with one removeWithTag call.
constexpr std::uint32_t PUT_HINT_TWEEN_TAG = 1;

// Each arrow blinks over one cycle: in to full during the first 0.239, out again by the end.
const CorvelTween::EaseCurveRef& putHintFadeCurve() {
  // Built on the first call and shared afterwards. The keys hold a time and a value, and the value
  // blends from the tween's first colour to its second: 1 is the transparent end and 0 the visible
  // one. In a 1.5 s cycle the arrow is therefore clearest at 0.239 * 1.5, about 0.36 s, and the
  // curve ends on the value it began with, so the repeat shows no jump.
  static const CorvelTween::EaseCurveRef curve = std::make_shared<const engine::AnimationCurve>(
      std::vector<engine::Keyframe>{{0.0f, 1.0f, 0.0f, 0.0f}, {0.239f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  return curve;
}

// Plays just the first source whose eventType matches, even if the object carries several for that
// event; with no match it stays silent.
void playSourceWithEvent(engine::GameObject* go, ZarvoAudioEvent event) {
  for (ZarvoAudioSource* source : go->getComponents<ZarvoAudioSource>()) {
    if (source->eventType == event) {
      CorvelAudio::play3D(source, nullptr);
      return;
    }
  }
}

// Slots of partsIds not yet filled hold PID::None, so the size of the list is the number needed
// and this count is the number collected.
int partsHeld(const Item& slot) {
  return static_cast<int>(std::count_if(slot.partsIds.begin(), slot.partsIds.end(), [](const PID& p) { return !PID::isNone(p); }));
}

void setAnchored(const engine::Ref<engine::RectTransform>& rect, const engine::Vector2& pos) {
  if (rect) rect->setAnchoredPosition(pos);
}

}  // namespace

// Builds a quadratic curve whose height and duration both grow with the distance, measured against
// the longer side of the canvas reference. With 1920 x 1080 and a flight of 960 units, len / hi is
// 0.5: the control point lies 1080 * 0.5 * 0.8 = 432 units off the middle, the curve itself bows
// half of that, 216, and the flight takes 0.325 s. The side of the bow depends on whether the
// flight goes down or up.
BezeirAnim Room::createBezeirAnim(const engine::Vector2& startPos, const engine::Vector2& endPos) const {
  engine::Vector2 reference(1920.0f, 1080.0f);
  if (shared && shared->canvasScaler) reference = shared->canvasScaler->referenceResolution;
  const float lo = std::min(reference.x, reference.y);
  const float hi = std::max(reference.x, reference.y);
  const engine::Vector2 d = endPos - startPos;
  const engine::Vector2 dir = d.normalized();  // zero for a flight of no length
  const float len = d.magnitude();
  const engine::Vector2 mid = startPos + dir * (len * 0.5f);
  const engine::Vector2 perp = startPos.y > endPos.y ? perpCW(dir) : perpCCW(dir);
  BezeirAnim anim;
  anim.pos = {startPos, endPos, mid + perp * (lo * (len / hi) * 0.8f)};
  anim.duration = (len / hi) * 0.65f;
  // Progress is later worked out from this start time, so a flight has no per-frame state to
  // advance.
  anim.timestamp = engine::Time::time();
  return anim;
}

// Returns the position together with the clamped progress; callers take t reaching 1 as the
// arrival. A zero duration, as for a flight whose start and end coincide, gives t = 1 at once and
// avoids a division by zero.
std::pair<engine::Vector2, float> Room::updateBezeirAnim(const BezeirAnim& bezeir) {
  const float t = bezeir.duration > 0.0f
                      ? engine::Mathf::clamp01((engine::Time::time() - bezeir.timestamp) / bezeir.duration)
                      : 1.0f;
  return {calcBezeirPos(bezeir.pos, t), t};
}

// Quadratic Bezier: at t = 0.5 the weights are 0.25 for the start, 0.5 for the control point and
// 0.25 for the end. The curve touches both ends but is only pulled towards the control point.
engine::Vector2 Room::calcBezeirPos(const BezeirPositions& pos, float t) {
  const float u = 1.0f - t;
  return pos.start * (u * u) + pos.control * (2.0f * t * u) + pos.end * (t * t);
}

// Runs once per frame for each item and powerup slot. Flights move in parallel, while their
// bounces queue in landAnims and play one after another, so three parts arriving together give
// three separate bounces.
void Room::itemLandAndPickupAnimate(Item& slot) {
  const float dt = engine::Time::deltaTime();
  engine::Transform* icon = slot.image ? slot.image->transform() : nullptr;
  // 1. Flights, last to first; each one that arrives queues a bounce.
  for (std::size_t i = slot.pickupAnims.size(); i-- > 0;) {
    ItemPickupAnim& anim = *slot.pickupAnims[i];
    const auto [pos, t] = updateBezeirAnim(anim.bezeir);
    if (anim.image) anim.image->rectTransform()->setAnchoredPosition(pos);
    if (t < 1.0f) continue;
    // The slot is made active no later than the arrival, so the flying copy can be destroyed
    // without leaving a gap.
    if (slot.transform) slot.transform->gameObject()->setActive(true);
    if (anim.image) engine::destroy(anim.image->gameObject());
    // The anim reference must not be used after this erase, which may free the flight it points
    // to.
    slot.pickupAnims.erase(slot.pickupAnims.begin() + static_cast<std::ptrdiff_t>(i));
    auto land = std::make_shared<ItemLandAnim>();
    land->item = &slot;
    // The bounce starts from the stored imageScale, not from the icon's current scale, so repeated
    // bounces cannot add up to an ever larger icon. Without an icon there is no tween, and the
    // entry leaves the queue as soon as its turn comes.
    if (icon) land->scaleUpTween = CorvelTween::tweenScale(icon, slot.imageScale, slot.imageScale * 1.5f, 0.2f);
    slot.landAnims.push_back(land);
  }
  // 2. Only the first bounce runs.
  if (slot.landAnims.empty()) return;
  ItemLandAnim& land = *slot.landAnims.front();
  if (land.scaleUpTween) {
    if (CorvelTween::eval(*land.scaleUpTween, dt)) {
      // The finished upward tween is turned round to bring the icon back to its resting scale. Its
      // first step comes in the next frame, because this branch returns either way.
      land.scaleDownTween = CorvelTween::tweenFlip(*land.scaleUpTween, true);
      land.scaleUpTween.reset();
    }
    return;
  }
  if (land.scaleDownTween && !CorvelTween::eval(*land.scaleDownTween, dt)) return;
  slot.landAnims.erase(slot.landAnims.begin());
  int free = 0;
  // The shine and particles wait until no part is missing, no flight is under way and the last
  // bounce has ended, so they play once at the end of a batch. Items of a single part never reach
  // them.
  if (slot.partsIds.size() >= 2 && !getItemPartsFreeIndex(slot, free) && slot.pickupAnims.empty() && slot.landAnims.empty()) {
    if (slot.image) {
      auto* shine = slot.image->gameObject()->getComponent<engine::ShineEffect>();
      if (!shine) shine = slot.image->gameObject()->addComponent<engine::ShineEffect>();
      shine->play(2.0f);
    }
    for (const engine::Ref<engine::ParticleSystem>& ps : slot.collectedAllParticles) {
      if (ps) ps->play();
    }
  }
}

// Slides the slot towards itemPos at a steady speed and refreshes its counter. Inactive slots are
// skipped entirely.
void Room::itemMoveAnimation(Item& slot) {
  if (!slot.transform || !slot.transform->gameObject()->activeInHierarchy()) return;
  // 1.
  const float maxStep = 300.0f / getScreenScaleFactor() * engine::Time::deltaTime();
  slot.transform->setAnchoredPosition(engine::Vector2::moveTowards(
      slot.transform->anchoredPosition(), engine::Vector2(slot.itemPos.x, slot.itemPos.y), maxStep));
  // 2.
  if (!slot.counter) return;
  int free = 0;
  const bool running = !slot.pickupAnims.empty() || !slot.landAnims.empty();
  // The counter stays up after the last part is held until its flight and bounce are over, so the
  // player still sees the final number appear.
  const bool shown = slot.partsIds.size() >= 2 && (getItemPartsFreeIndex(slot, free) || running);
  slot.counter->gameObject()->setActive(shown);
  if (shown) {
    // A part counts as held while its icon is still flying, so flights are subtracted: with 3 of 4
    // parts held and one in the air the text reads "2/4", and turns to "3/4" on landing.
    slot.counter->text = std::to_string(partsHeld(slot) - static_cast<int>(slot.pickupAnims.size())) + "/" +
                         std::to_string(slot.partsIds.size());
  }
}

// Ends the insertion with its sound and then marks the piece finished. A null item, or one that
// has an anim of its own, is left alone, so callers need not check first.
void Room::itemInserted(SegItem* segItem) {
  if (!segItem || segItem->anim) return;
  playSourceWithEvent(segItem->gameObject(), ZarvoAudioEvent::ItemInsertionEnd);
  segPieceFinished(segItem);
}

// Steps the put animation of the item that updateInventory handed over through insertingItem. If
// there is nothing to play, the item is completed at once.
void Room::updateInsertingItem() {
  SegItem* item = insertingItem.get();
  SegAnimation* putAnim = item ? item->putAnim.get() : nullptr;
  AnimatedTransform* anim = putAnim ? putAnim->anim.get() : nullptr;
  if (!anim) {
    if (item) itemInserted(item);
    insertingItem = nullptr;
    return;
  }
  if (AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, 0.65f)) {
    // The animation's own piece is finished before the item it belongs to. The local pointers
    // remain in use after insertingItem is cleared, so the sync below still applies the last pose.
    segPieceFinished(putAnim);
    itemInserted(item);
    insertingItem = nullptr;
  }
  syncAnimationsWithSegPiece(putAnim, *anim, true);
}

// The inventory's frame step. A slot first advances its pickups and bounces, then a flight to a
// puzzle (putAnim) or into the room (putAnim2), and last its slide and counter. Powerups have no
// put flights and get just the first and last of these.
void Room::updateInventory() {
  Inventory& inventory = player.inventory;
  // A slot may leave the row on its way: walk a copy.
  const std::vector<std::shared_ptr<Item>> items = inventory.items;
  // The copied shared pointers also keep an item alive after removeFromInventory has dropped it,
  // so slot stays valid to the end of its turn.
  for (const std::shared_ptr<Item>& held : items) {
    Item& slot = *held;
    itemLandAndPickupAnimate(slot);
    if (slot.putAnim) {
      const auto [pos, t] = updateBezeirAnim(slot.putAnim->bezeir);
      setAnchored(slot.transform, pos);
      if (slot.transform) {
        slot.transform->setLocalScale(engine::Vector3::lerp(slot.putAnim->startScale, slot.putAnim->endScale, t));
      }
      if (t >= 1.0f) {
        // On arrival the puzzle no longer lacks anything: its list is emptied, the slot is removed
        // and the missing-items display is told to fade out.
        if (SegScriptable* puzzle = slot.putAnim->scriptable.get()) puzzle->missingItems.clear();
        removeFromInventory(held, true);
        player.camState.missingItemsTargetAlpha = 0.0f;
        for (const auto& stars : {GameplayUI::SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4Stars,
                                  GameplayUI::SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4StarsInner}) {
          if (stars) stars->play();
        }
        // Slots further along the row are not stepped in this frame; they carry on in the next
        // one.
        break;
      }
    }
    if (slot.putAnim2) {
      ItemPutAnim& put = *slot.putAnim2;
      const auto [pos, t] = updateBezeirAnim(put.bezeir);
      setAnchored(slot.transform, pos);
      if (slot.image) {
        slot.image->rectTransform()->setSizeDelta(engine::Vector2::lerp(put.startSize, put.endSize, t));
        // Fully opaque until t = 0.6, then fading evenly: alpha is 0.5 at t = 0.8 and 0 on
        // arrival.
        if (put.fadeOut) slot.image->color = engine::Color(1, 1, 1, 1.0f - engine::Mathf::clamp01(t - 0.6f) / 0.4f);
      }
      if (t >= 1.0f) {
        // The target is taken out before the reset below, which may free the animation that put
        // refers to.
        SegItem* target = put.putItem.get();
        slot.putAnim2.reset();
        removeFromInventory(held, false);
        if (target) {
          // The real item shows up in the room in the same step in which the flying icon leaves
          // the inventory.
          target->gameObject()->setActive(true);
          playSourceWithEvent(target->gameObject(), ZarvoAudioEvent::ItemInsertionStart);
        }
        increaseProgressPoints(PUT_ITEM_PROGRESS_POINTS, false, "putItem: " + slot.id.value());
        // An item with a put animation is completed later by updateInsertingItem; any other,
        // including a null target, goes straight to itemInserted.
        if (target && target->putAnim) {
          insertingItem = target;
        } else {
          itemInserted(target);
        }
        // The old arrow is removed before looking for the next held item. This help is for the
        // tutorial, for a player with at most two wins, and for the case where no player data is
        // loaded.
        if (roomParams.tutorial || !PlayerData::instance || PlayerData::instance->matchesWon <= 2) {
          hidePutItemHints();
          showPutItemHints();
        }
      }
    }
    itemMoveAnimation(slot);
  }
  const std::vector<std::shared_ptr<Item>> powerups = inventory.powerups;
  for (const std::shared_ptr<Item>& slot : powerups) {
    itemLandAndPickupAnimate(*slot);
    itemMoveAnimation(*slot);
  }
  updateCastsPending();
}

// Waits for each shrink to end and then destroys the slot's object; an entry without a tween is
// destroyed straight away.
void Room::updateInventoryDestroyAnims() {
  auto& anims = player.inventory.destroyAnims;
  const float dt = engine::Time::deltaTime();
  for (std::size_t i = anims.size(); i-- > 0;) {
    ItemDestroyAnim& anim = *anims[i];
    if (anim.scaleDownTween && !CorvelTween::eval(*anim.scaleDownTween, dt)) continue;
    if (anim.item && anim.item->transform) engine::destroyImmediate(anim.item->transform->gameObject());
    anims.erase(anims.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Turns the icon about z by the tween's angle and leaves x and y as they are. The last step writes
// exactly 0, so the icon cannot stay tilted.
void Room::updateInventoryFalseAnims() {
  auto& anims = player.inventory.falseAnims;
  const float dt = engine::Time::deltaTime();
  for (std::size_t i = anims.size(); i-- > 0;) {
    ItemFalseAnim& anim = *anims[i];
    engine::Transform* icon = anim.item && anim.item->image ? anim.item->image->transform() : nullptr;
    // A slot gone while it wiggled takes its wiggle with it.
    if (!icon || !anim.rotTween) {
      anims.erase(anims.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const auto [angle, ended] = CorvelTween::eval(*anim.rotTween, dt);
    engine::Vector3 euler = icon->localEulerAngles();
    euler.z = ended ? 0.0f : angle;
    icon->setLocalEulerAngles(euler);
    if (ended) anims.erase(anims.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Colours the slot whose index equals zoomed and resets the rest to white, so no earlier tint has
// to be remembered. If zoomed matches no index, every slot turns white. Alpha is carried over, as
// it may be set elsewhere.
void Room::updateSlotTint() {
  const auto& slots = GameplayUI::SafeArea_InventoryItems_Slots_Slot_List;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Image* image = slots[i] ? slots[i]->gameObject()->getComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const float a = image->color.a;
    image->color = static_cast<int>(i) == player.inventory.zoomed ? engine::Color(242.0f / 255.0f, 152.0f / 255.0f, 33.0f / 255.0f, a)
                                                                  : engine::Color(1.0f, 1.0f, 1.0f, a);
  }
}

// Starts the flight that updateInventory finishes. Only the first missing item is looked up; its
// heap id names the inventory slot, and the slot must have all its parts. A slot already flying is
// left as it is, so repeated calls do not restart it.
void Room::flyMissingItemToPuzzle(SegScriptable& puzzle) {
  if (puzzle.missingItems.empty()) return;
  const SegItem* missing = puzzle.missingItems.front().get();
  const PID heapId = missing ? getItemHeapId(missing->id) : PID::None;
  for (const std::shared_ptr<Item>& slot : player.inventory.items) {
    int free = 0;
    if (slot->id != heapId || getItemPartsFreeIndex(*slot, free)) continue;
    if (slot->putAnim || !slot->transform) return;
    auto anim = std::make_shared<PuzzleItemPutAnim>();
    anim->item = slot.get();
    anim->scriptable = &puzzle;
    anim->startScale = slot->transform->localScale();
    // Without a picture to aim at, the end equals the start; the flight then has zero duration and
    // completes at the next update.
    engine::Vector2 end = slot->transform->anchoredPosition();
    if (engine::RawImage* picture = GameplayUI::SafeArea_MissingItems_Item.get()) {
      anim->endScale = picture->transform()->localScale();
      // The picture's position is used as a screen point and converted into the space of the
      // slot's parent, where the flight's coordinates live.
      const engine::Vector3 at = picture->transform()->position();
      if (const engine::RectTransform* parent = slot->transform->parentRect()) {
        engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, {at.x, at.y}, end);
      }
    }
    anim->bezeir = createBezeirAnim(slot->transform->anchoredPosition(), end);
    slot->putAnim = anim;
    if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->pickup, 0.0f);
    return;
  }
}

// Marks a single target: the first interactable of the zoomed area that takes a put item the
// player holds. It adds to putItemHints without clearing it, so hide the earlier hints first.
void Room::showPutItemHints() {
  SegCamArea* area = isCamZoomed() ? getZoomedCamArea() : nullptr;
  engine::RectTransform* templ = GameplayUI::SafeArea_ItemHint.get();
  if (!area || !templ || !twPlayer) return;
  for (const engine::Ref<SegPiece>& piece : area->interactables) {
    auto* item = dynamic_cast<SegItem*>(piece.get());
    if (!item || item->type != ItemType::Put || !getInventoryItemWithId(item->id)) continue;
    engine::GameObject* copy = engine::instantiate(templ->gameObject(), templ->parent(), false);
    copy->setActive(true);
    PutItemHint hint{item->transform(), dynamic_cast<engine::RectTransform*>(copy->transform())};
    static const std::array<engine::Vector3, 4> drift{engine::Vector3(10, 0, 0), engine::Vector3(-10, 0, 0),
                                                      engine::Vector3(0, -10, 0), engine::Vector3(0, 10, 0)};
    CorvelTween::Extras slide;
    slide.loop = CorvelTween::Loop::Repeat;
    slide.tags = PUT_HINT_TWEEN_TAG;
    // Copied after loop and tag are set, so the fade repeats and is removed together with the
    // slide.
    CorvelTween::Extras fade = slide;
    fade.easeCurve = putHintFadeCurve();
    // Arrow1 to Arrow4 drift 10 units right, left, down and up in turn. A template lacking one of
    // them simply shows fewer arrows.
    for (std::size_t i = 0; i < drift.size(); ++i) {
      engine::Transform* child = copy->transform()->find("Arrow" + std::to_string(i + 1));
      auto* arrow = child ? child->gameObject()->getComponent<engine::Image>() : nullptr;
      if (!arrow) continue;
      const engine::Vector2 at = arrow->rectTransform()->anchoredPosition();
      const engine::Vector3 rest(at.x, at.y, 0.0f);
      CorvelTween::tweenAnchorPos(arrow->rectTransform(), *twPlayer, rest, rest + drift[i], 1.5f, slide);
      CorvelTween::tweenCol(arrow, *twPlayer, engine::Color(1, 1, 1, 0.4f), engine::Color(1, 1, 1, 0), 1.5f, fade);
    }
    putItemHints.push_back(hint);
    return;
  }
}

// The tweens go first, since they act on the arrows destroyed below. A missing twPlayer is logged,
// but the hint objects are still removed.
void Room::hidePutItemHints() {
  if (twPlayer) {
    CorvelTween::removeWithTag(*twPlayer, PUT_HINT_TWEEN_TAG);
  } else {
    engine::logException("hidePutItemHints has null: twPlayer");
  }
  for (std::size_t i = 0; i < putItemHints.size(); ++i) {
    if (!putItemHints[i].transform) {
      engine::logException("hidePutItemHints has null: putItemHints[" + std::to_string(i) + "].transform");
      continue;
    }
    engine::destroy(putItemHints[i].transform->gameObject());
  }
  putItemHints.clear();
}

// Keeps each hint over its target as the camera moves. A hint that lacks something is logged and
// skipped, and the others still follow.
void Room::updatePutItemHints() {
  if (!player.camera) {
    if (!putItemHints.empty()) engine::logException("updatePutItemHints has null: player.camera");
    return;
  }
  for (const PutItemHint& hint : putItemHints) {
    if (!hint.transform) {
      engine::logException("updatePutItemHints has null: hint.transform");
      continue;
    }
    if (!hint.target) {
      engine::logException("updatePutItemHints has null: hint.target");
      continue;
    }
    auto* renderer = hint.target->gameObject()->getComponent<engine::Renderer>();
    if (!renderer) renderer = hint.target->gameObject()->getComponentInChildren<engine::Renderer>();
    if (!renderer) {
      engine::logException("updatePutItemHints has null: renderer");
      continue;
    }
    const engine::Bounds bounds = renderer->bounds();
    // Picks a point in front of the centre along negative z, limited to the bounds: with a half
    // depth of 0.2 it lies on the face, 0.2 away, and with a half depth of 3 it lies 1 unit from
    // the centre.
    const engine::Vector3 point = bounds.closestPoint(bounds.center + engine::Vector3(0.0f, 0.0f, -1.0f));
    const engine::Vector3 screen = player.camera->worldToScreenPoint(point);
    hint.transform->setPosition(engine::Vector3(screen.x, screen.y, hint.transform->position().z));
  }
}
