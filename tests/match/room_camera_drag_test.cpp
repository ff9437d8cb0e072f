// Rail drags and their run-outs, the pinch, the scroll hints and the screen shake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/noise.h"
#include "engine/time.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "tests/support/camera_steps.h"
#include "tests/support/ui_builder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using testing_support::advanceTime;

namespace {

// A bare Room without a scene: just the camera, the tween player, the stop curve and the four
// arrows that the drag, hint and shake code reads. The Room is disabled, so the tests drive its
// steps themselves.
struct DragFixture {
  DragFixture() {
    room = GameObject::create("Room")->addComponent<Room>();
    room->setEnabled(false);
    camera = GameObject::create("Camera")->addComponent<engine::Camera>();
    room->player.camera = camera;
    room->twPlayer = std::make_unique<CorvelTween::Autoplayer>();
    RoomShared* shared = GameObject::create("RoomShared")->addComponent<RoomShared>();
    // Full speed at the lift, none after half a second.
    shared->camDragStopCurve = engine::AnimationCurve({{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
    room->shared = shared;
    // The order is the arrows' numbering, Right 0, Left 1, Down 2, Up 3. The rest positions below
    // and hintedArrows use the same numbers, so it must not change alone.
    const std::array<engine::Ref<engine::Image>*, 4> refs{
        &GameplayUI::SafeArea_CameraScrollHint_ArrowRight, &GameplayUI::SafeArea_CameraScrollHint_ArrowLeft,
        &GameplayUI::SafeArea_CameraScrollHint_ArrowDown, &GameplayUI::SafeArea_CameraScrollHint_ArrowUp};
    for (std::size_t i = 0; i < refs.size(); ++i) {
      arrows[i] = testing_support::makeRect("Arrow", nullptr, {})->gameObject()->addComponent<engine::Image>();
      *refs[i] = arrows[i];
      // The rest positions differ, (0, 50) to (300, 50), so an arrow put back to another one's
      // place would be noticed.
      room->cameraScrollHintsPositions[i] = Vector3(100.0f * static_cast<float>(i), 50, 0);
      arrows[i]->rectTransform()->setAnchoredPosition(Vector2(100.0f * static_cast<float>(i), 50));
    }
  }
  // The interface references are static and would otherwise still point at this fixture's arrows
  // in the next test.
  ~DragFixture() {
    GameplayUI::SafeArea_CameraScrollHint_ArrowRight = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowLeft = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowDown = nullptr;
    GameplayUI::SafeArea_CameraScrollHint_ArrowUp = nullptr;
  }

  // A rail of cameras at the given positions, the first unturned, each next one turned 30° more.
  CameraDrag rail(CamDragDirection direction, const std::vector<Vector3>& at, float power = 1.0f) {
    // The segment indices are left at their defaults. A test whose camera starts farther along a
    // longer rail has to call setCamDragIndices first.
    CameraDrag drag;
    drag.direction = direction;
    drag.power = power;
    for (std::size_t i = 0; i < at.size(); ++i) {
      GameObject* go = GameObject::create("RailCam");
      go->transform()->setPosition(at[i]);
      go->transform()->setRotation(Quaternion::euler(0, 30.0f * static_cast<float>(i), 0));
      drag.cameras.emplace_back(go);
    }
    return drag;
  }
  static std::vector<Vector3> xs(std::initializer_list<float> values) {
    std::vector<Vector3> at;
    for (float x : values) at.emplace_back(x, 0, 0);
    return at;
  }

  void place(const Vector3& at) { camera->transform()->setPosition(at); }
  Vector3 cameraAt() const { return camera->transform()->position(); }
  Quaternion cameraRot() const { return camera->transform()->rotation(); }
  // Adds a Daze that halves the speed. The reversal of the direction comes from the room's drag
  // code and not from a field set here.
  void daze() {
    auto condition = std::make_shared<Condition>();
    condition->id = ConditionIds::Daze;
    condition->slowdownPercentage = 0.5f;
    room->player.conditions.push_back(condition);
  }

  // Makes a new area the top of the camera stack without a camera move. Whether a hint appears
  // depends on this area's drag direction and its number of cameras.
  SegCamArea* zoomInto(CamDragDirection direction, int cameras) {
    SegCamArea* area = GameObject::create("Area")->addComponent<SegCamArea>();
    area->dragDirection = direction;
    for (int i = 0; i < cameras; ++i) area->cameras.emplace_back(GameObject::create("RailCam"));
    room->player.camState.stack.push_back(CameraSnapshot{{}, {}, area, area});
    return area;
  }
  // The arrows the hint tweens move, by number (Right 0, Left 1, Down 2, Up 3).
  std::vector<int> hintedArrows() const {
    std::vector<int> hinted;
    for (const CorvelTween::TweenRef& tween : room->twPlayer->tweens) {
      // The hint may run other kinds of tweens as well. Skipping them keeps an arrow from being
      // counted twice and makes the cast below valid.
      if (tween->kind() != CorvelTween::TweenKind::AnchorPos) continue;
      EXPECT_EQ(tween->tags, 2u);
      EXPECT_EQ(tween->loop, CorvelTween::Loop::Repeat);
      EXPECT_FLOAT_EQ(tween->duration, 1.5f);
      const auto& slide = static_cast<const CorvelTween::TweenAnchorPos&>(*tween);
      for (int i = 0; i < 4; ++i) {
        if (slide.transform.get() == arrows[i]->rectTransform()) hinted.push_back(i);
      }
    }
    return hinted;
  }

  Room* room = nullptr;
  engine::Camera* camera = nullptr;
  std::array<engine::Image*, 4> arrows{};
};

void expectRotationNear(const Quaternion& a, const Quaternion& b) {
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped. For unit quaternions 1 then means equal rotations.
  EXPECT_NEAR(std::fabs(Quaternion::dot(a, b)), 1.0f, 1e-6f);
}

}  // namespace

TEST(RoomCameraDrag, TheRailSegmentTheCameraIsOn) {
  DragFixture f;
  struct Case {
    CamDragDirection direction;
    Vector3 camera;
    int cameras;
    int minIndex;
  };
  // Camera number i stands at (i, i, 0), so one rail serves both directions. Just the coordinate
  // along the drag counts: (2.5, 9) is on segment 2 horizontally. A place exactly on a camera
  // starts that camera's segment, and places off the rail take the nearest one, so 9 gives 2 with
  // four cameras and 0 with two. Without a direction the answer is 0.
  const Case cases[] = {
      {CamDragDirection::Horizontal, {-1, 0, 0}, 4, 0}, {CamDragDirection::Horizontal, {1, 0, 0}, 4, 1},
      {CamDragDirection::Horizontal, {1.5f, 0, 0}, 4, 1}, {CamDragDirection::Horizontal, {2.5f, 9, 0}, 4, 2},
      {CamDragDirection::Horizontal, {9, 0, 0}, 4, 2},   {CamDragDirection::Horizontal, {9, 0, 0}, 2, 0},
      {CamDragDirection::Vertical, {9, 1.5f, 0}, 4, 1},  {CamDragDirection::None, {9, 9, 0}, 4, 0},
  };
  for (const Case& c : cases) {
    std::vector<Vector3> at;
    for (int i = 0; i < c.cameras; ++i) at.emplace_back(static_cast<float>(i), static_cast<float>(i), 0);
    CameraDrag drag = f.rail(c.direction, at);
    f.place(c.camera);
    f.room->setCamDragIndices(drag);
    EXPECT_EQ(drag.minIndex, c.minIndex) << c.camera.toString();
    EXPECT_EQ(drag.maxIndex, c.minIndex + 1) << c.camera.toString();
  }
}

TEST(RoomCameraDrag, PastTheEndOfATwoCameraRailTheCameraStopsOnTheEndPose) {
  DragFixture f;
  // The speed is the distance of this one step. From 1.5 on a rail from 0 to 2, the steps lead to
  // 6.5 and -3.5, past either end. With no further segment to go to, position and rotation must
  // both be those of the end camera.
  for (float speed : {5.0f, -5.0f}) {
    CameraDrag drag = f.rail(CamDragDirection::Horizontal, DragFixture::xs({0, 2}));
    f.place(Vector3(1.5f, 0, 0));
    f.room->setCamDragIndices(drag);
    f.room->updateCameraDrag(drag, speed);
    const int end = speed > 0 ? 1 : 0;
    EXPECT_EQ(f.cameraAt(), drag.cameras[end]->transform()->position()) << speed;
    expectRotationNear(f.cameraRot(), drag.cameras[end]->transform()->rotation());
    EXPECT_EQ(drag.minIndex, 0);
  }
}

TEST(RoomCameraDrag, AStepPastACameraContinuesOnTheNextSegment) {
  DragFixture f;
  CameraDrag drag = f.rail(CamDragDirection::Horizontal, DragFixture::xs({0, 1, 2, 3}));
  f.place(Vector3(1.5f, 0, 0));
  f.room->setCamDragIndices(drag);
  ASSERT_EQ(drag.minIndex, 1);
  // From 1.5 the step reaches 2.5 and passes the camera at 2, so the segment moves from 1-2 to
  // 2-3. The rotation belongs to the new segment: halfway between its 60° and 90°.
  f.room->updateCameraDrag(drag, 1.0f);
  EXPECT_EQ(f.cameraAt(), Vector3(2.5f, 0, 0));
  EXPECT_EQ(drag.minIndex, 2);
  EXPECT_EQ(drag.maxIndex, 3);
  expectRotationNear(f.cameraRot(), Quaternion::lerp(Quaternion::euler(0, 60, 0), Quaternion::euler(0, 90, 0), 0.5f));
  // At most one segment change per call: the rest of a long step back runs on along the new
  // segment's direction.
  f.room->updateCameraDrag(drag, -5.0f);
  // 2.5 - 5 gives -2.5, beyond the cameras at 2, 1 and 0, yet the segment index drops just from 2
  // to 1.
  EXPECT_EQ(f.cameraAt(), Vector3(-2.5f, 0, 0));
  EXPECT_EQ(drag.minIndex, 1);
}

TEST(RoomCameraDrag, NoSpeedAndCoincidentCamerasKeepThePlaceAndGiveARotation) {
  DragFixture f;
  CameraDrag drag = f.rail(CamDragDirection::Horizontal, DragFixture::xs({0, 2}));
  f.place(Vector3(1, 0, 0));
  // A rotation that is not on the rail. Even a step of zero has to replace it with the rail's own,
  // here 15° at the midpoint between 0° and 30°.
  f.camera->transform()->setRotation(Quaternion::euler(45, 0, 0));
  f.room->updateCameraDrag(drag, 0.0f);
  EXPECT_EQ(f.cameraAt(), Vector3(1, 0, 0));
  expectRotationNear(f.cameraRot(), Quaternion::lerp(Quaternion::identity, Quaternion::euler(0, 30, 0), 0.5f));

  // The segment has no length, so working out how far along it the camera is would divide by zero.
  // The place must stay, and the rotation must be the first camera's and not NaN.
  CameraDrag same = f.rail(CamDragDirection::Horizontal, DragFixture::xs({4, 4}));
  f.place(Vector3(4, 0, 0));
  f.room->updateCameraDrag(same, 1.0f);
  EXPECT_EQ(f.cameraAt(), Vector3(4, 0, 0));
  const Quaternion q = f.cameraRot();
  EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
  expectRotationNear(q, Quaternion::identity);
}

TEST(RoomCameraDrag, DazeTurnsTheDragAndItsRunOutAroundAtHalfSpeed) {
  const float frame = 1.0f / 60.0f;
  for (bool dazed : {false, true}) {
    SCOPED_TRACE(dazed ? "dazed" : "clear");
    DragFixture f;
    if (dazed) f.daze();
    CameraDrag drag = f.rail(CamDragDirection::Horizontal, DragFixture::xs({0, 10}), 480.0f);
    f.place(Vector3(5, 0, 0));
    const Vector2 fingerRight(0.01f, 0.0f);
    f.room->dragCamera(drag, fingerRight, frame);
    // The drag is power times finger movement times frame time: 480 * 0.01 / 60 = 0.08. The clear
    // camera goes from 5 to 5.08, the dazed one to 4.96, half as far the other way.
    const float step = 480.0f * 0.01f * frame;
    EXPECT_FLOAT_EQ(f.cameraAt().x, dazed ? 5.0f - 0.5f * step : 5.0f + step);

    // The run-out's first frame: the curve at the lift is 1.
    f.place(Vector3(5, 0, 0));
    CameraDragStop stop = f.room->createCameraDragStop(drag, fingerRight);
    // The start speed is 480 * 0.01 = 4.8 per second in both runs. Daze is not part of it but is
    // applied when the run-out moves the camera; putting it in here too would count it twice.
    EXPECT_FLOAT_EQ(stop.startSpeed, 4.8f);
    // False means the run-out goes on. A single frame is far short of its half second.
    EXPECT_FALSE(f.room->stopCameraDrag(stop));
    EXPECT_NEAR(f.cameraAt().x, dazed ? 5.0f - 0.5f * 4.8f * engine::Time::deltaTime() : 5.0f + 4.8f * engine::Time::deltaTime(),
                1e-5f);
  }
}

TEST(RoomCameraDrag, ARunOutIsOverAfterHalfASecond) {
  DragFixture f;
  // With a flat curve the speed never falls, so elapsed time is the one thing that can end the
  // run-out.
  f.room->shared->camDragStopCurve = engine::AnimationCurve({{0.0f, 1.0f}, {1.0f, 1.0f}});  // still fast at its end
  CameraDrag drag = f.rail(CamDragDirection::Horizontal, DragFixture::xs({0, 100}));
  f.place(Vector3(50, 0, 0));
  f.room->player.camState.dragStop = f.room->createCameraDragStop(drag, Vector2(1, 0));
  // After 0.24 s the run-out still runs; 0.27 s more make 0.51 s, just past the half second, and
  // the stop must be gone. The camera has moved on from 50 in the meantime.
  advanceTime(0.24f);
  f.room->updateCameraDragStops();
  EXPECT_TRUE(f.room->player.camState.dragStop);
  advanceTime(0.27f);
  f.room->updateCameraDragStops();
  EXPECT_FALSE(f.room->player.camState.dragStop);
  EXPECT_GT(f.cameraAt().x, 50.0f);
}

TEST(RoomCameraDrag, APinchFollowsTheFingersAndEndsByHowFarItClosed) {
  // The two values lie on either side of the limit: 0.15 still counts as a pinch given up, 0.16 as
  // a zoom out.
  for (float t : {0.15f, 0.16f}) {
    SCOPED_TRACE(t);
    DragFixture f;
    f.zoomInto(CamDragDirection::None, 1);
    f.room->player.camState.stack.back().prevPos = Vector3(0, 0, -5);
    Pinch pinch;
    pinch.startRelDistance = 0.5f;
    pinch.startPos = Vector3(0, 0, 0);
    pinch.endPos = Vector3(0, 0, -5);
    // The fingers have closed from 0.5 to 0.25, half of their starting distance, so the camera
    // stands halfway between the two poses, at z = -2.5.
    f.room->applyPinchPose(pinch, 0.25f);
    EXPECT_FLOAT_EQ(pinch.t, 0.5f);
    EXPECT_EQ(f.cameraAt(), Vector3(0, 0, -2.5f));

    f.place(Vector3(0, 0, 0));
    pinch.t = t;
    f.room->continuePinchAction(pinch);
    // Checked with an assertion because the move is dereferenced right after.
    ASSERT_TRUE(f.room->cameraMoveRunning());
    const CameraMove& move = *f.room->player.camState.move;
    if (t <= 0.15f) {
      // Too small a pinch springs back: the area stays on the stack and the camera returns to the
      // start in 0.3 * 0.15 = 0.045 s.
      EXPECT_EQ(f.room->player.camState.stack.size(), 1u);
      EXPECT_EQ(move.posTween->end, pinch.startPos);
      EXPECT_FLOAT_EQ(move.posTween->duration, 0.3f * t);
    } else {
      // The pinch completes the zoom out: the area leaves the stack and the camera runs on to z =
      // -5. The time shrinks by the share already covered: 5 * 0.08 * 0.84 = 0.336 s.
      EXPECT_TRUE(f.room->player.camState.stack.empty());
      EXPECT_EQ(move.posTween->end, Vector3(0, 0, -5));
      EXPECT_FLOAT_EQ(move.posTween->duration, 5.0f * 0.08f * (1.0f - t));
    }
  }
}

TEST(RoomCameraHints, OnlyTheUnscrolledDirectionIsHinted) {
  DragFixture f;
  f.zoomInto(CamDragDirection::Vertical, 2);
  f.room->showCameraScrollHints();
  EXPECT_EQ(f.hintedArrows(), (std::vector<int>{2, 3}));
  f.room->hideCameraScrollHints();

  // Having scrolled vertically silences the vertical hint and leaves the horizontal one alone, as
  // the three-camera area below shows.
  f.room->scrolledVertical = true;
  f.room->showCameraScrollHints();
  EXPECT_TRUE(f.hintedArrows().empty());
  f.room->player.camState.stack.clear();
  f.zoomInto(CamDragDirection::Horizontal, 3);
  f.room->showCameraScrollHints();
  EXPECT_EQ(f.hintedArrows(), (std::vector<int>{0, 1}));
  // Removes the running tweens, so the empty list at the end can speak for both of the following
  // attempts.
  f.room->hideCameraScrollHints();

  // A single camera, or no direction: nothing to hint.
  f.room->player.camState.stack.clear();
  f.zoomInto(CamDragDirection::Horizontal, 1);
  f.room->showCameraScrollHints();
  f.room->player.camState.stack.clear();
  f.zoomInto(CamDragDirection::None, 2);
  f.room->showCameraScrollHints();
  EXPECT_TRUE(f.hintedArrows().empty());
}

TEST(RoomCameraHints, AHintRestartsAtRestAndHidingClearsEveryArrow) {
  DragFixture f;
  f.zoomInto(CamDragDirection::Horizontal, 2);
  f.room->showCameraScrollHints();
  // 0.7 s is inside the 1.5 s slide. Arrow 0 rests at x = 0, so a positive x proves that it has
  // moved, and it must also have become visible.
  CorvelTween::autoplay(*f.room->twPlayer, 0.7f);
  const Vector2 midway = f.arrows[0]->rectTransform()->anchoredPosition();
  EXPECT_GT(midway.x, 0.0f);
  EXPECT_GT(f.arrows[0]->color.a, 0.0f);

  // Gives all four arrows some opacity, including the two that this horizontal hint does not use.
  // Hiding has to clear those as well.
  for (engine::Image* arrow : f.arrows) arrow->color.a = 0.3f;
  f.room->hideCameraScrollHints();
  EXPECT_TRUE(f.room->twPlayer->tweens.empty());
  for (engine::Image* arrow : f.arrows) EXPECT_EQ(arrow->color.a, 0.0f);

  f.room->showCameraScrollHints();
  // Stepping by zero time applies the tweens' starting values. The arrows were stopped in
  // mid-slide, so starting from where they stood would shift them a little further with each new
  // hint.
  CorvelTween::autoplay(*f.room->twPlayer, 0.0f);
  EXPECT_EQ(f.arrows[0]->rectTransform()->anchoredPosition(), Vector2(0, 50));
  EXPECT_EQ(f.arrows[1]->rectTransform()->anchoredPosition(), Vector2(100, 50));
}

TEST(RoomCameraShake, ATransformShakeEndsAtItsStart) {
  DragFixture f;
  f.place(Vector3(1, 2, 3));
  // The shake lasts 2 s and moves the camera's transform. At 0.33 s the camera is displaced; at
  // 2.33 s it is over and must be back on its exact starting position, with the shake object
  // released.
  f.room->startScreenshake(2.0f, 20.0f, 0.1f, true);
  advanceTime(0.33f);
  f.room->updateScreenshake();
  EXPECT_NE(f.cameraAt(), Vector3(1, 2, 3));
  advanceTime(2.0f);
  f.room->updateScreenshake();
  EXPECT_EQ(f.cameraAt(), Vector3(1, 2, 3));
  EXPECT_FALSE(f.room->screenshake);
}

TEST(RoomCameraShake, AProjectionShakeSkewsThePictureAndEndsWithTheNormalProjection) {
  DragFixture f;
  f.camera->fieldOfView = 60.0f;
  f.camera->nearClipPlane = 0.5f;
  f.camera->setAspect(2.0f);
  // Taken before the shake, since the camera's projection is overwritten while it runs.
  const engine::Matrix4x4 normal = f.camera->projectionMatrix();
  // Speed 0: the noise is read at 0 (none) and at 3.11, whatever the time.
  f.room->startScreenshake(1.0f, 0.0f, 4.0f, false);
  advanceTime(0.1f);
  f.room->updateScreenshake();
  // The height of the near plane, 2 * near * tan(half the field of view), about 0.577 here. The
  // vertical offset, noise * 4 * 0.0001, is divided by half of this height to become a skew of the
  // projection.
  const float h = 2.0f * 0.5f * std::tan(60.0f * 0.017453292f * 0.5f);
  const engine::Matrix4x4 skewed = f.camera->projectionMatrix();
  // The horizontal noise is read at 0, where it is zero, so the picture is skewed vertically and
  // nothing else.
  EXPECT_EQ(skewed.m(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(skewed.m(1, 2), Noise::improved1D(3.11f) * 4.0f * 0.0001f * 2.0f / h);
  // This kind of shake works through the projection alone. The transform has to stay put.
  EXPECT_EQ(f.cameraAt(), Vector3::zero);
  // 1.1 s in all, past the shake's 1 s. The projection must then match the earlier one exactly,
  // without a leftover skew.
  advanceTime(1.0f);
  f.room->updateScreenshake();
  EXPECT_TRUE(f.camera->projectionMatrix() == normal);
}

TEST(RoomCameraShake, ANewShakePutsTheRunningOneBackFirst) {
  DragFixture f;
  const engine::Matrix4x4 normal = f.camera->projectionMatrix();
  f.place(Vector3(1, 2, 3));
  f.room->startScreenshake(2.0f, 20.0f, 0.1f, true);
  advanceTime(0.33f);
  f.room->updateScreenshake();
  ASSERT_NE(f.cameraAt(), Vector3(1, 2, 3));
  // Starting a shake first undoes the running one. Without that, the displaced position would be
  // stored as the new start and the camera would end up there for good.
  f.room->startScreenshake(0.35f, 6.0f, 4.0f, false);
  EXPECT_EQ(f.cameraAt(), Vector3(1, 2, 3));
  EXPECT_EQ(f.room->screenshake->startingPosition, Vector3(1, 2, 3));
  advanceTime(0.1f);
  f.room->updateScreenshake();
  ASSERT_FALSE(f.camera->projectionMatrix() == normal);
  // The same the other way round: the skew has to be gone as soon as the transform shake starts,
  // before any update, because the new shake does not touch the projection.
  f.room->startScreenshake(2.0f, 20.0f, 0.1f, true);
  EXPECT_TRUE(f.camera->projectionMatrix() == normal);
}
