// Gesture scripts: fingers pressed, moved and released over frames through the room's input step,
// and the calls each script leads to (puzzle events, camera drags and run-outs, the pinch and its
// end, animation drags), one table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "framework/animation/animated_transform.h"
#include "tests/support/touch_room.h"
#include "tests/support/ui_builder.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// What a frame of a script does before it runs, in order.
struct Act {
  // The kind decides which other fields count: press and move read finger and at, release reads
  // only finger, block and unblock read mask and source.
  enum Kind { Press, Move, Release, Block, Unblock } kind;
  int finger = 0;
  Vector3 at;           // a world point, or (screen) pixels in x and y
  bool screen = false;  // `at` is a screen point
  std::uint32_t mask = 0;
  const char* source = "";
};

// These builders keep the script tables short. The plain forms take a world point, the At forms
// take pixels and set the screen flag.
Act press(int finger, Vector3 world) { return {Act::Press, finger, world}; }
Act move(int finger, Vector3 world) { return {Act::Move, finger, world}; }
Act pressAt(int finger, Vector2 px) { return {Act::Press, finger, Vector3(px.x, px.y, 0), true}; }
Act moveAt(int finger, Vector2 px) { return {Act::Move, finger, Vector3(px.x, px.y, 0), true}; }
Act release(int finger) { return {Act::Release, finger, {}}; }
Act block(std::uint32_t mask, const char* source) { return {Act::Block, 0, {}, false, mask, source}; }
Act unblock(std::uint32_t mask, const char* source) { return {Act::Unblock, 0, {}, false, mask, source}; }

// Frames are counted from 1 and a repeat counts in full: a press, hold(10) and a release put the
// release in frame 12.
struct Frame {
  std::vector<Act> acts;
  int repeat = 1;  // the frame runs this often, its acts before the first run only
};

Frame hold(int frames) { return {{}, frames}; }

// Declared ahead because the table's setups take the fixture. Setup is a plain function pointer,
// so the lambdas in the table cannot capture anything.
class RoomGesture;
using Setup = void (*)(RoomGesture&);

// One row of the table. Each entry of calls is the frame number and the event, in the order they
// happen, and the list must be complete: a call too many fails the case just as a missing one
// does.
struct GestureCase {
  const char* name;
  Setup setup;
  std::vector<Frame> script;
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

const Vector3 onPuzzle(0, 0, 0);  // on Near's button, Far's behind it
const Vector2 middle(960, 540);
const Vector2 left(600, 540);
const Vector2 uiCorner(50, 50);
// The table below copies these points while it is being initialised, so they have to stay defined
// above it.
const Vector3 shelfAt(-1.5f, 0, 0);
const Vector3 pickupAt(1.5f, 0, 0);

// Adds the scene pieces and the script player to the shared touch room. A setup zooms first and
// adds pieces afterwards, because a piece takes the camera area that is current when it is made.
class RoomGesture : public testing_support::TouchRoom, public testing::WithParamInterface<GestureCase> {
 public:
  void zoomedInArea() { zoom(area); }
  void zoomedInOneCamera() { zoom(nullptr); }
  // A drawer at the finger's point in front of the puzzles, played by a tap.
  void drawer() {
    auto* piece = engine::GameObject::create("Drawer")->addComponent<SegAnimation>();
    // Half a unit nearer to the camera than the puzzles, so at the same finger point the drawer is
    // hit first.
    piece->transform()->setPosition(Vector3(0, 0, -0.5f));
    piece->seg = near->seg;
    piece->counters = SegPieceCounters{0, 1, 0, 1, 0};
    piece->inCamArea = room->getZoomedCamArea();
    piece->anim = piece->gameObject()->addComponent<AnimatedTransform>();
    piece->anim->dragType = DragType::Click;
    piece->tt = TouchTarget::add(piece->gameObject(), TTAction::Interaction, near->seg.get(), piece);
  }
  void ink() { room->squidPowerup = engine::GameObject::create("Ink"); }
  // A shelf left of the puzzles: a camera area of one camera with its Zoom target, in the view
  // the camera shows now.
  void shelf() {
    engine::GameObject* go = engine::GameObject::create("Shelf");
    go->transform()->setPosition(shelfAt);
    go->transform()->setLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    auto* shelfArea = go->addComponent<SegCamArea>();
    shelfArea->counters = SegPieceCounters{0, 1, 0, 1, 0};
    // Ties the shelf to the view shown now: made on the overview it is a first zoom step (depth
    // 1), made after a zoom it is a second one (depth 2).
    shelfArea->inCamArea = room->getZoomedCamArea();
    shelfArea->cameras.emplace_back(cameraAt("ShelfCam", Vector3(shelfAt.x, 0, -3)));
    shelfArea->tt = TouchTarget::add(go, TTAction::Zoom, nullptr, shelfArea);
  }
  // A pickup right of the puzzles, in the view the camera shows now.
  void pickup() {
    engine::GameObject* go = engine::GameObject::create("Key");
    go->transform()->setPosition(pickupAt);
    go->transform()->setLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    auto* item = go->addComponent<SegItem>();
    item->seg = near->seg;
    item->counters = SegPieceCounters{0, 1, 0, 1, 0};
    item->inCamArea = room->getZoomedCamArea();
    item->id = PID("key");
    item->type = ItemType::Pickup;
    TouchTarget::add(go, TTAction::Pickup, near->seg.get(), item);
  }
  // The rail has no cameras to move the view: a drag runs but the targets stay under the finger.
  void fixedRail() { room->moveCameras.clear(); }
  void ui() {
    engine::Canvas* canvas = testing_support::makeCanvas("Canvas", Vector2(1920, 1080));
    testing_support::Placement corner;
    // Both anchors sit on the canvas corner at (0, 0), so the panel lies at uiCorner on a canvas
    // of 1920 by 1080, and a press at those pixels meets the interface before the room.
    corner.anchorMin = corner.anchorMax = Vector2(0, 0);
    corner.anchoredPosition = uiCorner;
    testing_support::makeRect("Panel", canvas->rectTransform(), corner)->gameObject()->addComponent<engine::Image>();
  }

  void run(const std::vector<Frame>& script) {
    for (const Frame& f : script) {
      // The acts are applied before the frame runs, so a press listed in the first frame already
      // shows its effect as f1.
      for (const Act& act : f.acts) apply(act);
      frames(f.repeat);
    }
  }

 private:
  void apply(const Act& act) {
    // A world point is turned into pixels when the act is applied, not when the table is written,
    // so it follows wherever the camera has moved by then.
    const Vector2 px = act.screen ? Vector2(act.at.x, act.at.y) : screenOf(act.at);
    switch (act.kind) {
      case Act::Press: pressScreen(act.finger, px); break;
      case Act::Move: moveScreen(act.finger, px); break;
      // Inside the class the inherited member hides the script builder of the same name; the
      // qualifier makes plain which of the two is meant.
      case Act::Release: TouchRoom::release(act.finger); break;
      case Act::Block: room->blockInput(act.mask, act.source); break;
      case Act::Unblock: room->unblockInput(act.mask, act.source); break;
    }
  }
};

// Two fingers 0.42 of the screen apart, the second then moved in to `closedTo` and the first
// lifted, then the second.
std::vector<Frame> pinch(float closedTo) {
  // The fingers start 800 pixels apart. Closing to 1200 takes away 200 of them, or 25 percent, and
  // zooms out; closing to 1350 takes away 50, or 6.25 percent, and springs back. The pinch ends in
  // frame 4 when the first finger lifts, but the gesture lasts until the second lifts in frame 5.
  return {{{pressAt(0, left)}}, {{pressAt(1, Vector2(1400, 540))}}, {{moveAt(1, Vector2(closedTo, 540))}},
          {{release(0)}},       {{release(1)}}};
}

// Two fingers; the second `apart` of the screen's width from the first.
std::vector<Frame> secondFinger(float apart) {
  // On a width of 1920, 0.42 puts the second finger at x 1406.4, and 0.3 puts it at 1176, right at
  // the limit that still does not count as a pinch.
  return {{{pressAt(0, left)}}, {{pressAt(1, Vector2(left.x + apart * 1920.0f, 540))}}, {{release(0), release(1)}}};
}

const std::vector<GestureCase> cases = {
    {"UiFirstGestureStaysInertUntilAllFingersLift",
     [](RoomGesture& g) {
       // The first finger lands on the panel, so the second one stays without effect on the puzzle
       // too. Only after both lift in frame 5 does a new press, in frame 6, reach Near.
       g.zoomedInOneCamera();
       g.ui();
     },
     {{{pressAt(0, uiCorner)}}, {{press(1, onPuzzle)}}, hold(2), {{release(0), release(1)}}, {{press(0, onPuzzle)}},
      {{release(0)}}},
     {"f5 gesture ends", "f6 Near TouchDown", "f7 Near TouchUp", "f7 gesture ends"}},
    {"OverviewFingerDragsTheRailAndRunsOut", [](RoomGesture&) {},
     {{{press(0, onPuzzle)}}, {{moveAt(0, Vector2(1100, 540))}}, {{moveAt(0, Vector2(1300, 540))}}, {{release(0)}}},
     {"f1 rail drag", "f4 rail run-out", "f4 gesture ends"}},
    {"ZoomedAreaOfTwoCamerasDragsAndRunsOut", [](RoomGesture& g) { g.zoomedInArea(); },
     {{{pressAt(0, left)}}, {{moveAt(0, Vector2(700, 540))}}, {{release(0)}}},
     {"f1 zoom drag", "f3 zoom run-out", "f3 gesture ends"}},
    {"ViewOfOneCameraHasNoZoomDrag", [](RoomGesture& g) { g.zoomedInOneCamera(); },
     {{{pressAt(0, left)}}, {{moveAt(0, Vector2(700, 540))}}, {{release(0)}}}, {"f3 gesture ends"}},
    {"NearestPuzzleTakesTheFingerBeforeTheZoomDrag", [](RoomGesture& g) { g.zoomedInArea(); },
     {{{press(0, onPuzzle)}}, hold(2), {{release(0)}}}, {"f1 Near TouchDown", "f4 Near TouchUp", "f4 gesture ends"}},
    {"BlockBeforeThePuzzleTakesTheFingerFromPuzzleAndZoomDrag",
     [](RoomGesture& g) {
       // The same press without the block would give Near its TouchDown, so the lone gesture end
       // shows that the block took the finger and that no zoom drag started in its place.
       g.zoomedInArea();
       g.block->setActive(true);
     },
     {{{press(0, onPuzzle)}}, {{release(0)}}}, {"f2 gesture ends"}},
    {"AnimationTakesTheFingerForItsDragAndATapPlaysIt",
     [](RoomGesture& g) {
       // The zoom comes first so that the drawer belongs to the zoomed view. Near lies under the
       // same finger but gets no TouchDown.
       g.zoomedInArea();
       g.drawer();
     },
     {{{press(0, onPuzzle)}}, {{release(0)}}}, {"f1 anim drag", "f2 gesture ends"}},
    {"InkTakesTheFingerFromPuzzles",
     [](RoomGesture& g) {
       // The press is held until frame 12, well past frame 8, where a held finger clicks in other
       // cases, so the ink is shown to keep the finger for the whole hold.
       g.zoomedInArea();
       g.ink();
     },
     {{{press(0, onPuzzle)}}, hold(10), {{release(0)}}}, {"f12 gesture ends"}},
    {"InkTakesTheFingerFromTheRail", [](RoomGesture& g) { g.ink(); },
     {{{press(0, onPuzzle)}}, {{moveAt(0, Vector2(1300, 540))}}, {{release(0)}}}, {"f3 gesture ends"}},
    {"PinchClosedByMoreThanFifteenPercentZoomsOut", [](RoomGesture& g) { g.zoomedInOneCamera(); }, pinch(1200),
     {"f2 pinch", "f4 camera move", "f4 zoom depth 0", "f5 gesture ends"}},
    {"PinchClosedByLessSpringsBack", [](RoomGesture& g) { g.zoomedInOneCamera(); }, pinch(1350),
     {"f2 pinch", "f4 camera move", "f5 gesture ends"}},
    {"PinchEndsThePuzzleGesture", [](RoomGesture& g) { g.zoomedInOneCamera(); },
     {{{press(0, onPuzzle)}}, {{pressAt(1, Vector2(1600, 540))}}, {{release(1)}}, {{release(0)}}},
     {"f1 Near TouchDown", "f2 Near TouchInterrupt", "f2 pinch", "f4 gesture ends"}},
    {"SecondFingerOnTheOverviewDoesNotPinch", [](RoomGesture&) {}, secondFinger(0.42f),
     {"f1 rail drag", "f3 rail run-out", "f3 gesture ends"}},
    {"SecondFingerNoMoreThanThreeTenthsAwayDoesNotPinch", [](RoomGesture& g) { g.zoomedInOneCamera(); },
     secondFinger(0.3f), {"f3 gesture ends"}},
    {"NoPinchInATutorial",
     [](RoomGesture& g) {
       // The view and the finger distance would otherwise allow a pinch; the tutorial flag alone
       // prevents it.
       g.zoomedInOneCamera();
       Room::roomParams.tutorial = true;
     },
     secondFinger(0.42f), {"f3 gesture ends"}},
    {"FingerDownUnderTheCountdownIsIgnoredAfterIt", [](RoomGesture&) {},
     {{{block(Room::BLOCK_SCENE, "Countdown"), press(0, onPuzzle)}},
      {{unblock(Room::BLOCK_SCENE, "Countdown")}},
      {{moveAt(0, Vector2(1300, 540))}, 3},
      {{release(0)}},
      {{press(0, onPuzzle)}},
      {{release(0)}}},
     {"f7 rail drag", "f8 rail run-out", "f8 gesture ends"}},
    {"EveryBlockEndsTheGestureThePuzzleHearsOfIt", [](RoomGesture& g) { g.zoomedInOneCamera(); },
     {{{press(0, onPuzzle)}}, {{block(Room::BLOCK_UI, "Menu")}}, {{release(0)}}},
     {"f1 Near TouchDown", "f2 Near TouchInterrupt", "f2 gesture ends"}},
    {"HoldOnAnOverviewZoomTargetClicksOnlyAtRelease", [](RoomGesture& g) { g.shelf(); },
     {{{press(0, shelfAt)}}, hold(10), {{release(0)}}},
     // The zoom takes over from the rail's run-out.
     {"f1 rail drag", "f12 camera move", "f12 zoom depth 1", "f12 gesture ends"}},
    {"HoldOnAZoomTargetWhileZoomedClicksWhileDownAndTheReleaseDoesNothing",
     [](RoomGesture& g) {
       // Already zoomed in, a hold clicks while the finger is still down, in frame 8. The release
       // in frame 12 then only ends the gesture, so one touch cannot zoom twice.
       g.zoomedInOneCamera();
       g.shelf();
     },
     {{{press(0, shelfAt)}}, hold(10), {{release(0)}}}, {"f8 camera move", "f8 zoom depth 2", "f12 gesture ends"}},
    {"HoldOnAPickupClicksWhileDownAndTheReleaseDoesNothing",
     [](RoomGesture& g) {
       // As with the shelf, the hold clicks in frame 8. The item count stays at 1 after the
       // release, so the key is not picked up a second time.
       g.zoomedInOneCamera();
       g.pickup();
     },
     {{{press(0, pickupAt)}}, hold(10), {{release(0)}}}, {"f8 items 1", "f12 gesture ends"}},
    {"TravelDuringARailDragNeverClicks",
     [](RoomGesture& g) {
       // The finger leaves the shelf by 0.3 and comes back, so it lifts exactly where it was
       // pressed. Comparing only the two end points would see a tap; the travel in between has to
       // be remembered. The fixed rail keeps the shelf under the same pixels throughout.
       g.shelf();
       g.fixedRail();
     },
     {{{press(0, shelfAt)}}, {{move(0, shelfAt + Vector3(0.3f, 0, 0))}}, {{move(0, shelfAt)}}, {{release(0)}}},
     {"f1 rail drag", "f4 rail run-out", "f4 gesture ends"}},
    {"TravelInAViewOfOneCameraClicksWhereTheFingerLifts",
     [](RoomGesture& g) {
       // The press lands beside the shelf and moves onto it in frame 2. Resting there for ten
       // frames does not click, since the finger has travelled; the click comes at the release in
       // frame 13, on what lies under the finger then.
       g.zoomedInOneCamera();
       g.shelf();
     },
     {{{pressAt(0, left)}}, {{move(0, shelfAt)}}, hold(10), {{release(0)}}},
     {"f13 camera move", "f13 zoom depth 2", "f13 gesture ends"}},
    {"TapWithinTwoTenthsOfABackZoomOutDoesNotClick",
     [](RoomGesture& g) {
       // The stamp is taken just before the script starts. The release in frame 11 still falls
       // within the two tenths, so the tap is dropped and the rail runs out as after any drag.
       g.shelf();
       g.room->backButtonTimestamp = engine::Time::time();
     },
     {{{press(0, shelfAt)}}, hold(9), {{release(0)}}}, {"f1 rail drag", "f11 rail run-out", "f11 gesture ends"}},
    {"TapLaterThanTwoTenthsAfterABackZoomOutClicks",
     [](RoomGesture& g) {
       // Two frames more than the case before: the release in frame 13 is past the limit and
       // clicks, and the zoom replaces the run-out. Changing the length of a frame could move both
       // cases to the same side of the limit.
       g.shelf();
       g.room->backButtonTimestamp = engine::Time::time();
     },
     {{{press(0, shelfAt)}}, hold(11), {{release(0)}}},
     {"f1 rail drag", "f13 camera move", "f13 zoom depth 1", "f13 gesture ends"}},
};

}  // namespace

// The order matters: setup may zoom the camera and so cause calls of its own, which clearCalls
// drops before the script runs, so only what the fingers lead to is compared.
TEST_P(RoomGesture, Script) {
  const GestureCase& c = GetParam();
  c.setup(*this);
  clearCalls();
  run(c.script);
  EXPECT_EQ(calls, c.calls);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Scripts, RoomGesture, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });
