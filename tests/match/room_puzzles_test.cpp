// The room's side of the puzzle contract, played with the probe puzzle: one reaction per finish,
// in the frame of the finish; the reward; no events for a puzzle the room never initialised; the
// seeded draws of the probe's board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "match/room.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

namespace {

const std::vector<engine::RaycastHit> kNoHits;

engine::GameObject* button(ProbePuzzle& probe, int i) { return probe.buttons[static_cast<std::size_t>(i)].get(); }

}  // namespace

TEST(ProbePuzzle, BoardDrawsOneShuffleDrawPerButtonThroughItsRandomRange) {
  PuzzleHarness h(buildProbePuzzle("Probe", 3)->gameObject());
  ScriptedRandomRange draws;
  // Each expect gives a range and the result it returns. Placing each new button at its drawn
  // index grows the order from [0] to [1, 0] and then [1, 2, 0], the value expected below.
  draws.expect(0, 1, 0).expect(0, 2, 0).expect(0, 3, 1);
  h.init(draws.binding(), 2, 1, 3);
  auto& probe = h.puzzle<ProbePuzzle>();
  EXPECT_EQ(probe.board.order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(probe.difficulty, 2);
  EXPECT_EQ(probe.initCount, 1);
  EXPECT_TRUE(probe.initialized);
}

TEST(RoomPuzzles, AFinishInUpdateIsRewardedOnceInThatFrame) {
  PuzzleHarness h(buildProbePuzzle("Probe", 3)->gameObject());
  testing_support::RecordingRandomRange draws(7);
  h.init(draws.binding(), 2);
  auto& probe = h.puzzle<ProbePuzzle>();
  // The id is set before the finish because the reward copies it into the analytics entry, which
  // is compared below with "Probe" and the difficulty 2 passed to init.
  probe.id = PID("Probe");
  // The solving presses as a player's taps, with no frame between them.
  for (int b : probe.board.solve()) {
    h.down(button(probe, b));
    h.up(button(probe, b));
  }
  // Solved on the board, but the win test runs in Update.
  EXPECT_TRUE(probe.board.isSolved());
  EXPECT_FALSE(probe.finished);
  EXPECT_EQ(h.solvedCount(), 0);

  // One sound per press and nothing more: the board is solved at this point, but the finish has
  // not been reacted to yet.
  EXPECT_EQ(h.sounds(), (std::vector<std::string>{"lockButton", "lockButton", "lockButton"}));
  h.frames(1);
  EXPECT_TRUE(probe.finished);
  EXPECT_EQ(h.solvedCount(), 1);
  Room& room = h.room();
  EXPECT_EQ(room.player.progress.points, Room::SCRIPTABLE_PROGRESS_POINTS);
  EXPECT_TRUE(h.log().contains("progress points: 8 / " + std::to_string(room.player.progress.maxPoints)));
  // Stops the test on a wrong size, since the next line reads element 0.
  ASSERT_EQ(room.analyticData.solvedPuzzles.size(), 1u);
  EXPECT_EQ(room.analyticData.solvedPuzzles[0], (AnalyticLevelData::Puzzle{"Probe", 2}));

  // Finished again in a later event (the win test still holds): no second reward, and the frame's
  // pass sends no more Update.
  const int updates = probe.count(ScriptableEvent::Update);
  // A direct dispatch still reaches a finished puzzle, unlike the frame's pass. That is where the
  // single extra Update in the count below comes from; the three frames after it add none.
  room.scriptableDispatchEvent(&probe, ScriptableEvent::Update, kNoHits);
  h.frames(3);
  EXPECT_EQ(probe.count(ScriptableEvent::Update), updates + 1);
  EXPECT_EQ(h.solvedCount(), 1);
  EXPECT_EQ(room.player.progress.points, 8);
}

TEST(PuzzleHarness, HoldsTheFingerAcrossFramesAndStepsGameTime) {
  PuzzleHarness h(buildProbePuzzle("Probe", 2)->gameObject());
  testing_support::RecordingRandomRange draws(2);
  h.init(draws.binding());
  auto& probe = h.puzzle<ProbePuzzle>();
  const float start = engine::Time::time();
  // There is no matching up, so the finger stays on button 0 through the frames that follow.
  h.down(button(probe, 0));
  h.seconds(0.5f);
  EXPECT_GE(engine::Time::time() - start, 0.5f);
  const int frames = probe.count(ScriptableEvent::Update);
  // Half a second gives about 30 updates, or 60 steps per second. The tolerance of 1 allows for
  // rounding when the float time is compared.
  EXPECT_NEAR(frames, 30, 1);
  // A TouchMove each frame while the finger is down, on the button it rests on.
  EXPECT_EQ(probe.count(ScriptableEvent::TouchMove), frames);
  // Within a frame the TouchMove goes out before the Update, so the Update is the last event
  // received.
  EXPECT_EQ(probe.received.back().e, ScriptableEvent::Update);
  // The move is delivered at once, without a frame step, and carries the hit on the new button.
  h.move(button(probe, 1));
  EXPECT_EQ(probe.received.back().hits.size(), 1u);
  EXPECT_EQ(probe.received.back().hits[0].collider->gameObject(), button(probe, 1));
  h.interrupt();
  EXPECT_EQ(probe.received.back().e, ScriptableEvent::TouchInterrupt);
  h.frames(2);
  // The one extra TouchMove is the explicit move to button 1. After the interrupt the finger no
  // longer counts as down, so the two frames send none.
  EXPECT_EQ(probe.count(ScriptableEvent::TouchMove), frames + 1);
}

TEST(RoomPuzzles, UpdatePassWalksTheSegmentListLastToFirstAndSkipsDonePuzzles) {
  std::vector<ProbePuzzle*> probes;
  for (int i = 0; i < 3; ++i) probes.push_back(buildProbePuzzle("P" + std::to_string(i), 1));
  PuzzleHarness h(probes[0]->gameObject());
  Room& room = h.room();
  testing_support::RecordingRandomRange draws(1);
  // The harness was given probes[0]. The other two join the segment list by hand, after it, which
  // fixes the order the pass is checked against.
  for (int i = 1; i < 3; ++i) room.segList.emplace_back(probes[static_cast<std::size_t>(i)]->seg.get());
  for (ProbePuzzle* p : probes) {
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    room.initScriptable(p, 0, info);
  }
  // Takes an initialised puzzle out of the update pass without finishing it, so its Update count
  // stays at 0 below.
  probes[1]->doesNotFinish = true;

  // Called directly instead of stepping a frame, so that the counts belong to exactly one pass.
  room.updateSegScriptables();
  EXPECT_EQ(probes[0]->count(ScriptableEvent::Update), 1);
  EXPECT_EQ(probes[1]->count(ScriptableEvent::Update), 0);
  EXPECT_EQ(probes[2]->count(ScriptableEvent::Update), 1);
  EXPECT_TRUE(probes[2]->received.back().hits.empty());
  // Both solved at the next Update: the last segment's reward comes first.
  probes[0]->id = PID("P0");
  probes[2]->id = PID("P2");
  // With a single button, one press solves the board. Setting the count directly skips the touch
  // events and leaves the win to the next Update.
  probes[2]->board.pressed = 1;
  probes[0]->board.pressed = 1;
  room.updateSegScriptables();
  ASSERT_EQ(room.analyticData.solvedPuzzles.size(), 2u);
  EXPECT_EQ(room.analyticData.solvedPuzzles[0].first, "P2");
  EXPECT_EQ(room.analyticData.solvedPuzzles[1].first, "P0");
  // The harness was handed probes[0], so the loop leaves that one out and destroys the two added
  // by hand.
  for (ProbePuzzle* p : probes) {
    if (p != probes[0]) engine::destroyImmediate(p->gameObject());
  }
}

TEST(RoomPuzzles, APuzzleNeverInitialisedGetsNoEvents) {
  PuzzleHarness h(buildProbePuzzle("Probe", 2)->gameObject());
  auto& probe = h.puzzle<ProbePuzzle>();
  // No init came before this. A whole tap with frames in between, and then a direct dispatch, must
  // all be dropped.
  h.down(button(probe, 0));
  h.frames(2);
  h.up(button(probe, 0));
  h.room().scriptableDispatchEvent(&probe, ScriptableEvent::Update, kNoHits);
  EXPECT_TRUE(probe.received.empty());
  // The touch must not claim the puzzle either, or later events would be routed to one that was
  // never set up.
  EXPECT_EQ(h.room().scriptableInteractedWith.get(), nullptr);
}

TEST(RoomPuzzles, RewardOfAPuzzleAndOfThePenaltyPuzzle) {
  // One finish and what it should leave behind. The room puzzle earns 8 points and a record and
  // keeps both locks lit; the penalty puzzle earns neither and costs lock 1, the highest lit one.
  struct Case {
    const char* name;
    bool modal;
    int points;
    std::size_t solved;
    std::vector<bool> litAfter;  // locks 0..2, lit before: 0 and 1
  };
  const Case cases[] = {
      {"room puzzle", false, 8, 1, {true, true, false}},
      {"penalty puzzle", true, 0, 0, {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleHarness h(buildProbePuzzle("Probe", 1)->gameObject());
    Room& room = h.room();
    auto& probe = h.puzzle<ProbePuzzle>();
    testing_support::RecordingRandomRange draws(3);
    h.init(draws.binding());

    // A door of three locks (numbered out of child order), the first two lit.
    std::vector<engine::Renderer*> locks;
    engine::GameObject* door = engine::buildTree("Door", [&](engine::GameObject& root) {
      room.doorSeg = root.addComponent<Segment>();
      for (int number : {2, 0, 1}) {
        engine::GameObject* lock = engine::GameObject::create("Lock" + std::to_string(number), root.transform());
        lock->addComponent<DoorLock>()->number = number;
        auto* renderer = lock->addComponent<engine::MeshRenderer>();
        renderer->setEnabled(number < 2);
      }
    });
    // The locks must come back sorted by number, because litAfter is indexed by number. In child
    // order (2, 0, 1) the untouched door would read false, true, true instead of true, true,
    // false.
    for (DoorLock* lock : room.getDoorLocks()) locks.push_back(lock->gameObject()->getComponent<engine::Renderer>());
    // Being the room's modal puzzle is all that sets the penalty case apart; the probe and its
    // finish are the same.
    if (c.modal) {
      room.modalScriptable = std::make_shared<ModalScriptable>();
      room.modalScriptable->scriptable = &probe;
    }
    // The player carries the hint item of this puzzle and one of another.
    auto hintBoard = buildProbePuzzle("Hint", 0);
    auto otherBoard = buildProbePuzzle("OtherHint", 0);
    // This link decides which item goes: the reward drops the item whose zoom shows a hint for the
    // finished puzzle, in both cases.
    hintBoard->hintFor = &probe;
    auto carried = std::make_shared<Item>();
    carried->id = PID("Note");
    carried->zoom = std::make_shared<ItemZoom>(ItemZoom{PID("Note"), nullptr, hintBoard});
    auto other = std::make_shared<Item>();
    other->zoom = std::make_shared<ItemZoom>(ItemZoom{PID("Other"), nullptr, otherBoard});
    // The unrelated item comes first, so removing by position instead of by link would fail the
    // check.
    room.player.inventory.items = {other, carried};

    probe.board.pressed = 1;
    h.frames(1);
    EXPECT_EQ(room.player.progress.points, c.points);
    EXPECT_EQ(room.analyticData.solvedPuzzles.size(), c.solved);
    std::vector<bool> lit;
    for (engine::Renderer* r : locks) lit.push_back(r->enabled());
    EXPECT_EQ(lit, c.litAfter);
    // Shared pointers compare by address, so this asks for the very same item and not an equal
    // one.
    EXPECT_EQ(room.player.inventory.items, (std::vector<std::shared_ptr<Item>>{other}));
    // Each case builds its own trees, so they are destroyed before the next one. The renderer
    // pointers in locks dangle from here on, which is why their state was read above.
    engine::destroyImmediate(door);
    engine::destroyImmediate(hintBoard->gameObject());
    engine::destroyImmediate(otherBoard->gameObject());
  }
}

TEST(RoomPuzzles, PutsOutTheHighestLitLockAndOpensTheDoorWithTheFirst) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  std::vector<engine::Renderer*> locks;
  TouchTarget* lockTarget = nullptr;
  TouchTarget* zoomTarget = nullptr;
  engine::buildTree("Door", [&](engine::GameObject& root) {
    room->doorSeg = root.addComponent<Segment>();
    for (int number : {0, 1}) {
      engine::GameObject* lock = engine::GameObject::create("Lock", root.transform());
      lock->addComponent<DoorLock>()->number = number;
      locks.push_back(lock->addComponent<engine::MeshRenderer>());
    }
    lockTarget = TouchTarget::add(engine::GameObject::create("LockTT", root.transform()), TTAction::DoorLock, nullptr, nullptr);
    zoomTarget = TouchTarget::add(engine::GameObject::create("ZoomTT", root.transform()), TTAction::Zoom, nullptr, nullptr);
  });
  // Enabling the lock colliders also turns the door's other targets off. A locked door answers
  // touches on its locks, an open one its zoom target.
  room->setDoorLockCollider(true);
  EXPECT_TRUE(lockTarget->ttCollider->col->enabled());
  EXPECT_FALSE(zoomTarget->ttCollider->col->enabled());
  room->removeDoorLock();  // the second lock: still locked
  EXPECT_FALSE(locks[1]->enabled());
  EXPECT_TRUE(lockTarget->ttCollider->col->enabled());
  room->removeDoorLock();  // the first: open
  EXPECT_FALSE(locks[0]->enabled());
  EXPECT_FALSE(lockTarget->ttCollider->col->enabled());
  EXPECT_TRUE(zoomTarget->ttCollider->col->enabled());
}

TEST(RoomPuzzles, ADoorWithoutLocksIsAnErrorAndStaysOpen) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  room->doorSeg = engine::GameObject::create("Door")->addComponent<Segment>();
  testing_support::LogCapture log;
  room->removeDoorLock();
  EXPECT_TRUE(log.contains("doesn't have door locks!", engine::LogLevel::Error));
}

TEST(RoomPuzzles, ARandomRangeKeptPastTheBuildFailsLoudly) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  room->gen = std::make_unique<Generation>();
  CorvelUtils::Srand::init(room->gen->srand, 5);
  const RandomRange kept = room->scriptableRandomRange();
  const int during = kept(0, 1000);
  // A second generator with the same seed gives the same first draw only if the room's range draws
  // from the build's own generator and nothing was drawn before.
  CorvelUtils::Srand reference;
  CorvelUtils::Srand::init(reference, 5);
  EXPECT_EQ(during, CorvelUtils::Srand::next(reference, 0, 1000));
  // Ends the build while the kept function lives on. It has to look the generator up at each call,
  // since a stored reference would now dangle.
  room->gen.reset();
  testing_support::LogCapture log;
  // Without a generator the lower bound comes back, a value still inside the range, along with the
  // logged error.
  EXPECT_EQ(kept(3, 9), 3);
  EXPECT_TRUE(log.contains("no room is being built", engine::LogLevel::Error));
}
