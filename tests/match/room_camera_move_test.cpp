// The camera's moves, the zoom stack with its HUD state, the pose on a rail that faces a touched
// point, and the plans for touched zoom targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "tests/support/camera_steps.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/ui_builder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::runCameraMove;

namespace {

// These values make a piece enabled. A test takes a piece out by raising `enable` from 0 to 1 and
// brings it back by setting 0 again.
constexpr SegPieceCounters kMoveEnabled{0, 1, 0, 1, 0};

// Builds the least a camera move needs: a room whose player owns a camera at (0, 1, -10), one
// segment to hang areas on, a tween player and the HUD fields the zoom code writes to. Keep only
// one alive at a time, because those HUD fields are static and shared by every fixture.
struct CameraFixture {
  CameraFixture() {
    room = GameObject::create("Room")->addComponent<Room>();
    room->setEnabled(false);  // the tests run the camera's steps themselves
    camera = GameObject::create("Camera")->addComponent<engine::Camera>();
    camera->transform()->setPosition(Vector3(0, 1, -10));
    room->player.camera = camera;
    // Set here by hand because `hintTweens` and the tests dereference it; the scroll hints put
    // their tweens into it.
    room->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
    seg = GameObject::create("Cabinet")->addComponent<Segment>();
    for (engine::Ref<engine::Image>* arrow :
         {&GameplayUI::SafeArea_CameraScrollHint_ArrowRight, &GameplayUI::SafeArea_CameraScrollHint_ArrowLeft,
          &GameplayUI::SafeArea_CameraScrollHint_ArrowDown, &GameplayUI::SafeArea_CameraScrollHint_ArrowUp}) {
      *arrow = testing_support::makeRect("Arrow", nullptr, {})->gameObject()->addComponent<engine::Image>();
    }
    GameplayUI::SafeArea_MissingItems_Counter = GameObject::create("Counter")->addComponent<engine::Text>();
  }
  // The static HUD fields outlive the fixture, so they are cleared here; otherwise the next test
  // would start with references to this test's objects.
  ~CameraFixture() {
    GameplayUI::SafeArea_CameraScrollHint_ArrowRight = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowLeft = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowDown = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowUp = nullptr;
    GameplayUI::SafeArea_MissingItems_Counter = nullptr;
  }

  // `parent` fills only `inCamArea`, the way up. It does not add the area to the parent's
  // `interactables`, the way down, so a test that needs the parent to list the area must do that
  // itself. Without `in` the area goes to the fixture's cabinet.
  SegCamArea* area(const std::string& name, SegCamArea* parent = nullptr, Segment* in = nullptr) {
    Segment* owner = in ? in : seg;
    SegCamArea* a = GameObject::create(name, owner->transform())->addComponent<SegCamArea>();
    a->seg = owner;
    a->counters = kMoveEnabled;
    a->inCamArea = parent;
    owner->pieces.emplace_back(a);
    return a;
  }

  // A rail camera looking along +z.
  static void railCamera(SegCamArea* a, const Vector3& at, const Quaternion& rotation = Quaternion::identity) {
    GameObject* go = GameObject::create("RailCam", a->transform());
    go->transform()->setPosition(at);
    go->transform()->setRotation(rotation);
    a->cameras.emplace_back(go);
  }

  // Counts whatever the player holds, not only new tweens, so a test that wants to see a second
  // batch has to clear the list first.
  std::size_t hintTweens() const { return room->twPlayer->tweens.size(); }
  // One snapshot per open zoom level, the outermost first. Each holds the pose the camera returns
  // to when that level is popped, so `stack()[0].prevPos` is the pose in front of the whole room.
  const std::vector<CameraSnapshot>& stack() const { return room->player.camState.stack; }
  Vector3 cameraAt() const { return camera->transform()->position(); }

  // Adds the condition straight to the player's list, without the room's landing code, so only its
  // effect on the move time comes into play. A slowdown of 0.5 makes a move last 1.5 times as
  // long.
  void daze() {
    auto condition = std::make_shared<Condition>();
    condition->id = ConditionIds::Daze;
    condition->slowdownPercentage = 0.5f;
    room->player.conditions.push_back(condition);
  }

  Room* room = nullptr;
  engine::Camera* camera = nullptr;
  Segment* seg = nullptr;
};

// A horizontal two-camera area: a finished move into it shows the scroll hints (four tweens).
SegCamArea* scrollableArea(CameraFixture& f) {
  SegCamArea* a = f.area("Shelf");
  a->dragDirection = CamDragDirection::Horizontal;
  CameraFixture::railCamera(a, Vector3(-1, 1, -5));
  CameraFixture::railCamera(a, Vector3(1, 1, -5));
  return a;
}

}  // namespace

// The time is the distance times 0.08 s, clamped to 0.3 to 0.5 s, and only then scaled. Half of an
// empty move gives 0.15 s, below the lower clamp, and a dazed move of ten units gives 0.5 * 1.5 =
// 0.75 s, above the upper one, so both factors must stay outside the clamp.
TEST(RoomCameraMove, MoveTimeTable) {
  CameraFixture f;
  struct Case {
    const char* name;
    float distance;
    float relDuration;
    bool dazed;
    float seconds;
  };
  const Case cases[] = {
      {"no distance: the lower clamp", 0.0f, 1.0f, false, 0.3f},
      {"no distance, a part of the move", 0.0f, 0.5f, false, 0.15f},
      {"between the clamps", 5.0f, 1.0f, false, 5.0f * 0.08f},
      {"ten units: the upper clamp", 10.0f, 1.0f, false, 0.5f},
      {"ten units dazed", 10.0f, 1.0f, true, 0.75f},
  };
  for (const Case& c : cases) {
    // The rows share one fixture, so a daze from an earlier row would otherwise slow every later
    // one.
    f.room->player.conditions.clear();
    if (c.dazed) f.daze();
    EXPECT_FLOAT_EQ(f.room->calcCameraMoveTime(f.cameraAt() + Vector3(0, 0, c.distance), c.relDuration), c.seconds)
        << c.name;
  }
}

TEST(RoomCameraMove, AMoveRunsItsTimeAndFinishesOnce) {
  CameraFixture f;
  SegCamArea* shelf = scrollableArea(f);
  const Quaternion turned = Quaternion::euler(0, 30, 0);
  // From z -10 to z -5 is 5 units, so the move takes 5 * 0.08 = 0.4 s, which lies between the
  // clamps.
  f.room->zoomCameraTo(Vector3(0, 1, -5), turned, shelf, shelf, 1.0f);
  ASSERT_TRUE(f.room->cameraMoveRunning());
  EXPECT_FLOAT_EQ(f.room->player.camState.move->posTween->duration, 0.4f);
  EXPECT_TRUE(f.room->player.camState.move->zoomingIn);
  // 0.4 s in frames of 0.1 s.
  EXPECT_EQ(runCameraMove(*f.room, 0.1f), 4);
  EXPECT_EQ(f.cameraAt(), Vector3(0, 1, -5));
  EXPECT_EQ(f.hintTweens(), 4u);
  // A step after the end must do nothing: if the finish ran again, the hints would add tweens
  // beyond the first four.
  f.room->stepCameraMove();
  EXPECT_EQ(f.hintTweens(), 4u);

  // Too short to move: the camera jumps and the end still follows; no move is left running.
  f.room->twPlayer->tweens.clear();
  // Even a tiny distance gets the lower clamp, so the time is 0.3 * 0.02 = 0.006 s. `moveCameraTo`
  // leaves the zoom stack alone, so the shelf is still the zoomed area and its hints start again
  // at the end.
  f.room->moveCameraTo(Vector3(0, 1, -5.1f), Quaternion::identity, false, 0.02f);
  EXPECT_FALSE(f.room->cameraMoveRunning());
  EXPECT_EQ(f.cameraAt(), Vector3(0, 1, -5.1f));
  EXPECT_EQ(f.hintTweens(), 4u);
}

TEST(RoomCameraMove, AReplacedMoveNeverFinishes) {
  CameraFixture f;
  SegCamArea* shelf = scrollableArea(f);
  f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, shelf, shelf, 1.0f);
  // The clock has to advance before the step. One frame of 0.1 s leaves the 0.4 s zoom unfinished
  // when the next move replaces it.
  testing_support::advanceTime(0.1f);
  f.room->stepCameraMove();
  f.room->moveCameraTo(Vector3(0.5f, 1, -5), Quaternion::identity, false, 1.0f);
  runCameraMove(*f.room, 0.1f);
  EXPECT_EQ(f.cameraAt(), Vector3(0.5f, 1, -5));
  // Only the second move's end showed the hints.
  EXPECT_EQ(f.hintTweens(), 4u);
}

// A new level must record where the running move would have ended, not where the camera happens to
// be. With the halfway pose, zooming out later would strand the camera in a place no move was
// meant to stop at.
TEST(RoomCameraMove, AZoomDuringAMoveRecordsTheMovesTarget) {
  for (bool ignoreX : {false, true}) {
    SCOPED_TRACE(ignoreX ? "under a rail drag" : "plain");
    CameraFixture f;
    SegCamArea* shelf = scrollableArea(f);
    const Quaternion target = Quaternion::euler(10, 0, 0);
    // The way from (0, 1, -10) is about 5.7 units, or 0.46 s, so the move is still running after
    // the one or two frames of 0.1 s below.
    f.room->moveCameraTo(Vector3(4, 2, -6), target, false, 1.0f);
    f.room->player.camState.move->ignoreX = ignoreX;
    testing_support::advanceTime(0.1f);
    f.room->stepCameraMove();
    if (ignoreX) {
      // A drag puts the camera's x; the move keeps it.
      f.camera->transform()->setPosition(Vector3(-2, f.cameraAt().y, f.cameraAt().z));
      testing_support::advanceTime(0.1f);
      f.room->stepCameraMove();
      EXPECT_EQ(f.cameraAt().x, -2.0f);
    }
    // Under a drag only x comes from the camera, as the drag left it at -2; y and z still come
    // from the move's target.
    const Vector3 expected(ignoreX ? -2.0f : 4.0f, 2, -6);
    f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, shelf, shelf, 1.0f);
    ASSERT_EQ(f.stack().size(), 1u);
    EXPECT_EQ(f.stack()[0].prevPos, expected);
    EXPECT_TRUE(f.stack()[0].prevRot == target);
    runCameraMove(*f.room);
    // Popping the level plays the recorded pose back, which shows that the snapshot is really what
    // the way out uses.
    f.room->zoomCameraOut(1.0f);
    runCameraMove(*f.room);
    EXPECT_EQ(f.cameraAt(), expected);
  }
}

// Zooming onto an area with an unsolved puzzle shows how many parts of the missing item's heap the
// player holds. The missing item is the part Gear2, while the inventory holds the whole item Gear,
// so the room has to get from the part to its heap first. Holding only Gear1 still counts as 1/3:
// any collected part counts, not just the missing one.
TEST(RoomCameraMove, TheMissingItemCounter) {
  struct Case {
    const char* name;
    std::vector<std::vector<bool>> held;  // per inventory item of the heap: which parts are collected
    const char* counter;
  };
  const Case cases[] = {
      {"none held", {}, "0/3"},
      {"one of three", {{true, false, false}}, "1/3"},
      {"all three", {{true, true, true}}, "3/3"},
      {"two items of the heap: the last counts", {{true, true, true}, {true, false, false}}, "1/3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CameraFixture f;
    f.room->roomCollection.itemsIds.put = {ItemHeap{PID("Gear"), {PID("Gear1"), PID("Gear2"), PID("Gear3")}}};
    f.room->player.inventory.itemHeapCounts.insert_or_assign("Gear", 3);
    for (const std::vector<bool>& parts : c.held) {
      auto item = std::make_shared<Item>();
      item->id = PID("Gear");
      // An uncollected part keeps its place as an empty id, so the list stays three long. {true,
      // false, false} becomes Gear1, empty, empty, and the counter must skip the empty ones
      // instead of taking the list's size.
      for (std::size_t i = 0; i < parts.size(); ++i) item->partsIds.push_back(parts[i] ? PID("Gear" + std::to_string(i + 1)) : PID());
      f.room->player.inventory.items.push_back(item);
    }
    ProbePuzzle* puzzle = buildProbePuzzle("Clock", 0);
    SegItem* missing = GameObject::create("Missing")->addComponent<SegItem>();
    missing->id = PID("Gear2");
    puzzle->missingItems.emplace_back(missing);
    SegCamArea* clock = f.area("Clock");
    clock->interactables.emplace_back(puzzle);
    // Hidden first, so that the check for an active counter below can only pass if the zoom itself
    // turned it on.
    GameplayUI::SafeArea_MissingItems_Counter->gameObject()->setActive(false);

    f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, clock, clock, 1.0f);
    EXPECT_EQ(GameplayUI::SafeArea_MissingItems_Counter->text, c.counter);
    EXPECT_TRUE(GameplayUI::SafeArea_MissingItems_Counter->gameObject()->activeSelf());
    EXPECT_EQ(f.room->player.camState.missingItemsTargetAlpha, 1.0f);
    EXPECT_TRUE(puzzle->inFocus);
    f.room->zoomCameraOut(1.0f);
    // No move is run in this test: the alpha's target and the puzzle's focus change in the zoom
    // call itself, not at the end of the move.
    EXPECT_EQ(f.room->player.camState.missingItemsTargetAlpha, 0.0f);
    EXPECT_FALSE(puzzle->inFocus);
  }
}

// An open penalty puzzle takes the zoom-out for itself: it closes, and the stack and the camera
// stay as they are. Only a call made while none is open pops a level.
TEST(RoomCameraMove, APenaltyPuzzleClosesAloneThenALevelPops) {
  CameraFixture f;
  SegCamArea* desk = f.area("Desk");
  SegCamArea* drawer = f.area("Drawer", desk);
  ProbePuzzle* penalty = buildProbePuzzle("Penalty", 0);
  f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, desk, desk, 1.0f);
  f.room->zoomCameraTo(Vector3(0, 1, -4), Quaternion::identity, drawer, drawer, 1.0f);
  runCameraMove(*f.room);
  // Fakes an open penalty puzzle. It needs a new object each time, because closing leaves the old
  // one in `modalScriptable` with `scaleDown` set, and that one no longer counts as open.
  auto openPenalty = [&] {
    f.room->modalScriptable = std::make_shared<ModalScriptable>();
    f.room->modalScriptable->scriptable = penalty;
    penalty->inFocus = true;
  };

  openPenalty();
  f.room->zoomCameraOut(1.0f);
  EXPECT_EQ(f.stack().size(), 2u);
  EXPECT_FALSE(f.room->cameraMoveRunning());
  // The closed puzzle is remembered as unfinished and not dropped, though it loses the focus.
  EXPECT_EQ(f.room->unfinishedModalScriptable.get(), penalty);
  EXPECT_TRUE(f.room->modalScriptable->scaleDown);
  EXPECT_FALSE(penalty->inFocus);
  // Closing counts as closed: the next zoom-out pops a level.
  f.room->zoomCameraOut(1.0f);
  EXPECT_EQ(f.stack().size(), 1u);
  EXPECT_TRUE(f.room->cameraMoveRunning());

  // All the way out in one call: the penalty puzzle closes and every level pops.
  f.room->zoomCameraTo(Vector3(0, 1, -4), Quaternion::identity, drawer, drawer, 1.0f);
  openPenalty();
  f.room->zoomOutEntirely();
  EXPECT_TRUE(f.stack().empty());
  EXPECT_TRUE(f.room->modalScriptable->scaleDown);
  EXPECT_EQ(f.room->player.camState.zoomedRoomSeg.get(), nullptr);
  runCameraMove(*f.room);
  // Leaving every level at once ends at the outermost snapshot's pose, the fixture's first camera
  // position, without stopping at the desk.
  EXPECT_EQ(f.cameraAt(), Vector3(0, 1, -10));

  // On the overview with nothing open, nothing happens.
  f.room->zoomCameraOut(1.0f);
  f.room->zoomOutEntirely();
  EXPECT_FALSE(f.room->cameraMoveRunning());
}

// Zooming in clears both run-outs, while zooming out clears only `zoomDragStop` and leaves
// `dragStop` in place. Only their presence matters here, so default values are enough.
TEST(RoomCameraMove, ZoomsCancelTheDragRunOuts) {
  CameraFixture f;
  SegCamArea* desk = f.area("Desk");
  CameraState& state = f.room->player.camState;
  state.dragStop = CameraDragStop{};
  state.zoomDragStop = CameraDragStop{};
  f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, desk, desk, 1.0f);
  EXPECT_FALSE(state.dragStop);
  EXPECT_FALSE(state.zoomDragStop);
  state.dragStop = CameraDragStop{};
  state.zoomDragStop = CameraDragStop{};
  f.room->zoomCameraOut(1.0f);
  EXPECT_TRUE(state.dragStop);
  EXPECT_FALSE(state.zoomDragStop);
}

// The pose is blended between two cameras of the rail, chosen by the touched point's coordinate
// along the drag direction, with t held within 0 to 1. A touch at x 1.5 lies halfway between
// cameras 1 and 2; one at x 5 lies past the end and gets camera 3 itself.
TEST(RoomCameraPose, TheRailPoseFacesTheTouchedPoint) {
  CameraFixture f;
  SegCamArea* rail = f.area("Rail");
  rail->dragDirection = CamDragDirection::Horizontal;
  // Uneven heights tell the cases apart: by y, a touch at 3 is a quarter of the way from 0 to 12,
  // and a touch at 5 is halfway between cameras 1 and 2 at 4 and 6.
  const float ys[] = {0, 4, 6, 12};
  for (int i = 0; i < 4; ++i) CameraFixture::railCamera(rail, Vector3(static_cast<float>(i), ys[i], 0));
  auto railAt = [&](int i) { return rail->cameras[i]->transform()->position(); };
  struct Case {
    CamDragDirection direction;
    Vector3 hit;
    int lower;
    int upper;
    float t;
  };
  const Case cases[] = {
      {CamDragDirection::Horizontal, {1.5f, 0, 5}, 1, 2, 0.5f},
      {CamDragDirection::Horizontal, {5, 0, 5}, 2, 3, 1.0f},
      {CamDragDirection::Horizontal, {-1, 0, 5}, 0, 1, 0.0f},
      // Without a direction the ends of the rail, by y.
      {CamDragDirection::None, {1.5f, 3, 5}, 0, 3, 0.25f},
      {CamDragDirection::Vertical, {0, 5, 5}, 1, 2, 0.5f},
  };
  for (const Case& c : cases) {
    rail->dragDirection = c.direction;
    TouchTargetHit hit;
    hit.hit.point = c.hit;
    const CameraPose pose = f.room->getZoomPosRot(*rail, hit, nullptr);
    EXPECT_EQ(pose.position, Vector3::lerp(railAt(c.lower), railAt(c.upper), c.t)) << c.hit.toString();
  }

  // One camera: its pose.
  SegCamArea* single = f.area("Single");
  const Quaternion turned = Quaternion::euler(0, 20, 0);
  CameraFixture::railCamera(single, Vector3(3, 3, 3), turned);
  TouchTargetHit hit;
  // Far from the camera on purpose: with a single camera the touched point has no say in the pose.
  hit.hit.point = Vector3(9, 9, 9);
  EXPECT_EQ(f.room->getZoomPosRot(*single, hit, nullptr).position, Vector3(3, 3, 3));
}

TEST(RoomCameraPose, RaysBackOffByTheTouchedCollidersSizeElseMiss) {
  CameraFixture f;
  SegCamArea* rail = f.area("Rail");
  rail->dragDirection = CamDragDirection::Horizontal;
  // The cameras stand 1.5 past the touched plane at z 5.
  CameraFixture::railCamera(rail, Vector3(0, 0, 6.5f));
  CameraFixture::railCamera(rail, Vector3(2, 0, 6.5f));
  engine::BoxCollider* box = GameObject::create("Target")->addComponent<engine::BoxCollider>();
  box->setSize(Vector3(0.5f, 2.0f, 0.5f));  // its half size would not reach back
  TouchTargetHit hit;
  // With a back-off of 2 the rays start at z 4.5, in front of the plane at 5, and meet it at x 0
  // and x 2. The touch at x 0.5 is then a quarter of the way along, which gives the pose at x 0.5.
  hit.hit.point = Vector3(0.5f, 0, 5);
  hit.hit.collider = box;
  testing_support::LogCapture log;
  EXPECT_EQ(f.room->getZoomPosRot(*rail, hit, nullptr).position, Vector3(0.5f, 0, 6.5f));
  EXPECT_FALSE(log.contains("Raycast miss!"));

  // A back-off of 1 starts the rays at z 5.5, already behind the plane, so they miss. The pose
  // then falls back to the rail's first camera, unblended, and the miss is logged.
  box->setSize(Vector3(0.5f, 1.0f, 0.5f));
  EXPECT_EQ(f.room->getZoomPosRot(*rail, hit, nullptr).position, Vector3(0, 0, 6.5f));
  EXPECT_TRUE(log.contains("Raycast miss!"));
}

// An odd rail gives its middle camera, an even one the point halfway between its middle two: four
// cameras at x 0 to 3 give 1.5.
TEST(RoomCameraPose, MiddlePoseOfRailsOfOneToFourCameras) {
  const float middles[] = {0.0f, 0.5f, 1.0f, 1.5f};
  for (int n = 1; n <= 4; ++n) {
    CameraFixture f;
    SegCamArea* rail = f.area("Rail");
    for (int i = 0; i < n; ++i) CameraFixture::railCamera(rail, Vector3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(Room::getScrollableCamMidPosRot(*rail).position, Vector3(middles[n - 1], 0, 0)) << n;
  }
}

namespace {

// A small tree: the overview shows shelf and desk; the shelf lists box but not lid; box lists
// drawer; lid lists knob; the desk holds a puzzle; the closed cabinet shows its first enabled
// link (broken, then open) in its place, and open lists inside.
struct PlanTree {
  explicit PlanTree(CameraFixture& f) {
    shelf = f.area("Shelf");
    box = f.area("Box", shelf);
    lid = f.area("Lid", shelf);
    drawer = f.area("Drawer", box);
    knob = f.area("Knob", lid);
    desk = f.area("Desk");
    shelf->interactables = {box};
    box->interactables = {drawer};
    lid->interactables = {knob};
    // The drawer is listed here beside the puzzle, so the plan that is refused with a puzzle in
    // view is not refused for want of a listing.
    desk->interactables = {buildProbePuzzle("Lock", 0), drawer};
    closed = f.area("Closed");
    broken = f.area("Broken");
    open = f.area("Open");
    inside = f.area("Inside", open);
    // The order matters: while `broken` is enabled it stands in for `closed`, and `open` is not
    // shown.
    closed->links = {broken, open};
    open->interactables = {inside};
  }
  SegCamArea *shelf, *box, *lid, *drawer, *knob, *desk, *closed, *broken, *open, *inside;
};

}  // namespace

// A plan names the levels to open, outermost first, and whether that way is allowed. A refused
// plan still carries its type and areas, so `valid` has to be read before a plan is applied.
TEST(RoomCameraPlan, PlanTable) {
  CameraFixture f;
  PlanTree t(f);
  using Type = CamMoveActionType;
  struct Case {
    const char* name;
    std::vector<SegCamArea*> path;  // the zoom levels now shown
    SegCamArea* target;
    bool camSwitchRayDisabled;
    bool brokenEnabled;
    bool valid;
    Type type;
    std::vector<SegCamArea*> camAreas;
  };
  // The way is found by climbing `inCamArea` from the target, then checked downwards against the
  // `interactables`. For the drawer that is box, then shelf, each listing the next. For the knob
  // it fails at the first step inside the shelf, which does not list the lid, although the lid
  // lists the knob.
  const Case cases[] = {
      {"on the overview, listed there", {}, t.shelf, false, false, true, Type::NextDepthLevel, {t.shelf}},
      {"same depth, listed", {t.shelf}, t.box, false, false, true, Type::NextDepthLevel, {t.box}},
      {"same depth, not listed", {t.shelf}, t.lid, false, false, false, Type::NextDepthLevel, {t.lid}},
      {"a puzzle in view", {t.desk}, t.drawer, false, false, false, Type::NextDepthLevel, {t.drawer}},
      {"camera switch ray disabled", {t.shelf}, t.drawer, true, false, false, Type::NextDepthLevel, {t.drawer}},
      {"the current view", {t.shelf, t.box}, t.box, false, false, false, Type::ChangeDepthLevel, {t.box}},
      {"an ancestor", {t.shelf, t.box}, t.shelf, false, false, false, Type::ChangeDepthLevel, {t.shelf}},
      {"climb to the overview", {}, t.drawer, false, false, true, Type::ChangeDepthLevel, {t.shelf, t.box, t.drawer}},
      {"from another path", {t.desk}, t.inside, false, false, false, Type::NextDepthLevel, {t.inside}},
      {"through the first enabled link", {}, t.inside, false, false, true, Type::ChangeDepthLevel, {t.closed, t.inside}},
      {"the link is not the first enabled", {}, t.inside, false, true, false, Type::ChangeDepthLevel,
       {t.closed, t.inside}},
      {"stops at the first unlisted step", {}, t.knob, false, false, false, Type::ChangeDepthLevel,
       {t.shelf, t.lid, t.knob}},
  };
  for (const Case& c : cases) {
    f.room->player.camState.stack.clear();
    // The levels are pushed by hand with empty poses, since planning needs only the areas; this
    // also keeps any camera move from starting.
    for (SegCamArea* level : c.path) f.room->player.camState.stack.push_back(CameraSnapshot{{}, {}, level, level});
    t.broken->counters.enable = c.brokenEnabled ? 0 : 1;
    const Room::CamMoveAction plan = f.room->getCameraMoveAction(c.target, c.camSwitchRayDisabled);
    EXPECT_EQ(plan.valid, c.valid) << c.name;
    EXPECT_EQ(plan.type, c.type) << c.name;
    std::vector<SegCamArea*> areas;
    for (const engine::Ref<SegCamArea>& a : plan.camAreas) areas.push_back(a.get());
    EXPECT_EQ(areas, c.camAreas) << c.name;
  }
}

// When the way leads into another room segment, the old levels are dropped and the stack is
// rebuilt for the new one. Its snapshots cannot come from the camera, which never stood at those
// poses, so they are worked out from the start camera, the segment's position and the rails.
TEST(RoomCameraPlan, ChangingDepthAcrossRoomSegmentsLandsInFrontOfTheNewOne) {
  CameraFixture f;
  // Room segments at x 0 and 10; the room's start pose at y 1, z -10.
  Segment* west = f.seg;
  Segment* east = GameObject::create("East")->addComponent<Segment>();
  east->transform()->setPosition(Vector3(10, 0, 0));
  RoomData data;
  data.startCam = GameObject::create("StartCam");
  data.startCam->transform()->setPosition(Vector3(0, 1, -10));
  data.startCam->transform()->setRotation(Quaternion::euler(5, 0, 0));
  f.room->roomCollection.rooms = {data};
  SegCamArea* table = f.area("Table", nullptr, west);
  SegCamArea* wardrobe = f.area("Wardrobe", nullptr, east);
  CameraFixture::railCamera(wardrobe, Vector3(9, 1, -4));
  CameraFixture::railCamera(wardrobe, Vector3(11, 1, -4));
  SegCamArea* shelf = f.area("Shelf", wardrobe, east);
  CameraFixture::railCamera(shelf, Vector3(10, 2, -2));
  wardrobe->interactables = {shelf};

  f.room->zoomCameraTo(Vector3(0, 1, -5), Quaternion::identity, table, table, 1.0f);
  runCameraMove(*f.room);
  const Room::CamMoveAction plan = f.room->getCameraMoveAction(shelf, false);
  ASSERT_TRUE(plan.valid);
  ASSERT_EQ(plan.type, CamMoveActionType::ChangeDepthLevel);
  // An empty hit will do, because the shelf has one camera and its pose does not depend on the
  // touched point.
  TouchTargetHit hit;
  f.room->applyCameraMoveAction(plan, hit, nullptr);

  ASSERT_EQ(f.stack().size(), 2u);
  EXPECT_EQ(f.stack()[0].zoomedCamArea.get(), wardrobe);
  // The x comes from the east segment at 10, y and z from the start camera. Zooming all the way
  // out therefore ends in front of the wardrobe's segment and not back at x 0, where the table was
  // opened.
  EXPECT_EQ(f.stack()[0].prevPos, Vector3(10, 1, -10));
  EXPECT_TRUE(f.stack()[0].prevRot == data.startCam->transform()->rotation());
  // The outer level's pose is the middle of its rail.
  EXPECT_EQ(f.stack()[1].prevPos, Vector3(10, 1, -4));
  EXPECT_EQ(f.room->player.camState.zoomedRoomSeg.get(), east);
  runCameraMove(*f.room);
  EXPECT_EQ(f.cameraAt(), Vector3(10, 2, -2));

  f.room->zoomOutEntirely();
  runCameraMove(*f.room);
  EXPECT_EQ(f.cameraAt(), Vector3(10, 1, -10));
}

// Checks the scene's own data instead of a built fixture: the drag's run-out curve must fall from
// 1 to 0, and the scene must hold each kind of rail the camera code handles.
TEST(RoomCameraTheme, TheSceneHasTheRunOutCurveAndRailsOfEveryKind) {
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  Room* room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->shared);
  const engine::AnimationCurve& curve = room->shared->camDragStopCurve;
  EXPECT_EQ(curve.evaluate(0.0f), 1.0f);
  EXPECT_EQ(curve.evaluate(1.0f), 0.0f);
  EXPECT_LT(curve.evaluate(0.5f), 1.0f);
  bool single = false, pair = false, longer = false, horizontal = false, vertical = false, links = false;
  // The flags add up over all segments, so each kind has to occur only once somewhere in the
  // scene. Empty entries in the list are skipped.
  for (const engine::Ref<Segment>& seg : room->roomCollection.segs) {
    if (!seg) continue;
    for (SegCamArea* area : seg->gameObject()->getComponentsInChildren<SegCamArea>(true)) {
      const std::size_t n = area->cameras.size();
      single |= n == 1;
      pair |= n == 2;
      longer |= n >= 3;
      // A direction counts only on a rail of two or more cameras, as a single camera leaves
      // nothing to scroll along.
      if (n >= 2) {
        horizontal |= area->dragDirection == CamDragDirection::Horizontal;
        vertical |= area->dragDirection == CamDragDirection::Vertical;
      }
      links |= !area->links.empty();
    }
  }
  EXPECT_TRUE(single && pair && longer);
  EXPECT_TRUE(horizontal && vertical);
  EXPECT_TRUE(links);
}
