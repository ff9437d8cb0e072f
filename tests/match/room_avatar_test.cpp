// The opponent's avatar in the theme room: it waits at the door in view of the start camera, walks
// its path at 5 units a second standing on the floor, and shows only on the room's overview.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/support/room_harness.h"

namespace {

using testing_support::RoomSceneTest;

class RoomAvatar : public RoomSceneTest {
 protected:
  // A match in the office with its door, and so with the avatar; the fade-in waits for the server.
  EnemyPlayer& startMatch() {
    Room::roomParams = RoomParams();
    Room::roomParams.seed = 11;
    Room::roomParams.difficulty = 5;
    handOverTree("DetectiveOffice/5/office.tree");
    MatchStart::isMultiplayer = true;
    NetClient::instance->status = NetStatus::Connecting;
    if (!start() || !room->enemyPlayer || !room->enemyPlayer->go) throw std::runtime_error("no avatar");
    return *room->enemyPlayer;
  }
  engine::Transform* avatar() const { return room->enemyPlayer->go->transform(); }
  engine::Vector3 cameraAt() const { return room->player.camera->transform()->position(); }
};

TEST_F(RoomAvatar, WaitsAtTheDoorInViewOfTheStartCamera) {
  EnemyPlayer& enemy = startMatch();
  frame();
  // The camera looks along -z into the room; the avatar stands on the floor in front of the door.
  EXPECT_LT(room->player.camera->transform()->forward().z, -0.99f);
  EXPECT_GE(cameraAt().z - avatar()->position().z, 2.0f);
  EXPECT_EQ(avatar()->position().y, 0.0f);
  EXPECT_TRUE(enemy.go->activeSelf()) << "shown on the overview";
  EXPECT_EQ(avatar()->rotation(), engine::Quaternion::euler(0.0f, 180.0f, 0.0f)) << "standing";
  EXPECT_EQ(enemy.info->rotation(), room->player.camera->transform()->rotation()) << "its name faces the camera";
}

TEST_F(RoomAvatar, ShowsOnlyOnTheOverviewAndAtADistance) {
  struct Case {
    const char* name;
    void (*arrange)(Room&);
    bool shown;
  };
  for (const Case& c : {
           Case{"the overview", +[](Room&) {}, true},
           Case{"zoomed once", +[](Room& r) { r.player.camState.stack.resize(1); }, false},
           Case{"zoomed twice", +[](Room& r) { r.player.camState.stack.resize(2); }, false},
           Case{"hidden by the tutorial", +[](Room& r) { r.tutorialOpponentHidden = true; }, false},
           Case{"closer than 2 to the camera",
                +[](Room& r) {
                  const engine::Vector3 camera = r.player.camera->transform()->position();
                  r.enemyPlayer->go->transform()->setPosition(engine::Vector3(camera.x, 0.0f, camera.z - 1.99f));
                },
                false},
           Case{"the opponent has won, the cinematic camera off",
                +[](Room& r) {
                  r.opponentWon = std::make_unique<OpponentWon>();
                  r.shared->cinematicCamera->setEnabled(false);
                },
                false},
           Case{"the opponent has won, the cinematic camera on",
                +[](Room& r) {
                  r.opponentWon = std::make_unique<OpponentWon>();
                  r.shared->cinematicCamera->setEnabled(true);
                },
                true},
       }) {
    SCOPED_TRACE(c.name);
    EnemyPlayer& enemy = startMatch();
    c.arrange(*room);
    frame();
    EXPECT_EQ(enemy.go->activeSelf(), c.shown);
  }
}

TEST_F(RoomAvatar, WalksItsPathOnTheFloor) {
  EnemyPlayer& enemy = startMatch();
  // A path of two points on the floor, taken from a little above it: the snap puts it down.
  const engine::Vector3 first = avatar()->position() + engine::Vector3(1.0f, 0.0f, 0.0f);
  const engine::Vector3 second = first + engine::Vector3(0.0f, 0.0f, 1.0f);
  avatar()->setPosition(avatar()->position() + engine::Vector3(0.0f, 0.3f, 0.0f));
  const engine::Vector3 from = avatar()->position();
  enemy.curvePoints = {first, second};
  enemy.curPointIndex = 0;
  enemy.targetPos = first;
  enemy.moving = true;
  enemy.snapToFloor = true;

  frame();
  const engine::Vector3 stepped = avatar()->position();
  EXPECT_EQ(stepped.y, 0.0f) << "on the floor";
  EXPECT_NEAR(engine::Vector3::distance(engine::Vector3(stepped.x, from.y, stepped.z), from),
              5.0f / 60.0f * (1.0f / engine::Vector3::distance(from, first)), 1e-5f)
      << "5 units a second, the floor taking the height";
  EXPECT_TRUE(enemy.animator->getBool(enemy.runHash));
  const engine::Vector3 heading = avatar()->forward();
  EXPECT_NEAR(heading.x, 1.0f, 1e-5f) << "it looks where it goes, level";
  int frames = 1;
  while (enemy.moving && frames < 200) {
    frame();
    ++frames;
    EXPECT_EQ(avatar()->position().y, 0.0f) << "snapped to the floor, frame " << frames;
  }
  EXPECT_FALSE(enemy.moving);
  EXPECT_EQ(enemy.curPointIndex, 1);
  // 2 units at 5 a second, with a frame at the turn and one at the end.
  EXPECT_NEAR(frames / 60.0f, 2.0f / 5.0f, 3.0f / 60.0f);
  frame();
  EXPECT_FALSE(enemy.animator->getBool(enemy.runHash));
  EXPECT_EQ(avatar()->rotation(), engine::Quaternion::euler(0.0f, 180.0f, 0.0f)) << "standing, it turns to the camera";
}

TEST_F(RoomAvatar, OffTheFloorItKeepsItsHeight) {
  EnemyPlayer& enemy = startMatch();
  avatar()->setPosition(engine::Vector3(40.0f, 0.7f, 0.0f));
  enemy.targetPos = engine::Vector3(45.0f, 0.0f, 0.0f);
  enemy.curvePoints = {enemy.targetPos};
  enemy.moving = true;
  enemy.snapToFloor = true;
  frame();
  EXPECT_EQ(avatar()->position().y, 0.7f);
  EXPECT_GT(avatar()->position().x, 40.0f);
}

}  // namespace
