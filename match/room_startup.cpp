// The room's start-up: the sequence that runs once when the room scene starts, from the shared
// services' set-up through the HUD, the player, the build and the avatar to the held fade-in.
#include <cctype>
#include <string>

#include "backend/globals.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "framework/effects/volumetric_dust.h"
#include "match/room.h"
#include "menu/menu.h"
#include "room/camera_fov_adjuster.h"
#include "room/room_shared.h"
#include "ui/corvel_ui.h"
#include "ui/highlight.h"
#include "ui/screens/countdown_ui.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/message_ui.h"
#include "ui/screens/top_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

// The warning for a failed sample in `start` spells this radius out as 10, so a change here needs
// that text changed with it.
constexpr float kNavSampleRadius = 10.0f;

// `logNull("start", "shared")` logs "start has null: shared". It only reports; the caller still
// has to return.
void logNull(const std::string& operation, const std::string& reference) {
  engine::logError(operation + " has null: " + reference);
}

void setAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic) graphic->color.a = alpha;
}

// Moves each slot button to the closed row's y, keeping its x.
template <std::size_t N>
void closeSlots(const std::array<engine::Ref<engine::Button>, N>& slots,
                const engine::Ref<engine::RectTransform>& closed) {
  // Without the closed row's marker there is no y to copy, so the slots stay where the scene put
  // them.
  if (!closed) return;
  for (const engine::Ref<engine::Button>& slot : slots) {
    if (!slot) continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(slot->transform());
    if (!rect) continue;
    rect->setAnchoredPosition({rect->anchoredPosition().x, closed->anchoredPosition().y});
  }
}

}  // namespace

// Gives an empty name when no scene is active. `start` reads it once and uses the same value for
// the soundtrack choice and for the puzzles' update record.
std::string Room::getRoomName() {
  engine::Scene* scene = engine::SceneManager::activeScene();
  return scene ? scene->name() : std::string();
}

// Starts the tracker at the walker's present position, so the first measured distance is not a
// jump from the origin. The -1 for the last step lies before any engine time, so no step counts as
// just played.
void Room::initWalkSfx(WalkSfx& sfx, const engine::Transform& transform) const {
  sfx.lastPos = transform.position();
  sfx.firstStep = false;
  sfx.distanceTraveled = 0.0f;
  sfx.lastStepTime = -1.0f;
  sfx.lastMovementTime = engine::Time::time();
}

// A theme's place in `RoomThemes::names` is also its place in the soundtrack list. With 5 tracks,
// the theme at index 3 gets track 3, while one at index 6 has no track of its own and gets a
// random one from 0 to 4. The caller must have checked that `audioLib` is set and the list is not
// empty.
int Room::soundtrackIndexFor(const std::string& sceneName) const {
  const int count = static_cast<int>(shared->audioLib->soundtrack.size());
  for (std::size_t i = 0; i < RoomThemes::names.size(); ++i) {
    if (RoomThemes::names[i] == sceneName && static_cast<int>(i) < count) return static_cast<int>(i);
  }
  // Test scenes and themes past the list pick any track, the last one included.
  return engine::Random::range(0, count);
}

// Turns the one-based number at the end of a track's name into a zero-based index: a name ending
// in "07" gives 6. Just the last two characters count, so an ending of "112" is read as 12 and
// gives 11.
int Room::musicIndexFromName(const std::string& assetName) {
  const std::size_t size = assetName.size();
  // The length test comes first because `size - 2` would wrap round for a shorter name. The casts
  // matter too: `std::isdigit` is undefined for a negative `char`, which a non-ASCII name can
  // hold.
  if (size < 2 || !std::isdigit(static_cast<unsigned char>(assetName[size - 2])) ||
      !std::isdigit(static_cast<unsigned char>(assetName[size - 1]))) {
    engine::logWarning("The soundtrack " + assetName + " does not end in two digits; music index 0");
    return 0;
  }
  // Both characters are known to be digits here, so `std::stoi` cannot throw.
  return std::stoi(assetName.substr(size - 2)) - 1;
}

// The order of the list is the order in which `start` adds the handlers, and so the order in which
// they see a click. In the tutorial its handler runs after the game's own and before the
// battleship's.
std::vector<Room::ButtonHandler> Room::clickHandlers(bool tutorial) {
  if (tutorial) return {&Room::gameButtonClick, &Room::tutorialButtonClick, &Room::battleshipButtonClick};
  return {&Room::gameButtonClick, &Room::battleshipButtonClick};
}

// Without the shared services nothing is set up, since the later steps read them. A failed build
// does not end the sequence: its result is kept in `built`, the rest of the state is still
// initialised, and the forfeit comes last so that it meets a fully set-up room.
void Room::start() {
  RoomShared* roomShared = shared.get();
  if (!roomShared) {
    logNull("start", "shared");
    return;
  }
  // 1.-3.
  Globals::init(roomShared->fontSwap.get());
  twPlayer = std::make_unique<CorvelTween::Autoplayer>();
  if (Services::instance) Services::instance->dontShowSpinner = true;
  // 4. Scenes keep their dust effects under inactive roots; those roots come on.
  if (engine::Scene* scene = engine::SceneManager::activeScene()) {
    for (engine::GameObject* root : scene->rootObjects()) {
      if (root->getComponentInChildren<VolumetricDust>(true)) root->setActive(true);
    }
  }
  // 5.-6.
  const std::string roomName = getRoomName();
  RoomAudioLib* audioLib = roomShared->audioLib.get();
  // An empty list must stop here: `soundtrackIndexFor` would draw from zero tracks and its result
  // would index an empty vector.
  if (!audioLib || audioLib->soundtrack.empty()) {
    engine::logError("The room has no soundtrack; it plays no music");
  } else {
    const CorvelAudioClipRef& track = audioLib->soundtrack[static_cast<std::size_t>(soundtrackIndexFor(roomName))];
    if (track) {
      soundtrack = CorvelAudio::play2D(track, 0.0f);
      roomMusicIndex = musicIndexFromName(track->name());
    }
    engine::log("roomMusicIndex: " + std::to_string(roomMusicIndex));
  }
  masterMixer = roomShared->audioChannels.master;
  // 7. Click delegates run in the order they were added. The screens' bindings (GameplayUI's
  // first) add none, so the duel's handler may join before them.
  CorvelUI::addButtonDownDelegate([this](engine::Button* button) { gameButtonDown(button); });
  for (ButtonHandler handler : clickHandlers(roomParams.tutorial)) {
    // `handler` is captured by value because the loop variable is gone by the time a click
    // arrives.
    CorvelUI::addButtonClickDelegate([this, handler](engine::Button* button) { (this->*handler)(button); });
  }
  startScreens(roomParams.tutorial);
  // 8.
  if (GameplayUI::SafeArea_Reload_Button) GameplayUI::SafeArea_Reload_Button->gameObject()->setActive(false);
  resetOpponentWonScene();
  // The overlay starts opaque, so the set-up below happens behind it. `roomFadeIn`, set near the
  // end, says whether it may fade at once.
  setAlpha(TopUI::Overlay.get(), 1.0f);
  if (GameplayUI::SafeArea_ZoomItem_Image) {
    GameplayUI::SafeArea_ZoomItem_Image->transform()->setLocalScale(engine::Vector3(0.2f, 0.2f, 0.2f));
  }
  // 9.-12.
  hits.assign(100, engine::RaycastHit{});
  // Replacing the whole player also drops its cameras and inventory, so the cameras are assigned
  // after it. The view adjustment, the footsteps, the depth limit and the blur below all read
  // `player.camera`.
  player = Player{};
  player.camera = roomShared->camera;
  player.modalCamera = roomShared->modalCamera;
  closeSlots(GameplayUI::SafeArea_InventoryItems_Slots_Slot_List, GameplayUI::SafeArea_InventoryItems_Slots_SlotClosed);
  closeSlots(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List,
             GameplayUI::SafeArea_InventoryPowerups_Slots_SlotClosed);
  // 13. The frames were taken with the screens; the own icon is rendered once.
  if (playerFrame && playerFrame->Icon_Character && PlayerData::instance) {
    playerFrame->Icon_Character->texture = Menu::renderCharacterIcon(
        roomShared->enemyPlayerPrefab.get(), Menu::exportPlayerItems(*PlayerData::instance), 256, 256, false);
    playerFrame->Icon_Character->gameObject()->setActive(true);
  }
  // 14.
  if (player.camera) CorvelUtils::CameraFovAdjuster::adjust(*player.camera, 16.0f / 9.0f, 45.0f);
  if (player.modalCamera) CorvelUtils::CameraFovAdjuster::adjust(*player.modalCamera, 16.0f / 9.0f, 45.0f);
  screenWidth = engine::Device::screenWidth();
  screenHeight = engine::Device::screenHeight();
  // 15.
  scriptableUpdateInfo.camera = player.camera.get();
  scriptableUpdateInfo.prefabs = &roomShared->scriptablePrefabs;
  scriptableUpdateInfo.audioLib = audioLib;
  // `scriptableDispatchEvent` refills the camera, prefabs and audio library before each puzzle
  // update, but it leaves the room name and the reset button's shine as they are set here.
  scriptableUpdateInfo.roomName = roomName;
  scriptableUpdateInfo.resetButtonShiny =
      GameplayUI::SafeArea_Reset_Button ? GameplayUI::SafeArea_Reset_Button->getComponent<engine::ShineEffect>() : nullptr;
  // 16.
  playingSegAnims.clear();
  hopAnims.clear();
  autoplaySegAnims.clear();
  // The lists are emptied before `runRoomBuild`, which fills the room; clearing them later would
  // drop its segments from the pass in `updateSegScriptables`. The reserved sizes only save
  // reallocations and are not limits.
  segList.clear();
  segList.reserve(256);
  roomSegList.clear();
  roomSegList.reserve(32);
  poofs.clear();
  reloadRoomScene = false;
  // 17.
  if (GameplayUI::SafeArea_MissingItems_Background && GameplayUI::SafeArea_MissingItems_Glow &&
      GameplayUI::SafeArea_MissingItems_Item) {
    // The designed alphas must be recorded before `setMissingItemAlphas(0.0f)` overwrites them; in
    // the other order zeros would be stored. If one of the three graphics is missing, the earlier
    // values are kept.
    missingItemAlphaValues = {GameplayUI::SafeArea_MissingItems_Background->color.a,
                              GameplayUI::SafeArea_MissingItems_Glow->color.a,
                              GameplayUI::SafeArea_MissingItems_Item->color.a};
  }
  setMissingItemAlphas(0.0f);
  // Switched on only once its parts are transparent, so the panel does not flash up.
  if (GameplayUI::SafeArea_MissingItems) GameplayUI::SafeArea_MissingItems->gameObject()->setActive(true);
  // 18.-19. The layout and score record were made with the screens.
  canvasUpdatePositionsFrame = -1;
  DEBUG_enabled = false;
  attachDebugPanels();
  analyticData = AnalyticLevelData{};
  toggleBackButton(false);
  toggleResetButton(false, nullptr);
  if (GameplayUI::SafeArea_Score_RootPoint_Elements) {
    GameplayUI::SafeArea_Score_RootPoint_Elements->gameObject()->setActive(true);
  }
  // 20.-21. The footstep tracker does not depend on the build.
  const bool built = runRoomBuild();
  walkSfx = std::make_unique<WalkSfx>();
  if (player.camera) initWalkSfx(*walkSfx, *player.camera->transform());
  if (built) {
    // 22.
    if (roomParams.roomGenProcedure == RoomGenProcedure::Room && doorSeg) {
      if (roomParams.tutorial) tutorialInit();
      if (CountdownUI::Countdown) CountdownUI::Countdown->gameObject()->setActive(true);
      toggleGameUIForCountdown(false);
      if (MatchStart::isMultiplayer) createNewEnemyPlayer();
    }
    // 23. A failed sample keeps the build's depth limit.
    engine::NavMeshHit navHit;
    const engine::Vector3 from = player.camera ? player.camera->transform()->position() : engine::Vector3::zero;
    // The area lookup gives an index while the query takes a bit mask, hence the shift: index 3
    // becomes mask 8.
    if (engine::NavMesh::samplePosition(from, navHit, kNavSampleRadius, 1 << engine::NavMesh::getAreaFromName("Walkable"))) {
      // The limit stays 0.2 short of the walkable point found: a hit at z 4.0 gives 3.8.
      maxDepthDistance = navHit.position.z - 0.2f;
    } else {
      engine::logWarning("No walkable floor within 10 of the camera; the depth limit stays " +
                         std::to_string(maxDepthDistance));
    }
  }
  // 24.-26.
  backButtonTimestamp = -1.0f;
  DEBUG_msgTimestamp = -1.0f;
  roomFadeIn = true;
  if (MatchStart::isMultiplayer) {
    const float now = engine::Time::time();
    // Both times start at the present moment. Left at 0, they would make the time since engine
    // start look like silence on the network.
    mp = std::make_unique<Multiplayer>(Multiplayer{false, now, now});
    roomFadeIn = false;  // black until the server starts the match
  }
  inputBlocks.clear();
  // The block is added after the clearing, which would otherwise remove it. It applies to a
  // two-player match as well, although `roomFadeIn` is false there.
  blockInput(BLOCK_ALL, "RoomFadeIn");
  // 27.
  opponentConnecting = false;
  connecting = false;
  // The record was already reset before the build; emptying these two again discards whatever the
  // build or `tutorialInit` put in them.
  analyticData.timeOnPuzzle.clear();
  analyticData.solvedPuzzles.clear();
  // 28. Filled here, written with the next save.
  if (PlayerData::instance && PlayerData::instance->disk && PlayerData::instance->disk->analyticsData) {
    AnalyticsData& quit = *PlayerData::instance->disk->analyticsData;
    quit.playerQuitHash = roomParams.hash;
    quit.playerQuitTheme = roomCollection.theme;
    quit.playerQuitVersion = Services::versionString;
  }
  // 29.
  if (egyptianTempleRefs) {
    // The interval clock starts now, with a first wait drawn between 5 and 10 seconds. The
    // emitters are stopped below so that none is left running from the scene's own settings.
    egyptianTemple = std::make_unique<EgyptianTemple>(
        EgyptianTemple{egyptianTempleRefs, engine::Time::time(), engine::Random::range(5.0f, 10.0f), -1});
    for (const engine::Ref<engine::ParticleSystem>& sand : egyptianTempleRefs->sandParticles) {
      if (sand) sand->stop();
    }
  }
  // 30.
  prepareSquidInk();
  // 31.-33.
  MatchEnd::matchEndParams.loserForfeited = false;
  MatchEnd::matchEndParams.loserDisconnected = false;
  // The order right, left, down, up fixes the meaning of each index in
  // `cameraScrollHintsPositions`. A missing arrow leaves its entry unchanged without shifting the
  // others.
  const std::array<engine::Ref<engine::Image>, 4> arrows{
      GameplayUI::SafeArea_CameraScrollHint_ArrowRight, GameplayUI::SafeArea_CameraScrollHint_ArrowLeft,
      GameplayUI::SafeArea_CameraScrollHint_ArrowDown, GameplayUI::SafeArea_CameraScrollHint_ArrowUp};
  for (std::size_t i = 0; i < arrows.size(); ++i) {
    if (!arrows[i]) continue;
    const engine::Vector2 at = arrows[i]->rectTransform()->anchoredPosition();
    cameraScrollHintsPositions[i] = engine::Vector3(at.x, at.y, 0.0f);
  }
  lastSentProgressPoints = 0;
  // The medals are hidden by zero alpha and the first-place mark by zero scale; their objects stay
  // active.
  if (playerFrame && playerFrame->Silver) playerFrame->Silver->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  if (enemyFrame && enemyFrame->Golden) enemyFrame->Golden->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
  if (enemyFrame && enemyFrame->FirstPlace) enemyFrame->FirstPlace->transform()->setLocalScale(engine::Vector3::zero);
  // 34.
  cameraBlur = player.camera ? player.camera->getComponent<BlurEffect>() : nullptr;
  if (cameraBlur) cameraBlur->set(false, 1.0f);
  if (!built) forfeit();  // the player sees the match end, never a frozen room
}

// Makes the ink splats ahead of time inside a container that is left switched off, so showing them
// needs no instantiation. With `levelGate` true this happens only if the opponent owns the squid
// powerup at a level above 0; with false the ownership is ignored.
void Room::prepareSquidInk(bool levelGate) {
  const std::shared_ptr<PowerupLevels>& levels = roomParams.opponentOwnedPowerups;
  // The order of the tests matters: `at` is reached only for a key that is present.
  const bool owned = levels && levels->contains(PowerupIds::Squid) && levels->at(PowerupIds::Squid) > 0;
  if (levelGate && !owned) return;
  engine::GameObject* containerTemplate = shared->squidPowerupGO.get();
  engine::GameObject* ink = shared->inkSquidPrefab.get();
  // Both templates are checked before anything is instantiated, so a missing one leaves no empty
  // container behind.
  if (!containerTemplate) {
    logNull("prepareSquidInk", "squidPowerupGO");
    return;
  }
  if (!ink) {
    logNull("prepareSquidInk", "inkSquidPrefab");
    return;
  }
  if (!squidPowerup) squidPowerup = engine::instantiate(containerTemplate);
  engine::GameObject* container = squidPowerup.get();
  container->setActive(true);
  for (int i = 0; i < SQUID_INK_COUNT; ++i) {
    engine::GameObject* splat = engine::instantiate(ink, container->transform());
    engine::Transform* at = splat->transform();
    // The splats share one position; only the random turn about z and the random size tell them
    // apart.
    at->setLocalPosition(engine::Vector3(0.36f, 0.18f, 0.0f));
    at->setLocalRotation(engine::Quaternion::euler(0.0f, 0.0f, engine::Random::range(0.0f, 360.0f)));
    // Only the template's x scale is read and then used on all three axes, so the result is
    // uniform: 0.5 with a draw of 0.6 gives 0.3.
    const float scale = at->localScale().x * engine::Random::range(0.4f, 0.6f);
    at->setLocalScale(engine::Vector3(scale, scale, scale));
  }
  container->setActive(false);
}
