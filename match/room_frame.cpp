// The room's frame: one fixed table of steps with their guards, run in order every frame, so that
// later steps see what earlier ones changed. Also the overlay fades, the exit step, the countdown,
// the HUD glides and the opponent's avatar.
#include <cstdio>
#include <sstream>
#include <string>

#include "backend/globals.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "match/room.h"
#include "room/camera_fov_adjuster.h"
#include "room/room_shared.h"
#include "room/seg_scriptable.h"
#include "ui/corvel_safe_area.h"
#include "ui/corvel_ui.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

// The guard of steps without a condition; `stepObserver` hears of them as run in each frame that
// gets that far.
bool always(const Room&) { return true; }

// A graphic's alpha, 0 without the graphic.
float alphaOf(const engine::Graphic* graphic) { return graphic ? graphic->color.a : 0.0f; }

// `setActive` is called only when the state changes, so the steps can call this every frame. A
// null component is ignored.
void setShown(engine::Component* component, bool shown) {
  if (component && component->gameObject()->activeSelf() != shown) component->gameObject()->setActive(shown);
}

void setShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->setActive(shown);
}

// The stream's default format drops trailing zeros: 3.0 becomes "3" and 2.5 stays "2.5", where
// `std::to_string` would give "3.000000".
std::string plainNumber(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// While one of these three conditions lasts, `updateMissingItemPanel` fades its panel out. Empty
// entries in the list are skipped.
bool hasConditionBlockingPanel(const Player& player) {
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && (condition->id == ConditionIds::Freeze || condition->id == ConditionIds::Dream ||
                      condition->id == ConditionIds::Squid)) {
      return true;
    }
  }
  return false;
}

// Each slot's anchored y glides to the opened row while the slot holds something, else to the
// closed one.
template <std::size_t N>
void glideSlots(const std::array<engine::Ref<engine::Button>, N>& slots, std::size_t used,
                const engine::Ref<engine::RectTransform>& opened, const engine::Ref<engine::RectTransform>& closed,
                std::array<float, N>& velocities, float deltaTime) {
  if (!opened || !closed) return;
  for (std::size_t i = 0; i < N; ++i) {
    // A missing slot is passed over but keeps its index, so the slots after it still compare their
    // own position with `used`.
    if (!slots[i]) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(slots[i]->transform());
    if (!rect) continue;
    // The slots open by count from the first one: with `used` at 2, slots 0 and 1 go to the opened
    // row and the rest to the closed one. A count above `N` opens them all.
    const float target = i < used ? opened->anchoredPosition().y : closed->anchoredPosition().y;
    const engine::Vector2 at = rect->anchoredPosition();
    // `smoothDamp` keeps its speed in `velocities[i]` between frames, so the caller has to pass
    // the same array each time. Only y moves; x stays as laid out.
    rect->setAnchoredPosition(
        {at.x, engine::Mathf::smoothDamp(at.y, target, velocities[i], 0.04f, engine::Mathf::Infinity, deltaTime)});
  }
}

}  // namespace

// The table is built once and shared: the entries capture nothing and get the room as an argument.
// A step's place is its number for `stepObserver`, so inserting one renumbers those after it.
// `FRAME_STEP_COUNT` has to match the number of entries, because `update` calls guard and step by
// index.
const std::array<Room::FrameStep, Room::FRAME_STEP_COUNT>& Room::frameSteps() {
  static const std::array<FrameStep, FRAME_STEP_COUNT> steps{{
      // 1. Time.
      {always, [](Room& r) { r.playTimer += engine::Time::deltaTime(); }},
      // 2. Touches, then the queued UI events.
      {always, [](Room& r) { r.handleInput(); }},
      // 3. The back key.
      {[](const Room&) { return engine::Input::getKeyDown(engine::KeyCode::Escape); },
       [](Room& r) {
         // The back key is handled as a click on the `androidBackButton` object. The flag is
         // cleared first, so that a value left from an earlier press does not count for this one.
         r.androidBackButtonConsumed = false;
         engine::GameObject* back = r.shared->androidBackButton.get();
         r.gameButtonClick(back ? back->getComponent<engine::Button>() : nullptr);
       }},
      // 4. Packets in, keep-alive, backend; the UI events were dispatched in step 2.
      {always, [](Room&) { Globals::update(true); }},
      // 5.
      {[](const Room&) { return roomParams.tutorial; }, [](Room& r) { r.tutorialUpdate(); }},
      // 6. Screen size.
      {[](const Room& r) {
         return engine::Device::screenWidth() != r.screenWidth || engine::Device::screenHeight() != r.screenHeight;
       },
       [](Room& r) {
         // The new size is stored at once, so the step runs once per change and not in every frame
         // after it.
         r.screenWidth = engine::Device::screenWidth();
         r.screenHeight = engine::Device::screenHeight();
         if (r.player.camera) CorvelUtils::CameraFovAdjuster::adjust(*r.player.camera, 16.0f / 9.0f, 45.0f);
         if (r.player.modalCamera) CorvelUtils::CameraFovAdjuster::adjust(*r.player.modalCamera, 16.0f / 9.0f, 45.0f);
       }},
      // 7. Orientation: the HUD is laid out again two frames after a rotation.
      {always,
       [](Room& r) {
         const engine::ScreenOrientation orientation = CorvelSafeArea::currentOrientation();
         if (orientation != r.toggleUI.lastOrientation) {
           r.toggleUI.lastOrientation = orientation;
           // A rotation seen in frame 100 is laid out in frame 102. Another one in frame 101 moves
           // the stamp, and the layout waits until 103.
           r.canvasUpdatePositionsFrame = engine::Time::frameCount();
         }
         if (r.canvasUpdatePositionsFrame >= 1 && engine::Time::frameCount() - r.canvasUpdatePositionsFrame >= 2) {
           r.updateUIPositions();
           r.toggleScoreUI(r.toggleUI.scoreState, true);
           // -1 means that no layout is pending; the check above accepts only stamps from 1 up.
           r.canvasUpdatePositionsFrame = -1;
         }
       }},
      // 8.
      {[](const Room& r) { return MatchStart::isMultiplayer && r.mp; }, [](Room& r) { r.networkStep(); }},
      // 9.
      {[](const Room& r) { return static_cast<bool>(r.exitProcess); }, [](Room& r) { r.exitStep(); }},
      // 10. The debug reload fades to black, then loads.
      {[](const Room& r) { return r.reloadRoomScene; },
       [](Room& r) {
         // The exact comparison works because `moveTowards` ends on the target itself and does not
         // pass it.
         if (overlayTowards(1.0f) != 1.0f) return;
         if (!engine::SceneManager::loadScene(r.reloadRoomSceneTheme)) {
           engine::logError("reloadRoom: the scene " + r.reloadRoomSceneTheme + " cannot be loaded; the room stays");
           // After a failed load the flag has to go, or the step would try again every frame. The
           // input block is lifted under its own name, and `roomFadeIn` lets step 11 bring the
           // room back from black, starting in this same frame.
           r.reloadRoomScene = false;
           r.unblockInput(BLOCK_ALL, "ReloadRoom");
           r.roomFadeIn = true;
         }
       }},
      // 11. An exit that has begun (a result that came while the room still faded in) fades to
      // black: a fade-in beside it would hold the overlay between the two for ever.
      {[](const Room& r) { return r.roomFadeIn && !r.exitProcess; }, [](Room& r) { r.fadeInStep(); }},
      // 12.
      {[](const Room& r) { return static_cast<bool>(r.countdown); },
       [](Room& r) {
         const RoomAudioLib* audioLib = r.shared->audioLib.get();
         // Stands in when there is no audio library, so that the countdown still runs, with an
         // empty clip list.
         static const std::vector<CorvelAudioClipRef> none;
         if (!r.countdown->update(audioLib ? audioLib->Countdown : none, engine::Time::time(),
                                  engine::Time::deltaTime())) {
           // `update` returning false means that the countdown is over; `finishCountdown` then
           // destroys the record, which turns this step's guard off.
           r.finishCountdown();
         }
       }},
      // 13.-14.
      {always, [](Room& r) { r.updateDragStops(); }},
      {always, [](Room& r) {
         r.stepCameraMove();
         r.updateCameraDragStops();
       }},
      // 15.
      {always, [](Room& r) { r.updateMissingItemPanel(); }},
      // 16.
      {[](const Room& r) { return r.walkSfx && r.player.camera; }, [](Room& r) { r.updateOwnFootsteps(); }},
      // 17.
      {always, [](Room& r) { r.updateSegScriptables(); }},
      // 18.
      {[](const Room& r) { return static_cast<bool>(r.modalScriptable); }, [](Room& r) { r.updatePenaltyPuzzle(); }},
      // 19.-20.
      {always, [](Room& r) { r.updateFramePoofs(); }},
      {always, [](Room& r) { r.updatePieceAnimations(); }},
      // 21.-25. The hint picture, the inventory's flights and animations, the slot tint.
      {always, [](Room& r) { r.updateItemHintZoom(); }},
      {always, [](Room& r) { r.updateInventory(); }},
      {always, [](Room& r) { r.updateInventoryDestroyAnims(); }},
      {always, [](Room& r) { r.updateInventoryFalseAnims(); }},
      {always, [](Room& r) { r.updateSlotTint(); }},
      // 26. The score panel glides to its target.
      {[](const Room&) { return static_cast<bool>(GameplayUI::SafeArea_Score_RootPoint_Elements); },
       [](Room& r) {
         engine::Transform* panel = GameplayUI::SafeArea_Score_RootPoint_Elements.get();
         // The glide works in x and y only, so the panel's z is read here and put back unchanged.
         const engine::Vector3 at = panel->position();
         const engine::Vector2 moved = r.toggleUI.glideScore({at.x, at.y}, engine::Time::deltaTime());
         panel->setPosition({moved.x, moved.y, at.z});
       }},
      // 27.
      {[](const Room& r) { return static_cast<bool>(r.enemyPlayer); }, [](Room& r) { r.updateEnemyPlayerWalk(); }},
      // 28.
      {always, [](Room& r) { r.updateSlotOpening(); }},
      // 29.
      {[](const Room& r) { return static_cast<bool>(r.enemyPlayer); }, [](Room& r) { r.updateEnemyPowerupPanel(); }},
      // 30.
      {always, [](Room& r) { r.updatePlayerConditions(); }},
      // 31.
      {[](const Room& r) { return static_cast<bool>(r.enemyPlayer); },
       [](Room& r) { r.updateEnemyPlayerVisibility(); }},
      // 32. Duel, opponent-won scene, shake, messages, debug text.
      {always,
       [](Room& r) {
         r.updateRoomEffects();
         r.updateDEBUGText();
       }},
      // 33.
      {[](const Room& r) { return static_cast<bool>(r.egyptianTemple); }, [](Room& r) { r.updateSandBursts(); }},
      // 34.
      {[](const Room& r) { return r.enemyPlayer && r.enemyPlayer->moving; }, [](Room& r) { r.updateEnemyFootsteps(); }},
      // 35.-36.
      {always, [](Room& r) { r.updateMusicFilters(); }},
      {always,
       [](Room& r) {
         // Without loaded player data the defaults of `GameSettings` apply. The settings are read
         // again each frame, so a toggle needs no message to reach the channels.
         const GameSettings settings = PlayerData::instance && PlayerData::instance->disk &&
                                               PlayerData::instance->disk->settings
                                           ? *PlayerData::instance->disk->settings
                                           : GameSettings{};
         const AudioChannels& channels = r.shared->audioChannels;
         // The music setting drives the soundtrack and the ambience, the sound setting the
         // interface and the effects.
         r.fadeAudio(channels.soundtrackId, settings.musicEnabled, 100.0f);
         r.fadeAudio(channels.ambienceId, settings.musicEnabled, 100.0f);
         r.fadeAudio(channels.UIId, settings.soundEnabled, 100.0f);
         r.fadeAudio(channels.sfxId, settings.soundEnabled, 100.0f);
       }},
      // 37. The settings overlay shows the settings as they are.
      {[](const Room&) { return TopUI::MenuOverlay && TopUI::MenuOverlay->gameObject()->activeInHierarchy(); },
       [](Room&) {
         const GameSettings settings = PlayerData::instance && PlayerData::instance->disk &&
                                               PlayerData::instance->disk->settings
                                           ? *PlayerData::instance->disk->settings
                                           : GameSettings{};
         // Each toggle has two objects for its two states, and exactly one of the pair is meant to
         // show, hence the opposite conditions.
         setShown(TopUI::MenuOverlay_Dialog_ToggleSounds_Enabled.get(), settings.soundEnabled);
         setShown(TopUI::MenuOverlay_Dialog_ToggleSounds_Disabled.get(), !settings.soundEnabled);
         setShown(TopUI::MenuOverlay_Dialog_ToggleMusic_Enabled.get(), settings.musicEnabled);
         setShown(TopUI::MenuOverlay_Dialog_ToggleMusic_Disabled.get(), !settings.musicEnabled);
       }},
      // 38.
      {always, [](Room& r) { r.updatePutItemHints(); }},
      // 39.
      {[](const Room& r) { return r.isCamZoomed(); }, [](Room& r) { r.updatePuzzleTime(); }},
      // 40. The room's tweens advance last.
      {[](const Room& r) { return static_cast<bool>(r.twPlayer); },
       [](Room& r) { CorvelTween::autoplay(*r.twPlayer, engine::Time::deltaTime()); }},
  }};
  return steps;
}

// A guard is tested right before its own step and not for the whole table up front, so a step can
// switch a later one on or off within the frame. Without `shared` no step runs, not even the play
// timer; several steps use `shared` without testing it and rely on this.
void Room::update() {
  if (!shared) return;
  const std::array<FrameStep, FRAME_STEP_COUNT>& steps = frameSteps();
  for (int i = 0; i < FRAME_STEP_COUNT; ++i) {
    const bool ran = steps[i].guard(*this);
    if (ran) steps[i].run(*this);
    // The observer also hears of skipped steps, with false. Numbers start at 1, as in the table's
    // comments.
    if (stepObserver) stepObserver(i + 1, ran);
  }
}

// Moves the black overlay one frame towards the target and gives the alpha reached, which callers
// compare with the target. Without an overlay the target itself is returned, so that a fade does
// not wait for ever.
float Room::overlayTowards(float target) {
  engine::Image* overlay = TopUI::Overlay.get();
  if (!overlay) return target;
  // A long frame counts as 1/60 s at most, so a hitch of 0.5 s moves the fade by one small step
  // instead of jumping to its end. Below 60 frames per second the fade therefore takes longer in
  // real time.
  const float step = std::min(1.0f / 60.0f, engine::Time::deltaTime()) * BLACK_OVERLAY_FADE_SPEED;
  overlay->color.a = engine::Mathf::moveTowards(overlay->color.a, target, step);
  return overlay->color.a;
}

// Runs every frame while the exit record exists. The fade and the camera move side by side; after
// both, the scene switch still waits for the load and for a winner.
void Room::exitStep() {
  const float alpha = overlayTowards(1.0f);
  ExitProcess& exit = *exitProcess;
  const float loaded = exit.matchEndLoading ? exit.matchEndLoading->progress() : 0.0f;
  bool done = true;
  if (exit.exitAnimation) {
    // The turn starts once the flight has ended.
    done = false;
    const float dt = engine::Time::deltaTime();
    // A missing tween counts as finished. `eval` moves the tween on by `dt` and its result tells
    // whether the end is reached.
    const bool flown = !exit.exitAnimation->posTween || CorvelTween::eval(*exit.exitAnimation->posTween, dt);
    if (flown) done = !exit.exitAnimation->rotTween || CorvelTween::eval(*exit.exitAnimation->rotTween, dt);
  }
  if (alpha != 1.0f || !done) return;
  // The gap left by `exitThroughDoor`. Adding the points closes it, so the comparison fails in
  // later frames and they are added once.
  if (player.progress.points == player.progress.maxPoints - EXIT_PROGRESS_POINTS) {
    increaseProgressPoints(EXIT_PROGRESS_POINTS, false, "");
  }
  // The load counts as ready from 0.9 on, not only at 1. Testing that activation is still held
  // back makes the hand-over below happen once, though this step goes on running.
  if (loaded >= 0.9f && !exit.winnerId.empty() && exit.matchEndLoading &&
      !exit.matchEndLoading->allowSceneActivation()) {
    MatchEndParams& params = MatchEnd::matchEndParams;
    params.winnerId = exit.winnerId;
    params.botItems = roomParams.botItems;
    params.botName = roomParams.botName;
    params.friendly = roomParams.friendly;
    // Activation comes last, because the parameters must be complete before the next scene can
    // start and read them.
    exit.matchEndLoading->setAllowSceneActivation(true);
  }
}

void Room::fadeInStep() {
  if (overlayTowards(0.0f) != 0.0f) return;
  // Cleared first, so that the unblocking and the countdown below happen once per fade.
  roomFadeIn = false;
  unblockInput(BLOCK_ALL, "RoomFadeIn");
  if (CountdownUI::Countdown) {
    if (engine::Image* image = CountdownUI::Countdown->getComponent<engine::Image>()) {
      image->color = engine::Color(0.0f, 0.0f, 0.0f, 0.8f);
    }
  }
  // Only a room built by the `Room` procedure and with a door gets a countdown. In the other cases
  // play is open as soon as the fade ends.
  if (roomParams.roomGenProcedure == RoomGenProcedure::Room && doorSeg) {
    countdown = std::make_unique<StartCountdown>();
    countdown->statusList = {CountdownUI::Countdown_Three, CountdownUI::Countdown_Two, CountdownUI::Countdown_One,
                             CountdownUI::Countdown_Start};
    countdown->current = 0;
    countdown->step = -1;
    countdownNextElement();
    // The full block was lifted above; this narrower one holds the scene until `finishCountdown`
    // removes it under the same name.
    blockInput(BLOCK_SCENE, "Countdown");
  }
}

void Room::countdownNextElement() {
  if (!countdown) return;
  const RoomAudioLib* audioLib = shared->audioLib.get();
  static const std::vector<CorvelAudioClipRef> none;
  if (!countdown->nextElement(audioLib ? audioLib->Countdown : none, engine::Time::time())) finishCountdown();
}

void Room::finishCountdown() {
  // The elements are hidden through the record, so this has to come before the reset.
  if (countdown) countdown->hideAll();
  countdown.reset();
  if (CountdownUI::Countdown) CountdownUI::Countdown->gameObject()->setActive(false);
  // The time gathered during the fade and the countdown is dropped, so the play time that
  // `endGame` reports starts here.
  playTimer = 0.0f;
  unblockInput(BLOCK_SCENE, "Countdown");
  toggleGameUIForCountdown(true);
}

void Room::updateMissingItemPanel() {
  if (!GameplayUI::SafeArea_MissingItems_Background) return;
  const float full = missingItemAlphaValues.background;
  // Turns the shown alpha into a share of its full value: 0.3 with a full alpha of 0.6 is 0.5. A
  // full alpha of 0 gives 0 instead of a division by zero.
  const float current = full != 0.0f ? alphaOf(GameplayUI::SafeArea_MissingItems_Background.get()) / full : 0.0f;
  // An open modal puzzle or a blocking condition overrides the camera state and fades the panel
  // out.
  const float target =
      modalScriptable || hasConditionBlockingPanel(player) ? 0.0f : player.camState.missingItemsTargetAlpha;
  // At 5 per second a complete fade takes 0.2 s.
  setMissingItemAlphas(engine::Mathf::moveTowards(current, target, 5.0f * engine::Time::deltaTime()));
}

// Only the number of things held matters here, not which slot they are in. The speeds are kept in
// the inventory so that the glides carry over from frame to frame.
void Room::updateSlotOpening() {
  const float dt = engine::Time::deltaTime();
  glideSlots(GameplayUI::SafeArea_InventoryItems_Slots_Slot_List, player.inventory.items.size(),
             GameplayUI::SafeArea_InventoryItems_Slots_SlotOpened, GameplayUI::SafeArea_InventoryItems_Slots_SlotClosed,
             player.inventory.itemSlotsVels, dt);
  glideSlots(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List, player.inventory.powerups.size(),
             GameplayUI::SafeArea_InventoryPowerups_Slots_SlotOpened,
             GameplayUI::SafeArea_InventoryPowerups_Slots_SlotClosed, player.inventory.powerSlotsVels, dt);
}

void Room::updateEnemyPlayerWalk() {
  EnemyPlayer& enemy = *enemyPlayer;
  if (!enemy.go) return;
  engine::Transform* avatar = enemy.go->transform();
  // Read before the move, so in the frame in which the spaceship exit begins the avatar is still
  // turned along its path once before the spin starts.
  const bool spaceshipExit = opponentWon && opponentWon->spaceshipExitAnimation;
  if (enemy.moving) {
    // Within 0.1 of the point the frame only picks the next one, and the walk goes on in the
    // following frame. At the last point `moving` ends.
    if (engine::Vector3::distance(avatar->position(), enemy.targetPos) < 0.1f) {
      if (enemy.curPointIndex + 1 < static_cast<int>(enemy.curvePoints.size())) {
        enemy.targetPos = enemy.curvePoints[static_cast<std::size_t>(++enemy.curPointIndex)];
      } else {
        enemy.moving = false;
      }
    } else if (!enemy.curvePoints.empty()) {
      const engine::Vector3 before = avatar->position();
      engine::Vector3 at =
          engine::Vector3::moveTowards(before, enemy.targetPos, 5.0f * engine::Time::deltaTime());
      if (enemy.snapToFloor) {
        engine::RaycastHit hit;
        // The ray starts 1.5 above the new spot and is 3 long, so it finds a floor up to 1.5 above
        // or below it.
        const engine::Ray down(at + engine::Vector3(0.0f, 1.5f, 0.0f), engine::Vector3::down);
        if (engine::Physics::raycast(down, hit, 3.0f, engine::LayerMask::getMask({"Floor"}))) {
          at = hit.point;
          if (roomCollection.theme == RoomThemes::SPACESHIP && opponentWon && !opponentWon->spaceshipExitAnimation) {
            // The flag is set once, so the axis is drawn a single time and the spin keeps its
            // direction.
            opponentWon->spaceshipExitAnimation = true;
            const engine::Vector3 axis(engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f),
                                       engine::Random::range(-1.0f, 1.0f));
            // A draw of three zeros has no direction to normalise, so up is used instead.
            opponentWon->spaceshipExitAnimationDirection =
                axis.magnitude() > 0.0f ? axis.normalized() : engine::Vector3::up;
          }
        } else {
          // With no floor below, the avatar keeps its last height while x and z still advance.
          at.y = before.y;
        }
      }
      avatar->setPosition(at);
    }
  }
  if (!spaceshipExit) {
    if (enemy.moving) {
      // The target is taken at the avatar's own height, so the avatar turns sideways only and does
      // not tilt on slopes.
      const engine::Vector3 look(enemy.targetPos.x, avatar->position().y, enemy.targetPos.z);
      const engine::Vector3 forward = look - avatar->position();
      // Straight above or below the target there is no direction to look in, and the old rotation
      // stays.
      if (forward.magnitude() > 0.0f) avatar->setRotation(engine::Quaternion::lookRotation(forward));
    } else {
      avatar->setRotation(engine::Quaternion::euler(0.0f, 180.0f, 0.0f));
    }
  }
  if (opponentWon && opponentWon->spaceshipExitAnimation) {
    // The spin is 40 degrees per second along the drawn axis, scaled by the frame time.
    avatar->setEulerAngles(avatar->eulerAngles() +
                           opponentWon->spaceshipExitAnimationDirection * (40.0f * engine::Time::deltaTime()));
    if (enemy.animator) enemy.animator->setBool(enemy.runHash, false);
  } else if (enemy.animator) {
    enemy.animator->setBool(enemy.runHash, enemy.moving);
  }
}

// The panel's children are matched to conditions by object name, so a child has to be named
// exactly like the condition's id. Texts and visibility are worked out anew each frame.
void Room::updateEnemyPowerupPanel() {
  engine::RectTransform* panel = GameplayUI::SafeArea_EnemyPowerups.get();
  if (!panel) return;
  EnemyPlayer& enemy = *enemyPlayer;
  engine::Transform* penalty = panel->find("Penalty");
  for (int i = 0; i < panel->childCount(); ++i) {
    engine::Transform* child = panel->getChild(i);
    // "Penalty" stands for no condition of its own; the Fire entry shows and hides it below.
    if (child == penalty) continue;
    const std::string& id = child->gameObject()->name();
    const Condition* found = nullptr;
    for (const std::shared_ptr<Condition>& condition : enemy.conditions) {
      if (condition && condition->id.value() == id) {
        found = condition.get();
        break;
      }
    }
    const bool fire = id == ConditionIds::Fire.value();
    bool firePenalty = false;
    if (found) {
      setShown(enemy.powerupFrameGO.get(), true);
      std::string text = std::to_string(found->currentCount) + " / " + std::to_string(found->reqCount);
      if (fire) {
        char timer[32];
        // Fire gets a second line: a timer of 2.5 against a limit of 4 reads "2.50 / 4".
        std::snprintf(timer, sizeof timer, "%.2f", static_cast<double>(found->fireTimer));
        text += "\n" + std::string(timer) + " / " + plainNumber(found->fireTime);
        firePenalty = found->fireTimer >= found->fireTime;
      }
      if (child->childCount() > 0) {
        if (engine::Text* label = child->getChild(0)->gameObject()->getComponent<engine::Text>()) label->text = text;
      }
    }
    setShown(child->gameObject(), found && !firePenalty);
    // Once the timer reaches the limit, the penalty takes the place of the Fire entry. When the
    // condition is gone, `firePenalty` is false and both are hidden.
    if (fire && penalty) setShown(penalty->gameObject(), firePenalty);
    // The frame's children are paired with the panel's by index, so the two need the same order.
    // The test allows for a frame with fewer children.
    if (enemy.powerupFrameGO && i < enemy.powerupFrameGO->transform()->childCount()) {
      setShown(enemy.powerupFrameGO->transform()->getChild(i)->gameObject(), found != nullptr);
    }
  }
  // This comes after the loop because a shield alone has just opened the frame there; here it is
  // closed again, while the shield's own entry stays visible.
  const bool onlyShield = enemy.conditions.size() == 1 && enemy.conditions[0] &&
                          enemy.conditions[0]->id == ConditionIds::Shield;
  if (enemy.conditions.empty() || onlyShield) {
    setShown(enemy.powerupFrameGO.get(), false);
    setShown(enemy.stunnedStarsGO.get(), false);
    if (enemy.animator && enemy.animator->getBool(enemy.stunnedHash)) enemy.animator->setBool(enemy.stunnedHash, false);
  }
}

// Only the object is switched off. `updateEnemyPlayerWalk` does not ask whether it is active, so a
// hidden avatar still follows its path.
void Room::updateEnemyPlayerVisibility() {
  EnemyPlayer& enemy = *enemyPlayer;
  if (!enemy.go) return;
  const std::vector<CameraSnapshot>& stack = player.camState.stack;
  const bool cinematic = shared->cinematicCamera && shared->cinematicCamera->enabled();
  const float cameraZ = player.camera ? player.camera->transform()->position().z : 0.0f;
  // The distance counts along z with its sign: a camera at 5 and an avatar at 3.5 give 1.5, which
  // hides it, as does an avatar past the camera. A camera stack of one entry hides it only after
  // the camera has come to rest; a deeper stack hides it even during a move.
  const bool hidden = (opponentWon && !cinematic) || cameraZ - enemy.go->transform()->position().z < 2.0f ||
                      tutorialOpponentHidden || (stack.size() == 1 && !cameraMoveRunning()) || stack.size() > 1;
  setShown(enemy.go.get(), !hidden);
  // Copying the camera's rotation keeps the info turned towards the view, whichever way the avatar
  // faces.
  if (enemy.info && player.camera) enemy.info->setRotation(player.camera->transform()->rotation());
}

void Room::updatePuzzleTime() {
  SegCamArea* area = getZoomedCamArea();
  SegScriptable* puzzle = area ? getScriptableInCamArea(*area) : nullptr;
  if (!puzzle || !puzzle->isPuzzle) return;
  // The time is kept per puzzle id and difficulty, so coming back to a puzzle adds to its earlier
  // entry. A first look starts a new entry with this frame's time.
  const AnalyticLevelData::Puzzle key{puzzle->id.value(), puzzle->difficulty};
  const float dt = engine::Time::deltaTime();
  for (auto& [timed, seconds] : analyticData.timeOnPuzzle) {
    if (timed == key) {
      seconds += dt;
      return;
    }
  }
  analyticData.timeOnPuzzle.emplace_back(key, dt);
}
