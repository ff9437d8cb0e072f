// The door's locks (lighting, stowing, the door's touch behaviour) and the penalty puzzle's life
// with a real tile-swap puzzle copied from its template: opening, solving, closing, keeping an
// unsolved one, no templates, and a new one asked for while the last still closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/builder.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "puzzles/picture/tile_swap.h"
#include "room/room_shared.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/puzzle_harness.h"

namespace {

// The engine's global random as a seeded generator that records its integer draws.
class RecordingGlobalRandom : public engine::Random::Generator {
 public:
  // The generator keeps only a reference to the caller's vector, so that vector must outlive it.
  explicit RecordingGlobalRandom(std::vector<std::pair<int, int>>& draws) : draws_(draws) {}
  int range(int min, int max) override {
    // Recorded before the check for an empty range, so a draw with nothing to choose from is
    // listed too.
    draws_.push_back({min, max});
    if (max <= min) return min;
    // The engine's integer range leaves out its upper end while the standard distribution includes
    // it, hence max - 1: range(0, 1) can only give 0. An empty range has to return earlier, since
    // the distribution requires min <= max.
    return std::uniform_int_distribution<int>(min, max - 1)(rng_);
  }
  // Float draws return a fixed result and are not recorded, so the list counts integer draws only.
  float range(float min, float) override { return min; }
  float value() override { return 0.0f; }

 private:
  std::vector<std::pair<int, int>>& draws_;
  // The fixed seed gives the same draws on every run.
  std::mt19937 rng_{7};
};

// A door of three locks (numbered 1-3, dark) with a DoorLock and a Zoom target.
struct Door {
  explicit Door(Room& room, int lockCount = 3) {
    root = engine::buildTree("Door", [&](engine::GameObject& go) {
      room.doorSeg = go.addComponent<Segment>();
      for (int number = 1; number <= lockCount; ++number) {
        engine::GameObject* lock = engine::GameObject::create("Lock" + std::to_string(number), go.transform());
        lock->addComponent<DoorLock>()->number = number;
        // A lock counts as lit when its renderer is enabled, so all of them start dark.
        lock->addComponent<engine::MeshRenderer>()->setEnabled(false);
      }
      lockTarget = TouchTarget::add(engine::GameObject::create("LockTT", go.transform()), TTAction::DoorLock, nullptr, nullptr);
      zoomTarget = TouchTarget::add(engine::GameObject::create("ZoomTT", go.transform()), TTAction::Zoom, nullptr, nullptr);
      exitTarget = TouchTarget::add(engine::GameObject::create("ExitTT", go.transform()), TTAction::Exit, nullptr, nullptr);
    });
    // Asked of the room once the tree is built. The renderers keep the order in which the room
    // returns its locks, and lit() and light() index by that order, not by the lock's number.
    for (DoorLock* lock : room.getDoorLocks()) renderers.push_back(lock->gameObject()->getComponent<engine::Renderer>());
    // The exit starts untouchable, so a test can tell that no lock operation switches it on.
    exitTarget->ttCollider->col->setEnabled(false);
  }
  ~Door() { engine::destroyImmediate(root); }
  std::vector<bool> lit() const {
    std::vector<bool> out;
    for (engine::Renderer* r : renderers) out.push_back(r->enabled());
    return out;
  }
  // Sets the renderers directly, past the room's own methods. The list may be shorter than the row
  // of locks, which leaves the rest as they are, but must not be longer.
  void light(const std::vector<bool>& on) {
    for (std::size_t i = 0; i < on.size(); ++i) renderers[i]->setEnabled(on[i]);
  }
  // Looks at both colliders, so locked() and open() are not opposites: with both targets on, or
  // both off, each of them returns false.
  bool locked() const { return lockTarget->ttCollider->col->enabled() && !zoomTarget->ttCollider->col->enabled(); }
  bool open() const { return !lockTarget->ttCollider->col->enabled() && zoomTarget->ttCollider->col->enabled(); }

  engine::GameObject* root = nullptr;
  TouchTarget* lockTarget = nullptr;
  TouchTarget* zoomTarget = nullptr;
  TouchTarget* exitTarget = nullptr;
  std::vector<engine::Renderer*> renderers;
};

}  // namespace

TEST(RoomDoorLocks, LightingPuttingOutAndStowingLocks) {
  enum class Op { Add, Remove, TempRemove, TempAdd };
  struct Case {
    const char* name;
    int lockCount;
    std::vector<bool> litBefore;
    bool lockedBefore;
    std::vector<Op> ops;
    std::vector<bool> litAfter;
    bool lockedAfter;  // else open
    // The count of stowed locks the room still holds after the last operation.
    int tempDoorLocks;
    bool error;
  };
  // Example of stowing: with locks 2 and 3 lit, TempRemove darkens the row and remembers 2, while
  // the door stays locked. TempAdd then lights two locks counted from the first, so 1 and 2 are
  // lit rather than 2 and 3, and the count is back at 0.
  const Case cases[] = {
      {"two failed tasks light 1 and 2", 3, {false, false, false}, false, {Op::Add, Op::Add}, {true, true, false}, true, 0, false},
      {"a solved penalty puts out the highest", 3, {true, true, false}, true, {Op::Remove}, {true, false, false}, true, 0, false},
      {"the first lock out opens the door", 3, {true, false, false}, true, {Op::Remove}, {false, false, false}, false, 0, false},
      {"all lit: nothing changes", 3, {true, true, true}, true, {Op::Add}, {true, true, true}, true, 0, false},
      {"no locks: adding still locks", 0, {}, false, {Op::Add}, {}, true, 0, false},
      {"no locks: removing errs and opens", 0, {}, true, {Op::Remove}, {}, false, 0, true},
      {"stowed locks leave the door locked", 3, {false, true, true}, true, {Op::TempRemove}, {false, false, false}, true, 2, false},
      {"stowed locks come back from the first", 3, {false, true, true}, true, {Op::TempRemove, Op::TempAdd}, {true, true, false}, true, 0, false},
      {"nothing stowed: nothing lit", 3, {false, false, false}, false, {Op::TempRemove, Op::TempAdd}, {false, false, false}, false, 0, false},
  };
  for (const Case& c : cases) {
    testing_support::PuzzleHarness h(buildProbePuzzle("Probe", 1)->gameObject());
    Room& room = h.room();
    // Declared after the harness, so it is destroyed first, while the room still exists.
    Door door(room, c.lockCount);
    door.light(c.litBefore);
    // The starting state is set apart from the lights, since a case may begin locked without any
    // lock at all.
    room.setDoorLockCollider(c.lockedBefore);
    // Starts after the setup, so only what the operations log can satisfy the check below.
    testing_support::LogCapture log;
    for (Op op : c.ops) {
      switch (op) {
        case Op::Add: room.addDoorLock(); break;
        case Op::Remove: room.removeDoorLock(); break;
        case Op::TempRemove: room.tempRemoveDoorLocks(); break;
        case Op::TempAdd: room.tempAddDoorLocks(); break;
      }
    }
    EXPECT_EQ(door.lit(), c.litAfter) << c.name;
    // Picks the check by the expected state, so a door with both targets on or both off fails
    // either way.
    EXPECT_EQ(c.lockedAfter ? door.locked() : door.open(), true) << c.name;
    EXPECT_FALSE(door.exitTarget->ttCollider->col->enabled()) << c.name;
    EXPECT_EQ(room.tempDoorLocks, c.tempDoorLocks) << c.name;
    EXPECT_EQ(log.contains("doesn't have door locks!", engine::LogLevel::Error), c.error) << c.name;
    // Each lock lit tells the player, even on a door without locks.
    EXPECT_EQ(room.message.texts.size(), static_cast<std::size_t>(std::count(c.ops.begin(), c.ops.end(), Op::Add)))
        << c.name;
  }
}

namespace {

// The harness's room with the modal scene parts, one lit lock and one tile-swap template.
struct Penalty {
  // The door needs the harness's room, which holds because h is declared before door and members
  // are built in that order.
  Penalty() : h(buildProbePuzzle("Probe", 1)->gameObject()), door(h.room()) {
    Room& room = h.room();
    RoomShared& shared = *room.shared;
    container = engine::GameObject::create("Modal");
    shared.modalContainer = container;
    plane = engine::GameObject::create("BackPlane", container->transform());
    plane->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>());
    // The plane and the modal camera start switched off, so the tests can see the opening switch
    // them on.
    plane->setActive(false);
    shared.modalBackPlane = plane;
    engine::GameObject* camGO = engine::GameObject::create("Modal Camera");
    camGO->transform()->setPosition({0.0f, 0.0f, -10.0f});
    room.player.modalCamera = camGO->addComponent<engine::Camera>();
    room.player.modalCamera->setEnabled(false);
    // The template: the tile-swap puzzle in a segment of its own, kept inactive.
    templateGO = engine::instantiate(engine::Templates::load("Puzzles/TileSwap"));
    auto* seg = templateGO->addComponent<Segment>();
    auto* puzzle = templateGO->getComponent<TileSwap>();
    puzzle->id = PID("TileSwap");
    puzzle->seg = seg;
    // Segment and puzzle point at each other: open() reaches the puzzle through its segment's
    // scriptable.
    seg->scriptable = puzzle;
    templateGO->setActive(false);
    // The only template, so the room's pick among them is a draw from 0 up to but not including 1.
    room.penaltyPuzzleSegProps.emplace_back(seg);
    for (int i = 0; i < 4; ++i) {
      room.svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      room.svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
    // Installed after the template is loaded and the room is built, so the first recorded draw
    // belongs to the test's own calls.
    auto generator = std::make_unique<RecordingGlobalRandom>(draws);
    engine::Random::setGenerator(std::move(generator));
    door.light({true, false, false});
    room.setDoorLockCollider(true);
    // A scene load another test left queued may land during these frames: it must not take the
    // puzzle's world with it.
    for (engine::GameObject* root : {room.gameObject(), h.scriptable().gameObject()->transform()->root()->gameObject(),
                                     door.root, container, camGO, templateGO}) {
      engine::SceneManager::dontDestroyOnLoad(root);
    }
  }
  ~Penalty() {
    // Taken out first: the generator writes to draws, which goes away with this fixture.
    engine::Random::setGenerator(nullptr);
    h.room().modalScriptable = nullptr;
    engine::destroyImmediate(container);
    engine::destroyImmediate(templateGO);
    // The camera is reached through the room, which is still alive here because members are
    // destroyed only after this body.
    engine::destroyImmediate(h.room().player.modalCamera->gameObject());
  }
  // Frames as the room's frame runs them: the penalty step while a penalty puzzle is open.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Host::step(1);
      // Checked anew in each frame, since the closing may finish and clear modalScriptable partway
      // through the loop.
      if (h.room().modalScriptable) h.room().updatePenaltyPuzzle();
    }
  }
  TileSwap* open() {
    // A puzzle that is still closing is returned as well; null means that no modal puzzle is left,
    // or that it is not a tile swap.
    return h.room().modalScriptable ? dynamic_cast<TileSwap*>(h.room().modalScriptable->scriptable.get()) : nullptr;
  }
  float planeAlpha() { return plane->getComponent<engine::Renderer>()->material()->color().a; }
  // The back plane is a child of the container too and is not counted.
  int puzzlesInContainer() const { return container->transform()->childCount() - 1; }
  void tap(TileSwap& puzzle, int tile) {
    engine::RaycastHit hit;
    hit.collider = puzzle.tiles[static_cast<std::size_t>(tile)].gameObject->getComponent<engine::Collider>();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(hit.collider, nullptr);
    h.room().scriptableDispatchEvent(&puzzle, ScriptableEvent::TouchDown, {hit});
  }
  // The board's own solution, tapped pair by pair, each swap left to settle.
  void solve(TileSwap& puzzle) {
    // The solution is computed once, before the first tap changes the board.
    for (const auto& [a, b] : puzzle.board.solve()) {
      tap(puzzle, a);
      tap(puzzle, b);
      // Waits at most 180 frames, three seconds, for each swap, so a tile that never settles fails
      // the test instead of hanging it. These frames also run the penalty step.
      for (int i = 0; i < 180 && SwapTileMotion::anyMoving(puzzle.tiles); ++i) frames(1);
    }
  }

  // Declared first and so destroyed last, after everything that could still draw.
  std::vector<std::pair<int, int>> draws;
  testing_support::PuzzleHarness h;
  Door door;
  engine::GameObject* container = nullptr;
  engine::GameObject* plane = nullptr;
  engine::GameObject* templateGO = nullptr;
};

}  // namespace

TEST(RoomPenaltyPuzzle, OpensSolvedPutsOutALockAndGoesWhenShrunk) {
  Penalty p;
  Room& room = p.h.room();
  room.spawnModalScriptable();
  // The template is drawn once from the engine's global random, before the puzzle's own draws.
  ASSERT_FALSE(p.draws.empty());
  EXPECT_EQ(p.draws.front(), (std::pair<int, int>{0, 1}));
  TileSwap* puzzle = p.open();
  ASSERT_NE(puzzle, nullptr);
  // The room opens a copy, and the template stays inactive for the next penalty.
  EXPECT_NE(puzzle->gameObject(), p.templateGO);
  EXPECT_FALSE(p.templateGO->activeSelf());
  EXPECT_EQ(puzzle->gameObject()->transform()->parent(), p.container->transform());
  EXPECT_TRUE(puzzle->missingItems.empty());
  EXPECT_TRUE(puzzle->inFocus);
  // No frame has run yet, so both tweens stand at their start: scale 0 and a clear back plane.
  EXPECT_EQ(puzzle->gameObject()->transform()->localScale(), engine::Vector3::zero);
  EXPECT_TRUE(p.plane->activeSelf());
  EXPECT_FLOAT_EQ(p.planeAlpha(), 0.0f);
  EXPECT_TRUE(room.player.modalCamera->enabled());
  EXPECT_TRUE(room.isModalScriptableActive());

  p.frames(15);  // 0.25 s
  EXPECT_EQ(room.modalScriptable->scaleUp, nullptr);
  EXPECT_EQ(room.modalScriptable->fadeIn, nullptr);
  EXPECT_EQ(puzzle->gameObject()->transform()->localScale(), engine::Vector3::one);
  EXPECT_FLOAT_EQ(p.planeAlpha(), 0.75f);
  // In front of the modal camera.
  EXPECT_EQ(puzzle->gameObject()->transform()->localPosition(), (engine::Vector3{0.0f, 0.0f, -9.35f}));

  p.solve(*puzzle);
  p.frames(1);
  EXPECT_TRUE(puzzle->finished);
  // The lock goes out as soon as the puzzle is finished, while the puzzle is still shrinking.
  EXPECT_EQ(p.door.lit(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(p.door.open());
  // A penalty puzzle earns no points and is not listed among the solved ones.
  EXPECT_EQ(room.player.progress.points, 0);
  EXPECT_TRUE(room.analyticData.solvedPuzzles.empty());
  // Inactive from the start of the closing, although modalScriptable stays set until the shrinking
  // ends.
  EXPECT_FALSE(room.isModalScriptableActive());
  p.frames(15);
  EXPECT_EQ(room.modalScriptable, nullptr);
  EXPECT_FALSE(p.plane->activeSelf());
  EXPECT_FALSE(room.player.modalCamera->enabled());
  p.frames(1);
  EXPECT_EQ(p.puzzlesInContainer(), 0);
}

TEST(RoomPenaltyPuzzle, ZoomingOutKeepsTheUnsolvedPuzzleForTheNextTouch) {
  Penalty p;
  Room& room = p.h.room();
  room.spawnModalScriptable();
  // More than the 15 frames the opening takes, so the zoom out meets a fully open puzzle.
  p.frames(20);
  TileSwap* puzzle = p.open();
  ASSERT_NE(puzzle, nullptr);
  const auto order = puzzle->board.tileIndexes;
  const std::size_t drawsBefore = p.draws.size();
  const std::size_t zoomLevels = room.player.camState.stack.size();
  room.zoomCameraOut(1.0f);
  EXPECT_EQ(room.unfinishedModalScriptable.get(), puzzle);
  // The zoom out is spent on closing the puzzle, and the camera stays at its level.
  EXPECT_EQ(room.player.camState.stack.size(), zoomLevels);
  p.frames(15);
  EXPECT_EQ(room.modalScriptable, nullptr);
  EXPECT_FALSE(puzzle->gameObject()->activeSelf());
  p.frames(1);
  // An unsolved puzzle is only deactivated and stays in the container, where a solved one would be
  // gone by now.
  EXPECT_EQ(p.puzzlesInContainer(), 1);

  room.spawnModalScriptable();
  EXPECT_EQ(p.open(), puzzle);
  EXPECT_TRUE(puzzle->gameObject()->activeSelf());
  EXPECT_EQ(puzzle->board.tileIndexes, order);
  // Neither a template nor a new tile order was drawn: the same puzzle came back as it was left.
  EXPECT_EQ(p.draws.size(), drawsBefore);
  EXPECT_EQ(room.unfinishedModalScriptable, nullptr);
  EXPECT_TRUE(p.door.locked());
}

TEST(RoomPenaltyPuzzle, WithoutTemplatesNothingOpensAndTheDoorStaysLocked) {
  Penalty p;
  Room& room = p.h.room();
  room.penaltyPuzzleSegProps.clear();
  testing_support::LogCapture log;
  room.spawnModalScriptable();
  EXPECT_EQ(room.modalScriptable, nullptr);
  EXPECT_TRUE(log.contains("has no penalty puzzles", engine::LogLevel::Error));
  // The room gives up before it touches the camera, the plane or the locks.
  EXPECT_FALSE(room.player.modalCamera->enabled());
  EXPECT_FALSE(p.plane->activeSelf());
  EXPECT_TRUE(p.door.locked());
  EXPECT_EQ(p.door.lit(), (std::vector<bool>{true, false, false}));
}

TEST(RoomPenaltyPuzzle, ANewPuzzleWhileTheLastClosesEndsThatClosingFirst) {
  Penalty p;
  Room& room = p.h.room();
  room.spawnModalScriptable();
  p.frames(15);
  TileSwap* first = p.open();
  // Closing this way does not keep the puzzle, unlike zooming out, so the next request makes a new
  // one.
  room.hideModalScriptable();
  p.frames(5);
  // After 5 of the 15 frames the closing must still be running, or the test would not cover the
  // overlap.
  ASSERT_NE(room.modalScriptable, nullptr);
  room.spawnModalScriptable();
  TileSwap* second = p.open();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_TRUE(room.isModalScriptableActive());
  // The end of a closing switches the camera and the plane off, so it has to come before the new
  // opening switches them on.
  EXPECT_TRUE(room.player.modalCamera->enabled());
  EXPECT_TRUE(p.plane->activeSelf());
  p.frames(15);
  EXPECT_EQ(p.puzzlesInContainer(), 1);
  EXPECT_EQ(second->gameObject()->transform()->localScale(), engine::Vector3::one);
  EXPECT_FLOAT_EQ(p.planeAlpha(), 0.75f);
}

// The opening lasts while either tween runs, judged after the fades' step: without its scale
// tween, the puzzle's own step runs in the frame the back plane's fade ends.
TEST(RoomPenaltyPuzzle, WithoutItsScaleTweenTheOpeningEndsWithTheFade) {
  Penalty p;
  Room& room = p.h.room();
  room.spawnModalScriptable();
  TileSwap* puzzle = p.open();
  ASSERT_NE(puzzle, nullptr);
  // Leaves the back plane's fade as the only tween that holds the opening.
  room.modalScriptable->scaleUp = nullptr;
  puzzle->finished = true;  // its step, once it runs, starts the closing
  for (int i = 0; i < 30 && room.modalScriptable->fadeIn; ++i) {
    // Checked before each frame: while the fade runs, the finished puzzle must not start to close.
    EXPECT_EQ(room.modalScriptable->scaleDown, nullptr);
    p.frames(1);
  }
  ASSERT_EQ(room.modalScriptable->fadeIn, nullptr);
  EXPECT_FLOAT_EQ(p.planeAlpha(), 0.75f);
  // The loop stops right after the frame that ended the fade, so the closing must have begun in
  // that same frame.
  EXPECT_NE(room.modalScriptable->scaleDown, nullptr);
  EXPECT_FALSE(room.isModalScriptableActive());
}
