// The opponent-won scene: once the opponent has escaped, a cinematic camera follows their avatar
// to the door, the door opens, the avatar walks out and the door closes again; then the local
// player plays on in the bonus time, shown as two 30-second windows that start 10 s after the
// scene began, until the server ends the match. The scene and the bonus run on real time.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/tween/corvel_tween.h"
#include "match/battleship_game.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"
#include "versus/match_start.h"

namespace {

// Runs the scene on one record, opponentWon, which startOpponentWon creates and updateOpponentWon
// uses unchecked, so the start must come first. The cinematic camera's enabled flag decides which
// half runs. While it is on, stepOpponentWonCutscene goes through its stages anew in each call and
// returns at the first one that is not done. endOpponentWonCutscene switches it off and gives back
// what the start took away, such as input, door locks and obstacles; after that the bonus display
// is computed afresh from the clock.
constexpr float kBarsOffset = 200.0f;
constexpr float kBarsSlideTime = 0.7f;
constexpr float kEarlyOutSlideTime = 0.3f;
constexpr float kCameraSettled = 0.1f;
constexpr float kExitBehindDoor = 6.0f;
constexpr float kExitNavRadius = 10.0f;
// Measured to the exit point, 6 units past the door along z. An avatar walking straight towards it
// therefore counts as out about 2 units past the door, or 2.5 in the pirate ship.
constexpr float kExitReach = 4.0f;
constexpr float kExitReachPirateShip = 3.5f;  // its doorway is narrower
constexpr float kBonusWindow = 30.0f;
constexpr float kMaskFromX = 38.0f;
constexpr float kMaskToX = 357.0f;

// Acts only on a change, so it can be called each frame, as the bonus display does; a null
// component is passed over.
void showSceneObject(engine::Component* component, bool shown) {
  if (component && component->gameObject()->activeSelf() != shown) component->gameObject()->setActive(shown);
}

BattleshipRefs* barsOf(const RoomShared* shared) {
  return shared && shared->battleshipRefs ? shared->battleshipRefs->getComponent<BattleshipRefs>() : nullptr;
}

// Switched off for the cutscene, so that the obstacles on the door do not bar the avatar's way
// out, and on again at its end.
void setNavObstacles(Segment* door, bool enabled) {
  if (!door) return;
  for (engine::NavMeshObstacle* obstacle : door->getComponentsInChildren<engine::NavMeshObstacle>(true)) {
    obstacle->setEnabled(enabled);
  }
}

// Euler angles damped the short way round: 350 degrees goes to 10 through 0, not back through 180.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // For 350 and 10 the delta is 20, so the damping runs towards 370, which is the same angle as
  // 10.
  return engine::Mathf::smoothDamp(current, current + engine::Mathf::deltaAngle(current, target), velocity,
                                   smoothTime, engine::Mathf::Infinity, deltaTime);
}

void setMaskX(engine::Image* mask, float x) {
  if (!mask) return;
  engine::RectTransform* rect = mask->rectTransform();
  rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

}  // namespace

std::string Room::bonusCountdownText(float secondsLeft) {
  // A duration of whole milliseconds (the nearest), of which the seconds field shows: a window
  // that began 5 s ago reads 25 even when the clock stands a hair past it.
  const long long millis = static_cast<long long>(std::floor(static_cast<double>(secondsLeft) * 1000.0 + 0.5));
  // With 24.9996 s left, 25000 ms show as 25s; with 24.4 s left it reads 24s. The remainder by 60
  // drops whole minutes and leaves at most two digits, which fit the buffer.
  const long long seconds = millis / 1000 % 60;
  char text[8];
  std::snprintf(text, sizeof text, "%02llds", seconds < 0 ? -seconds : seconds);
  return text;
}

void Room::resetOpponentWonScene() {
  // The theme's scene keeps its cinematic camera on: it is off until the opponent wins.
  if (shared && shared->cinematicCamera) shared->cinematicCamera->setEnabled(false);
  if (BattleshipRefs* refs = barsOf(shared.get())) {
    showSceneObject(refs->blackBarTop.get(), false);
    showSceneObject(refs->blackBarBottom.get(), false);
  }
  showSceneObject(GameplayUI::SafeArea_OpponentWon.get(), false);
}

void Room::startOpponentWon() {
  // 1.
  opponentWon = std::make_unique<OpponentWon>();
  opponentWon->time = engine::Time::realtimeSinceStartup();
  bool allMoved = true;
  if (doorSeg) {
    for (const engine::Ref<SegAnimation>& anim : doorSeg->anims) {
      if (anim && anim->anim && !(anim->anim->current > 0.0f)) allMoved = false;
    }
  }
  // True if each door animation has left 0, so a door still opening counts as open, and so does a
  // room without a door. The cutscene then waits for the door's animations to reach their end, but
  // neither plays nor closes them.
  opponentWon->doorWasAlreadyOpen = allMoved;
  opponentWon->doorAnimationFinished = false;
  // 2.
  blockInput(BLOCK_ALL, "OpponentWon");
  zoomOutEntirely();
  tempRemoveDoorLocks();
  // 3.
  startCinematicCamera();
  // 4.
  showSceneObject(GameplayUI::SafeArea_Score.get(), false);
  showSceneObject(GameplayUI::SafeArea_InventoryPowerups.get(), false);
  setNavObstacles(doorSeg.get(), false);
  toggleMainGameplayUI(false, false, false, false);
  // 5.
  if (BattleshipRefs* refs = barsOf(shared.get())) {
    auto slide = [this](engine::RectTransform* bar, float from) {
      if (!bar) return;
      showSceneObject(bar, true);
      bar->setAnchoredPosition({0.0f, from});
      if (twPlayer) {
        CorvelTween::tweenAnchorPos(bar, *twPlayer, engine::Vector3(0.0f, from, 0.0f), engine::Vector3::zero,
                                    kBarsSlideTime);
      } else {
        bar->setAnchoredPosition({0.0f, 0.0f});
      }
    };
    slide(refs->blackBarTop.get(), kBarsOffset);
    slide(refs->blackBarBottom.get(), -kBarsOffset);
  }
  // 6.
  analyticData.opponentWon = true;
  // Without a cinematic camera there is nothing to watch: play goes on at once.
  if (!shared || !shared->cinematicCamera) {
    engine::logError("startOpponentWon: the room has no cinematic camera; the cutscene is skipped");
    endOpponentWonCutscene();
  }
}

void Room::startCinematicCamera() {
  engine::Camera* cinematic = shared ? shared->cinematicCamera.get() : nullptr;
  if (!cinematic) return;
  // Taking over the player camera's pose lets the view glide from where the player was looking
  // instead of jumping. Without a player camera it starts from its own pose.
  if (player.camera) {
    player.camera->setEnabled(false);
    cinematic->transform()->setPosition(player.camera->transform()->position());
    cinematic->transform()->setRotation(player.camera->transform()->rotation());
  }
  cinematic->setEnabled(true);
  // smoothDamp carries its velocity from frame to frame, so leftovers would give the new movement
  // a push.
  cinematicCameraVelocity = engine::Vector3::zero;
  cinematicCameraRotVelocity = engine::Vector3::zero;
}

engine::Vector3 Room::updateCinematicCamera() {
  engine::Transform* camera = shared->cinematicCamera->transform();
  const engine::GameObject* startCam = roomDataIndex >= 0 &&
                                               static_cast<std::size_t>(roomDataIndex) < roomCollection.rooms.size()
                                           ? roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)].startCam.get()
                                           : nullptr;
  // Without a start camera the current pose is its own rest pose, so the camera only follows the
  // avatar along x.
  const engine::Vector3 rest = startCam ? startCam->transform()->position() : camera->position();
  const engine::Vector3 restAngles = startCam ? startCam->transform()->eulerAngles() : camera->eulerAngles();
  const float avatarX = enemyPlayer && enemyPlayer->go ? enemyPlayer->go->transform()->position().x : rest.x;
  const engine::Vector3 target(avatarX, rest.y, rest.z);
  const float dt = engine::Time::deltaTime();
  camera->setPosition(engine::Mathf::smoothDamp(camera->position(), target, cinematicCameraVelocity,
                                                CINEMATIC_CAMERA_SMOOTH, engine::Mathf::Infinity, dt));
  const engine::Vector3 angles = camera->eulerAngles();
  camera->setEulerAngles(
      {smoothDampAngle(angles.x, restAngles.x, cinematicCameraRotVelocity.x, CINEMATIC_CAMERA_SMOOTH, dt),
       smoothDampAngle(angles.y, restAngles.y, cinematicCameraRotVelocity.y, CINEMATIC_CAMERA_SMOOTH, dt),
       smoothDampAngle(angles.z, restAngles.z, cinematicCameraRotVelocity.z, CINEMATIC_CAMERA_SMOOTH, dt)});
  return target;
}

void Room::updateOpponentWon() {
  if (shared && shared->cinematicCamera && shared->cinematicCamera->enabled()) stepOpponentWonCutscene();
  // The flag is read again rather than using an else: the step above may have just ended the
  // cutscene, and the bonus then begins in the same frame.
  if (!shared || !shared->cinematicCamera || !shared->cinematicCamera->enabled()) updateOpponentWonBonus();
}

void Room::stepOpponentWonCutscene() {
  OpponentWon& won = *opponentWon;
  // 1. The timed tasks stand still: each clock that moved this frame is put back. Fire and Daze
  // count only while their task runs; Quest's deadline is on the game clock and always moves.
  const float dt = engine::Time::deltaTime();
  const std::shared_ptr<Condition> running = runningCondition();
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (!condition) continue;
    // A deadline of 100 at game time 90 leaves 10 s; after a frame of 0.02 s both have moved, to
    // 100.02 and 90.02, and 10 s are still left.
    if (condition->id == ConditionIds::Quest) condition->questReqTime += dt;
    if (condition != running) continue;
    if (condition->id == ConditionIds::Fire) condition->fireTimer -= dt;
    if (condition->id == ConditionIds::Daze) condition->fireTimer += dt;
  }
  // 2.-3.
  const engine::Vector3 target = updateCinematicCamera();
  // The target follows the avatar's x, so this holds back the later stages on each frame, also
  // while the avatar is walking, until the camera has caught up.
  if (engine::Vector3::distance(shared->cinematicCamera->transform()->position(), target) >= kCameraSettled) return;
  // 4.
  std::vector<AnimatedTransform*> doorAnims;
  if (doorSeg) {
    for (const engine::Ref<SegAnimation>& anim : doorSeg->anims) {
      if (anim && anim->anim) doorAnims.push_back(anim->anim.get());
    }
  }
  // Once set, the opening is not played again; otherwise the next frame would open the door that
  // the last stage is closing.
  if (!won.doorAnimationFinished) {
    bool finished = true;
    for (AnimatedTransform* anim : doorAnims) {
      const bool atEnd = won.doorWasAlreadyOpen ? anim->current >= 1.0f
                                                : AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL);
      // atEnd is worked out before the &&, so each animation gets its step in this frame; a
      // short-circuit would hold back those after an unfinished one.
      finished = finished && atEnd;
    }
    won.doorAnimationFinished = finished;
    if (!finished) return;
  }
  // 5.-6.
  if (doorSeg && enemyPlayer && enemyPlayer->go) {
    EnemyPlayer& enemy = *enemyPlayer;
    const engine::Vector3 exit = doorSeg->transform()->position() - engine::Vector3(0.0f, 0.0f, kExitBehindDoor);
    if (!enemy.moving) {
      engine::NavMeshHit hit;
      if (engine::NavMesh::samplePosition(exit, hit, kExitNavRadius, engine::NavMesh::AllAreas)) {
        setEnemyPlayerNewDirectTarget(hit.position, engine::NavMesh::AllAreas);
      }
      enemy.snapToFloor = true;
    }
    const float reach = roomCollection.theme == RoomThemes::PIRATE_SHIP ? kExitReachPirateShip : kExitReach;
    // If no path could be set, moving is still false here, and the scene goes on instead of
    // waiting for an avatar that does not walk.
    if (enemy.moving && engine::Vector3::distance(enemy.go->transform()->position(), exit) >= reach) return;
  }
  // 7.
  if (!won.doorWasAlreadyOpen) {
    bool closed = true;
    for (AnimatedTransform* anim : doorAnims) {
      closed = AnimatedTransform::play(*anim, true, AnimatedTransform::FLAG_ALL) && closed;
    }
    if (!closed) return;
  }
  endOpponentWonCutscene();
}

void Room::endOpponentWonCutscene() {
  // 1.
  tempAddDoorLocks();
  if (enemyPlayer) enemyPlayer->snapToFloor = false;
  // 2.
  if (shared && shared->cinematicCamera) shared->cinematicCamera->setEnabled(false);
  if (player.camera) player.camera->setEnabled(true);
  unblockInput(BLOCK_ALL, "OpponentWon");
  // 3.
  if (BattleshipRefs* refs = barsOf(shared.get())) {
    showSceneObject(refs->blackBarTop.get(), false);
    showSceneObject(refs->blackBarBottom.get(), false);
  }
  setNavObstacles(doorSeg.get(), true);
  // 4. The score comes back; the powerup row stays away, there is no one left to throw at.
  showSceneObject(GameplayUI::SafeArea_Score.get(), true);
  toggleMainGameplayUI(false, true, true, false);
  // In a friendly match the panel is not shown, though the bonus update goes on writing to its
  // elements.
  if (!roomParams.friendly) showSceneObject(GameplayUI::SafeArea_OpponentWon.get(), true);
  engine::Button* earlyOut = TopUI::SafeArea_Menu_EarlyOutButton.get();
  auto* earlyOutRect = earlyOut ? dynamic_cast<engine::RectTransform*>(earlyOut->transform()) : nullptr;
  if (earlyOutRect && TopUI::SafeArea_Menu_EarlyOutOpen) {
    const engine::Vector2 open = TopUI::SafeArea_Menu_EarlyOutOpen->anchoredPosition();
    if (twPlayer) {
      CorvelTween::Extras extras;
      extras.easeCurve = CorvelTween::EaseCurve::EaseInOut();
      CorvelTween::tweenAnchorPos(earlyOutRect, *twPlayer, engine::Vector3(open.x, open.y, 0.0f),
                                  kEarlyOutSlideTime, extras);
    } else {
      earlyOutRect->setAnchoredPosition(open);
    }
  }
}

void Room::updateOpponentWonBonus() {
  // 1.
  const float s = engine::Time::realtimeSinceStartup() - opponentWon->time - OPPONENT_WON_CUTSCENE_DURATION;
  // The clamp holds each window at 0 before it starts and at 1 after it ends. At 55 s after the
  // scene began, s is 45, first is 1 and second is 0.5.
  const float first = engine::Mathf::clamp01(s / kBonusWindow);
  const float second = engine::Mathf::clamp01((s - kBonusWindow) / kBonusWindow);
  // 2.
  setMaskX(GameplayUI::SafeArea_OpponentWon_Elements_Slots_Slot0_Mask_Closing.get(),
           engine::Mathf::smoothStep(kMaskFromX, kMaskToX, first));
  // Halfway through its window the mask stands at 38 + 0.5 * 319 = 197.5.
  setMaskX(GameplayUI::SafeArea_OpponentWon_Elements_Slots_Slot1_Mask_Closing.get(),
           engine::Mathf::smoothStep(kMaskFromX, kMaskToX, second));
  // 3. Past both windows the panel stands as it is.
  engine::Text* countdown = GameplayUI::SafeArea_OpponentWon_Elements_Time.get();
  if (!countdown) return;
  const bool running = first < 1.0f || second < 1.0f;
  showSceneObject(countdown, running);
  // s is negative when the cutscene ended early: 6 s after the start it is -4 and the text reads
  // 34s. At 30 the second window takes over and reads 30s again; at 45 it reads 15s.
  if (running) countdown->text = bonusCountdownText(first < 1.0f ? kBonusWindow - s : 2.0f * kBonusWindow - s);
}
