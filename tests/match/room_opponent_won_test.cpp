// The opponent-won scene in the theme room: the server names the opponent the winner, the
// cinematic camera follows the avatar out through the door (which opens and closes unless it
// stood open), then play comes back with the bonus panel's two 30-s windows; over the real match
// server the loser goes on from there to "MatchEnd" when the bonus time is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "backend/globals.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "match/battleship_game.h"
#include "match/door_lock.h"
#include "room/room_shared.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"

namespace {

using testing_support::LoopbackMatch;

constexpr float kOneFrame = 1.0f / 60.0f;

bool activeSelf(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

engine::Vector2 anchored(const engine::Component* component) {
  return dynamic_cast<const engine::RectTransform*>(component->transform())->anchoredPosition();
}

class OpponentWonScene : public testing_support::MatchRoomTest {
 protected:
  void SetUp() override {
    ASSERT_NE(startMatch(), nullptr);
    ASSERT_TRUE(room->enemyPlayer && room->enemyPlayer->go && room->doorSeg);
    ASSERT_FALSE(room->doorSeg->anims.empty());
  }
  void TearDown() override { releaseMatchEnd(); }

  // The server's result naming the opponent, the match going on.
  void opponentWins() {
    auto data = std::make_shared<NetGameFinished>();
    data->winnerId = "mm-them";
    data->exit = false;
    deliver(NetMessage::SERVER_GAME_FINISHED, data);
  }
  AnimatedTransform& leaf() const { return *room->doorSeg->anims.front()->anim; }
  engine::Camera& cinematic() const { return *room->shared->cinematicCamera; }
  bool cutsceneRuns() const { return cinematic().enabled(); }
  engine::Vector3 avatarAt() const { return room->enemyPlayer->go->transform()->position(); }
  engine::Vector3 exitPoint() const {
    return room->doorSeg->transform()->position() - engine::Vector3(0.0f, 0.0f, 6.0f);
  }
  engine::NavMeshObstacle* doorObstacle() const {
    return room->doorSeg->getComponentInChildren<engine::NavMeshObstacle>(true);
  }
  BattleshipRefs& bars() const { return *room->shared->battleshipRefs->getComponent<BattleshipRefs>(); }
  bool lockLit(std::size_t i) const { return room->getDoorLocks().at(i)->getComponent<engine::Renderer>()->enabled(); }
  bool blockedBy(const std::string& source) const {
    const std::vector<std::string> sources = blockSources();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
  }

  // What the cutscene did, frame by frame, until the cinematic camera went off (at most 1200). A
  // play after a pause only marks its first frame, so what the scene saw when it set the door
  // going is what stood in the frame before the leaf moved.
  struct Run {
    int frames = 0;
    float cameraOffAtDoor = -1.0f;  // the camera's distance from its target as the door was set going
    float avatarAtClosing = -1.0f;  // the avatar's distance from the exit point as the door was set closing
    float avatarAtEnd = -1.0f;
    float leafMost = 0.0f;
    bool leafMoved = false;
  };
  Run runCutscene() {
    Run run;
    float leafBefore = leaf().current;
    bool opening = false;
    bool closing = false;
    float cameraBefore = -1.0f;
    float avatarBefore = -1.0f;
    while (cutsceneRuns() && run.frames < 1200) {
      frame();
      ++run.frames;
      const float now = leaf().current;
      if (now > leafBefore && !opening) {
        opening = true;
        run.cameraOffAtDoor = cameraBefore;
      }
      if (now < leafBefore && !closing) {
        closing = true;
        run.avatarAtClosing = avatarBefore;
      }
      run.leafMoved = run.leafMoved || now != leafBefore;
      run.leafMost = std::max(run.leafMost, now);
      leafBefore = now;
      const engine::Vector3 rest =
          room->roomCollection.rooms[static_cast<std::size_t>(room->roomDataIndex)].startCam->transform()->position();
      cameraBefore = engine::Vector3::distance(cinematic().transform()->position(),
                                               engine::Vector3(avatarAt().x, rest.y, rest.z));
      avatarBefore = engine::Vector3::distance(avatarAt(), exitPoint());
    }
    run.avatarAtEnd = engine::Vector3::distance(avatarAt(), exitPoint());
    return run;
  }
};

TEST_F(OpponentWonScene, AtRestTheCinematicCameraBarsAndBonusPanelAreOff) {
  EXPECT_FALSE(cinematic().enabled());
  EXPECT_TRUE(room->player.camera->enabled());
  EXPECT_FALSE(activeSelf(bars().blackBarTop.get()));
  EXPECT_FALSE(activeSelf(bars().blackBarBottom.get()));
  EXPECT_FALSE(activeSelf(GameplayUI::SafeArea_OpponentWon.get()));
  ASSERT_NE(doorObstacle(), nullptr);
  EXPECT_TRUE(doorObstacle()->enabled()) << "the door is shut for the avatar";
}

TEST_F(OpponentWonScene, TheCutsceneWalksTheAvatarOutThroughTheDoorAndGivesPlayBack) {
  room->addDoorLock();
  SegCamArea* area = room->doorSeg->camAreas.front().get();
  const engine::Transform* pose = area->cameras.front()->transform();
  room->zoomCameraTo(pose->position(), pose->rotation(), area, area, 1.0f);
  ASSERT_TRUE(room->isCamZoomed());

  opponentWins();
  ASSERT_TRUE(room->opponentWon);
  EXPECT_FALSE(room->opponentWon->doorWasAlreadyOpen);
  // The start: every input held, back on the overview, the lock put away, the cinematic camera
  // on where the player's camera stood, the HUD away, the door open to the avatar.
  EXPECT_TRUE(blockedBy("OpponentWon"));
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_ALL, "test"));
  EXPECT_FALSE(room->isCamZoomed());
  EXPECT_FALSE(lockLit(0));
  EXPECT_TRUE(cinematic().enabled());
  EXPECT_FALSE(room->player.camera->enabled());
  EXPECT_FALSE(activeSelf(GameplayUI::SafeArea_Score.get()));
  EXPECT_FALSE(activeSelf(GameplayUI::SafeArea_InventoryPowerups.get()));
  EXPECT_FALSE(doorObstacle()->enabled());
  EXPECT_TRUE(room->analyticData.opponentWon);

  // The bars slide in over 0.7 s from 200 above and below.
  ASSERT_TRUE(activeSelf(bars().blackBarTop.get()));
  ASSERT_TRUE(activeSelf(bars().blackBarBottom.get()));
  std::vector<float> top{anchored(bars().blackBarTop.get()).y};
  for (int i = 0; i < 42; ++i) {
    frame();
    top.push_back(anchored(bars().blackBarTop.get()).y);
  }
  EXPECT_GT(top[40], 0.0f);
  EXPECT_EQ(top[41], 0.0f);
  EXPECT_EQ(anchored(bars().blackBarBottom.get()), engine::Vector2(0.0f, 0.0f));

  const Run run = runCutscene();
  ASSERT_FALSE(cutsceneRuns()) << "the cutscene ends";
  EXPECT_LT(run.cameraOffAtDoor, 0.1f) << "the door waits for the camera to settle";
  EXPECT_EQ(run.leafMost, 1.0f) << "the door opened";
  EXPECT_EQ(leaf().current, 0.0f) << "and closed again";
  EXPECT_LT(run.avatarAtClosing, 4.0f);
  EXPECT_GE(run.avatarAtClosing, 4.0f - 5.0f * kOneFrame - 1e-4f) << "it closes as the avatar comes within 4 of the exit";

  // Play is given back: the lock, the camera, the input, the HUD, the bonus panel.
  EXPECT_TRUE(lockLit(0));
  EXPECT_FALSE(room->enemyPlayer->snapToFloor);
  EXPECT_TRUE(room->player.camera->enabled());
  EXPECT_FALSE(blockedBy("OpponentWon"));
  EXPECT_FALSE(activeSelf(bars().blackBarTop.get()));
  EXPECT_FALSE(activeSelf(bars().blackBarBottom.get()));
  EXPECT_TRUE(doorObstacle()->enabled());
  EXPECT_TRUE(activeSelf(GameplayUI::SafeArea_Score.get()));
  EXPECT_FALSE(activeSelf(GameplayUI::SafeArea_InventoryPowerups.get()));
  EXPECT_TRUE(activeSelf(GameplayUI::SafeArea_OpponentWon.get()));
  // The early-out button slides in over 0.3 s.
  const engine::Vector2 open = TopUI::SafeArea_Menu_EarlyOutOpen->anchoredPosition();
  for (int i = 0; i < 16; ++i) frame();
  EXPECT_NE(anchored(TopUI::SafeArea_Menu_EarlyOutButton.get()), open);
  frame();
  EXPECT_EQ(anchored(TopUI::SafeArea_Menu_EarlyOutButton.get()), open);
  EXPECT_FALSE(room->enemyPlayer->go->activeSelf()) << "the avatar stays hidden";
}

TEST_F(OpponentWonScene, TheWalkOutEndsWithinReachOfTheExitByTheme) {
  struct Case {
    const char* theme;
    bool doorOpen;
    float reach;
  };
  for (const Case& c : {Case{"DetectiveOffice", true, 4.0f}, Case{"PirateShip", true, 3.5f},
                        Case{"PirateShip", false, 3.5f}}) {
    SCOPED_TRACE(std::string(c.theme) + (c.doorOpen ? ", the door open" : ", the door shut"));
    if (!room) {
      ASSERT_NE(startMatch(), nullptr);
    }
    room->roomCollection.theme = c.theme;
    if (c.doorOpen) AnimatedTransform::setCurrent(leaf(), 1.0f, AnimatedTransform::FLAG_ALL);
    opponentWins();
    EXPECT_EQ(room->opponentWon->doorWasAlreadyOpen, c.doorOpen);
    const Run run = runCutscene();
    ASSERT_FALSE(cutsceneRuns());
    if (c.doorOpen) {
      EXPECT_FALSE(run.leafMoved) << "a door that stood open neither opens nor closes";
      EXPECT_EQ(leaf().current, 1.0f);
      EXPECT_LT(run.avatarAtEnd, c.reach);
      EXPECT_GE(run.avatarAtEnd, c.reach - 5.0f * kOneFrame - 1e-4f);
    } else {
      EXPECT_LT(run.avatarAtClosing, c.reach);
      EXPECT_GE(run.avatarAtClosing, c.reach - 5.0f * kOneFrame - 1e-4f);
      EXPECT_EQ(leaf().current, 0.0f);
    }
    releaseMatchEnd();
    room = nullptr;
  }
}

TEST_F(OpponentWonScene, InTheSpaceshipTheAvatarTumblesFromItsFirstStepOnTheFloor) {
  room->roomCollection.theme = "Spaceship";
  opponentWins();
  OpponentWon& won = *room->opponentWon;
  int frames = 0;
  for (engine::Vector3 at = avatarAt(); avatarAt() == at && frames < 600; ++frames) {
    EXPECT_FALSE(won.spaceshipExitAnimation) << "not before the walk";
    frame();
  }
  EXPECT_TRUE(won.spaceshipExitAnimation) << "its first step is on the floor";
  EXPECT_NEAR(won.spaceshipExitAnimationDirection.magnitude(), 1.0f, 1e-5f);
  runCutscene();
  ASSERT_FALSE(cutsceneRuns());
  const engine::Quaternion before = room->enemyPlayer->go->transform()->rotation();
  frame();
  EXPECT_FALSE(room->enemyPlayer->go->activeSelf());
  EXPECT_NE(room->enemyPlayer->go->transform()->rotation(), before) << "hidden, it keeps tumbling";
}

TEST_F(OpponentWonScene, TheTimedTasksStandStillThroughTheCutscene) {
  struct Case {
    const PID* id;
    float (*left)(const Condition&, float now);  // what the task has left at game time `now`
  };
  const Case cases[] = {
      {&ConditionIds::Fire, [](const Condition& c, float) { return c.fireTime - c.fireTimer; }},
      {&ConditionIds::Quest, [](const Condition& c, float now) { return c.questReqTime - (now - c.questStartTime); }},
      {&ConditionIds::Daze, [](const Condition& c, float) { return c.fireTimer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id->value());
    if (!room) {
      ASSERT_NE(startMatch(), nullptr);
    }
    auto task = std::make_shared<Condition>();
    task->id = *c.id;
    task->fireTime = Room::FIRE_TIME;
    task->fireTimer = *c.id == ConditionIds::Daze ? 10.0f : 2.0f;
    task->reqCount = 5;
    task->questStartTime = engine::Time::time();
    task->questReqTime = 25.0f;
    room->player.conditions.push_back(task);
    frame();
    opponentWins();
    const float atStart = c.left(*task, engine::Time::time());
    std::vector<float> during;
    while (cutsceneRuns() && during.size() < 1200) {
      frame();
      during.push_back(c.left(*task, engine::Time::time()));
    }
    ASSERT_FALSE(cutsceneRuns());
    ASSERT_GT(during.size(), 60u);
    for (float left : during) EXPECT_NEAR(left, atStart, 1e-3f);
    frame();
    EXPECT_NEAR(c.left(*task, engine::Time::time()), atStart - kOneFrame, 1e-3f) << "it goes on after the cutscene";
    releaseMatchEnd();
    room = nullptr;
  }
}

TEST_F(OpponentWonScene, AFriendlyMatchShowsNoBonusPanel) {
  for (bool friendly : {false, true}) {
    SCOPED_TRACE(friendly ? "friendly" : "regular");
    if (!room) {
      ASSERT_NE(startMatch(), nullptr);
    }
    Room::roomParams.friendly = friendly;
    opponentWins();
    runCutscene();
    ASSERT_FALSE(cutsceneRuns());
    EXPECT_EQ(activeSelf(GameplayUI::SafeArea_OpponentWon.get()), !friendly);
    releaseMatchEnd();
    room = nullptr;
  }
}

// s seconds into the bonus time (after the scene's first 10 s): the masks close over each window,
// the text counts down the window's seconds, and past 60 s it is gone.
TEST_F(OpponentWonScene, TheBonusPanelCountsDownTwoWindows) {
  // 38 to 357, eased in and out over the window.
  auto mask = [](float t) { return 38.0f + 319.0f * (3.0f * t * t - 2.0f * t * t * t); };
  struct Case {
    float s;
    float mask0;
    float mask1;
    const char* text;  // null: hidden
  };
  const Case cases[] = {
      {-5.0f, 38.0f, 38.0f, "35s"},  // a 5-s cutscene
      {5.0f, mask(5.0f / 30.0f), 38.0f, "25s"},  // a 15-s cutscene: 25 s left when first shown
      {15.0f, 197.5f, 38.0f, "15s"},
      {29.5f, mask(29.5f / 30.0f), 38.0f, "00s"},
      {31.0f, 357.0f, mask(1.0f / 30.0f), "29s"},
      {45.0f, 357.0f, 197.5f, "15s"},
      {60.5f, 357.0f, 357.0f, nullptr},
      {75.0f, 357.0f, 357.0f, nullptr},
  };
  opponentWins();
  runCutscene();
  ASSERT_FALSE(cutsceneRuns());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    // The next frame's real time minus the scene's start is 10 + s.
    room->opponentWon->time = engine::Time::realtimeSinceStartup() + kOneFrame - 10.0f - c.s;
    frame();
    EXPECT_NEAR(anchored(GameplayUI::SafeArea_OpponentWon_Elements_Slots_Slot0_Mask_Closing.get()).x, c.mask0, 0.05f);
    EXPECT_NEAR(anchored(GameplayUI::SafeArea_OpponentWon_Elements_Slots_Slot1_Mask_Closing.get()).x, c.mask1, 0.05f);
    engine::Text* text = GameplayUI::SafeArea_OpponentWon_Elements_Time.get();
    EXPECT_EQ(activeSelf(text), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text->text, c.text);
    }
  }
}

TEST(OpponentWonBonusText, ShowsTheSecondsFieldOfTheTimeLeft) {
  const std::pair<float, const char*> cases[] = {
      {30.0f, "30s"}, {25.0f, "25s"}, {24.9999f, "25s"}, {24.4f, "24s"}, {9.0f, "09s"}, {0.2f, "00s"},
  };
  for (const auto& [left, text] : cases) EXPECT_EQ(Room::bonusCountdownText(left), text) << left;
}

// Over the real match server, its protocol player the winner: the loser's room plays the scene,
// plays on in the bonus time, and the server's final result at its end switches to "MatchEnd".
class OpponentWonServer : public testing_support::RoomSceneTest {
 protected:
  // The real match connection is closed to the end, so that it reports nothing into a later test.
  ~OpponentWonServer() override {
    NetClient::disconnect();
    auto pump = [] { Globals::update(true); };
    LoopbackMatch::until(pump, [] { return NetClient::instance->status == NetStatus::Disconnected; });
    for (int i = 0; i < 5; ++i) pump();
  }
  static void step() { engine::Host::step(1); }
  static bool matchEndActive() {
    const engine::Scene* scene = engine::SceneManager::activeScene();
    return scene && scene->name() == "MatchEnd";
  }
  // A few real-time limits in a row: the bonus time runs on the server's clock.
  template <class Done>
  static bool longUntil(Done done) {
    for (int i = 0; i < 4; ++i) {
      if (LoopbackMatch::until(step, done)) return true;
    }
    return false;
  }

  LoopbackMatch match{match_testing::testSettings(1, std::chrono::seconds(8))};
};

TEST_F(OpponentWonServer, TheLoserWatchesTheOpponentLeavePlaysOnAndReachesMatchEnd) {
  ASSERT_TRUE(match.handOver());
  room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->mp && room->mp->sentGameReady; }));
  match.opponent->send(NetMessage::CLIENT_GAME_LOADED);
  match.opponent->expect(NetMessage::SERVER_GAME_START);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->roomFadeIn; }));
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->roomFadeIn; }));
  match.opponent->points(0);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->countdown; }));
  std::string opponentId;
  for (const auto& c : *NetClient::instance->connections) {
    if (c && !c->isLocal) opponentId = c->mmId;
  }

  const int max = room->player.progress.maxPoints;
  match.opponent->points(max, max);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->opponentWon != nullptr; }));
  engine::Camera* cinematic = room->shared->cinematicCamera.get();
  EXPECT_TRUE(cinematic->enabled());
  EXPECT_TRUE(room->isInputBlocked(Room::BLOCK_ALL, "test"));
  EXPECT_FALSE(room->exitProcess) << "the loser plays on";

  float leafMost = 0.0f;
  ASSERT_TRUE(LoopbackMatch::until(
      [&] {
        step();
        leafMost = std::max(leafMost, room->doorSeg->anims.front()->anim->current);
      },
      [&] { return !cinematic->enabled(); }));
  EXPECT_EQ(leafMost, 1.0f) << "the door opened for the winner";
  EXPECT_FALSE(room->isInputBlocked(Room::BLOCK_SCENE, "test")) << "play comes back";
  EXPECT_TRUE(GameplayUI::SafeArea_OpponentWon->gameObject()->activeSelf());
  EXPECT_FALSE(room->matchEnded) << "the bonus time runs";

  ASSERT_TRUE(longUntil(matchEndActive)) << "the server ends the bonus time";
  EXPECT_EQ(MatchEnd::matchEndParams.winnerId, opponentId);
  EXPECT_EQ(engine::findObjectOfType<Room>(), nullptr) << "the room scene is gone";
}

}  // namespace
