// Icons flying between the room and the inventory: the bowed curve, landings one at a time with
// the counter and the shine, the ends of put and puzzle flights, and the put-item arrows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "room/seg_scriptable.h"
#include "tests/support/expect_near.h"
#include "tests/support/probe_puzzle.h"
#include "ui/screens/gameplay_ui.h"

using engine::Vector2;

namespace {

// Drives the flights of item icons without a running game loop. A test places items in a loaded
// room, attaches or triggers a flight on an inventory slot, then steps the clock and the inventory
// together and looks at what the landing changed: the item list, the queues of running animations,
// points, counters and particles. Slots are held through shared pointers, so a test can still
// inspect one after the inventory has let it go. The clock and the GameplayUI elements are global,
// so times are compared as differences or read from the clock again.
const PID kFlightLamp("Lamp");

// Prepares the loaded scene's room for stepping by hand: the component is disabled, its screens
// are started explicitly, and frame() is then what moves the inventory on.
struct FlightRoom {
  FlightRoom() {
    engine::SceneManager::loadScene("DetectiveOffice");
    room = engine::findObjectOfType<Room>();
    room->setEnabled(false);
    room->startScreens(false);
    // The curve test divides path lengths by this width, so its expected durations hold only for
    // 1920.
    room->shared->canvasScaler->referenceResolution = Vector2(1920.0f, 1080.0f);
    // One heap of three parts, matched by the count of 3 below. A picked up LampA, LampB or LampC
    // therefore joins the same slot, and the counter reads out of 3.
    room->roomCollection.itemsIds.put = {ItemHeap{kFlightLamp, {PID("LampA"), PID("LampB"), PID("LampC")}}};
    room->player.inventory.itemHeapCounts = {};
    room->player.inventory.itemHeapCounts["Lamp"] = 3;
    // The hint test reads the tweens back from this player, so it has to exist before hints are
    // shown.
    room->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
  }

  // The object's name and the item's id start out equal. Passing active as false lets a test see a
  // landing switch the object on.
  SegItem* roomItem(const std::string& id, ItemType type, bool active = true) {
    engine::GameObject* go = engine::GameObject::create(id);
    go->setActive(active);
    SegItem* item = go->addComponent<SegItem>();
    item->id = PID(id);
    item->type = type;
    return item;
  }

  // The clock moves before the update, so a flight created at time T is already 1/60 s old when
  // the first frame() looks at it.
  void frame() {
    engine::Time::advanceFrame(1.0f / 60.0f, 1.0f / 60.0f);
    room->updateInventory();
  }

  Room* room = nullptr;
};

}  // namespace

// The control point is the middle of the path pushed sideways by 0.45 of its length. From (0, 500)
// to (0, 100) the length is 400, the middle (0, 300) and the push 180; turning the downward
// direction clockwise points it left, giving (-180, 300). The other directions turn
// counter-clockwise, so both vertical flights bow to the left. The duration is 0.65 s for 1920
// units, about 0.135 s for 400.
TEST(RoomItemFlights, TheCurveBowsToOneSideAndLastsByItsLength) {
  FlightRoom r;
  struct Case {
    Vector2 start, end, control;
    float duration;
  };
  const Case cases[] = {
      {{0, 500}, {0, 100}, {-180, 300}, 400.0f / 1920.0f * 0.65f},  // downwards: clockwise
      {{0, 100}, {0, 500}, {-180, 300}, 400.0f / 1920.0f * 0.65f},  // upwards: counter-clockwise
      {{0, 0}, {400, 0}, {200, 180}, 400.0f / 1920.0f * 0.65f},
      {{1920, 0}, {0, 0}, {960, -864}, 0.65f},
      {{50, 50}, {50, 50}, {50, 50}, 0.0f},  // no length: arrived at once
  };
  for (const Case& c : cases) {
    const BezeirAnim anim = r.room->createBezeirAnim(c.start, c.end);
    testing_support::expectNear(anim.pos.control, c.control, 1e-3f);
    EXPECT_NEAR(anim.duration, c.duration, 1e-6f);
    EXPECT_EQ(anim.timestamp, engine::Time::time());
    // No time has passed since the flight was created, so progress is 0 and the position is the
    // start. The flight without length must report 1 and its end instead, as dividing zero elapsed
    // time by zero duration would give NaN.
    const auto [pos, t] = Room::updateBezeirAnim(anim);
    EXPECT_EQ(t, c.duration > 0.0f ? 0.0f : 1.0f);
    EXPECT_FALSE(std::isnan(pos.x) || std::isnan(pos.y));
    testing_support::expectNear(pos, c.duration > 0.0f ? c.start : c.end, 1e-3f);
  }
  // The fields are start, end, control. Halfway, a quadratic curve weighs them 1/4, 1/4 and 1/2: x
  // = 0 + 100 + 100 = 200 and y = 0.5 * 180 = 90.
  const BezeirPositions curve{{0, 0}, {400, 0}, {200, 180}};
  testing_support::expectNear(Room::calcBezeirPos(curve, 0.5f), Vector2(200, 90), 1e-4f);
  EXPECT_EQ(Room::perpCW({1, 2}), Vector2(2, -1));
  EXPECT_EQ(Room::perpCCW({1, 2}), Vector2(-2, 1));
}

// Follows a heap through its two queues: pickupAnims holds the flights, landAnims the landings
// that play one by one after them. The third part is picked up while the first two landings are
// still queued, so the shine has to wait for a part that was not there when they began.
TEST(RoomItemFlights, PartsLandOneAfterAnotherAndTheWholeHeapShinesOnce) {
  FlightRoom r;
  r.room->pickupSegItem(r.roomItem("LampA", ItemType::Pickup));
  r.room->pickupSegItem(r.roomItem("LampB", ItemType::Pickup));
  // Both parts belong to the Lamp heap, so they share the first slot and their two flights are
  // counted there.
  const std::shared_ptr<Item> slot = r.room->player.inventory.items.at(0);
  ASSERT_EQ(slot->pickupAnims.size(), 2u);
  while (!slot->pickupAnims.empty()) r.frame();
  EXPECT_TRUE(slot->transform->gameObject()->activeSelf()) << "shown once a flight lands";
  EXPECT_EQ(slot->landAnims.size(), 2u) << "the second landing waits for the first";
  EXPECT_EQ(slot->counter->text, "2/3");

  r.room->pickupSegItem(r.roomItem("LampC", ItemType::Pickup));
  r.frame();
  // Three parts are held and one is in the air, so the counter stays at 3 - 1 = 2.
  EXPECT_EQ(slot->counter->text, "2/3") << "held minus still flying";
  auto* shine = slot->image->gameObject()->getComponent<engine::ShineEffect>();
  std::vector<float> landings;
  // The queue's previous length. A landing that ends is recognised by the queue getting shorter
  // from one frame to the next.
  std::size_t landing = slot->landAnims.size();
  // The limit of 300 frames is 5 s of game time; it ends the test with a failure instead of a hang
  // if a queue never empties.
  for (int i = 0; i < 300 && (!slot->landAnims.empty() || !slot->pickupAnims.empty()); ++i) {
    r.frame();
    if (slot->landAnims.size() < landing) landings.push_back(engine::Time::time());
    landing = slot->landAnims.size();
    // Looked up again each frame because the effect may be added to the image during any of them.
    shine = slot->image->gameObject()->getComponent<engine::ShineEffect>();
    if (shine) {
      EXPECT_TRUE(slot->landAnims.empty()) << "the shine waits for the last landing";
    }
  }
  ASSERT_EQ(landings.size(), 3u);
  // These are the times at which landings end. Two played side by side would end almost together,
  // so the gap shows that the second started after the first.
  EXPECT_GE(landings[1] - landings[0], 0.39f);
  ASSERT_NE(shine, nullptr);
  EXPECT_EQ(shine->playCount(), 1);
  EXPECT_EQ(shine->repeatDelay(), 2.0f);
  EXPECT_FALSE(slot->counter->gameObject()->activeSelf()) << "a whole heap at rest shows no counter";
  EXPECT_EQ(slot->image->transform()->localScale(), slot->imageScale);
  for (const auto& ps : slot->collectedAllParticles) EXPECT_TRUE(ps->isPlaying());
}

// The flight of 96 units lasts 96 / 1920 * 0.65 = 0.0325 s. The first frame, at 0.0167 s, finds it
// about halfway; the second, at 0.0333 s, lands it. The case runs twice because a target with its
// own animation is shown at once but counts as finished only later, being kept in insertingItem
// until then.
TEST(RoomItemFlights, APutFlightEndsInTheRoomWithItsPoints) {
  for (const bool ownAnimation : {false, true}) {
    FlightRoom r;
    const std::shared_ptr<Item> slot = r.room->addItem(PID("Key"));
    // Starts inactive, so that its being active afterwards is the work of the landing.
    SegItem* target = r.roomItem("Keyhole", ItemType::Put, false);
    if (ownAnimation) {
      target->putAnim = engine::GameObject::create("KeyholeTurn")->addComponent<SegAnimation>();
    }
    slot->putAnim2 = std::make_shared<ItemPutAnim>();
    slot->putAnim2->putItem = target;
    slot->putAnim2->bezeir = r.room->createBezeirAnim({0, 0}, {96, 0});
    r.frame();
    EXPECT_EQ(r.room->player.inventory.items.size(), 1u) << "still flying";
    EXPECT_FALSE(target->gameObject()->activeSelf());
    // Enough to land the flight, yet few enough that the slot's shrinking is still under way when
    // destroyAnims is counted.
    for (int i = 0; i < 10; ++i) r.frame();
    EXPECT_TRUE(r.room->player.inventory.items.empty());
    EXPECT_TRUE(target->gameObject()->activeSelf());
    EXPECT_EQ(r.room->player.progress.points, 2);
    EXPECT_NEAR(slot->image->color.a, 0.0f, 1e-6f) << "faded out at the end";
    EXPECT_EQ(r.room->insertingItem.get(), ownAnimation ? target : nullptr);
    EXPECT_EQ(target->finished, !ownAnimation) << "inserted now unless its own animation plays first";
    EXPECT_EQ(r.room->player.inventory.destroyAnims.size(), 1u) << "the slot shrinks away";
  }
}

// Both flights have no length and are due in the same frame. The gem comes first in the row, and
// its landing removes it from the list and ends the pass over the items, so the key's landing is
// left to the next frame.
TEST(RoomItemFlights, APuzzleFlightEndsTheItemRowForItsFrame) {
  FlightRoom r;
  ProbePuzzle* puzzle = buildProbePuzzle("Safe", 0);
  // The gem is the one missing item, so its landing empties the list, which fades the missing
  // items out and plays the unlock effect.
  puzzle->missingItems = {r.roomItem("Gem", ItemType::Put)};
  const std::shared_ptr<Item> gem = r.room->addItem(PID("Gem"));
  const std::shared_ptr<Item> key = r.room->addItem(PID("Key"));
  gem->putAnim = std::make_shared<PuzzleItemPutAnim>();
  gem->putAnim->scriptable = puzzle;
  gem->putAnim->bezeir = r.room->createBezeirAnim({0, 0}, {0, 0});
  key->putAnim2 = std::make_shared<ItemPutAnim>();
  key->putAnim2->putItem = r.roomItem("Keyhole", ItemType::Put, false);
  key->putAnim2->bezeir = r.room->createBezeirAnim({0, 0}, {0, 0});
  r.room->player.camState.missingItemsTargetAlpha = 1.0f;

  r.frame();
  EXPECT_TRUE(puzzle->missingItems.empty());
  EXPECT_EQ(r.room->player.inventory.items, std::vector<std::shared_ptr<Item>>{key});
  EXPECT_TRUE(r.room->player.inventory.destroyAnims.empty()) << "the puzzle's item goes at once";
  EXPECT_EQ(r.room->player.camState.missingItemsTargetAlpha, 0.0f);
  EXPECT_TRUE(GameplayUI::SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4Stars->isPlaying());
  EXPECT_TRUE(GameplayUI::SafeArea_MissingItems_PuzzleUnlockedEffect_CFX4StarsInner->isPlaying());
  EXPECT_EQ(r.room->player.progress.points, 0) << "the put lands a frame later";
  r.frame();
  EXPECT_TRUE(r.room->player.inventory.items.empty());
  EXPECT_EQ(r.room->player.progress.points, 2);
}

// Calls the two animation updates directly instead of frame(), so no other part of the inventory
// update takes part.
TEST(RoomItemFlights, ShrinksAndWigglesEndAndTheZoomedSlotIsTinted) {
  FlightRoom r;
  Inventory& inv = r.room->player.inventory;
  const auto cup = r.room->addItem(PID("Cup"));
  const auto pen = r.room->addItem(PID("Pen"));
  auto wiggle = std::make_shared<ItemFalseAnim>();
  wiggle->item = pen;
  // Runs from -10 to 10 degrees, so a wiggle merely dropped at its end would leave the icon
  // tilted. The angle must be put back to 0.
  wiggle->rotTween = CorvelTween::tweenFloat(-10.0f, 10.0f, 0.25f);
  inv.falseAnims.push_back(wiggle);
  r.room->removeFromInventory(cup, false);
  // Twenty frames are 0.33 s, longer than the wiggle's 0.25 s and than the shrinking of a removed
  // slot.
  for (int i = 0; i < 20; ++i) {
    engine::Time::advanceFrame(1.0f / 60.0f, 1.0f / 60.0f);
    r.room->updateInventoryDestroyAnims();
    r.room->updateInventoryFalseAnims();
  }
  EXPECT_TRUE(inv.destroyAnims.empty());
  EXPECT_FALSE(cup->transform) << "the shrunk slot is destroyed";
  EXPECT_TRUE(inv.falseAnims.empty());
  EXPECT_EQ(pen->image->transform()->localEulerAngles().z, 0.0f);

  // An index into the slots: 1 tints the second slot and leaves the first one white in its red
  // channel.
  inv.zoomed = 1;
  r.room->updateSlotTint();
  const auto& slots = GameplayUI::SafeArea_InventoryItems_Slots_Slot_List;
  const engine::Color orange = slots[1]->gameObject()->getComponent<engine::Image>()->color;
  EXPECT_NEAR(orange.r, 242.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(orange.g, 152.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(orange.b, 33.0f / 255.0f, 1e-6f);
  EXPECT_EQ(slots[0]->gameObject()->getComponent<engine::Image>()->color.r, 1.0f);
}

// Candidates are taken in the order of the area's interactables: the drawer is passed over because
// it is not held, and the keyhole wins over the lock, which wants the same key.
TEST(RoomItemFlights, PutHintsPointAtTheFirstHeldTarget) {
  FlightRoom r;
  SegItem* notHeld = r.roomItem("Drawer", ItemType::Put);
  SegItem* first = r.roomItem("Keyhole", ItemType::Put);
  SegItem* second = r.roomItem("Lock", ItemType::Put);
  // Replaces the ids taken from the object names, so that both targets accept the one held Key.
  first->id = PID("Key");
  second->id = PID("Key");
  first->gameObject()->addComponent<engine::MeshRenderer>();
  auto* area = engine::GameObject::create("Desk")->addComponent<SegCamArea>();
  area->interactables = {notHeld, first, second};
  r.room->addItem(PID("Key"));

  r.room->showPutItemHints();
  EXPECT_TRUE(r.room->putItemHints.empty()) << "not zoomed in";
  // A snapshot on the camera stack is what counts as being zoomed in on the area; the same call
  // did nothing while the stack was empty.
  r.room->player.camState.stack.push_back(CameraSnapshot{{}, {}, area, area});
  r.room->showPutItemHints();
  ASSERT_EQ(r.room->putItemHints.size(), 1u);
  const PutItemHint hint = r.room->putItemHints[0];
  EXPECT_EQ(hint.target.get(), first->transform());
  EXPECT_TRUE(hint.transform->gameObject()->activeSelf());
  // The hint's tweens carry tag 1, which tells them apart from others in the same player and lets
  // hiding remove them together.
  int tagged = 0;
  for (const auto& tween : r.room->twPlayer->tweens) {
    if (tween->tags == 1) {
      ++tagged;
      EXPECT_EQ(tween->duration, 1.5f);
      EXPECT_EQ(tween->loop, CorvelTween::Loop::Repeat);
    }
  }
  EXPECT_EQ(tagged, 8) << "a drift and a blink for each of the four arrows";

  // Set only now: showing the hints worked without a camera, while the update runs with one.
  r.room->player.camera = engine::GameObject::create("Camera")->addComponent<engine::Camera>();
  r.room->updatePutItemHints();

  r.room->hidePutItemHints();
  EXPECT_TRUE(r.room->putItemHints.empty());
  for (const auto& tween : r.room->twPlayer->tweens) EXPECT_NE(tween->tags, 1u);
}

// The puzzle asks for LampA, but the slot stands for the whole Lamp heap, so holding that one part
// is not enough; the flight starts when all three are in.
TEST(RoomItemFlights, OnlyAWholeHeldItemFliesIntoTheZoomedPuzzle) {
  FlightRoom r;
  ProbePuzzle* puzzle = buildProbePuzzle("Safe", 0);
  puzzle->missingItems = {r.roomItem("LampA", ItemType::Put)};
  const std::shared_ptr<Item> lamp = r.room->addItem(PID("LampA"));
  r.room->addItem(PID("LampB"));
  r.room->flyMissingItemToPuzzle(*puzzle);
  EXPECT_FALSE(lamp->putAnim) << "a part is still missing";
  r.room->addItem(PID("LampC"));
  r.room->flyMissingItemToPuzzle(*puzzle);
  ASSERT_TRUE(lamp->putAnim);
  EXPECT_EQ(lamp->putAnim->scriptable.get(), puzzle);
  EXPECT_EQ(lamp->putAnim->bezeir.pos.start, lamp->transform->anchoredPosition());
  EXPECT_EQ(lamp->putAnim->endScale, GameplayUI::SafeArea_MissingItems_Item->transform()->localScale());
  // Kept to compare pointers: a second call must leave this very object in place, since a new one
  // would start the flight over.
  const std::shared_ptr<PuzzleItemPutAnim> first = lamp->putAnim;
  r.room->flyMissingItemToPuzzle(*puzzle);
  EXPECT_EQ(lamp->putAnim, first) << "a flight already under way stays";
}
