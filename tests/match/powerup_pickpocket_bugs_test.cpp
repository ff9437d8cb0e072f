// The powerups that act once, in the theme room: Pickpocket sends the carried items back with
// their points, and Bugs puts butterflies on the visible items and poofs, swatted off by taps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/localization/localization.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "tests/support/room_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::RoomSceneTest;
using testing_support::SoundCapture;

const PID kHeap("Lamp");
const PID kHeapA("LampA");
const PID kHeapB("LampB");
const PID kHeapC("LampC");

class PowerupPickpocketBugs : public RoomSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NE(start(), nullptr);
    room->roomCollection.itemsIds.put.push_back(ItemHeap{kHeap, {kHeapA, kHeapB, kHeapC}});
    room->player.inventory.itemHeapCounts[kHeap.value()] = 3;
  }

  // A room item of a segment of its own, found and finished as a pickup leaves it.
  SegItem* roomItem(const PID& id, ItemType type = ItemType::Pickup) {
    engine::GameObject* segGO = engine::GameObject::create("Seg" + id.value());
    auto* seg = segGO->addComponent<Segment>();
    seg->id = PID("Holder");
    engine::GameObject* go = engine::GameObject::create(id.value());
    go->transform()->setParent(segGO->transform(), false);
    auto* item = go->addComponent<SegItem>();
    item->id = id;
    item->type = type;
    item->seg = seg;
    item->counters = SegPieceCounters{0, 1, 0, 1, 0};
    seg->pieces.emplace_back(item);
    TouchTarget::add(go, type == ItemType::Put ? TTAction::Put : TTAction::Pickup, seg, item);
    room->segList.emplace_back(seg);
    return item;
  }
  // A slot carrying the parts, made from those room items, its flights over.
  std::shared_ptr<Item> carry(const std::vector<SegItem*>& pieces) {
    std::shared_ptr<Item> slot;
    for (SegItem* piece : pieces) {
      slot = room->addItem(piece->id);
      slot->segItems.emplace_back(piece);
      room->segPieceFinished(piece);
      piece->gameObject()->setActive(false);
      for (TouchTarget* tt : piece->gameObject()->getComponents<TouchTarget>()) TouchTarget::remove(tt);
    }
    return slot;
  }
  bool messageWaits(const std::string& key) const {
    const auto& texts = room->message.texts;
    return std::find(texts.begin(), texts.end(), Localization::lookupInDictionary(key)) != texts.end();
  }
  int stolenPictures() const {
    engine::Transform* parent = GameplayUI::SafeArea_InventoryItems_Pickpocket_Image->transform()->parent();
    int active = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::GameObject* child = parent->getChild(i)->gameObject();
      if (child->activeSelf() && child->getComponent<engine::Image>()) ++active;
    }
    return active;
  }
};

// A slot flying into its place stays; every other goes back to the room where it was found,
// with its points (4 a part: 8 for a heap holding two of three), and the message shows.
TEST_F(PowerupPickpocketBugs, PickpocketReturnsAllButAnItemBeingPut) {
  SegItem* cup = roomItem(PID("Cup"));
  SegItem* lampA = roomItem(kHeapA);
  SegItem* lampB = roomItem(kHeapB);
  SegItem* pen = roomItem(PID("Pen"));
  carry({cup});
  const std::shared_ptr<Item> lamp = carry({lampA, lampB});
  const std::shared_ptr<Item> putting = carry({pen});
  putting->putAnim2 = std::make_shared<ItemPutAnim>();
  for (auto& slot : room->player.inventory.items) slot->pickupAnims.clear();
  room->player.progress.points = 20;
  room->message.texts.clear();
  const int before = stolenPictures();
  room->addConditionToPlayer(Powerup{PowerupIds::Pickpocket});
  ASSERT_EQ(room->player.inventory.items.size(), 1u);
  EXPECT_EQ(room->player.inventory.items.front(), putting);
  EXPECT_EQ(room->player.progress.points, 20 - 4 - 8);
  for (SegItem* back : {cup, lampA, lampB}) {
    SCOPED_TRACE(back->id.value());
    EXPECT_TRUE(back->gameObject()->activeSelf());
    EXPECT_FALSE(back->finished);
    EXPECT_TRUE(back->gameObject()->getComponent<TouchTarget>()->enabled());
  }
  EXPECT_FALSE(pen->gameObject()->activeSelf());
  EXPECT_TRUE(messageWaits("enemyStoleItems"));
  EXPECT_EQ(stolenPictures(), before + 2) << "one picture per slot stolen";
  // The pictures glide off in 0.45 s and go.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(stolenPictures(), before);
}

// The slot of the door's last key goes back with the key; a slot whose pickup still flies goes
// at once with its flying picture and no stolen picture; an inventory with nothing to take shows
// no message but the HUD.
TEST_F(PowerupPickpocketBugs, PickpocketOfTheKeyOfAFlightAndOfNothing) {
  SegItem* key = roomItem(kHeapA);
  const std::shared_ptr<Item> keySlot = carry({key});
  keySlot->pickupAnims.clear();
  room->itemKeyID = kHeap;
  room->player.hasLastKey = true;
  SegItem* flying = roomItem(PID("Cup"));
  room->pickupSegItem(flying);
  const std::shared_ptr<Item> flyingSlot = room->player.inventory.items.back();
  flyingSlot->segItems.emplace_back(flying);
  ASSERT_FALSE(flyingSlot->pickupAnims.empty());
  engine::Ref<engine::RawImage> picture = flyingSlot->pickupAnims.front()->image;
  ASSERT_TRUE(picture);
  const int before = stolenPictures();
  room->addConditionToPlayer(Powerup{PowerupIds::Pickpocket});
  EXPECT_TRUE(room->player.inventory.items.empty());
  EXPECT_FALSE(room->player.hasLastKey);
  EXPECT_TRUE(key->gameObject()->activeSelf());
  EXPECT_FALSE(picture) << "the flying picture is destroyed at once";
  EXPECT_EQ(stolenPictures(), before + 1) << "the key's slot only";

  room->message.texts.clear();
  GameplayUI::SafeArea_Reload_Button->transform()->setPosition({-999.0f, -999.0f, 0.0f});
  room->addConditionToPlayer(Powerup{PowerupIds::Pickpocket});
  EXPECT_FALSE(messageWaits("enemyStoleItems"));
  const engine::Vector3 reload = GameplayUI::SafeArea_Reload_Button->transform()->position();
  EXPECT_EQ(engine::Vector2(reload.x, reload.y), room->toggleUI.reloadButtonPos[1]) << "the HUD opens";
}

// Only active items other than put places, and poofs, get a butterfly, and only where their
// segment's slot is deeper than 0.1 either side.
TEST_F(PowerupPickpocketBugs, BugsSitOnVisibleItemsAndPoofsOfDeepSlots) {
  room->segList.clear();
  SegItem* open = roomItem(PID("Cup"));
  SegItem* closed = roomItem(PID("Pen"));
  closed->gameObject()->setActive(false);
  SegItem* put = roomItem(PID("Map"), ItemType::Put);
  SegItem* shallow = roomItem(PID("Coin"));
  SegItem* deep = roomItem(PID("Ring"));
  auto slotOf = [](SegItem* item, float halfDepth) {
    engine::GameObject* go = engine::GameObject::create("Slot");
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3(1.0f, 1.0f, 2.0f * halfDepth)));
    go->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    go->addComponent<engine::MeshRenderer>();
    item->seg->mySlot = go->addComponent<SegSlot>();
  };
  slotOf(shallow, 0.1f);
  slotOf(deep, 0.11f);
  room->message.texts.clear();
  room->addConditionToPlayer(Powerup{PowerupIds::Bugs});
  std::vector<SegPiece*> covered;
  for (const auto& bug : room->itemButterflies) covered.push_back(bug->item.get());
  EXPECT_EQ(covered, (std::vector<SegPiece*>{open, deep}));
  EXPECT_TRUE(messageWaits("bugsNotification"));
  EXPECT_TRUE(room->player.conditions.empty()) << "no condition: the opponent may throw again";
  (void)closed;
  (void)put;
  for (const auto& bug : room->itemButterflies) {
    EXPECT_EQ(bug->healthPoints, 3);
    EXPECT_EQ(bug->butterfly->tt->piece.get(), bug->item.get());
    EXPECT_EQ(bug->butterfly->transform()->parent(), bug->item->transform()->parent());
    EXPECT_GE(bug->timestamp, engine::Time::time() - 6.0f);
    EXPECT_LE(bug->timestamp, engine::Time::time());
  }
}

// A live butterfly swings from one end of its flutter to the other and back every 6 s, facing
// the way it goes.
TEST_F(PowerupPickpocketBugs, ButterfliesFlutterAcrossTheirPieceEverySixSeconds) {
  room->segList.clear();
  roomItem(PID("Cup"));
  room->addConditionToPlayer(Powerup{PowerupIds::Bugs});
  ASSERT_EQ(room->itemButterflies.size(), 1u);
  ItemButterfly& bug = *room->itemButterflies.front();
  engine::Transform* at = bug.butterfly->transform();
  struct Case {
    float age;
    float f;
    float yaw;
  };
  const Case cases[] = {{0.0f, 0.0f, 90.0f},   {1.5f, 0.5f, 90.0f}, {3.0f, 1.0f, -90.0f}, {4.5f, 0.5f, -90.0f},
                        {6.0f, 0.0f, 90.0f},   {7.5f, 0.5f, 90.0f}, {-1.5f, 0.5f, -90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    bug.timestamp = engine::Time::time() - c.age;
    room->updateButterflies();
    const engine::Vector3 expected = engine::Vector3::lerp(bug.leftLocalPos, bug.rightLocalPos, c.f);
    EXPECT_NEAR(engine::Vector3::distance(at->localPosition(), expected), 0.0f, 1e-5f);
    const float yaw = at->localEulerAngles().y;
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), std::fmod(c.yaw + 360.0f, 360.0f), 0.01f);
  }
  EXPECT_NEAR(engine::Vector3::distance(bug.leftLocalPos, bug.rightLocalPos), 0.1f, 1e-5f);
}

// Taps during the 0.2-s pulse of a hit do nothing; the third hit beats the butterfly, which
// flies off for 3 s, no longer takes taps, and goes.
TEST_F(PowerupPickpocketBugs, ThreeHitsSpacedByThePulseBeatAButterfly) {
  room->segList.clear();
  SegItem* cup = roomItem(PID("Cup"));
  room->addConditionToPlayer(Powerup{PowerupIds::Bugs});
  ASSERT_EQ(room->itemButterflies.size(), 1u);
  std::shared_ptr<ItemButterfly> bug = room->itemButterflies.front();
  ASSERT_EQ(room->getBugOnItem(cup), bug.get());
  SoundCapture sounds;
  for (int i = 0; i < 3; ++i) room->hitButterfly(*bug);
  EXPECT_EQ(bug->healthPoints, 2) << "one hit while the pulse runs";
  auto pulse = [&] {
    int frames = 0;
    while (bug->hitTween && frames < 60) {
      frame();
      ++frames;
    }
    return frames;
  };
  const int frames = pulse();
  EXPECT_GE(frames, 12) << "the pulse lasts 0.2 s";
  EXPECT_LE(frames, 13);
  room->hitButterfly(*bug);
  EXPECT_EQ(bug->healthPoints, 1);
  pulse();
  room->hitButterfly(*bug);
  EXPECT_EQ(bug->healthPoints, 0);
  EXPECT_EQ(room->getBugOnItem(cup), nullptr) << "the piece is free again";
  EXPECT_FALSE(bug->butterfly->tt->enabled());
  EXPECT_EQ(bug->outPos, room->player.camera->transform()->position() + engine::Vector3(0.0f, 5.0f, 5.0f));
  EXPECT_EQ(sounds.played(), std::vector<std::string>(3, "BugTouch")) << "a tap during the pulse is silent";
  engine::Ref<Butterfly> flying = bug->butterfly;
  const engine::Vector3 from = flying->transform()->position();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(engine::Vector3::distance(from, flying->transform()->position()), 1.0f, 0.02f) << "1 unit a second";
  for (int i = 0; i < 121 && !room->itemButterflies.empty(); ++i) frame();
  EXPECT_TRUE(room->itemButterflies.empty());
  frame();
  EXPECT_FALSE(flying);
}

}  // namespace
