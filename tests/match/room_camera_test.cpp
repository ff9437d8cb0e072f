// The room's zoom stack and camera links as puzzles and the piece runtime use them, and the
// enablement of pieces those links depend on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/builder.h"
#include "match/room.h"
#include "tests/support/camera_steps.h"
#include "tests/support/probe_puzzle.h"

using engine::Quaternion;
using engine::Vector3;
using testing_support::runCameraMove;

namespace {

// The enabled state, the same values as the first row of `EnablementTable`, whose other rows show
// which single changes switch a piece off.
constexpr SegPieceCounters kCameraEnabled{0, 1, 0, 1, 0};

// A disabled room with a camera at (0, 1, -4) and one segment. It sets up no tween player and no
// HUD fields, so a test that needs those has to add them.
struct CameraRoom {
  CameraRoom() {
    room = engine::GameObject::create("Room")->addComponent<Room>();
    room->setEnabled(false);  // the tests run the camera's steps themselves
    camera = engine::GameObject::create("Camera")->addComponent<engine::Camera>();
    camera->transform()->setPosition(Vector3(0, 1, -4));
    room->player.camera = camera;
    seg = engine::GameObject::create("Cabinet")->addComponent<Segment>();
  }

  // The area gets no rail cameras: most tests hand `zoomCameraTo` a pose directly, and those that
  // need a rail add it themselves.
  SegCamArea* area(const std::string& name, ProbePuzzle* puzzle = nullptr) {
    SegCamArea* a = engine::GameObject::create(name, seg->transform())->addComponent<SegCamArea>();
    a->seg = seg;
    a->counters = kCameraEnabled;
    if (puzzle) a->interactables.emplace_back(puzzle);
    seg->pieces.emplace_back(a);
    return a;
  }

  Room* room = nullptr;
  engine::Camera* camera = nullptr;
  Segment* seg = nullptr;
};

}  // namespace

// Each zoom moves the focus from the puzzle of the level left to that of the level entered, and
// each zoom-out hands it back. The focus changes in the call itself, before any step of the move.
TEST(RoomCamera, ZoomingInAndOutMovesTheFocusAndRestoresThePose) {
  CameraRoom r;
  ProbePuzzle* outer = buildProbePuzzle("Outer", 0);
  ProbePuzzle* inner = buildProbePuzzle("Inner", 0);
  SegCamArea* desk = r.area("Desk", outer);
  SegCamArea* drawer = r.area("Drawer", inner);
  EXPECT_FALSE(r.room->isCamZoomed());
  EXPECT_EQ(r.room->getZoomedCamArea(), nullptr);

  r.room->zoomCameraTo(Vector3(0, 1, -2), Quaternion::identity, desk, desk, 1.0f);
  EXPECT_TRUE(outer->inFocus);
  EXPECT_EQ(r.room->player.camState.zoomedRoomSeg.get(), r.seg);
  // This zoom starts while the first is still on its way, so the new level records that move's
  // target. That is why the first zoom-out ends exactly at (0, 1, -2).
  r.room->zoomCameraTo(Vector3(0, 0.5f, -1), Quaternion::identity, drawer, drawer, 1.0f);
  runCameraMove(*r.room);
  EXPECT_FALSE(outer->inFocus);
  EXPECT_TRUE(inner->inFocus);
  EXPECT_EQ(r.room->getZoomedCamArea(), drawer);
  EXPECT_EQ(r.camera->transform()->position(), Vector3(0, 0.5f, -1));

  r.room->zoomCameraOut(1.0f);
  runCameraMove(*r.room);
  EXPECT_FALSE(inner->inFocus);
  EXPECT_TRUE(outer->inFocus);
  EXPECT_EQ(r.camera->transform()->position(), Vector3(0, 1, -2));
  r.room->zoomCameraOut(1.0f);
  runCameraMove(*r.room);
  EXPECT_FALSE(outer->inFocus);
  EXPECT_FALSE(r.room->isCamZoomed());
  EXPECT_EQ(r.room->player.camState.zoomedRoomSeg.get(), nullptr);
  EXPECT_EQ(r.camera->transform()->position(), Vector3(0, 1, -4));
  r.room->zoomCameraOut(1.0f);  // on the overview: nothing
  EXPECT_EQ(r.camera->transform()->position(), Vector3(0, 1, -4));
}

// A desk's drawers share the desk's area: every puzzle in it is played from there, so each gets
// the focus when the camera zooms in and loses it when it zooms on or out.
TEST(RoomCamera, EveryPuzzleOfTheZoomedAreaHasTheFocus) {
  CameraRoom r;
  ProbePuzzle* first = buildProbePuzzle("First", 0);
  ProbePuzzle* second = buildProbePuzzle("Second", 0);
  ProbePuzzle* inner = buildProbePuzzle("Inner", 0);
  SegCamArea* desk = r.area("Desk", first);
  desk->interactables.emplace_back(second);
  SegCamArea* drawer = r.area("Drawer", inner);
  // The order is first, second, inner: the two puzzles of the desk, then the drawer's.
  auto focus = [&] { return std::vector<bool>{first->inFocus, second->inFocus, inner->inFocus}; };

  r.room->zoomCameraTo(Vector3(0, 1, -2), Quaternion::identity, desk, desk, 1.0f);
  EXPECT_EQ(focus(), (std::vector<bool>{true, true, false}));
  r.room->zoomCameraTo(Vector3(0, 0.5f, -1), Quaternion::identity, drawer, drawer, 1.0f);
  runCameraMove(*r.room);
  EXPECT_EQ(focus(), (std::vector<bool>{false, false, true}));
  r.room->zoomCameraOut(1.0f);
  runCameraMove(*r.room);
  EXPECT_EQ(focus(), (std::vector<bool>{true, true, false}));
  r.room->zoomCameraOut(1.0f);
  runCameraMove(*r.room);
  EXPECT_EQ(focus(), (std::vector<bool>{false, false, false}));
}

// `getFirstCameraLink` follows the order of `links` and skips disabled areas, so the same area can
// lead to different places over time. `getCamAreaThatLinksTo` goes the other way and returns null
// when no area links to the one asked for.
TEST(RoomCamera, LinksAndTheAreaThatLinksToAnother) {
  CameraRoom r;
  SegCamArea* front = r.area("Front");
  SegCamArea* openLid = r.area("OpenLid");
  SegCamArea* brokenLid = r.area("BrokenLid");
  front->links = {brokenLid, openLid};
  brokenLid->counters.enable = 1;  // not yet
  EXPECT_EQ(r.room->getFirstCameraLink(*front), openLid);
  brokenLid->counters.enable = 0;
  EXPECT_EQ(r.room->getFirstCameraLink(*front), brokenLid);
  // `brokenLid` is enabled again and comes first now, yet `openLid` still finds `front`: the way
  // back does not ask which link currently applies.
  EXPECT_EQ(r.room->getCamAreaThatLinksTo(*openLid), front);
  EXPECT_EQ(r.room->getCamAreaThatLinksTo(*front), nullptr);

  // A segment in a slot: the slot's own area may link to the segment's area.
  Segment* box = engine::GameObject::create("Box")->addComponent<Segment>();
  SegSlot* slot = engine::GameObject::create("Shelf", r.seg->transform())->addComponent<SegSlot>();
  box->mySlot = slot;
  SegCamArea* boxInside = engine::GameObject::create("Inside", box->transform())->addComponent<SegCamArea>();
  boxInside->seg = box;
  box->pieces.emplace_back(boxInside);
  // This area sits on the slot's own object and is put in no segment's `pieces`, so a search of
  // those lists alone would not find it. The way to it leads from the box through `mySlot`.
  SegCamArea* shelfArea = slot->gameObject()->addComponent<SegCamArea>();
  shelfArea->links = {boxInside};
  EXPECT_EQ(r.room->getCamAreaThatLinksTo(*boxInside), shelfArea);
}

// `syncZoomedCamera` compares the level shown with the link that applies now. If they differ it
// reopens the level in place, and if nothing can be shown any more it leaves the level.
TEST(RoomCamera, SyncReopensTheLevelOnTheLinkThatNowApplies) {
  CameraRoom r;
  ProbePuzzle* puzzle = buildProbePuzzle("Lock", 0);
  SegCamArea* closed = r.area("Closed");
  SegCamArea* open = r.area("Open", puzzle);
  closed->links = {open};
  open->counters.enable = 1;
  for (float x : {-1.0f, 1.0f}) {
    engine::GameObject* rail = engine::GameObject::create("Rail", open->transform());
    rail->transform()->setPosition(Vector3(x, 2, 0));
    open->cameras.emplace_back(rail);
  }
  // The link is still disabled, so the level opens on `closed` itself and the first sync finds
  // nothing to do.
  r.room->zoomCameraTo(Vector3(0, 0, -1), Quaternion::identity, closed, closed, 1.0f);
  r.room->syncZoomedCamera();  // nothing changed
  EXPECT_EQ(r.room->player.camState.stack.size(), 1u);
  EXPECT_EQ(r.room->getZoomedCamArea(), closed);

  open->counters.enable = 0;
  r.room->syncZoomedCamera();
  runCameraMove(*r.room);
  ASSERT_EQ(r.room->player.camState.stack.size(), 1u);
  // The level keeps the touched area in `hitCamArea` while the zoomed area becomes the linked one.
  // The stack must stay at one entry, or the player would have to zoom out twice.
  EXPECT_EQ(r.room->player.camState.stack[0].hitCamArea.get(), closed);
  EXPECT_EQ(r.room->getZoomedCamArea(), open);
  EXPECT_TRUE(puzzle->inFocus);
  // The middle of an even rail: halfway between its middle two cameras.
  EXPECT_EQ(r.camera->transform()->position(), Vector3(0, 2, 0));

  // The shown area finished: the level is left.
  open->finished = true;
  closed->finished = true;
  r.room->syncZoomedCamera();
  EXPECT_FALSE(r.room->isCamZoomed());
  EXPECT_FALSE(puzzle->inFocus);
}

TEST(RoomCamera, MiddlePoseOfARail) {
  CameraRoom r;
  SegCamArea* rail = r.area("Rail");
  for (float x : {0.0f, 1.0f, 2.0f}) {
    engine::GameObject* camera = engine::GameObject::create("Cam", rail->transform());
    camera->transform()->setPosition(Vector3(x, 0, 0));
    rail->cameras.emplace_back(camera);
  }
  EXPECT_EQ(Room::getScrollableCamMidPosRot(*rail).position, Vector3(1, 0, 0));
  // Three cameras give the middle one at x 1; without the last, the middle falls between x 0 and
  // 1, at 0.5.
  rail->cameras.pop_back();
  EXPECT_EQ(Room::getScrollableCamMidPosRot(*rail).position, Vector3(0.5f, 0, 0));
}

// A piece is enabled only if its own counters allow it, it is not finished or can be switched, and
// the slot its segment stands in is not finished. The slot and the surrounding area get enabled
// counters too, so that each row fails for one reason alone.
TEST(RoomPieces, EnablementTable) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  Segment* drawer = engine::GameObject::create("Drawer")->addComponent<Segment>();
  SegSlot* slot = engine::GameObject::create("Slot")->addComponent<SegSlot>();
  slot->counters = kCameraEnabled;
  drawer->mySlot = slot;
  SegCamArea* inside = engine::GameObject::create("Inside")->addComponent<SegCamArea>();
  inside->seg = drawer;
  inside->counters = kCameraEnabled;
  SegAnimation* lid = engine::GameObject::create("Lid")->addComponent<SegAnimation>();
  lid->seg = drawer;
  lid->inCamArea = inside;
  struct Case {
    const char* name;
    SegPieceCounters counters;
    bool finished;
    bool switchable;
    bool slotFinished;
    bool enabled;
  };
  const Case cases[] = {
      {"enabled", kCameraEnabled, false, false, false, true},
      {"waits for an enabler", {1, 1, 0, 1, 0}, false, false, false, false},
      {"disabled", {0, 0, 0, 1, 0}, false, false, false, false},
      {"not shown yet", {0, 1, 1, 1, 0}, false, false, false, false},
      {"hidden", {0, 1, 0, 0, 0}, false, false, false, false},
      {"finished", kCameraEnabled, true, false, false, false},
      {"finished but switchable", kCameraEnabled, true, true, false, true},
      {"its slot finished", kCameraEnabled, false, false, true, false},
  };
  for (const Case& c : cases) {
    // Every row sets all four values, because the pieces are shared and a finished slot would
    // otherwise carry over into the next row.
    lid->counters = c.counters;
    lid->finished = c.finished;
    lid->switchable = c.switchable;
    slot->finished = c.slotFinished;
    EXPECT_EQ(room->isSegPieceEnabled(lid), c.enabled) << c.name;
  }
  // Ignoring finished: only the counters.
  lid->counters = kCameraEnabled;
  lid->finished = true;
  slot->finished = true;
  EXPECT_TRUE(room->wasSegPieceEnabled(lid));
  // Dropping this from 1 to 0 on the surrounding area, with the lid's own counters untouched,
  // shows that the check also climbs `inCamArea`.
  inside->counters.hide = 0;
  EXPECT_FALSE(room->wasSegPieceEnabled(lid));
}
