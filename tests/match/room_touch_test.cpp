// Touch delivery to puzzles through the room's input step, with scripted fingers: a camera, two
// probe puzzles one behind the other on the camera's axis, and a Block target that can stand in
// front of them. Then the hit query under a finger, the validity of a target's action and the
// conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "match/room.h"
#include "tests/support/camera_steps.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/touch_room.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using RoomTouch = testing_support::TouchRoom;

}  // namespace

// Without zoom() the room stays on the overview. The counts cannot be negative, so a sum of 0
// proves that neither puzzle got a touch down.
TEST_F(RoomTouch, OnTheOverviewNoPuzzleGetsTheTouch) {
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near) + downs(far), 0);
  EXPECT_EQ(room->touchInteraction, nullptr);
}

// Both buttons lie on the ray through the origin, so the query meets the two of them. The puzzle
// that takes the touch is handed only the hits on its own colliders, hence a single hit here.
TEST_F(RoomTouch, OnlyTheNearerPuzzleGetsTheTouchWithItsOwnHits) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  ASSERT_EQ(downs(near), 1);
  EXPECT_EQ(downs(far), 0);
  const ProbePuzzle::Received& down = near->received[0];
  ASSERT_EQ(down.hits.size(), 1u);
  EXPECT_EQ(down.hits[0].collider->gameObject(), near->buttons[0].get());
  EXPECT_TRUE(down.withInput);
  // The room holds the puzzle here from the touch down until the release or an interrupt. Later
  // events of the gesture go to the held puzzle, so the field must be null again once the finger
  // is up.
  EXPECT_EQ(room->scriptableInteractedWith.get(), near);
  // The gesture's moves and its release go to that puzzle alone.
  frame();
  engine::ScriptedInput::release(0);
  frame();
  // One move comes in each of the three frames: the press frame sends a move after the down, the
  // second frame sends one, and the release frame sends one before the up.
  EXPECT_EQ(near->count(ScriptableEvent::TouchMove), 3);  // every frame of the gesture
  EXPECT_EQ(near->count(ScriptableEvent::TouchUp), 1);
  EXPECT_EQ(far->received.size(), 0u);
  EXPECT_EQ(room->scriptableInteractedWith.get(), nullptr);
}

// An active Block stops the search along the hits, so the puzzles behind it are not reached. That
// differs from a puzzle that cannot take the touch, which is skipped in favour of the next one.
TEST_F(RoomTouch, ABlockInFrontEndsTheWalk) {
  zoom();
  block->setActive(true);
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near) + downs(far), 0);
}

TEST_F(RoomTouch, APuzzleWaitingForItemsIsPassedOver) {
  zoom();
  SegItem* item = engine::GameObject::create("Part")->addComponent<SegItem>();
  // A single entry in missingItems is enough to make the nearer puzzle pass the touch on to the
  // one behind it.
  near->missingItems.emplace_back(item);
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}

TEST_F(RoomTouch, ASphereIsTriedOnlyForPuzzlesThatAcceptIt) {
  zoom();
  // Beside both buttons (half a side 0.05), within the sphere's reach (0.1).
  const Vector3 beside(0.12f, 0, 0);
  // The ray runs 0.07 outside the button's edge (0.12 - 0.05), so only a sphere of radius 0.1 can
  // reach it. This first tap, with sphereCast not yet set by the test, shows that the ray alone
  // misses.
  tap(beside);
  EXPECT_EQ(downs(near) + downs(far), 0);
  // Accepting the sphere is each puzzle's own choice: the nearer one is just as close to the
  // finger but still gets nothing, and the touch goes to the one behind.
  far->sphereCast = true;
  tap(beside);
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}

TEST_F(RoomTouch, MovesAndTheReleaseOffThePuzzleArriveWithoutHits) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  // The finger is now 0.5 from the centre of a button whose half side is 0.05. The puzzle is still
  // held, so it keeps getting events, only with empty hit lists.
  engine::ScriptedInput::move(0, screenOf(Vector3(0.5f, 0, 0)));
  frame();
  engine::ScriptedInput::release(0);
  frame();
  // Down and a move on the button; off it a move each frame, then the release, all without hits.
  ASSERT_EQ(near->received.size(), 5u);
  EXPECT_EQ(near->received[1].hits.size(), 1u);
  // Entries 2 and 3 are the moves of the second frame and of the release frame. Entry 0 is the
  // down and entry 1 the move of the press frame, still on the button.
  for (std::size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(near->received[i].e, ScriptableEvent::TouchMove);
    EXPECT_TRUE(near->received[i].hits.empty());
  }
  EXPECT_EQ(near->received[4].e, ScriptableEvent::TouchUp);
  EXPECT_TRUE(near->received[4].hits.empty());
}

TEST_F(RoomTouch, ASecondFingerFarFromTheFirstInterruptsThePuzzle) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  // The first finger is at the middle of the screen and this one is a few pixels from its corner.
  engine::ScriptedInput::press(1, Vector2(5, 5));
  frame();
  EXPECT_EQ(near->count(ScriptableEvent::TouchInterrupt), 1);
  ASSERT_FALSE(near->received.empty());
  EXPECT_TRUE(near->received.back().hits.empty());
  EXPECT_EQ(room->scriptableInteractedWith.get(), nullptr);
  engine::ScriptedInput::release(0);
  engine::ScriptedInput::release(1);
  frame();
  // The interrupt ends the gesture in place of a release: the puzzle was let go, so lifting both
  // fingers must not send it an up as well.
  EXPECT_EQ(near->count(ScriptableEvent::TouchUp), 0);
}

TEST_F(RoomTouch, AnInterruptAfterTheViewWasLeftStillLetsThePuzzleGo) {
  zoom();
  engine::ScriptedInput::press(0, screenOf(Vector3(0, 0, 0)));
  frame();
  // This must hold first, or the null check at the end would pass without the interrupt having
  // released anything.
  ASSERT_EQ(room->scriptableInteractedWith.get(), near);
  room->player.camState.stack.clear();  // the view is left while the finger is down
  room->interruptTouchAction();
  EXPECT_EQ(near->count(ScriptableEvent::TouchInterrupt), 0) << "a puzzle hears of touches only in its view";
  EXPECT_EQ(room->scriptableInteractedWith.get(), nullptr) << "no later gesture finds the finger held";
}

TEST_F(RoomTouch, ADisabledPuzzleTakesNoTouch) {
  zoom();
  // In this counter a 1 disables the puzzle, despite its name. A disabled puzzle is skipped, not a
  // barrier, so the one behind gets the touch.
  near->counters.enable = 1;
  tap(Vector3(0, 0, 0));
  EXPECT_EQ(downs(near), 0);
  EXPECT_EQ(downs(far), 1);
}

// The hit query, the validity of a target's action and the conversions, on the bare touch room.
namespace {

// The queries aim at the screen point of the origin, so a target placed on the camera's axis is on
// the ray, in front of the two buttons the fixture provides.
class RoomHitQuery : public testing_support::TouchRoom {
 protected:
  // A target with a box of 0.1 at `at`.
  TouchTarget* smallTarget(const std::string& name, const Vector3& at, TTAction action = TTAction::Interaction) {
    engine::GameObject* go = engine::GameObject::create(name);
    go->transform()->setPosition(at);
    go->transform()->setLocalScale(Vector3(0.1f, 0.1f, 0.1f));
    return TouchTarget::add(go, action, nullptr, nullptr);
  }

  // Order and duplicates are kept, so callers can check nearest first and see two objects of one
  // name as two entries. The default radius of -1 means no override.
  std::vector<std::string> hitNames(bool sphere, float radius = -1.0f) {
    std::vector<std::string> names;
    for (const TouchTargetHit& hit : room->getTouchTargetHits(screenOf(Vector3(0, 0, 0)), sphere, radius)) {
      names.push_back(hit.tt->gameObject()->name());
    }
    return names;
  }
};

}  // namespace

TEST_F(RoomHitQuery, CollidersAtAndJustBeforeTheCameraAreHitNearestFirst) {
  // The camera is at z = -5, so this box surrounds the ray's origin. The next one spans 0.1 to 0.2
  // in front of it. The two button0 entries are one from each puzzle.
  smallTarget("AtCamera", Vector3(0, 0, -5));
  smallTarget("BeforeNearPlane", Vector3(0, 0, -4.85f));
  EXPECT_EQ(hitNames(false), (std::vector<std::string>{"AtCamera", "BeforeNearPlane", "button0", "button0"}));
}

TEST_F(RoomHitQuery, EveryTouchLayerIsHitAndTheOthersAreNot) {
  struct Layer {
    const char* name;
    bool hit;
  };
  for (const Layer layer : {Layer{"Default", true}, Layer{"ModalCam", true}, Layer{"ItemSlot", true},
                            Layer{"Ignore Raycast", true}, Layer{"Item", false}, Layer{"QuestRender", false},
                            Layer{"Floor", false}, Layer{"Volumes", false}}) {
    SCOPED_TRACE(layer.name);
    TouchTarget* tt = smallTarget(layer.name, Vector3(0, 0, -1));
    tt->gameObject()->setLayer(engine::LayerMask::nameToLayer(layer.name));
    const std::vector<std::string> names = hitNames(false);
    // Counting by name leaves out the puzzles' buttons, which are on the same ray and are hit in
    // every round.
    EXPECT_EQ(std::count(names.begin(), names.end(), layer.name), layer.hit ? 1 : 0);
    // Removed at once, so that each round has a single target in front of the puzzles.
    engine::destroyImmediate(tt->gameObject());
  }
}

TEST_F(RoomHitQuery, TheSphereCoversATenthOfTheShorterSideAtTheNearestPieceWhileZoomed) {
  // Near stands 5 from the camera: a tenth of 1080 pixels there is 0.5236 wide, so the sphere's
  // radius is 0.2618. A box 0.2 beside the ray (its edge 0.15 away) is within it, not within 0.1.
  smallTarget("Beside", Vector3(0.2f, 0, -1));
  auto besideHit = [&](bool sphere, float radius) {
    const std::vector<std::string> names = hitNames(sphere, radius);
    return std::count(names.begin(), names.end(), "Beside") == 1;
  };
  EXPECT_FALSE(besideHit(true, -1.0f)) << "on the overview the sphere is 0.1";
  zoom(area);
  EXPECT_TRUE(besideHit(true, -1.0f));
  EXPECT_FALSE(besideHit(false, -1.0f)) << "a ray has no radius";
  // 0.05 falls short of the edge at 0.15 although the zoomed view alone would give 0.2618, so the
  // override replaces the computed radius.
  EXPECT_FALSE(besideHit(true, 0.05f)) << "an override above 0 is taken as it is";
  area->interactables.clear();
  // A radius of 0 is not above 0 and so counts as no override. The computed radius is used, and
  // with no piece to measure a distance to it falls back to 0.1, short of 0.15.
  EXPECT_FALSE(besideHit(true, 0.0f)) << "an area without pieces gives 0.1";
  // With a field of view of 60 degrees the diameter is 108 * 5 * 60 / (1080 * 57.29578) = 0.5236,
  // and half of it is the radius.
  EXPECT_NEAR(0.5f * Room::pixelSizeAndDistanceToDiameter(*camera, 108.0f, 5.0f), 0.2618f, 1e-4f);
}

TEST_F(RoomHitQuery, AHundredHitsAreKeptTheNearest) {
  // The boxes overlap, but their fronts are 0.02 apart, which gives a definite order from z = -4
  // to -1.62. With the two buttons there are more than a hundred candidates, and T100 onwards must
  // be dropped.
  for (int i = 0; i < 120; ++i) smallTarget("T" + std::to_string(i), Vector3(0, 0, -4.0f + 0.02f * static_cast<float>(i)));
  const std::vector<TouchTargetHit>& hits = room->getTouchTargetHits(screenOf(Vector3(0, 0, 0)), false, -1.0f);
  ASSERT_EQ(hits.size(), 100u);
  EXPECT_EQ(hits.front().tt->gameObject()->name(), "T0");
  EXPECT_EQ(hits.back().tt->gameObject()->name(), "T99");
}

TEST_F(RoomHitQuery, ValidityOfATargetsAction) {
  engine::GameObject* otherAreaObject = engine::GameObject::create("OtherArea");
  SegCamArea* otherArea = otherAreaObject->addComponent<SegCamArea>();
  auto target = [&](TTAction action, SegPiece* piece, bool withSeg) {
    TouchTarget* tt = engine::GameObject::create("Target")->addComponent<TouchTarget>();
    tt->action = action;
    tt->piece = piece;
    // Left unset, the target belongs to no segment, and the area check then does not bar it, as
    // one row of the table shows.
    if (withSeg) tt->seg = near->seg;
    return tt;
  };
  auto piece = [&](SegCamArea* in, bool enabled) {
    auto* p = engine::GameObject::create("Piece")->addComponent<SegAnimation>();
    p->seg = near->seg;
    p->inCamArea = in;
    // The first counter alone separates the two states: 0 for an enabled piece, 1 for a disabled
    // one.
    p->counters = enabled ? SegPieceCounters{0, 1, 0, 1, 0} : SegPieceCounters{1, 1, 0, 1, 0};
    return p;
  };
  // Modal: the penalty puzzle is open and the target is on it; ModalOther: on another piece.
  enum View { Overview, InArea, Modal, ModalOther };
  struct Case {
    const char* name;
    View view;
    TTAction action;  // the target's
    TTAction asked;
    bool enabled;
    // Null stands for the zoomed area when the view is InArea, and for no area in the other views.
    SegCamArea* in;
    bool withSeg;
    // The listed values live as long as the array of cases they initialize, so read a Case by
    // reference; a copy that outlived the array would point at dead values.
    std::initializer_list<TTAction> ignored;
    bool valid;
  };
  const Case cases[] = {
      {"another action", Overview, TTAction::Pickup, TTAction::Put, true, nullptr, true, {}, false},
      {"an ignored action", Overview, TTAction::Zoom, TTAction::Zoom, true, nullptr, true, {TTAction::Zoom}, false},
      {"a disabled piece", Overview, TTAction::Pickup, TTAction::Pickup, false, nullptr, true, {}, false},
      {"an exit of a disabled piece", Overview, TTAction::Exit, TTAction::Exit, false, nullptr, true, {}, true},
      {"a door lock in another area", InArea, TTAction::DoorLock, TTAction::DoorLock, false, otherArea, true, {}, true},
      {"a camera block ignored", Overview, TTAction::CamBlock, TTAction::CamBlock, true, nullptr, true,
       {TTAction::CamBlock}, false},
      {"on the overview a piece outside areas", Overview, TTAction::Pickup, TTAction::Pickup, true, nullptr, true, {},
       true},
      {"on the overview a piece in an area", Overview, TTAction::Pickup, TTAction::Pickup, true, otherArea, true, {},
       false},
      {"a piece in the zoomed area", InArea, TTAction::Poof, TTAction::Poof, true, nullptr, true, {}, true},
      {"a piece in another area", InArea, TTAction::Poof, TTAction::Poof, true, otherArea, true, {}, false},
      {"a zoom target anywhere", InArea, TTAction::Zoom, TTAction::Zoom, true, otherArea, true, {}, true},
      {"a target of no segment anywhere", InArea, TTAction::Poof, TTAction::Poof, true, otherArea, false, {}, true},
      {"the open penalty puzzle's target", Modal, TTAction::Interaction, TTAction::Interaction, true, nullptr, true,
       {}, true},
      {"a zoom target while the penalty puzzle is open", ModalOther, TTAction::Zoom, TTAction::Zoom, true, nullptr, true,
       {}, false},
  };
  zoom(area);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a penalty puzzle opened by one row does not affect the next.
    room->modalScriptable.reset();
    SegPiece* p = piece(c.in == nullptr && c.view == InArea ? area : c.in, c.enabled);
    if (c.view == Modal || c.view == ModalOther) {
      room->modalScriptable = std::make_shared<ModalScriptable>();
      room->modalScriptable->scriptable = far;
      // The target is put on the open puzzle itself. For ModalOther it keeps the separate piece
      // made above, which is what makes even a zoom target invalid there.
      if (c.view == Modal) p = far;
    }
    // The overview is the zoomed view left.
    if (c.view == Overview) room->player.camState.stack.clear();
    // The view carries over from row to row, so zooming again is needed only after an overview row
    // has emptied the stack. The modal rows run zoomed as well.
    if (c.view != Overview && room->player.camState.stack.empty()) zoom(area);
    EXPECT_EQ(room->isValidTTAction(target(c.action, p, c.withSeg), c.asked, c.ignored), c.valid);
  }
}

TEST(RoomConversions, PixelsDiameterAndDistanceFollowTheSmallAngleRule) {
  engine::Camera* camera = engine::GameObject::create("Camera")->addComponent<engine::Camera>();
  camera->fieldOfView = 40.0f;
  const float height = static_cast<float>(engine::Device::screenHeight());
  const float diameter = Room::pixelSizeAndDistanceToDiameter(*camera, 54.0f, 3.0f);
  // The pixels' share of the screen height times the field of view gives the angle in degrees;
  // dividing by 57.29578 turns it into radians, and the distance scales it to a width. At a height
  // of 1080 this is about 0.1047.
  EXPECT_FLOAT_EQ(diameter, 54.0f * 3.0f * 40.0f / (height * 57.29578f));
  // The two inverses must give back the inputs, 54 pixels and a distance of 3, from the diameter
  // just computed.
  EXPECT_FLOAT_EQ(Room::distanceAndDiameterToPixelSize(*camera, 3.0f, diameter), 54.0f);
  EXPECT_FLOAT_EQ(Room::pixelSizeAndDiameterToDistance(*camera, 54.0f, diameter), 3.0f);
}

TEST(RoomConversions, PinchDistanceIsTheLargerShareOfTheScreen) {
  EXPECT_FLOAT_EQ(Room::getPinchRelDistance(Vector2(0, 0), Vector2(960, 0)), 0.5f);
  EXPECT_FLOAT_EQ(Room::getPinchRelDistance(Vector2(0, 540), Vector2(0, 0)), 0.5f);
  // On a screen of 1920 by 1080 the shares are 192 / 1920 = 0.1 and 324 / 1080 = 0.3. The larger
  // one is taken, neither their sum nor the diagonal.
  EXPECT_FLOAT_EQ(Room::getPinchRelDistance(Vector2(192, 0), Vector2(0, 324)), 0.3f);
}
