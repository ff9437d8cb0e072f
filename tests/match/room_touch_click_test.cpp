// Clicks on the touch targets under the finger, on scenes built in code in front of the first
// theme scene's camera (far from the theme's own objects): the order in which hits are
// tried, the zoom candidates after each pass, the camera-switch blockers, the door's locks and
// exit, pickups, the poof stack with its delays, and puts with their hop hints.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/animation/animated_transform.h"
#include "framework/localization/localization.h"
#include "match/battleship_game.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "tests/support/camera_steps.h"
#include "tests/support/fixture_room.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/room_harness.h"
#include "ui/screens/message_ui.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The line of sight of every click: the camera looks along +z through this x.
constexpr float kX = 1000.0f;
// Depths follow from this: a target at z 0 is 10 units from the eye, and the near face of a cube
// of side 2 there is 9 units away.
constexpr float kEyeZ = -10.0f;

// The engine's global random: each float draw records its range and gives the point at the next
// scripted fraction of it.
class FractionRandom : public engine::Random::Generator {
 public:
  explicit FractionRandom(std::vector<float> fractions) : fractions_(std::move(fractions)) {}
  // Whole-number draws give the lower bound, are not recorded and use up no fraction, so they
  // cannot shift the scripted float draws.
  int range(int min, int) override { return min; }
  float range(float min, float max) override {
    ranges.push_back({min, max});
    // Once the fractions run out the last one repeats, and an empty list gives the lower bound. A
    // draw from 0.075 to 0.15 at fraction 0.25 gives 0.09375.
    const float f = fractions_.empty() ? 0.0f : fractions_[std::min(next_++, fractions_.size() - 1)];
    return min + (max - min) * f;
  }
  float value() override { return 0.0f; }

  std::vector<std::pair<float, float>> ranges;

 private:
  std::vector<float> fractions_;
  std::size_t next_ = 0;
};

// Each case starts with fresh(), which sets the room, camera and segment that the helpers below
// use. Bare targets and camera areas are made as children of the segment's object, so destroying
// that one root takes them along. Pointers from one case must not be used after the next fresh().
class RoomTouchClick : public testing_support::RoomSceneTest {
 protected:
  // The last case has no later fresh() to clear up after it. This runs before the base fixture's
  // destructor, while the members are still alive.
  ~RoomTouchClick() override { clear(); }

  // A new case with an empty line of sight: a bare room of its own, or with `theme` the theme
  // scene's room (the scene loaded once per test, not started: its HUD bound), emptied of what
  // the last case left. The room's camera looks along +z through kX.
  void fresh(bool theme = false) {
    // The old case goes first, or its targets would still stand on the line of sight and take the
    // next click.
    clear();
    if (theme) {
      // The flag belongs to the fixture object, which googletest makes anew for each test, so
      // every test that wants the theme loads it once and its later cases reuse the room.
      if (!themeLoaded) {
        ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
        room = engine::findObjectOfType<Room>();
        ASSERT_NE(room, nullptr);
        room->setEnabled(false);  // the test clicks itself
        room->startScreens(false);
        themeLoaded = true;
      }
      // The loop runs over a copy of the list, because removing items changes the inventory's own
      // list during the walk. The copy also keeps each item alive until its turn is over.
      for (const std::shared_ptr<Item>& slot : std::vector(room->player.inventory.items)) {
        room->removeFromInventory(slot, true);
      }
      // A hop left playing by the last case would count in the next one's number of hops.
      room->hopAnims.clear();
      // The theme's camera is not entered in caseRoots, so clear() leaves it for the next case,
      // unlike the bare room's camera.
      camera = room->shared->camera.get();
      ASSERT_NE(camera, nullptr);
    } else {
      GameObject* host = GameObject::create("Room");
      host->addComponent<RoomShared>();
      room = host->addComponent<Room>();
      room->setEnabled(false);
      // The bare room is wired by hand: the shared part sits on the same object, and the camera is
      // a root of its own that has to be listed separately for clearing.
      room->shared = host->getComponent<RoomShared>();
      camera = GameObject::create("Camera")->addComponent<engine::Camera>();
      caseRoots.emplace_back(host);
      caseRoots.emplace_back(camera->gameObject());
    }
    // Both kinds of room get the same view, and the theme's camera is put back here if an earlier
    // case moved it. The unrotated camera looks along +z, so y 0 at x kX is the middle of the
    // screen.
    camera->transform()->setPosition(Vector3(kX, 0, kEyeZ));
    camera->transform()->setRotation(engine::Quaternion::identity);
    room->player.camera = camera;
    seg = testing_support::fixtureSegment("Desk", nullptr);
    seg->transform()->setPosition(Vector3(kX, 0, 0));
    caseRoots.emplace_back(seg->gameObject());
  }

  void clear() {
    for (const engine::Ref<GameObject>& root : caseRoots) {
      // A root that is already gone reads as empty and is skipped. The others are destroyed at
      // once, since no frame runs between two cases that could finish a deferred removal.
      if (root) engine::destroyImmediate(root.get());
    }
    caseRoots.clear();
  }

  // A touch target at depth z on the line of sight (x beside it), a cube of `side`.
  TouchTarget* target(GameObject* go, TTAction action, float z, SegPiece* piece, float x = 0.0f, float side = 1.0f) {
    // The position is set in world space, so the target lands on the line of sight wherever its
    // parent stands. Children of the object move along with it, so they have to be placed after
    // this call.
    go->transform()->setPosition(Vector3(kX + x, 0, z));
    TouchTarget* tt = TouchTarget::add(go, action, seg, piece);
    // The cast holds only as long as TouchTarget::add gives the object a box collider.
    static_cast<engine::BoxCollider*>(tt->ttCollider->col.get())->setSize(Vector3(side, side, side));
    return tt;
  }
  TouchTarget* bare(const std::string& name, TTAction action, float z, float x = 0.0f, float side = 1.0f) {
    // With no piece behind it, such a target stands for its action alone, as a Block, Exit or
    // DoorLock does.
    return target(GameObject::create(name, seg->transform()), action, z, nullptr, x, side);
  }
  SegItem* item(const std::string& id, ItemType type, float z, float x = 0.0f, float side = 1.0f) {
    SegItem* piece = testing_support::fixtureItem(seg, PID(id), type);
    // Both hint types get the Pickup action as well, so the click has to tell a hint from an item
    // to take by the piece's type and not by the target's action.
    target(piece->gameObject(), type == ItemType::Put ? TTAction::Put : TTAction::Pickup, z, piece, x, side);
    return piece;
  }
  SegPoof* poof(const std::string& name, int group, int index, float z, float y = 0.0f) {
    SegPoof* piece = testing_support::fixturePoof(seg, name, group, index);
    // No target() call is needed here: the fixture's poof brings its own touch target. A y away
    // from 0 lifts it off the line of sight.
    piece->transform()->setPosition(Vector3(kX, y, z));
    return piece;
  }
  // A camera area with one rail camera, at the overview level unless `parent` is given.
  SegCamArea* area(const std::string& name, float z, SegCamArea* parent = nullptr, float x = 0.0f) {
    GameObject* go = GameObject::create(name, seg->transform());
    go->transform()->setPosition(Vector3(kX + x, 0, z));
    SegCamArea* a = testing_support::fixtureCamArea(go, seg, 1);
    a->inCamArea = parent;
    // The link runs both ways, child to parent and parent to child. A case that sets only
    // inCamArea gets an area its parent does not list, which is how the invalid zoom is made.
    if (parent) parent->interactables.emplace_back(a);
    return a;
  }
  // Zoomed into `a` without moving the camera.
  void zoomInto(SegCamArea* a) {
    // The goal of the move is the camera's present pose, so the zoomed area changes while the line
    // of sight through kX stays put for the click that follows.
    room->zoomCameraTo(camera->transform()->position(), camera->transform()->rotation(), a, a, 1.0f);
    testing_support::runCameraMove(*room);
  }

  bool click(std::initializer_list<TTAction> ignored = {}) {
    // The touch point is projected from a world point on the line of sight, so it fits any screen
    // size. The room is disabled and reads no input, so the touch is handed to it directly.
    const Vector3 screen = camera->worldToScreenPoint(Vector3(kX, 0, 0));
    ExTouch touch;
    touch.pos = Vector2(screen.x, screen.y);
    return room->touchClick(touch, ignored);
  }

  bool holds(const std::string& id) const { return room->getInventoryItemWithId(PID(id)) != nullptr; }
  // Both switches must be on, the target's and its collider's. Whether the object itself is active
  // is not looked at, so a hidden object can still count as enabled.
  static bool enabled(const TouchTarget* tt) { return tt->enabled() && tt->ttCollider->col->enabled(); }
  void fillInventory() {
    // The ids all differ, and none matches an id used by the cases, so the fillers cannot be
    // mistaken for an item under test.
    for (int i = 0; i < Room::MAX_ITEM_COUNT; ++i) room->addItem(PID("Filler" + std::to_string(i)));
  }

  engine::Camera* camera = nullptr;
  Segment* seg = nullptr;
  bool themeLoaded = false;
  std::vector<engine::Ref<GameObject>> caseRoots;  // what a case made, destroyed by the next
};

}  // namespace

TEST_F(RoomTouchClick, HitsAreTriedNearestFirstAndZoomCandidatesAfterEachPass) {
  // The targets along the line of sight, nearest first; "beside" ones are met by the sphere only.
  enum class Kind { Pickup, BesidePickup, Hint, HintWithPicture, StaticHint, StaticHintWithPicture, Poof, Block, ZoomValid, ZoomInvalid, Solve };
  struct Case {
    const char* name;
    std::vector<Kind> line;
    bool fullInventory;
    bool ignoreZoom;
    // The result and the acting target are separate expectations: a hint without its picture takes
    // the click, giving true, though no target acts, giving -1.
    bool result;
    int acted;  // index into `line`, or -1
  };
  // In the fourth case the ray meets the invalid zoom and stops at the Block, and the zoom leads
  // nowhere. The sphere pass then meets the small pickup beside the ray before the Block, so index
  // 1 acts and the pickup behind the Block stays.
  const Case cases[] = {
      {"the nearest target that can act", {Kind::Pickup, Kind::Poof}, false, false, true, 0},
      {"a Block ends the ray pass, and the sphere meets it again", {Kind::Block, Kind::Pickup}, false, false, false, -1},
      {"a zoom target before a Block is still tried", {Kind::ZoomValid, Kind::Block, Kind::Pickup}, false, false, true, 0},
      {"an invalid zoom, a Block, then the sphere pass reaches a target beside the ray",
       {Kind::ZoomInvalid, Kind::BesidePickup, Kind::Block, Kind::Pickup}, false, false, true, 1},
      {"a zoom waits for the pass's end: the pickup behind it acts", {Kind::ZoomValid, Kind::Pickup}, false, false, true, 1},
      {"a full inventory lets the scan reach the target behind", {Kind::Pickup, Kind::Poof}, true, false, true, 1},
      {"a hint item without its picture still ends the click", {Kind::Hint, Kind::Pickup}, false, false, true, -1},
      {"a hint item shows its picture", {Kind::HintWithPicture, Kind::Pickup}, false, false, true, 0},
      {"a board on furniture without a picture ends the click", {Kind::StaticHint, Kind::Pickup}, false, false, true, -1},
      {"a board on furniture shows its picture", {Kind::StaticHintWithPicture, Kind::Pickup}, false, false, true, 0},
      {"a solve target lets the scan go on", {Kind::Solve, Kind::Pickup}, false, false, true, 1},
      {"an ignored zoom does not move the camera", {Kind::ZoomValid}, false, true, false, -1},
      {"nothing that can act", {Kind::ZoomInvalid}, false, false, false, -1},
  };
  for (const Case& c : cases) {
    fresh();
    if (c.fullInventory) fillInventory();
    SegCamArea* elsewhere = area("Elsewhere", 50.0f, nullptr, 30.0f);  // lists no area
    // One check is kept per target and run after the click. The position in this list has to match
    // the index in the case's line, so each branch below adds exactly one.
    std::vector<std::function<bool()>> acted;
    // Targets start 7 units from the eye and follow 1.5 apart. Their cubes have side 1, so the
    // first spans -3.5 to -2.5 and the second -2 to -1: they never overlap, and the order of hits
    // is certain.
    float z = -3.0f;
    for (Kind kind : c.line) {
      // The name doubles as the item's id, so two pickups in one line can be told apart in the
      // inventory.
      const std::string name = "T" + std::to_string(acted.size());
      switch (kind) {
        case Kind::Pickup:
        case Kind::BesidePickup: {
          const bool beside = kind == Kind::BesidePickup;
          // A cube of side 0.1 at offset 0.12 covers x from 0.07 to 0.17 beside the ray. The ray
          // at 0 misses it, while a sphere cast along the same line can touch it.
          SegItem* piece = item(name, ItemType::Pickup, z, beside ? 0.12f : 0.0f, beside ? 0.1f : 1.0f);
          acted.push_back([this, piece, name] { return piece->finished && holds(name); });
          break;
        }
        case Kind::Hint:
        case Kind::HintWithPicture:
        case Kind::StaticHint:
        case Kind::StaticHintWithPicture: {
          const bool board = kind == Kind::StaticHint || kind == Kind::StaticHintWithPicture;
          SegItem* piece = item(name, board ? ItemType::StaticHint : ItemType::PickupHint, z);
          if (kind == Kind::HintWithPicture || kind == Kind::StaticHintWithPicture) {
            // An entry under the item's id is what counts as having a picture; the two pointers
            // left null are not needed for the zoom to be recorded.
            room->player.inventory.itemZooms.push_back(std::make_shared<ItemZoom>(ItemZoom{PID(name), nullptr, nullptr}));
          }
          acted.push_back([this, piece, name] {
            // This holds whether or not the case expects the hint to act, so it is checked inside
            // the test function and not through the expected index.
            EXPECT_FALSE(piece->finished || holds(name)) << "a hint item stays in the room";
            return room->itemHintZoom && room->itemHintZoom->itemId == PID(name);
          });
          break;
        }
        case Kind::Poof: {
          SegPoof* piece = poof(name, 0, -1, z);
          acted.push_back([piece] { return piece->finished; });
          break;
        }
        case Kind::Block:
          bare(name, TTAction::Block, z);
          // A Block has no effect of its own to observe; what it does shows in the click's result
          // and in which other targets acted.
          acted.push_back([] { return false; });
          break;
        case Kind::ZoomValid:
        case Kind::ZoomInvalid: {
          // An invalid plan: an area whose parent does not list it.
          SegCamArea* a = area(name, z);
          if (kind == Kind::ZoomInvalid) a->inCamArea = elsewhere;
          // The zoomed area names the target's own area only if the camera was really sent there,
          // so a zoom merely remembered as a candidate reads false.
          acted.push_back([this, a] { return room->getZoomedCamArea() == a; });
          break;
        }
        case Kind::Solve:
          bare(name, TTAction::DEBUG_ScriptableSolve, z);
          acted.push_back([] { return false; });
          break;
      }
      z += 1.5f;
    }
    const bool result = c.ignoreZoom ? click({TTAction::Zoom}) : click();
    EXPECT_EQ(result, c.result) << c.name;
    for (std::size_t i = 0; i < acted.size(); ++i) {
      // At most one target may report that it acted. An expected index of -1 equals no position,
      // so then every check has to give false.
      EXPECT_EQ(acted[i](), static_cast<int>(i) == c.acted) << c.name << ": target " << i;
    }
  }
}

TEST_F(RoomTouchClick, APickupLeavesTheRoomWithItsTargetAndIsNotTakenTwice) {
  fresh();
  SegItem* lamp = item("Lamp", ItemType::Pickup, 0.0f);
  // The target is fetched before the click. Afterwards the object is inactive but not destroyed,
  // so the pointer can still be read.
  TouchTarget* tt = lamp->gameObject()->getComponent<TouchTarget>();
  EXPECT_TRUE(click());
  EXPECT_TRUE(lamp->finished);
  EXPECT_FALSE(lamp->gameObject()->activeSelf());
  EXPECT_FALSE(enabled(tt));
  ASSERT_EQ(room->player.inventory.items.size(), 1u);
  EXPECT_EQ(room->player.progress.points, Room::PICKUP_ITEM_PROGRESS_POINTS);
  EXPECT_FALSE(click()) << "the item's target is gone";
  // The size is checked again because a second pickup would show here even if the click had
  // reported false.
  EXPECT_EQ(room->player.inventory.items.size(), 1u);
}

// A board standing on furniture is a hint to look at: tapping it, even with room in the
// inventory, neither takes it nor moves it nor gives points, and it can be looked at again.
TEST_F(RoomTouchClick, ABoardOnFurnitureStaysWhereItIsAndGivesNoPoints) {
  fresh();
  SegItem* board = item("Code", ItemType::StaticHint, 0.0f);
  TouchTarget* tt = board->gameObject()->getComponent<TouchTarget>();
  const Vector3 where = board->transform()->position();
  // The second tap shows that the first left the board usable: a target switched off by the first
  // would make the second click return false.
  for (int tap = 0; tap < 2; ++tap) {
    EXPECT_TRUE(click()) << "tap " << tap;
    EXPECT_FALSE(board->finished) << "tap " << tap;
    EXPECT_TRUE(board->gameObject()->activeSelf()) << "tap " << tap;
    EXPECT_TRUE(enabled(tt)) << "tap " << tap;
    EXPECT_EQ(board->transform()->position(), where) << "tap " << tap;
    EXPECT_TRUE(room->player.inventory.items.empty()) << "tap " << tap;
    EXPECT_EQ(room->player.progress.points, 0) << "tap " << tap;
  }
}

TEST_F(RoomTouchClick, ACamBlockInTheZoomedAreaOrInNoneKeepsTheCameraFromAnotherArea) {
  enum class Blocker { None, InZoomedArea, InNoArea, InOtherArea, OnAnAreaOfItsOwnInTheZoomedArea };
  struct Case {
    const char* name;
    Blocker blocker;
    bool switches;
  };
  const Case cases[] = {
      {"no blocker: the tapped area of the overview takes the camera", Blocker::None, true},
      {"a blocker of the zoomed area", Blocker::InZoomedArea, false},
      {"a blocker in no area", Blocker::InNoArea, false},
      {"a blocker of an area not zoomed", Blocker::InOtherArea, true},
      {"a blocker's area is looked for from its parent up", Blocker::OnAnAreaOfItsOwnInTheZoomedArea, false},
  };
  for (const Case& c : cases) {
    fresh();
    // Both of these areas stand 20 units to the side of the line of sight, so the tap can meet
    // only the tapped area at z 2 and a blocker at z 0 in front of it.
    SegCamArea* zoomed = area("Zoomed", 40.0f, nullptr, 20.0f);
    SegCamArea* other = area("Other", 40.0f, nullptr, -20.0f);
    SegCamArea* tapped = area("Tapped", 2.0f);
    zoomInto(zoomed);
    if (c.blocker != Blocker::None) {
      // The host decides which area the blocker is found in. The segment's object has no area
      // above it, and the last two kinds of blocker both hang under the zoomed area.
      GameObject* host = c.blocker == Blocker::InOtherArea ? other->gameObject()
                         : c.blocker == Blocker::InNoArea  ? seg->gameObject()
                                                           : zoomed->gameObject();
      GameObject* blocker = GameObject::create("CamBlock", host->transform());
      // The blocker carries an area of its own that is not the zoomed one. A search starting at
      // the blocker would stop there and let the camera switch; the expected refusal shows that it
      // starts at the parent.
      if (c.blocker == Blocker::OnAnAreaOfItsOwnInTheZoomedArea) blocker->addComponent<SegCamArea>()->seg = seg;
      target(blocker, TTAction::CamBlock, 0.0f, nullptr);
    }
    EXPECT_EQ(click(), c.switches) << c.name;
    // A refused tap must leave the old area zoomed, not merely fail to reach the new one.
    EXPECT_EQ(room->getZoomedCamArea(), c.switches ? tapped : zoomed) << c.name;
  }
}

TEST_F(RoomTouchClick, TheDoorsLocksOpenThePenaltyPuzzleFromTheOverviewOnly) {
  enum class Before { Overview, Zoomed, PuzzleOpen, PuzzleClosing };
  struct Case {
    const char* name;
    Before before;
    bool opens;
  };
  const Case cases[] = {
      {"on the overview", Before::Overview, true},
      {"zoomed into an area: the scan goes on to the poof behind", Before::Zoomed, false},
      {"a penalty puzzle open", Before::PuzzleOpen, false},
      {"the open one closing: a new one opens", Before::PuzzleClosing, true},
  };
  for (const Case& c : cases) {
    fresh();
    ProbePuzzle* penalty = buildProbePuzzle("Penalty", 1);
    auto* penaltySeg = penalty->gameObject()->addComponent<Segment>();
    // The probe serves as a template: segment and puzzle share one object and point at each other,
    // as spawning goes through the segment to its puzzle. It is inactive, so the template itself
    // is not met by the click.
    penalty->seg = penaltySeg;
    penaltySeg->scriptable = penalty;
    penalty->gameObject()->setActive(false);
    // With a single template in the list, the choice of penalty puzzle cannot vary.
    room->penaltyPuzzleSegProps = {penaltySeg};
    GameObject* modal = GameObject::create("Modal");
    room->shared->modalContainer = modal;
    caseRoots.emplace_back(penalty->gameObject());
    caseRoots.emplace_back(modal);
    bare("Lock", TTAction::DoorLock, 0.0f);
    SegPoof* behind = poof("Behind", 0, -1, 2.0f);
    SegCamArea* zoomed = area("Zoomed", 40.0f, nullptr, 20.0f);
    if (c.before == Before::Zoomed) {
      zoomInto(zoomed);
      // Zoomed in, the poof behind the lock is given the zoomed area as its own; this is the one
      // case in which it is expected to finish.
      behind->inCamArea = zoomed;
    }
    // Holding the earlier puzzle keeps its address from being reused, so the pointer comparison
    // after the click reliably tells a new puzzle from the old one.
    std::shared_ptr<ModalScriptable> before;
    if (c.before == Before::PuzzleOpen || c.before == Before::PuzzleClosing) {
      room->spawnModalScriptable();
      before = room->modalScriptable;
      ASSERT_NE(before, nullptr);
      if (c.before == Before::PuzzleClosing) room->hideModalScriptable();
    }
    // The click stands first so that it always runs. Its result must be true only where a puzzle
    // opens; the other two cases are judged by the checks below.
    EXPECT_TRUE(click() || !c.opens) << c.name;
    // On the overview the earlier puzzle is null, so any active one counts as new. With a puzzle
    // already open the pointer stays the same, and the expression is false although a puzzle is
    // active.
    EXPECT_EQ(room->isModalScriptableActive() && room->modalScriptable != before, c.opens) << c.name;
    EXPECT_EQ(behind->finished, c.before == Before::Zoomed) << c.name;
  }
}

TEST_F(RoomTouchClick, TheExitLeavesExceptDuringADuel) {
  for (const bool duel : {true, false}) {
    fresh();
    bare("Exit", TTAction::Exit, 0.0f);
    // A Block that the scan reached would end the click with false, so the true result shows that
    // the exit took the tap itself, during a duel as well.
    bare("Behind", TTAction::Block, 2.0f);
    if (duel) room->battleshipGame = std::make_shared<BattleshipGame>();
    EXPECT_TRUE(click());
    // Both rounds take the tap, so only the exit process and the message tell leaving from being
    // refused.
    EXPECT_EQ(room->exitProcess != nullptr, !duel);
    // The expected text comes from the same dictionary as the game's, so the test does not depend
    // on the language loaded.
    const std::string text = Localization::lookupInDictionary("finishBattleshipFirst");
    EXPECT_EQ(!room->message.texts.empty() && room->message.texts.back() == text, duel);
    releaseMatchEnd();
  }
}

TEST_F(RoomTouchClick, APoofClearsItsStackBelowItLastListedFirstInStepsOfTheGlobalRandom) {
  struct Case {
    const char* name;
    int touched;             // index into the segment's poofs
    std::vector<int> chain;  // the poofs that join, in the order they clear
  };
  const Case cases[] = {
      {"index 3 of group 1 clears the active unfinished ones at 0 to 3", 3, {9, 1, 0}},
      {"index -1 clears alone", 6, {}},
  };
  for (const Case& c : cases) {
    fresh();
    auto random = std::make_unique<FractionRandom>(std::vector<float>{0.5f, 0.25f, 1.0f});
    // The generator is handed over in the next line, so a reference is kept for reading the
    // recorded ranges. It is valid only until the generator is replaced at the end of the case.
    FractionRandom& draws = *random;
    engine::Random::setGenerator(std::move(random));
    struct Spec {
      int group, index;
      bool finished, doesNotFinish, active;
    };
    const Spec specs[] = {
        {1, 0, false, false, true},   // 0 joins
        {1, 2, false, false, true},   // 1 joins
        {2, 1, false, false, true},   // 2 another group
        {1, 3, false, false, true},   // 3
        {1, 4, false, false, true},   // 4 above the touched index
        {1, 1, true, false, true},    // 5 finished
        {1, -1, false, false, true},  // 6 alone
        {1, 1, false, true, true},    // 7 never finishes
        {1, 0, false, false, false},  // 8 hidden
        {1, 1, false, false, true},   // 9 joins
    };
    std::vector<SegPoof*> poofs;
    for (const Spec& s : specs) {
      // The list's size before the push is the index of the poof being made. Only the touched one
      // gets y 0; the others hang 5 units higher, out of the click's reach, and can clear only by
      // joining the stack.
      const bool touched = poofs.size() == static_cast<std::size_t>(c.touched);
      SegPoof* p = poof("Poof" + std::to_string(poofs.size()), s.group, s.index, 0.0f, touched ? 0.0f : 5.0f);
      // The flags are set directly and not through a click, so poof 5 counts as finished while its
      // touch target is still on.
      p->finished = s.finished;
      p->doesNotFinish = s.doesNotFinish;
      p->gameObject()->setActive(s.active);
      poofs.push_back(p);
    }
    EXPECT_TRUE(click()) << c.name;
    // The touched poof at once, then the chain with its delays.
    ASSERT_EQ(room->poofs.size(), c.chain.size() + 1) << c.name;
    EXPECT_EQ(room->poofs[0].originalGO.get(), poofs[static_cast<std::size_t>(c.touched)]->gameObject()) << c.name;
    // A negative timer marks a poof with no delay left to wait for, unlike those of the chain.
    EXPECT_LT(room->poofs[0].delayTimer, 0.0f) << c.name;
    const float fractions[] = {0.5f, 0.25f, 1.0f};
    // One draw is made per poof that joins and none for the touched one, so the lone poof of the
    // second case leaves the list empty.
    ASSERT_EQ(draws.ranges.size(), c.chain.size()) << c.name;
    for (std::size_t n = 0; n < c.chain.size(); ++n) {
      // Each joining poof draws from the window after the last one's: 0 to 0.075, then 0.075 to
      // 0.15, then 0.15 to 0.225. However the draws fall, a later poof never clears before an
      // earlier one.
      const float from = 0.075f * static_cast<float>(n);
      EXPECT_FLOAT_EQ(draws.ranges[n].first, from) << c.name;
      EXPECT_FLOAT_EQ(draws.ranges[n].second, from + 0.075f) << c.name;
      // Entry 0 is the touched poof, so the chain's member n is entry n + 1.
      const Room::Poof& cleared = room->poofs[n + 1];
      EXPECT_EQ(cleared.originalGO.get(), poofs[static_cast<std::size_t>(c.chain[n])]->gameObject()) << c.name;
      // A fixed 0.075 comes before the draw. With fractions 0.5, 0.25 and 1 the three delays are
      // 0.1125, 0.16875 and 0.3.
      EXPECT_FLOAT_EQ(cleared.delayTimer, 0.075f + from + 0.075f * fractions[n]) << c.name;
    }
    for (std::size_t i = 0; i < poofs.size(); ++i) {
      const bool joined = std::find(c.chain.begin(), c.chain.end(), static_cast<int>(i)) != c.chain.end();
      const bool touched = static_cast<int>(i) == c.touched;
      const TouchTarget* tt = poofs[i]->gameObject()->getComponent<TouchTarget>();
      // Targets go off only for poofs cleared by this click. The one finished beforehand and the
      // hidden one keep theirs, which shows that the stack passed them over.
      EXPECT_EQ(enabled(tt), !joined && !touched) << c.name << ": poof " << i;
      EXPECT_EQ(poofs[i]->finished, joined || touched || specs[i].finished) << c.name << ": poof " << i;
    }
    // The next case installs its own generator with the fractions from the start; draws must not
    // be read after this.
    engine::Random::setGenerator(nullptr);
  }
}

TEST_F(RoomTouchClick, APutFliesTheHeldItemOrHopsThePlaceAndNeverTakesAnItemTwice) {
  enum class Held { No, Whole, FlyingToAPlace, FlyingToAPuzzle, HeapMissingAPart };
  enum class Hops { None, Idle, Playing };
  enum class Then { Flight, Hop, Behind };
  struct Case {
    const char* name;
    Held held;
    Hops hops;
    Then then;
  };
  const Case cases[] = {
      {"held: the item flies", Held::Whole, Hops::None, Then::Flight},
      {"held with idle hops: the item flies", Held::Whole, Hops::Idle, Then::Flight},
      {"held while the place hops: the scan goes on", Held::Whole, Hops::Playing, Then::Behind},
      {"not held: the place hops", Held::No, Hops::Idle, Then::Hop},
      {"not held, no hops: the scan goes on", Held::No, Hops::None, Then::Behind},
      {"already flying to a place: not held", Held::FlyingToAPlace, Hops::Idle, Then::Hop},
      {"already flying to a place, no hops: not held", Held::FlyingToAPlace, Hops::None, Then::Behind},
      {"flying into a puzzle: not held", Held::FlyingToAPuzzle, Hops::None, Then::Behind},
      {"a heap missing a part: not held", Held::HeapMissingAPart, Hops::None, Then::Behind},
  };
  for (const Case& c : cases) {
    // The flight starts from the item's icon and its size is measured there, so these cases need
    // the theme's bound HUD; the bare room has none.
    fresh(true);
    // The put target on the segment's object; the place, a child, draws a cube of side 2 at z 0.
    SegItem* place = testing_support::fixtureItem(seg, PID("Key"), ItemType::Put);
    TouchTarget* tt = target(seg->gameObject(), TTAction::Put, -1.0f, place);
    // This has to follow target(), which moved the segment's object to z -1 and its child along
    // with it.
    place->transform()->setPosition(Vector3(kX, 0, 0));
    auto mesh = std::make_shared<engine::Mesh>();
    // Bounds of size 2 around the origin reach 1 unit each way, so the near face lies at z -1. The
    // size of the flying icon at its end is worked out from them.
    mesh->setBounds(engine::Bounds(Vector3::zero, Vector3(2, 2, 2)));
    place->gameObject()->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    place->gameObject()->addComponent<engine::MeshRenderer>();
    SegPoof* behind = poof("Behind", 0, -1, 2.0f);
    SegAnimation* hop = GameObject::create("Hop", seg->transform())->addComponent<SegAnimation>();
    if (c.hops != Hops::None) place->hopAnims = {hop};
    // A hop counts as playing once it is in the room's list; listed only with the place, it is
    // idle.
    if (c.hops == Hops::Playing) room->hopAnims = {hop};
    std::shared_ptr<Item> slot;
    std::shared_ptr<ItemPutAnim> earlier;
    if (c.held != Held::No) {
      slot = room->addItem(PID("Key"));
      ASSERT_NE(slot->image, nullptr);
      // The same flight is kept in earlier, so that the check after the click can tell it from a
      // replacement. In the other cases earlier stays null, and the same check then means that no
      // flight was started.
      if (c.held == Held::FlyingToAPlace) slot->putAnim2 = earlier = std::make_shared<ItemPutAnim>();
      if (c.held == Held::FlyingToAPuzzle) slot->putAnim = std::make_shared<PuzzleItemPutAnim>();
      // One part's id is set and the other is None: the slot is there, but the heap is not whole.
      if (c.held == Held::HeapMissingAPart) slot->partsIds = {PID("KeyA"), PID::None};
    }
    // The click is taken in every case, as the flight, the hop and the poof behind all count, so
    // the checks below have to tell them apart.
    EXPECT_TRUE(click()) << c.name;
    EXPECT_EQ(behind->finished, c.then == Then::Behind) << c.name;
    // Only a started flight switches the place's target off, which keeps a second tap from sending
    // another item there.
    EXPECT_EQ(enabled(tt), c.then != Then::Flight) << c.name;
    // A place already hopping must still have one entry, not two. A held item with idle hops
    // leaves the list empty, since the flight is preferred to the hop.
    const std::size_t hopping = c.hops == Hops::Playing || c.then == Then::Hop ? 1u : 0u;
    EXPECT_EQ(room->hopAnims.size(), hopping) << c.name;
    if (slot && c.then != Then::Flight) {
      EXPECT_EQ(slot->putAnim2, earlier) << c.name;
    }
    if (c.then != Then::Flight) continue;
    ASSERT_NE(slot->putAnim2, nullptr) << c.name;
    const ItemPutAnim& flight = *slot->putAnim2;
    EXPECT_EQ(flight.item, slot.get());
    EXPECT_EQ(flight.putItem.get(), place);
    EXPECT_TRUE(flight.fadeOut);
    EXPECT_EQ(flight.startSize, slot->image->rectTransform()->sizeDelta());
    EXPECT_EQ(flight.bezeir.pos.start, slot->transform->anchoredPosition());
    // The place's screen point as a point of the icon's row.
    const Vector3 screen = camera->worldToScreenPoint(place->transform()->position());
    Vector2 end;
    // The start is the icon's anchored position in its parent's rectangle, so the place's screen
    // point is brought into that same rectangle; otherwise the two ends of the curve would be in
    // different units.
    engine::RectTransformUtility::screenPointToLocalPointInRectangle(*slot->transform->parentRect(),
                                                                     Vector2(screen.x, screen.y), end);
    EXPECT_EQ(flight.bezeir.pos.end, end);
    // The cube's near face (9 units away) spans the rectangle's side: 2 / 9 of the view's height.
    const float side = 2.0f / 9.0f / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f) * 0.5f *
                       static_cast<float>(engine::Device::screenHeight());
    // Dividing by the icon's scale turns screen pixels into its own units, and 0.7 leaves it
    // smaller than the cube. With a field of view of 90 degrees, a screen 900 high and a scale of
    // 2, the side is 100 pixels and the size 35.
    const float s = side / slot->image->transform()->lossyScale().x * 0.7f;
    // The tolerance grows with the size, so it holds for any screen height.
    EXPECT_NEAR(flight.endSize.x, s, s * 1e-4f);
    EXPECT_EQ(flight.endSize.x, flight.endSize.y);
  }
}

// A place tapped without its item hops once: the frame's piece step plays the hop to its end within
// its length and puts it back at its start, and a tap with the item held then puts it. (A hop that
// never ended kept the place hopping, and every later tap passed it by.)
TEST_F(RoomTouchClick, APlaceTappedWithoutItsItemHopsOnceThenTakesTheItem) {
  fresh(true);
  SegItem* place = testing_support::fixtureItem(seg, PID("Key"), ItemType::Put);
  TouchTarget* tt = target(seg->gameObject(), TTAction::Put, -1.0f, place);
  SegAnimation* hop = testing_support::fixturePiece<SegAnimation>(GameObject::create("Hop", seg->transform()), seg);
  // Unlike the hops in the table of cases above, this one is really played, so it needs a
  // transform animation with a length.
  hop->anim = hop->gameObject()->addComponent<AnimatedTransform>();
  hop->anim->duration = 400;
  place->hopAnims = {hop};

  ASSERT_TRUE(click());
  ASSERT_EQ(room->hopAnims.size(), 1u) << "not held: the place hops";
  // 0.4 s at 1/60 s a frame.
  int frames = 0;
  std::shared_ptr<Item> slot;
  // The limit of 60 frames, a full second, lets the test fail on the frame count instead of
  // running forever if the hop does not end.
  while (!room->hopAnims.empty() && frames < 60) {
    // The room is disabled, so the test moves the clock and runs the piece step itself, in this
    // order, so that the step sees the new frame's time.
    engine::Time::advanceFrame(1.0f / 60.0f, 1.0f / 60.0f);
    room->updatePieceAnimations();
    ++frames;
    if (frames == 10) {
      // Held while the place still hops: the tap passes it by.
      slot = room->addItem(PID("Key"));
      // Nothing stands behind the place here, so a tap that passes it by finds no other target and
      // returns false.
      EXPECT_FALSE(click());
      EXPECT_EQ(slot->putAnim2, nullptr);
      EXPECT_GT(hop->anim->current, 0.0f);
    }
  }
  // The length of 400 is in milliseconds: 0.4 seconds at 60 frames a second makes 24 frames. Frame
  // 10, about 0.17 seconds in, therefore falls well inside the hop.
  EXPECT_EQ(frames, 24);
  EXPECT_EQ(hop->anim->current, 0.0f);
  // The hop is not marked finished, so a later tap without the item can play it again.
  EXPECT_FALSE(hop->finished);
  // The slot is filled at frame 10, so a hop that ended sooner would leave it empty and the rest
  // could not be checked.
  ASSERT_TRUE(slot);
  EXPECT_TRUE(click());
  EXPECT_NE(slot->putAnim2, nullptr) << "the item flies to the place";
  EXPECT_FALSE(enabled(tt));
}
