// The match-start scene: scene start, the players and their powerups, the level tables, the
// frame's steps (the held room load behind the overlay, lightning, box and powerup rows), and the
// colour box's animations.
#include <algorithm>
#include <cmath>

#include "backend/globals.h"
#include "backend/net/net_client.h"
#include "cosmetics/character_data.h"
#include "cosmetics/menu_looks.h"
#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/scene/scene_cancel.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/animation/animation_file.h"
#include "framework/animation/animation_processor.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"
#include "ui/screens/match_start_front_ui.h"
#include "ui/screens/match_start_ui.h"
#include "ui/screens/powerup_match_start_prefab_ui.h"
#include "versus/match_start.h"

ENGINE_DEFINE_COMPONENT(MatchStart)
ENGINE_DEFINE_COMPONENT(MatchStartBoxAnimate)

namespace {

// Names of premium players are drawn in this colour, all others in white.
const engine::Color PREMIUM_NAME = {1.0f, 0.68f, 0.062f, 1.0f};

// Lowers only the ASCII letters A to Z and leaves other bytes as they are, independent of the
// locale: "Ab1" becomes "ab1". The text is taken by value, so the caller's id does not change.
std::string lowerCaseId(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Splits the nine powerups other than Shield into three groups of three, one per colour, with no
// powerup in two groups. Together with Shield a colour therefore keeps at most four, which matches
// the four slots that startPowerupRows moves. For a colour outside 0 to 2 only Shield passes.
bool keptInColor(const PID& id, int color) {
  if (id == PowerupIds::Shield) return true;
  switch (color) {
    case 0: return id == PowerupIds::Squid || id == PowerupIds::Daze || id == PowerupIds::Pickpocket;
    case 1: return id == PowerupIds::Dream || id == PowerupIds::Earthquake || id == PowerupIds::Quest;
    case 2: return id == PowerupIds::Freeze || id == PowerupIds::Fire || id == PowerupIds::Bugs;
    default: return false;
  }
}

}  // namespace

PowerupLevels MatchStart::getOwnedPowerups(const NetOwnedPowerups& p, int color) {
  PowerupLevels levels{{PowerupIds::Shield, 0},          {PowerupIds::Squid, p.squidPowerup},
                       {PowerupIds::Freeze, p.freezePowerup}, {PowerupIds::Pickpocket, p.pickpocketPowerup},
                       {PowerupIds::Fire, p.firePowerup},     {PowerupIds::Dream, p.dreamPowerup},
                       {PowerupIds::Quest, p.questPowerup},   {PowerupIds::Daze, p.dazePowerup},
                       {PowerupIds::Bugs, p.bugsPowerup},     {PowerupIds::Earthquake, p.earthquakePowerup}};
  // Shield has a separate level per colour, so its 0 from the list above is only a placeholder
  // that holds its place. Colour 0 reads purple, 1 reads green and any other value reads red.
  levels[PowerupIds::Shield] = color == 0 ? p.purpleShield : color == 1 ? p.greenShield : p.redShield;
  return levels;
}

PowerupLevels MatchStart::filterPowerupsInColor(const PowerupLevels& powerupLevels, int color) {
  PowerupLevels shown;
  for (const auto& [id, level] : powerupLevels) {
    // Level 0 is tested for Shield too, so a Shield at level 0 is not shown. For example, in
    // colour 0 the levels Shield 3, Squid 0, Daze 2, Fire 5 leave Shield 3 and Daze 2: Squid falls
    // out by level, Fire by colour.
    if (level != 0 && keptInColor(id, color)) shown[id] = level;
  }
  return shown;
}

float MatchStart::overlayStep(float alpha, float target, float deltaTime) {
  // The frame time is capped at a sixtieth of a second, so one long frame moves the alpha by at
  // most about 0.05. From 0.5 toward 1 a frame of 0.1 s gives 0.55, not 0.8. A full fade takes
  // about 20 frames at 60 frames per second or fewer.
  const float step = BLACK_OVERLAY_FADE_SPEED * std::min(0.016666668f, deltaTime);
  // Returns the target itself rather than a sum, so that stepLoading can compare the alpha with
  // 1.0 exactly. At 0.97 the remaining 0.03 is within the step and the result is 1.
  if (std::fabs(target - alpha) <= step) return target;
  return alpha + (target > alpha ? step : -step);
}

// Prepares the UI first, since the later steps write to its elements, then fills both players'
// level tables, hands them to the room and starts the held load. update() carries on from the
// timers and tween lists set here.
void MatchStart::start() {
  Globals::init(fontSwap.get());
  MatchStartUI::init();
  MatchStartFrontUI::init();
  // The scene opens fully black; stepLoading then fades the overlay away.
  if (MatchStartFrontUI::BlackOverlay) MatchStartFrontUI::BlackOverlay->color = engine::Color(0, 0, 0, 1);
  MatchStartParams& params = matchStartParams;
  // Music handed over from the previous scene has priority. The menu music is started only when
  // there is none, so two tracks do not play at once.
  if (params.soundtrack) {
    soundtrack = std::make_shared<CorvelSound>(*params.soundtrack);
  } else if (audioLib) {
    soundtrack = CorvelAudio::play2D(audioLib->Music, 0.0f);
  }
  // Stores the scene's start time, from which update() measures the lightning delay. The value -1
  // is reserved for "already fired".
  lightningDelayCounter = engine::Time::time();
  if (mainCamera && boxAnimate) {
    // A 4:3 screen takes a smaller box.
    const float aspect = std::nearbyint(mainCamera->aspect() * 100.0f) / 100.0f;
    // The aspect was rounded to two decimals, which makes this exact comparison workable: 1024 by
    // 768 gives 1.3333, rounds to 1.33 and shrinks the box to 0.9 of its authored scale.
    if (aspect == 1.33f) boxAnimate->transform()->setLocalScale(boxAnimate->transform()->localScale() * 0.9f);
  }

  // Outside multiplayer both tables stay empty, yet they are still handed to the room below.
  auto own = std::make_shared<PowerupLevels>();
  auto opponent = std::make_shared<PowerupLevels>();
  isMultiplayer = NetClient::isMultiplayer();
  if (isMultiplayer) {
    // Stays null without a graphics library or for a colour other than 0 to 2. setPlayerData then
    // still shows model, name and badge but fills no powerup slots.
    const std::vector<PuzzleSet>* pictures = nullptr;
    if (graphicsLib) {
      if (params.powerupIndex == 0) pictures = &graphicsLib->powerupPurple;
      if (params.powerupIndex == 1) pictures = &graphicsLib->powerupsGreen;
      if (params.powerupIndex == 2) pictures = &graphicsLib->powerupRed;
    }
    const auto& connections = *NetClient::instance->connections;
    // Only the first connection is tested: if it is absent or not local, the second is taken as
    // the local player. The opponent is the other one, 1 - local.
    const std::size_t local = connections[0] && connections[0]->isLocal ? 0 : 1;
    if (connections[local]) setPlayerData(true, *connections[local], pictures, *own);
    if (connections[1 - local]) setPlayerData(false, *connections[1 - local], pictures, *opponent);
  }
  for (engine::GameObject* model : {player1.get(), player2.get()}) {
    if (engine::Animator* animator = model ? model->getComponentInChildren<engine::Animator>() : nullptr)
      animator->setBool("fighting", true);
  }
  // Runs after setPlayerData has filled the tables. The botItems that setPlayerData wrote into the
  // same room record survive, because setRoomParams does not assign them.
  setRoomParams(own, opponent);
  if (params.playTheme.empty()) {
    if (params.playThemeIndex < 0 || static_cast<std::size_t>(params.playThemeIndex) >= RoomThemes::names.size())
      params.playThemeIndex = 0;
    params.playTheme = std::string(RoomThemes::names[static_cast<std::size_t>(params.playThemeIndex)]);
  }
  const auto themeIndex = static_cast<std::size_t>(params.playThemeIndex);
  if (themeIndex < themeBackgrounds.size() && themeBackgrounds[themeIndex]) {
    themeBackgrounds[themeIndex]->setActive(true);
  } else {
    engine::logError("MatchStart: no background for the theme " + std::to_string(params.playThemeIndex));
  }
  roomLoading = engine::SceneManager::loadSceneAsync(params.playTheme);
  // Activation is held back right after the load begins; otherwise the room could take over as
  // soon as it is loaded, before the animation has played. stepLoading releases it.
  if (roomLoading) roomLoading->setAllowSceneActivation(false);
  loadingTimer = 0.0f;
  // startPowerupRows writes to entries 0 to 3 by index, so both lists need their four places
  // beforehand. A null entry means that no slide is running.
  playerPowerupsPosTweens.assign(4, nullptr);
  enemyPowerupsPosTweens.assign(4, nullptr);
}

// Fills the level table before touching any UI, so the caller's table is set even when the method
// returns early at the slots. Missing customization data is replaced by defaults, so name and
// badge are still written.
void MatchStart::setPlayerData(bool currentPlayer, const NetConnection& connection,
                               const std::vector<PuzzleSet>* powerupGraphics, PowerupLevels& ownedPowerups) {
  const int color = matchStartParams.powerupIndex;
  if (connection.cc && connection.cc->powerups) {
    ownedPowerups = getOwnedPowerups(*connection.cc->powerups, color);
  } else {
    engine::logWarning("MatchStart: " + connection.mmId + " brings no powerup levels; none are shown");
    ownedPowerups.clear();
  }
  const NetCharacterCustomization cc = connection.cc.value_or(NetCharacterCustomization{});
  PlayerDataPackage look{cc.itemsEquiped.value_or(std::vector<int32_t>{}), cc.colorIds.value_or(std::vector<int32_t>{}),
                         cc.characterIsFemale};
  engine::GameObject* model = currentPlayer ? player1.get() : player2.get();
  if (!currentPlayer) {
    // An opponent whose first colour and first item are both -2 is a bot without a look of its
    // own. The empty checks come first because element 0 is read only if both lists have one.
    const bool bot = !look.colorIds.empty() && !look.itemsEquiped.empty() && look.colorIds[0] == -2 &&
                     look.itemsEquiped[0] == -2;
    CharacterData* data = model ? model->getComponentInChildren<CharacterData>() : nullptr;
    if (bot && data) {
      look = MenuLooks::getRandomizedItems(*data, cc.keys / 10, cc.characterIsFemale, !cc.characterIsFemale);
      // The random look is stored for the room as well, so that it can use the same items instead
      // of drawing new ones.
      Room::roomParams.botItems = look;
    } else {
      // The room record is static, so a look left by an earlier bot has to be cleared when this
      // opponent gets none.
      Room::roomParams.botItems.reset();
    }
  }
  if (model) {
    // Comes after the bot branch because that may have replaced the look.
    MenuLooks::applyPlayerItems(model, look, false);
    if (engine::Transform* banners = model->transform()->find("Banners")) banners->gameObject()->setActive(false);
  }
  engine::Text* name = currentPlayer ? MatchStartUI::SafeArea_TopLeft_Player_Text.get()
                                     : MatchStartUI::SafeArea_TopRight_Enemy_Text.get();
  if (name) {
    name->color = cc.premium ? PREMIUM_NAME : engine::Color(1, 1, 1, 1);
    name->text = connection.authenticatedName;
  }
  engine::Image* badge = currentPlayer ? MatchStartUI::SafeArea_TopLeft_Player_Badge.get()
                                       : MatchStartUI::SafeArea_TopRight_Enemy_Badge.get();
  if (badge && graphicsLib) badge->sprite = graphicsLib->getBadge(cc.keys, cc.premium);
  if (auto* shine = badge ? badge->getComponent<engine::ShineEffect>() : nullptr) shine->setEnabled(cc.premium);
  engine::Text* badgeText = currentPlayer ? MatchStartUI::SafeArea_TopLeft_Player_Badge_Text.get()
                                          : MatchStartUI::SafeArea_TopRight_Enemy_Badge_Text.get();
  // Integer division drops the remainder: 47 keys show as 4, and 9 keys as 0.
  if (badgeText) badgeText->text = std::to_string(cc.keys / 10);

  // The local player's powerups stand in the player's row, beside the player's name.
  const auto& slots = currentPlayer ? MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List
                                    : MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List;
  const bool colorKnown = graphicsLib && color >= 0 && static_cast<std::size_t>(color) < graphicsLib->powerupColors.size();
  if (!colorKnown) engine::logError("MatchStart: no shield tint for the powerup colour " + std::to_string(color));
  // Name, badge and level table are already set here; only the slots are left as they were. Past
  // this line graphicsLib is non-null and the colour is a valid index, on which the tint lookup
  // below relies.
  if (!powerupGraphics || !colorKnown) return;
  std::size_t i = 0;
  for (const auto& [id, level] : filterPowerupsInColor(ownedPowerups, color)) {
    if (i >= slots.size()) break;
    const std::string wanted = lowerCaseId(id.value());
    // Takes the first picture whose name contains the lowered id anywhere. The picture's own name
    // is not lowered, so it must contain the id in lower case to match.
    auto picture = std::find_if(powerupGraphics->begin(), powerupGraphics->end(),
                                [&wanted](const PuzzleSet& set) { return set.name.find(wanted) != std::string::npos; });
    // A powerup without a picture is skipped before the counter moves, so the next one takes its
    // slot and the row has no gap.
    if (picture == powerupGraphics->end()) continue;
    auto* slot = slots[i] ? slots[i]->getComponent<PowerupMatchStartPrefabUI>() : nullptr;
    // Counted before the null test, so an unusable slot uses up its place and the powerup meant
    // for it is not shown.
    ++i;
    if (!slot) continue;
    slot->Image->gameObject()->setActive(true);
    slot->Image->sprite = picture->fullImage;
    // Frames start at rarity 2: rarity 2 uses frame 0, rarity 3 frame 1. A lower rarity would wrap
    // to a huge index here, so the next line tests the rarity as well as the size. Without a
    // matching frame the picture is shown unframed.
    const auto frame = static_cast<std::size_t>(picture->rarity - 2);
    if (picture->rarity >= 2 && frame < graphicsLib->powerupFramesByRarity.size()) {
      slot->RarityFrame->gameObject()->setActive(true);
      slot->RarityFrame->sprite = graphicsLib->powerupFramesByRarity[frame];
    }
    slot->Shield->gameObject()->setActive(true);
    slot->Shield->color = graphicsLib->powerupColors[static_cast<std::size_t>(color)];
    slot->Shield_Level->color = engine::Color(1, 1, 1, 1);
    slot->Shield_Level->text = std::to_string(level);
  }
}

void MatchStart::update() {
  Globals::update(false);
  stepLoading();
  const float dt = engine::Time::deltaTime();
  // Setting the counter to -1 below makes this fire once. The lightning fill and the box delay
  // start together, so the box waits from the flash's beginning, not its end.
  if (lightningDelayCounter != -1.0f && engine::Time::time() - lightningDelayCounter > lightningDelayCount) {
    lightningTween = CorvelTween::tweenFloat(0.0f, 1.0f, lightningDuration);
    boxAnimDelayTween = CorvelTween::tweenFloat(0.0f, 1.0f, boxStartDelay);
    lightningDelayCounter = -1.0f;
    if (audioLib) CorvelAudio::play2D(audioLib->Lightning, 0.0f);
  }
  if (lightningTween) {
    auto [fill, ended] = CorvelTween::eval(*lightningTween, dt);
    if (lightning) lightning->setFillAmount(fill);
    if (ended) lightningTween.reset();
  }
  // eval advances the tween by dt and its second value tells whether it has ended. The 0 to 1
  // value is ignored, as the tween serves only as a timer.
  if (boxAnimDelayTween && CorvelTween::eval(*boxAnimDelayTween, dt).second) {
    boxAnimDelayTween.reset();
    if (boxAnimate) boxAnimate->playAnims(matchStartParams.powerupIndex);
    powerupsStartDelayTween = CorvelTween::tweenFloat(0.0f, 1.0f, POWERUPS_START_DELAY);
  }
  // Stands after the box step, so a delay created there already receives this frame's dt.
  if (powerupsStartDelayTween && CorvelTween::eval(*powerupsStartDelayTween, dt).second) {
    startPowerupRows();
    powerupsStartDelayTween.reset();
  }
  for (auto* row : {&playerPowerupsPosTweens, &enemyPowerupsPosTweens}) {
    for (auto& tween : *row) {
      // A finished slide is dropped, which leaves null in its place and keeps the other indices
      // valid.
      if (tween && CorvelTween::eval(*tween, dt)) tween.reset();
    }
  }
}

// Moves through three phases, one step per frame: fade from black while the minimum time runs,
// wait for the load, then fade to black and release the room.
void MatchStart::stepLoading() {
  loadingTimer += engine::Time::deltaTime();
  engine::Image* overlay = MatchStartFrontUI::BlackOverlay.get();
  if (!overlay) return;
  if (loadingTimer < FAKE_LOADING_TIME) {
    overlay->color.a = overlayStep(overlay->color.a, 0.0f, engine::Time::deltaTime());
    return;
  }
  // The load counts as ready at 0.9, not 1, while activation is held. Until then the overlay stays
  // clear, so a slow load keeps the players in view rather than a black screen.
  if (!roomLoading || roomLoading->progress() < 0.9f) return;
  overlay->color.a = overlayStep(overlay->color.a, 1.0f, engine::Time::deltaTime());
  // Releasing the room only at full black hides the scene change. The exact comparison works
  // because overlayStep returns the target itself on its last step.
  if (overlay->color.a != 1.0f) return;
  // The music stops once, as the room may activate.
  if (!musicStopped_ && soundtrack) CorvelAudio::stop(soundtrack);
  // Later frames can reach this point again before the scene changes; the flag keeps them from
  // stopping the music twice.
  musicStopped_ = true;
  roomLoading->setAllowSceneActivation(true);
}

// Slot 0 of each row slides to the end position and later slots stop 105 units further along, the
// player's to the left and the enemy's to the right. If either end position is missing, neither
// row moves.
void MatchStart::startPowerupRows() {
  engine::RectTransform* playerEnd = MatchStartUI::SafeArea_PlayerPowerupsSlots_LastOpenPos.get();
  engine::RectTransform* enemyEnd = MatchStartUI::SafeArea_EnemyPowerupsSlots_LastOpenPos.get();
  if (!playerEnd || !enemyEnd) return;
  const float xP = playerEnd->anchoredPosition().x;
  const float xE = enemyEnd->anchoredPosition().x;
  for (std::size_t i = 0; i < 4; ++i) {
    // Later slots travel longer, so the row opens one after another: 0.4, 0.65, 0.9 and 1.15 s.
    // Slot 3 ends 315 units from slot 0.
    const float duration = 0.4f + 0.25f * static_cast<float>(i);
    const float offset = SLOT_SPACING * static_cast<float>(i);
    if (engine::RectTransform* slot = MatchStartUI::SafeArea_PlayerPowerupsSlots_Slot_List[i].get())
      playerPowerupsPosTweens[i] = CorvelTween::tweenAnchorPos(slot, engine::Vector3(xP - offset, 0, 0), duration);
    if (engine::RectTransform* slot = MatchStartUI::SafeArea_EnemyPowerupsSlots_Slot_List[i].get())
      enemyPowerupsPosTweens[i] = CorvelTween::tweenAnchorPos(slot, engine::Vector3(xE + offset, 0, 0), duration);
  }
}

void MatchStart::onDestroy() {
  // Left before the room took over: its held load would hold every later load.
  if (roomLoading && !roomLoading->allowSceneActivation()) engine::cancelSceneLoad(roomLoading);
}

void MatchStart::onApplicationPause(bool paused) {
  if (paused) Globals::pause();
}

void MatchStart::onApplicationFocus(bool focused) {
  if (focused) {
    Globals::unpause();
  } else {
    Globals::pause();
  }
}

void MatchStart::onApplicationQuit() { Globals::destroy(); }

// Applies the animation file to the box before collecting, so that the collection sees the nodes
// as the file leaves them. Without a box both lists stay empty; without the file the nodes are
// still collected as they stand.
void MatchStartBoxAnimate::start() {
  anims.clear();
  playingAnims.clear();
  if (!boxGO) return;
  if (std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::loadBytes(animsData)) {
    AnimationFile file = AnimationFile::loadAnimationsFromBytes(*bytes);
    AnimationProcessor::processAnimsRecurisve(boxGO.get(), file, nullptr);
  } else {
    engine::logError("MatchStartBoxAnimate: the animation file " + animsData + " is missing");
  }
  collectAllAnims(boxGO.get(), anims);
}

void MatchStartBoxAnimate::collectAllAnims(engine::GameObject* node, std::vector<AnimatedTransform*>& result) {
  if (!node) return;
  if (AnimatedTransform* anim = node->getComponent<AnimatedTransform>()) {
    result.push_back(anim);
  } else {
    node->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  }
  engine::Transform* transform = node->transform();
  for (int i = 0; i < transform->childCount(); ++i) collectAllAnims(transform->getChild(i)->gameObject(), result);
}

void MatchStartBoxAnimate::playAnims(int boxIndex) {
  for (std::size_t i = 0; i < colorBoxes.size(); ++i) {
    if (!colorBoxes[i]) continue;
    // An index that matches no entry hides all the boxes.
    colorBoxes[i]->setActive(static_cast<int>(i) == boxIndex);
    engine::log(colorBoxes[i]->name() + ": " + (colorBoxes[i]->activeSelf() ? "True" : "False"));
  }
  // The running list is rebuilt from the full one, so a repeated call restarts every animation
  // without listing any twice.
  playingAnims.clear();
  for (AnimatedTransform* anim : anims) {
    AnimatedTransform::setCurrent(*anim, 0, AnimatedTransform::FLAG_ALL);
    playingAnims.push_back(anim);
  }
}

void MatchStartBoxAnimate::update() {
  // Walks backwards because finished animations are erased on the way: erasing entry i shifts only
  // the entries after it, which have already been played this frame. Going forwards would skip the
  // entry that moves into the gap.
  for (std::size_t i = playingAnims.size(); i-- > 0;) {
    if (AnimatedTransform::play(*playingAnims[i], false, AnimatedTransform::FLAG_ALL, 2.0f))
      playingAnims.erase(playingAnims.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
