// The local player's inventory: the space check, slots made from room items, parts and powerups,
// pickups with their points and sounds, removal with the rows re-laid, lookups, and the frame's
// view of a zoomed hint picture.
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/math/math.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/render/particle_system.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/audio/corvel_audio_source.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "match/room_util.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// A screen point (an overlay canvas's world point) as a local point of the rectangle.
engine::Vector2 toLocal(const engine::RectTransform* rect, const engine::Vector2& screenPoint) {
  // Without a rectangle the screen point is returned as it came.
  engine::Vector2 local = screenPoint;
  if (rect) engine::RectTransformUtility::screenPointToLocalPointInRectangle(*rect, screenPoint, local);
  return local;
}

// An active copy of a HUD template under the template's parent.
engine::RectTransform* copyTemplate(engine::RectTransform* templ) {
  if (!templ) return nullptr;
  // The copy shares the template's parent because the stored slot places are local points of that
  // parent; under another one they would point elsewhere. It is activated explicitly, so the
  // template itself may stay inactive.
  engine::GameObject* copy = engine::instantiate(templ->gameObject(), templ->parent(), false);
  copy->setActive(true);
  return dynamic_cast<engine::RectTransform*>(copy->transform());
}

template <std::size_t N>
engine::Transform* buttonAt(const std::array<engine::Ref<engine::Button>, N>& buttons, std::size_t i) {
  // The range test comes first, so an index past the layout's buttons gives null instead of
  // reading beyond the array.
  return i < N && buttons[i] ? buttons[i]->transform() : nullptr;
}

}  // namespace

bool Room::isItemIdPowerup(const PID& id) {
  return std::find(PowerupIds::list.begin(), PowerupIds::list.end(), id) != PowerupIds::list.end();
}

std::shared_ptr<Powerup> Room::createPowerup(const PID& id) { return std::make_shared<Powerup>(Powerup{id}); }

bool Room::getItemPartsFreeIndex(const RawItem& item, int& index) {
  // Parts fill from the front: [A, None, None] gives index 1. When nothing is free, the index
  // equals the size of the list, so it may be used as a position only if the result is true.
  const auto free = std::find_if(item.partsIds.begin(), item.partsIds.end(), [](const PID& p) { return PID::isNone(p); });
  index = static_cast<int>(free - item.partsIds.begin());
  return free != item.partsIds.end();
}

bool Room::doesInventoryHasSpaceFor(const PID& id) const {
  const Inventory& inventory = player.inventory;
  // Each powerup takes a slot of its own, so the row's length decides alone.
  if (isItemIdPowerup(id)) return static_cast<int>(inventory.powerups.size()) < MAX_POWERUP_COUNT;
  if (static_cast<int>(inventory.items.size()) < MAX_ITEM_COUNT) return true;
  // A full row can still take a part, if a slot of the same heap has an empty place. A single item
  // without a heap cannot be merged and is refused.
  const PID heapId = getItemHeapId(id);
  if (PID::isNone(heapId)) return false;
  int index = 0;
  return std::any_of(inventory.items.begin(), inventory.items.end(), [&](const std::shared_ptr<Item>& slot) {
    return slot->id == heapId && getItemPartsFreeIndex(*slot, index);
  });
}

std::shared_ptr<engine::Texture> Room::itemIcon(const PID& id) {
  SnapshotItem* snapshot = getSnapshotItem(id);
  if (!snapshot || !snapshot->itemGO) {
    engine::logError("No snapshot model for item " + id.value() + ": its icon stays empty");
    return nullptr;
  }
  return renderTextureForItem(snapshot->itemGO.get(), 256, 256, 0.0f, 0.13f);
}

// The count held by the inventory comes first, then the size of the first matching heap, with
// `put` searched before `puzzle`. The result of that fallback is at least 1, because addItem
// writes the new part into place 0.
int Room::heapPartCount(const PID& heapId) const {
  const auto found = player.inventory.itemHeapCounts.find(heapId.value());
  if (found != player.inventory.itemHeapCounts.end()) return found->second;
  const ItemHeap* heap = nullptr;
  for (const auto* heaps : {&roomCollection.itemsIds.put, &roomCollection.itemsIds.puzzle}) {
    for (const ItemHeap& h : *heaps) {
      if (!heap && h.id == heapId) heap = &h;
    }
  }
  const int count = heap ? std::max<int>(1, static_cast<int>(heap->partsIds.size())) : 1;
  engine::logError("Heap " + heapId.value() + " has no part count; it takes " + std::to_string(count));
  return count;
}

// The slot's id must be set before the call, since the icon is made from it; for a heap slot that
// is the heap's icon, not the part's. Without a template the slot keeps no transform, so its users
// test for one.
void Room::fillSlotObject(Item& slot, engine::RectTransform* templ) {
  engine::RectTransform* rect = copyTemplate(templ);
  if (!rect) return;
  slot.transform = rect;
  slot.image = rect->gameObject()->getComponentInChildren<engine::RawImage>(true);
  if (slot.image) {
    slot.image->texture = itemIcon(slot.id);
    slot.imageScale = slot.image->transform()->localScale();
  }
  slot.counter = rect->gameObject()->getComponentInChildren<engine::Text>(true);
  for (engine::ParticleSystem* ps : rect->gameObject()->getComponentsInChildren<engine::ParticleSystem>(true)) {
    slot.collectedAllParticles.emplace_back(ps);
  }
}

// This returns the slot that now holds the id, which may be an existing one that gained a part.
// The rows' limits are not tested here; doesInventoryHasSpaceFor answers that beforehand.
std::shared_ptr<Item> Room::addItem(const PID& id) {
  Inventory& inventory = player.inventory;
  const std::vector<std::array<engine::Vector2, 2>>& itemSlots = toggleUI.inventoryItemsSlotsPos;
  if (isItemIdPowerup(id)) {
    auto slot = std::make_shared<Item>();
    slot->id = id;
    slot->partsIds = {id};
    inventory.powerups.push_back(slot);
    fillSlotObject(*slot, GameplayUI::SafeArea_InventoryPowerups_Item.get());
    const std::size_t n = inventory.powerups.size();
    bool opened = false;
    if (engine::RectTransform* row = GameplayUI::SafeArea_InventoryPowerups_Slots.get()) {
      const engine::Vector2 at = xy(row->position());
      // No flag for the powerup bar is read; its state is taken from whichever stored place the
      // bar is nearer to. With closed at y -100, opened at 100 and the bar at 30, the distances
      // are 130 and 70, so it counts as opened.
      opened = engine::Vector2::distance(at, toggleUI.inventoryPowerupsPos[1]) <
               engine::Vector2::distance(at, toggleUI.inventoryPowerupsPos[0]);
    }
    if (n - 1 < toggleUI.inventoryPowerupsSlotsPos.size()) {
      const engine::Vector2 pos = toggleUI.inventoryPowerupsSlotsPos[n - 1][opened ? 1 : 0];
      slot->itemPos = engine::Vector3(pos.x, pos.y, 0.0f);
      if (slot->transform) slot->transform->setAnchoredPosition(pos);
    }
    if (slot->counter) slot->counter->setEnabled(false);
    slot->powerup = createPowerup(id);
    return slot;
  }

  std::shared_ptr<Item> slot;
  const PID heapId = getItemHeapId(id);
  if (!PID::isNone(heapId)) {
    for (const std::shared_ptr<Item>& held : inventory.items) {
      int index = 0;
      if (held->id == heapId && getItemPartsFreeIndex(*held, index)) {
        // The part joins a slot already in the row, so no new object is made and the slot keeps
        // its place.
        held->partsIds[static_cast<std::size_t>(index)] = id;
        held->zoom = getItemZoom(held->id);
        return held;
      }
    }
    slot = std::make_shared<Item>();
    slot->id = heapId;
    // The length fixes how many parts the slot can take: a count of 3 gives [id, None, None], and
    // the next two parts of this heap fill the rest.
    slot->partsIds.assign(static_cast<std::size_t>(heapPartCount(heapId)), PID::None);
    slot->partsIds[0] = id;
  } else {
    slot = std::make_shared<Item>();
    slot->id = id;
    slot->partsIds = {id};
  }
  inventory.items.push_back(slot);
  fillSlotObject(*slot, GameplayUI::SafeArea_InventoryItems_Item.get());
  const std::size_t n = inventory.items.size();
  if (n - 1 < itemSlots.size()) {
    // An item slot takes the opened place whatever the state of the bar, unlike the powerups
    // above. A slot beyond the layout's places is still held, but gets no position here.
    const engine::Vector2 pos = itemSlots[n - 1][1];
    slot->itemPos = engine::Vector3(pos.x, pos.y, 0.0f);
    if (slot->transform) slot->transform->setAnchoredPosition(pos);
  }
  if (slot->counter) slot->counter->setEnabled(true);
  slot->zoom = getItemZoom(slot->id);
  return slot;
}

void Room::pickupSegItem(SegItem* segItem) {
  if (!segItem) return;
  // 1.
  segItem->gameObject()->setActive(false);
  // The slot comes first because everything after it depends on it: the flight needs its end point
  // and the hiding needs its list of parts.
  std::shared_ptr<Item> slot = addItem(segItem->id);
  const bool powerup = segItem->type == ItemType::PickupPowerup;
  // 2.
  engine::RawImage* templ = powerup ? GameplayUI::SafeArea_InventoryPowerups_PickupItem.get()
                                    : GameplayUI::SafeArea_InventoryItems_PickupItem.get();
  if (templ) {
    auto* rect = copyTemplate(dynamic_cast<engine::RectTransform*>(templ->transform()));
    auto anim = std::make_shared<ItemPickupAnim>();
    // The slot owns the animation through pickupAnims, so the way back is a plain pointer; a
    // shared one would make the two keep each other alive.
    anim->item = slot.get();
    anim->image = rect ? rect->gameObject()->getComponent<engine::RawImage>() : nullptr;
    // The flying picture shows the part that was picked up, while the slot shows its own id, which
    // for a part is the heap's.
    if (anim->image) anim->image->texture = itemIcon(segItem->id);
    engine::Vector2 start;
    if (player.camera) {
      // The item's world position goes through the player's camera to the screen and from there
      // into the space of the copy's parent, where the anchored position is set. Without a camera
      // the flight starts at the origin.
      start = toLocal(rect ? rect->parentRect() : nullptr,
                      xy(player.camera->worldToScreenPoint(segItem->transform()->position())));
    }
    const engine::Vector2 end = slot->transform ? slot->transform->anchoredPosition() : xy(slot->itemPos);
    anim->bezeir = createBezeirAnim(start, end);
    if (rect) rect->setAnchoredPosition(start);
    slot->pickupAnims.push_back(anim);
  }
  // 3.
  const bool newSlot = slot->partsIds.size() < 2 || PID::isNone(slot->partsIds[1]);
  if (slot->transform && (powerup || newSlot)) slot->transform->gameObject()->setActive(false);
  // The counter's object has its own active flag, so showing the slot again does not bring the
  // counter back by itself.
  if (!powerup && newSlot && slot->counter) slot->counter->gameObject()->setActive(false);
  // 4.
  if (!powerup) increaseProgressPoints(PICKUP_ITEM_PROGRESS_POINTS, segItem->id == itemKeyID, "pickup item: " + segItem->gameObject()->name());
  // 5.
  slot->segItems.emplace_back(segItem);
  // 6.
  for (ZarvoAudioSource* source : segItem->gameObject()->getComponents<ZarvoAudioSource>()) {
    // The item's own key sound replaces the general pickup sound, and the first one found ends the
    // method. A step added after this loop would be skipped for such items.
    if (source->eventType == ZarvoAudioEvent::PickupKey) {
      CorvelAudio::play2D(source->corvelClip, 0.0f);
      return;
    }
  }
  if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->pickup, 0.0f);
}

void Room::removeFromInventory(const std::shared_ptr<Item>& slotRef, bool destroyImmediate) {
  // The caller's reference may be the row's own entry, which the erase below ends.
  const std::shared_ptr<Item> item = slotRef;
  if (!item) return;
  Inventory& inventory = player.inventory;
  // The slot is found by pointer, so two powerups with the same id are told apart. One that is not
  // among the powerups is looked for among the items.
  const bool powerup = std::find(inventory.powerups.begin(), inventory.powerups.end(), item) != inventory.powerups.end();
  std::vector<std::shared_ptr<Item>>& row = powerup ? inventory.powerups : inventory.items;
  const auto at = std::find(row.begin(), row.end(), item);
  if (at == row.end()) {
    engine::logWarning("removeFromInventory: slot " + item->id.value() + " is not held");
    return;
  }
  // 1. The zoomed index follows its slot when an earlier one goes.
  if (!powerup) {
    // The index is taken before the erase, which invalidates `at`. With slot 2 zoomed, removing
    // slot 0 makes it 1, removing slot 2 ends the zoom with -1, and removing slot 3 changes
    // nothing.
    const int index = static_cast<int>(at - row.begin());
    if (inventory.zoomed == index) {
      inventory.zoomed = -1;
    } else if (inventory.zoomed > index) {
      --inventory.zoomed;
    }
  }
  row.erase(at);
  // 2.
  if (item->transform) {
    if (destroyImmediate) {
      engine::destroyImmediate(item->transform->gameObject());
    } else {
      auto anim = std::make_shared<ItemDestroyAnim>();
      anim->item = item;
      // The picture shrinks if there is one, otherwise the whole slot. The animation is kept in
      // the inventory's list because the slot has already left its row.
      engine::Transform* icon = item->image ? item->image->transform() : item->transform.get();
      anim->scaleDownTween = CorvelTween::tweenScale(icon, engine::Vector3::zero, 0.2f);
      inventory.destroyAnims.push_back(anim);
    }
  }
  // 3.
  for (std::size_t i = 0; i < row.size(); ++i) {
    Item& slot = *row[i];
    // After the erase, slot i belongs at button i, so the slots behind the gap move up by one. The
    // places are read from the buttons as they stand now, not from the stored layout.
    if (!slot.transform) continue;
    const engine::RectTransform* parent = slot.transform->parentRect();
    engine::Transform* button = powerup ? buttonAt(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List, i)
                                        : buttonAt(GameplayUI::SafeArea_InventoryItems_Slots_Slot_List, i);
    if (!button) continue;
    const engine::Vector2 target = toLocal(parent, xy(button->position()));
    if (!powerup) {
      // An item gets a new target and its transform is left alone, whereas a powerup below is also
      // moved at once.
      slot.itemPos = engine::Vector3(target.x, target.y, slot.itemPos.z);
      continue;
    }
    float y = target.y;
    if (engine::RectTransform* opened = GameplayUI::SafeArea_InventoryPowerups_Slots_SlotOpened.get()) {
      // The powerup takes its x from the button but its height from the opened marker, when the
      // HUD has one.
      y = toLocal(parent, xy(opened->position())).y;
    }
    slot.itemPos = engine::Vector3(target.x, y, slot.itemPos.z);
    slot.transform->setAnchoredPosition({target.x, y});
  }
}

void Room::removeHintItemFor(const SegScriptable* scriptable) {
  for (const std::shared_ptr<Item>& item : player.inventory.items) {
    const SegScriptable* board = item->zoom ? item->zoom->scriptable.get() : nullptr;
    if (board && board->hintFor.get() == scriptable) {
      removeFromInventory(item, false);
      // The return is needed: the removal erases from the row being walked, which invalidates the
      // loop's iterator and the `item` reference. One call therefore removes at most one hint.
      return;
    }
  }
}

std::shared_ptr<Item> Room::getInventoryItemWithId(const PID& id) const {
  for (const std::shared_ptr<Item>& item : player.inventory.items) {
    // The comparison is with the slot's id. A part held in a heap slot is found under the heap's
    // id, not under its own.
    if (item->id == id) return item;
  }
  return nullptr;
}

std::shared_ptr<ItemZoom> Room::getItemZoom(const PID& id) const {
  for (const std::shared_ptr<ItemZoom>& zoom : player.inventory.itemZooms) {
    if (zoom && zoom->itemId == id) return zoom;
  }
  return nullptr;
}

bool Room::isInventoryItemZoomed(std::shared_ptr<Item>& item) const {
  const int zoomed = player.inventory.zoomed;
  // The index is tested against the row as well as against -1, so the caller gets either a held
  // slot and true, or null and false.
  if (zoomed >= 0 && zoomed < static_cast<int>(player.inventory.items.size())) {
    item = player.inventory.items[static_cast<std::size_t>(zoomed)];
    return true;
  }
  item = nullptr;
  return false;
}

SegItem* Room::getItemWithId(const std::vector<engine::Ref<SegItem>>& segItems, const PID& id) {
  for (const engine::Ref<SegItem>& segItem : segItems) {
    if (segItem && segItem->id == id) return segItem.get();
  }
  return nullptr;
}

// Positions closer than 0.1 count as equal, so both tests accept them: 9.95 passes as greater than
// or equal to 10, while 9.8 does not.
bool Room::slotPosGreaterEqualThan(float greater, float smaller) { return greater >= smaller || std::abs(greater - smaller) < 0.1f; }
bool Room::slotPosSmallerEqualThan(float smaller, float greater) { return smaller <= greater || std::abs(greater - smaller) < 0.1f; }

void Room::updateItemHintZoom() {
  engine::RawImage* image = GameplayUI::SafeArea_ZoomItem_Image.get();
  engine::Button* close = GameplayUI::SafeArea_ZoomItem_Close.get();
  if (!image) return;
  // The step makes the speed independent of the frame rate. At 0.02 s per frame it is 0.2, so the
  // picture's alpha goes from 0 to 1 in five frames.
  const float step = 10.0f * engine::Time::deltaTime();
  auto* closeImage = close ? close->gameObject()->getComponent<engine::Image>() : nullptr;
  const bool shown = itemHintZoom != nullptr;
  // The texture is written just while a hint is shown, so the last picture stays in place during
  // the fade-out.
  if (shown) image->texture = itemHintZoom->texture;
  image->color.a = engine::Mathf::moveTowards(image->color.a, shown ? 1.0f : 0.0f, step);
  if (closeImage) closeImage->color.a = engine::Mathf::moveTowards(closeImage->color.a, shown ? 0.5f : 0.0f, step);
  // The close button goes inactive at once, while the picture is still fading. Its alpha keeps
  // running down, so a later opening can fade in again.
  if (close) close->gameObject()->setActive(shown);
  const float full = shown ? 1.0f : 0.2f;
  engine::Transform* t = image->transform();
  // The step limits the length of the change over all three axes together: from 0.2 to 1 that is
  // about 1.39, or seven frames at a step of 0.2, slightly longer than the fade.
  t->setLocalScale(engine::Vector3::moveTowards(t->localScale(), engine::Vector3(full, full, full), step));
}
