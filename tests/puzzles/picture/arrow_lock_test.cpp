/*
 * Drives an arrow lock through touch events and frame updates and checks its knob, its lamps, its
 * window of recent pushes and when it opens. The Joystick fixture scripts the random draws that
 * set the code, then wires board and lock together. Tests press the knob, move the finger frame by
 * frame until the knob reaches an arm's end, and let go so it returns to the centre. A push enters
 * the window at the arm's end, while opening also needs the knob centred and released.
 */
#include "puzzles/picture/arrow_lock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/host.h"
#include "engine/math/vector2.h"
#include "room/room_shared.h"
#include "tests/puzzles/picture/lock_fixtures.h"
#include "tests/support/random_range_script.h"
#include "tests/support/sound_capture.h"

using engine::Vector2;
using engine::Vector3;
using lock_fixtures::event;

namespace {

// Besides being the code's values, these index the finger table and the lamps, so their order
// matters: DOWN is 2 and arrows[2] is the lamp named arrow3.
constexpr int UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3;

// A joystick lock wired to a board showing `code`, and a finger to push its knob with.
class Joystick {
 public:
  explicit Joystick(std::vector<int> code) {
    testing_support::ScriptedRandomRange random;
    // Scripts one draw per code entry, in order, so that wiring makes the board show exactly this
    // code.
    for (int direction : code) random.expect(0, 4, direction);
    board = lock_fixtures::arrowHint();
    lock = lock_fixtures::arrowLock();
    lock_fixtures::wire(*board, nullptr, *lock, random.binding());
    audio.joystick = testing_support::testClip("joystick");
  }

  void down() { send(event(ScriptableEvent::TouchDown, lock->mover)); }
  void up() { send(event(ScriptableEvent::TouchUp)); }
  // One frame with the finger moved by `delta` of the screen.
  void frame(Vector2 delta = {}) {
    // The delta is overwritten on every frame, so a call without an argument means a finger at
    // rest, not a repeat of the last motion.
    engine::Host::step();
    if (touch) touch->frameDeltaRel = delta;
    ScriptableUpdateInfo info = event(ScriptableEvent::Update);
    info.input = touch;
    info.audioLib = &audio;
    lock->update(info);
  }
  Vector3 knob() const { return lock->mover->transform()->localPosition(); }
  // The tolerance of 0.003 is small against the arm length of 0.02, so the knob can't count as
  // being at two points at once.
  bool knobAt(int point) const {
    return Vector3::distance(lock->moveEmpties[point]->transform()->localPosition(), knob()) < 0.003f;
  }
  // Holds the knob and moves the finger in `direction` until the knob reaches the arm's end.
  void pushAndHold(int direction) {
    static const Vector2 fingers[4] = {{0, 0.02f}, {0.02f, 0}, {0, -0.02f}, {-0.02f, 0}};
    // POINT_CODES lists the direction for each track point, so this searches it backwards: RIGHT
    // gives point 3 and DOWN gives point 4.
    const int point = static_cast<int>(
        std::find(lock_rules::POINT_CODES.begin(), lock_rules::POINT_CODES.end(), direction) -
        lock_rules::POINT_CODES.begin());
    down();
    // The cap of 60 frames turns a stuck knob into a failure instead of an endless loop. The
    // assertion after it leaves this helper only, and the calling test carries on.
    for (int i = 0; i < 60 && !knobAt(point); ++i) frame(fingers[direction]);
    ASSERT_TRUE(knobAt(point)) << direction;
  }
  // Lets go and waits until the knob is back in the centre.
  void releaseHome() {
    up();
    for (int i = 0; i < 60 && !knobAt(lock_rules::CENTRE_POINT); ++i) frame();
    ASSERT_TRUE(knobAt(lock_rules::CENTRE_POINT));
  }
  void push(int direction) {
    pushAndHold(direction);
    releaseHome();
  }
  // Oldest push first, newest last; places not yet filled hold -1.
  std::vector<int> moves() const {
    return {lock->window.playerMoves.begin(), lock->window.playerMoves.end()};
  }

  ArrowHint* board = nullptr;
  ArrowLock* lock = nullptr;
  ExTouchRef touch = std::make_shared<ExTouch>();
  RoomAudioLib audio;

 private:
  void send(ScriptableUpdateInfo info) {
    info.input = touch;
    lock->update(info);
  }
};

}  // namespace

TEST(ArrowLock, TheTrackIsAPlusAroundTheKnob) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  const ArrowLock& lock = *joystick.lock;
  ASSERT_EQ(lock.moveEmpties.size(), 5u);
  // h is half the knob mesh's width (0.04).
  const Vector3 c = lock.moverPositionAtCenter;
  // Points run 0 at +z, 1 at +x, 2 in the centre, 3 at -x and 4 at -z.
  const Vector3 expected[5] = {c + Vector3(0, 0, 0.02f), c + Vector3(0.02f, 0, 0), c,
                               c - Vector3(0.02f, 0, 0), c - Vector3(0, 0, 0.02f)};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lock.moveEmpties[i]->name(), "ArrowLockMoveEmpty");
    EXPECT_EQ(lock.moveEmpties[i]->transform()->parent(), lock.transform());
    EXPECT_TRUE(lock.moveEmpties[i]->transform()->localPosition().equals(expected[i])) << i;
  }
  // The lamps come sorted by their numbers, in direction-code order, dark.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lock.arrows[i]->name(), "arrow" + std::to_string(i + 1));
    EXPECT_TRUE(ScriptableOperations::getColor(lock.arrows[i]).equals(ArrowLock::ARROW_DEFAULT_COLOR));
  }
  EXPECT_EQ(lock.mover->name(), "arrowMover");
}

TEST(ArrowLock, TheFingerPushesTheKnobTheWayItMoves) {
  struct Case {
    int direction;
    int point;
  };
  // The lock's +x is the player's left: a finger moving right reaches point 3. A lock on a wall
  // turned about the vertical (its camera turned with it) is pushed the same way.
  for (float wall : {0.0f, 90.0f, 270.0f}) {
    for (const Case& c : {Case{RIGHT, 3}, Case{UP, 0}, Case{LEFT, 1}, Case{DOWN, 4}}) {
      Joystick joystick({UP, RIGHT, DOWN, LEFT});
      joystick.lock->transform()->setRotation(engine::Quaternion::euler(0.0f, wall, 0.0f));
      // Capture starts after the wiring, so the single expected entry means one sound for the
      // whole push, not one per frame.
      testing_support::SoundCapture sounds;
      joystick.pushAndHold(c.direction);
      EXPECT_TRUE(joystick.knobAt(c.point)) << wall;
      EXPECT_EQ(joystick.moves(), (std::vector<int>{-1, -1, -1, c.direction})) << wall;
      EXPECT_TRUE(joystick.lock->arrowsLit[c.direction]) << wall;
      EXPECT_EQ(sounds.played(), std::vector<std::string>{"joystick"}) << wall;
    }
  }
}

TEST(ArrowLock, OnlyTheLastFourPushesOpenItAndOnlyCentredAndReleased) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  // The knob is already centred and released here, so only the unfilled window keeps the lock
  // shut.
  for (int i = 0; i < 120; ++i) joystick.frame();
  EXPECT_FALSE(joystick.lock->finished) << "the untouched lock";

  // These four leave LEFT, UP, RIGHT, DOWN in the window. A fifth push, LEFT, drops the oldest
  // entry and leaves UP, RIGHT, DOWN, LEFT, which is the code.
  for (int direction : {LEFT, UP, RIGHT, DOWN}) {
    joystick.push(direction);
    EXPECT_FALSE(joystick.lock->finished);
  }
  // The fifth push: at the arm's end, then back to the centre still held.
  joystick.pushAndHold(LEFT);
  EXPECT_EQ(joystick.moves(), (std::vector<int>{UP, RIGHT, DOWN, LEFT}));
  // LEFT's arm is left by moving the finger right. The loop stops on the first frame near the
  // centre, before the knob can run on into the opposite arm.
  for (int i = 0; i < 60 && !joystick.knobAt(lock_rules::CENTRE_POINT); ++i) joystick.frame({0.02f, 0});
  ASSERT_TRUE(joystick.knobAt(lock_rules::CENTRE_POINT));
  for (int i = 0; i < 5; ++i) joystick.frame();
  EXPECT_FALSE(joystick.lock->finished) << "held in the centre";
  EXPECT_TRUE(joystick.lock->window.moverReset);

  joystick.up();
  // The release is followed by one update before the lock is expected to be finished.
  joystick.frame();
  EXPECT_TRUE(joystick.lock->finished);
}

TEST(ArrowLock, APushCountsOncePerVisitToTheCentre) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  joystick.pushAndHold(UP);
  // Pressing on against the arm's end for 30 frames must not add further UPs.
  for (int i = 0; i < 30; ++i) joystick.frame({0, 0.02f});
  EXPECT_EQ(joystick.moves(), (std::vector<int>{-1, -1, -1, UP}));
  // Back toward the centre but not into it, and out again.
  for (int i = 0; i < 2; ++i) joystick.frame({0, -0.02f});
  for (int i = 0; i < 10; ++i) joystick.frame({0, 0.02f});
  EXPECT_TRUE(joystick.knobAt(0));
  EXPECT_EQ(joystick.moves(), (std::vector<int>{-1, -1, -1, UP}));
}

TEST(ArrowLock, AReleaseShortOfTheArmsEndCountsNothing) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  joystick.down();
  joystick.frame({0.02f, 0});
  joystick.frame({0.02f, 0});
  // Two frames leave the knob between the centre and the arm's end, more than 0.003 from both, so
  // its return home leaves the window at four -1s.
  EXPECT_FALSE(joystick.knobAt(3));
  EXPECT_GT(Vector3::distance(joystick.knob(), joystick.lock->moverPositionAtCenter), 0.003f);
  joystick.releaseHome();
  EXPECT_EQ(joystick.moves(), (std::vector<int>{-1, -1, -1, -1}));
}

TEST(ArrowLock, LampsAndKnobStepTheirColoursPerFrame) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  joystick.pushAndHold(DOWN);
  // Sampled with the lamp already lit and still brightening; the difference over a single frame is
  // then one colour step of 0.015 in red.
  const engine::Color before = ScriptableOperations::getColor(joystick.lock->arrows[DOWN]);
  joystick.frame();
  const engine::Color after = ScriptableOperations::getColor(joystick.lock->arrows[DOWN]);
  EXPECT_NEAR(after.r - before.r, 0.015f, 1e-6f);
  EXPECT_TRUE(
      ScriptableOperations::getColor(joystick.lock->arrows[UP]).equals(ArrowLock::ARROW_DEFAULT_COLOR));
  // The held knob's red goes above 1, beyond the ordinary colour range.
  EXPECT_GT(ScriptableOperations::getColor(joystick.lock->mover).r, 1.0f);
}

TEST(ArrowLock, AHeldKnobWithoutATouchStaysWhereItIs) {
  Joystick joystick({UP, RIGHT, DOWN, LEFT});
  joystick.pushAndHold(UP);
  const Vector3 at = joystick.knob();
  // With no touch, frame() skips the delta and passes a null input. No release was sent, so the
  // knob must neither advance nor spring back to the centre.
  joystick.touch = nullptr;
  for (int i = 0; i < 10; ++i) joystick.frame();
  EXPECT_TRUE(joystick.knob().equals(at));
}
