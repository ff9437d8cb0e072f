// The local player's inventory in the theme scene's HUD: the space check, slots made from items,
// parts and powerups, pickups with their points, removal with the rows re-laid, the data errors
// the room survives.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "match/room.h"
#include "tests/support/log_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// The id of the heap. A slot made from any of the three parts carries this id, while the parts
// keep their own in partsIds.
const PID kLamp("Lamp");
const PID kLampA("LampA");
const PID kLampB("LampB");
const PID kLampC("LampC");

// The theme room with its HUD, a three-part heap "Lamp" and a snapshot model for LampA.
struct InventoryRoom {
  InventoryRoom() {
    engine::SceneManager::loadScene("DetectiveOffice");
    room = engine::findObjectOfType<Room>();
    // The room is disabled so that the changes a test sees come from its own direct calls.
    room->setEnabled(false);
    // Binds the HUD, which addItem needs for the template it copies and for the slot places.
    room->startScreens(false);
    room->roomCollection.itemsIds.put = {ItemHeap{kLamp, {kLampA, kLampB, kLampC}}};
    room->player.inventory.itemHeapCounts = {};
    // The number of parts in a whole Lamp, which sets the length of a new slot's part list.
    room->player.inventory.itemHeapCounts["Lamp"] = 3;
  }

  // Makes a bare room item with only what a pickup reads here: the id, and the type that decides
  // between the item row and the powerup row.
  SegItem* roomItem(const PID& id, ItemType type) {
    SegItem* item = engine::GameObject::create(id.value())->addComponent<SegItem>();
    item->id = id;
    item->type = type;
    return item;
  }

  // Uses at(), so asking for a slot that was never made throws instead of reading past the end of
  // the row.
  std::vector<PID> parts(std::size_t slot) const { return room->player.inventory.items.at(slot)->partsIds; }

  Room* room = nullptr;
};

}  // namespace

TEST(RoomInventory, SpaceCheck) {
  InventoryRoom r;
  Inventory& inv = r.room->player.inventory;
  for (const char* id : {"Cup", "Pen", "Map", "Coin", "Ring"}) r.room->addItem(PID(id));
  // Five single items and one Lamp part fill all six slots, yet the Lamp slot itself is still
  // incomplete.
  r.room->addItem(kLampA);
  ASSERT_EQ(inv.items.size(), 6u);
  struct Case {
    PID id;
    bool space;
  };
  // LampB fits by joining the open Lamp slot, Glove would need a seventh slot, and Freeze belongs
  // to the separate powerup row.
  for (const Case& c : {Case{kLampB, true}, Case{PID("Glove"), false}, Case{PowerupIds::Freeze, true}}) {
    EXPECT_EQ(r.room->doesInventoryHasSpaceFor(c.id), c.space) << c.id.value();
  }
  r.room->addItem(kLampB);
  r.room->addItem(kLampC);
  EXPECT_FALSE(r.room->doesInventoryHasSpaceFor(kLampA)) << "the only Lamp slot is whole";
  // Equal powerups do not share a slot, so four of the same kind fill the row.
  for (int i = 0; i < 4; ++i) r.room->addItem(PowerupIds::Freeze);
  EXPECT_FALSE(r.room->doesInventoryHasSpaceFor(PowerupIds::Dream)) << "four powerups fill the row";
}

TEST(RoomInventory, PartsFillTheFirstIncompleteSlotOfTheirHeap) {
  InventoryRoom r;
  const std::shared_ptr<Item> first = r.room->addItem(kLampA);
  // The list has its full length from the start, with None for each part not yet found. Parts are
  // entered in order of arrival, so LampC, picked second, takes the second place.
  EXPECT_EQ(r.parts(0), (std::vector<PID>{kLampA, PID::None, PID::None}));
  EXPECT_EQ(first->id, kLamp);
  EXPECT_EQ(r.room->addItem(kLampC), first);
  EXPECT_EQ(r.parts(0), (std::vector<PID>{kLampA, kLampC, PID::None}));
  r.room->addItem(kLampB);
  const std::shared_ptr<Item> second = r.room->addItem(kLampA);
  EXPECT_NE(second, first) << "a second slot of a heap only once the first is whole";
  EXPECT_EQ(r.parts(1), (std::vector<PID>{kLampA, PID::None, PID::None}));
  // An item that belongs to no heap gets a list with just its own id.
  EXPECT_EQ(r.room->addItem(PID("Cup"))->partsIds, std::vector<PID>{PID("Cup")});

  // Each slot is a live copy of the HUD template, placed at its opened position.
  ASSERT_TRUE(first->transform);
  EXPECT_NE(first->transform.get(), GameplayUI::SafeArea_InventoryItems_Item.get());
  EXPECT_TRUE(first->transform->gameObject()->activeSelf());
  EXPECT_EQ(first->transform->anchoredPosition(), r.room->toggleUI.inventoryItemsSlotsPos[0][1]);
  EXPECT_EQ(second->transform->anchoredPosition(), r.room->toggleUI.inventoryItemsSlotsPos[1][1]);
  // The counter is on for a slot that gathers several parts and off for a powerup.
  EXPECT_TRUE(first->counter && first->counter->enabled());

  const std::shared_ptr<Item> powerup = r.room->addItem(PowerupIds::Fire);
  ASSERT_TRUE(powerup->powerup);
  EXPECT_EQ(powerup->powerup->id, PowerupIds::Fire);
  EXPECT_TRUE(r.room->player.inventory.items.size() == 3u && r.room->player.inventory.powerups.size() == 1u);
  EXPECT_FALSE(powerup->counter->enabled());
}

TEST(RoomInventory, DataErrorsAreLoggedAndSurvived) {
  InventoryRoom r;
  // Without a count for Lamp the slot's length falls back to the heap's list of three parts, and
  // an error is logged.
  r.room->player.inventory.itemHeapCounts = {};
  testing_support::LogCapture log;
  const std::shared_ptr<Item> slot = r.room->addItem(kLampB);
  EXPECT_EQ(slot->partsIds, (std::vector<PID>{kLampB, PID::None, PID::None})) << "the heap's own part count";
  EXPECT_TRUE(log.contains("Lamp", engine::LogLevel::Error));
  // The missing model is a second, separate error. The slot is still made and returned, with an
  // image that has no texture.
  EXPECT_TRUE(log.contains("No snapshot model for item Lamp", engine::LogLevel::Error));
  ASSERT_TRUE(slot->image);
  EXPECT_EQ(slot->image->texture, nullptr);
}

TEST(RoomInventory, PickupHidesANewSlotAwardsPointsAndFlies) {
  InventoryRoom r;
  // Makes LampA the key, so picking it up has to set hasLastKey.
  r.room->itemKeyID = kLampA;
  struct Case {
    PID id;
    ItemType type;
    // Running total after the pickup: each Lamp part adds 4, and the powerup adds nothing.
    int points;
    bool lastKey;
    // A new slot stays hidden while its picture is in flight. A slot that was already showing
    // remains visible when another part joins it.
    bool slotHidden;
  };
  const Case cases[] = {
      {kLampA, ItemType::Pickup, 4, true, true},
      {kLampB, ItemType::Pickup, 8, true, false},  // joins the slot that already shows
      {PowerupIds::Freeze, ItemType::PickupPowerup, 8, true, true},
  };
  // The flight shows the room item's own model, rendered at icon size.
  auto* snapshot = engine::GameObject::create("LampA snapshot")->addComponent<SnapshotItem>();
  snapshot->itemId = kLampA;
  snapshot->itemGO = engine::GameObject::create("LampA model");
  snapshot->itemGO->addComponent<engine::MeshRenderer>();
  r.room->roomCollection.snapshotItems = {snapshot};
  for (const Case& c : cases) {
    // Earlier flights have landed.
    for (const auto& held : r.room->player.inventory.items) held->transform->gameObject()->setActive(true);
    SegItem* item = r.roomItem(c.id, c.type);
    r.room->pickupSegItem(item);
    EXPECT_FALSE(item->gameObject()->activeSelf()) << c.id.value();
    EXPECT_EQ(r.room->player.progress.points, c.points) << c.id.value();
    EXPECT_EQ(r.room->player.hasLastKey, c.lastKey) << c.id.value();
    const auto& row = c.type == ItemType::PickupPowerup ? r.room->player.inventory.powerups : r.room->player.inventory.items;
    // The slot just filled is the last in its row, because LampB joins the only Lamp slot instead
    // of starting another.
    const std::shared_ptr<Item>& slot = row.back();
    EXPECT_EQ(!slot->transform->gameObject()->activeSelf(), c.slotHidden) << c.id.value();
    ASSERT_FALSE(slot->pickupAnims.empty());
    EXPECT_TRUE(slot->pickupAnims.back()->image) << "a copy of the pickup image flies";
    EXPECT_EQ(slot->pickupAnims.back()->bezeir.pos.end, slot->transform->anchoredPosition());
    // The room item is switched off but not discarded: the slot keeps it in segItems.
    EXPECT_EQ(slot->segItems.back().get(), item);
  }
  // The front animation is the flight of LampA, the one item with a model. The cast gives null if
  // the picture is not a rendered texture.
  const auto icon = std::dynamic_pointer_cast<engine::RenderTexture>(
      r.room->player.inventory.items[0]->pickupAnims.front()->image->texture);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 256);
  EXPECT_EQ(icon->height(), 256);
}

TEST(RoomInventory, RemovalRelaysTheRowsAndTheZoomedIndexFollows) {
  InventoryRoom r;
  Inventory& inv = r.room->player.inventory;
  const auto a = r.room->addItem(PID("Cup"));
  const auto b = r.room->addItem(PID("Pen"));
  const auto c = r.room->addItem(PID("Map"));
  // Points at the third slot, so removing the second must lower the index to 1 for it to keep
  // meaning the same item.
  inv.zoomed = 2;
  const engine::Vector3 cBefore = c->itemPos;
  // False lets the removed item play its destroy animation; true, used further down, drops it at
  // once.
  r.room->removeFromInventory(b, false);
  EXPECT_EQ(inv.items, (std::vector<std::shared_ptr<Item>>{a, c}));
  EXPECT_EQ(inv.zoomed, 1) << "the zoomed slot keeps its tint";
  EXPECT_NE(c->itemPos, cBefore) << "the third slot glides to the second place";
  // itemPos is the destination and changes immediately, while the icon itself stays at the third
  // place until frames run.
  EXPECT_EQ(c->transform->anchoredPosition().x, r.room->toggleUI.inventoryItemsSlotsPos[2][1].x) << "not moved yet";
  ASSERT_EQ(inv.destroyAnims.size(), 1u);
  EXPECT_EQ(inv.destroyAnims[0]->item, b);
  r.room->removeFromInventory(c, true);
  // This time the zoomed item itself is removed, so the index falls back to -1, meaning none.
  EXPECT_EQ(inv.zoomed, -1);
  // The one animation still listed belongs to the earlier removal.
  EXPECT_TRUE(inv.destroyAnims.size() == 1u) << "removed at once";

  const auto p1 = r.room->addItem(PowerupIds::Fire);
  const auto p2 = r.room->addItem(PowerupIds::Squid);
  // Read before the removal, since the first powerup's place is where the second must end up.
  const engine::Vector2 p1Place = p1->transform->anchoredPosition();
  r.room->removeFromInventory(p1, false);
  EXPECT_EQ(p2->transform->anchoredPosition().x, p1Place.x) << "powerups snap into place";
  EXPECT_EQ(engine::Vector2(p2->itemPos.x, p2->itemPos.y), p2->transform->anchoredPosition());
}

TEST(RoomInventory, LookupsAndSlotComparisons) {
  InventoryRoom r;
  auto zoom = std::make_shared<ItemZoom>();
  zoom->itemId = PID("Letter");
  r.room->player.inventory.itemZooms = {zoom};
  const auto letter = r.room->addItem(PID("Letter"));
  // addItem attaches the zoom record whose itemId equals the item's id.
  EXPECT_EQ(letter->zoom, zoom);
  EXPECT_EQ(r.room->getInventoryItemWithId(PID("Letter")), letter);
  EXPECT_EQ(r.room->getInventoryItemWithId(PID("Cup")), nullptr);
  std::shared_ptr<Item> zoomed;
  // The argument is an output: it receives the zoomed item when the call returns true.
  EXPECT_FALSE(r.room->isInventoryItemZoomed(zoomed));
  r.room->player.inventory.zoomed = 0;
  EXPECT_TRUE(r.room->isInventoryItemZoomed(zoomed));
  EXPECT_EQ(zoomed, letter);
  // The comparisons allow a small tolerance: 9.95 counts as having reached 10, but 9.8 does not.
  // The same holds from above for 10.05 and 10.2.
  EXPECT_TRUE(Room::slotPosGreaterEqualThan(9.95f, 10.0f));
  EXPECT_FALSE(Room::slotPosGreaterEqualThan(9.8f, 10.0f));
  EXPECT_TRUE(Room::slotPosSmallerEqualThan(10.05f, 10.0f));
  EXPECT_FALSE(Room::slotPosSmallerEqualThan(10.2f, 10.0f));
}

TEST(RoomInventory, TheHintPictureFadesInAndOut) {
  InventoryRoom r;
  engine::RawImage* image = GameplayUI::SafeArea_ZoomItem_Image.get();
  image->color.a = 0.0f;
  image->transform()->setLocalScale(engine::Vector3(0.2f, 0.2f, 0.2f));
  r.room->itemHintZoom = std::make_shared<ItemZoom>();
  r.room->itemHintZoom->texture = std::make_shared<engine::RenderTexture>(4, 4, 24);
  // Twenty steps of 0.05 s make one second, far more than the fade needs, so this also checks that
  // alpha stops at 1.
  for (int i = 0; i < 20; ++i) {
    engine::Time::advanceFrame(0.05f, 0.05f);
    r.room->updateItemHintZoom();
  }
  EXPECT_EQ(image->texture, r.room->itemHintZoom->texture);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_TRUE(GameplayUI::SafeArea_ZoomItem_Close->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(image->transform()->localScale().x, 1.0f);
  // Clearing the hint is what starts the fade out.
  r.room->itemHintZoom = nullptr;
  engine::Time::advanceFrame(0.05f, 0.05f);
  r.room->updateItemHintZoom();
  // One step takes off 10 * 0.05 = 0.5. The close button goes in that same step, while the picture
  // is still half visible.
  EXPECT_FLOAT_EQ(image->color.a, 0.5f) << "10 per second";
  EXPECT_FALSE(GameplayUI::SafeArea_ZoomItem_Close->gameObject()->activeSelf());
}
