// The local player's conditions: a powerup that lands on the player (the defender hit in a duel,
// or the player's own Shield) becomes a condition record with its kind's first values, starts
// what every kind shares (the scene block, the HUD, its start sound, its music, the soundtrack's
// filter), runs one condition's step per frame outside a duel, and ends with the kind's clean-up.
// Each kind's own task (the ice, the circles, the fires, the ink, the quest, the blur, the
// butterflies, the earthquake) is in match/powerup_*.cpp.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/corvel_tween.h"
#include "match/camera_util.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// The cut-offs at which the soundtrack's two filters leave it unchanged.
constexpr float kHighpassRest = 10.0f;
constexpr float kLowpassRest = 22000.0f;

enum class HudChange { Unchanged, Hidden, Shown };
enum class FilterChange { None, HighpassRises, LowpassFalls };

// What every application of a kind does before the kind's own task starts.
struct ConditionStart {
  PID id;
  bool blocksScene;
  HudChange hud;
  RoomAudioLib::Clip RoomAudioLib::*startSound;  // null for none
  FilterChange filter;
};

const ConditionStart* conditionStart(const PID& id) {
  static const ConditionStart table[] = {
      {PowerupIds::Freeze, true, HudChange::Hidden, &RoomAudioLib::powerupFreezeStart, FilterChange::HighpassRises},
      {PowerupIds::Dream, true, HudChange::Hidden, &RoomAudioLib::powerupDreamStart, FilterChange::LowpassFalls},
      {PowerupIds::Fire, false, HudChange::Shown, &RoomAudioLib::powerupFireStart, FilterChange::None},
      {PowerupIds::Squid, false, HudChange::Hidden, &RoomAudioLib::powerupSquidStart, FilterChange::LowpassFalls},
      {PowerupIds::Shield, false, HudChange::Unchanged, nullptr, FilterChange::None},
      {PowerupIds::Pickpocket, false, HudChange::Shown, nullptr, FilterChange::None},
      {PowerupIds::Quest, false, HudChange::Shown, nullptr, FilterChange::None},
      {PowerupIds::Daze, false, HudChange::Unchanged, nullptr, FilterChange::None},
      {PowerupIds::Bugs, false, HudChange::Unchanged, nullptr, FilterChange::None},
      // The earthquake's start sound comes with its shake.
      {PowerupIds::Earthquake, true, HudChange::Unchanged, nullptr, FilterChange::None},
  };
  for (const ConditionStart& entry : table) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The kinds whose task covers the screen: the HUD stays closed while one of them runs.
bool hidesHud(const PID& id) {
  return id == ConditionIds::Freeze || id == ConditionIds::Dream || id == ConditionIds::Squid;
}

void playConditionClip(const RoomAudioLib* audioLib, RoomAudioLib::Clip RoomAudioLib::*clip) {
  if (audioLib && clip) CorvelAudio::play2D(audioLib->*clip, 0.0f);
}

}  // namespace

void Room::addConditionToPlayer(const Powerup& powerup) {
  // 1.-2.
  engine::log("Enemy throwing '" + powerup.id.value() + "' at you");
  if (powerup.id != PowerupIds::Shield) itemHintZoom = nullptr;
  // 3.
  Powerup landed = powerup;
  const bool substitutable =
      landed.id != PowerupIds::Daze && landed.id != PowerupIds::Bugs && landed.id != PowerupIds::Earthquake;
  if (substitutable && !testPowerupIds.empty()) {
    const int index = engine::Random::range(0, static_cast<int>(testPowerupIds.size()));
    landed = Powerup{testPowerupIds[static_cast<std::size_t>(index)]};
    testPowerupIds.erase(testPowerupIds.begin() + index);
    engine::log("Replaced with '" + landed.id.value() + "'");
  }
  // 4.
  std::shared_ptr<Condition> condition = addCondition(landed);
  if (condition) player.conditions.push_back(condition);
  // 5.
  startConditionEffects(landed, condition);
  // 6.
  updateConditionIcons(true);
}

std::shared_ptr<Condition> Room::addCondition(const Powerup& powerup) {
  const PID& id = powerup.id;
  // Pickpocket and Bugs act at once and leave nothing running.
  if (id == PowerupIds::Pickpocket || id == PowerupIds::Bugs) return nullptr;
  if (!isItemIdPowerup(id)) {
    engine::logError("addCondition: '" + id.value() + "' is no powerup; nothing lands");
    return nullptr;
  }
  auto condition = std::make_shared<Condition>();
  condition->id = id;
  if (id == PowerupIds::Freeze) {
    condition->reqCount = FREEZE_COUNT;
  } else if (id == PowerupIds::Dream) {
    condition->offsetTolerance = DREAM_TOLERANCE;
    condition->reqCount = DREAM_COUNT;
  } else if (id == PowerupIds::Fire) {
    condition->reqCount = FIRE_COUNT;
    condition->fireTime = FIRE_TIME;
  } else if (id == PowerupIds::Squid) {
    condition->secondsToWipe = SQUID_SECONDS_TO_WIPE;
    condition->reqCount = SQUID_INK_COUNT;
  } else if (id == PowerupIds::Quest) {
    condition->reqCount = 5;
    condition->questStartTime = engine::Time::time();
    condition->questReqTime = 25.0f;
  } else if (id == PowerupIds::Daze) {
    condition->slowdownPercentage = 0.5f;
    condition->fireTimer = 10.0f;
  }
  // A Shield and an Earthquake carry their id only.
  return condition;
}

void Room::startConditionEffects(const Powerup& powerup, const std::shared_ptr<Condition>& condition) {
  const ConditionStart* start = conditionStart(powerup.id);
  if (!start) return;
  const RoomAudioLib* audioLib = shared ? shared->audioLib.get() : nullptr;
  if (start->blocksScene) blockInput(BLOCK_SCENE, "Powerup");
  if (start->hud == HudChange::Hidden) toggleMainGameplayUI(false, false, false, false);
  if (start->hud == HudChange::Shown) showGameplayUIUnlessCovered();
  playConditionClip(audioLib, start->startSound);
  // The music of the kind; the handle it replaces is stopped, or it would play on unheard of.
  CorvelAudioClipRef music;
  if (audioLib) {
    auto variant = [this, &powerup](const std::vector<CorvelAudioClipRef>& list) -> CorvelAudioClipRef {
      if (roomMusicIndex >= 0 && static_cast<std::size_t>(roomMusicIndex) < list.size()) {
        return list[static_cast<std::size_t>(roomMusicIndex)];
      }
      engine::logError("The music of " + powerup.id.value() + " has no variant " + std::to_string(roomMusicIndex));
      return nullptr;
    };
    if (powerup.id == PowerupIds::Freeze) music = variant(audioLib->powerupFreezeMusic);
    if (powerup.id == PowerupIds::Dream) music = variant(audioLib->powerupDreamMusic);
    if (powerup.id == PowerupIds::Squid) music = audioLib->powerupSquidAmb;
    if (powerup.id == PowerupIds::Daze) music = audioLib->powerupDazeMusic;
  }
  if (music) {
    if (powerupSoundtrack) CorvelAudio::stop(powerupSoundtrack);
    powerupSoundtrack = CorvelAudio::play2D(music, 0.0f);
    powerupSoundtrackCondition = condition;
  }
  if (start->filter == FilterChange::HighpassRises) startFilterTween(true);
  if (start->filter == FilterChange::LowpassFalls) startFilterTween(false);
  startConditionTask(powerup, condition);
}

void Room::startConditionTask(const Powerup& powerup, const std::shared_ptr<Condition>& condition) {
  const PID& id = powerup.id;
  if (id == PowerupIds::Pickpocket) pickpocket();
  if (id == PowerupIds::Bugs) placeButterflies();
  if (!condition) return;
  if (id == PowerupIds::Freeze) startFreeze(*condition);
  if (id == PowerupIds::Dream) startDream(*condition);
  if (id == PowerupIds::Fire) startFire(condition);
  if (id == PowerupIds::Squid) startSquid();
  if (id == PowerupIds::Quest) startQuest(condition);
  if (id == PowerupIds::Daze) startDaze();
  if (id == PowerupIds::Earthquake) startEarthquake(condition);
}

void Room::updatePlayerConditions() {
  // 1.-2.
  if (const std::shared_ptr<Condition> condition = runningCondition()) stepConditionTask(condition);
  // An earthquake refused by another shake starts once that shake and any camera move are over.
  if (earthquakeStartWaiting) {
    if (!heldCondition(player, ConditionIds::Earthquake)) {
      earthquakeStartWaiting = false;
    } else if (!screenshake && !cameraMoveRunning() && !isCamZoomed()) {
      powerupEarthquakeStart();
    }
  }
  // 3. Duels included.
  updateButterflies();
}

std::shared_ptr<Condition> Room::runningCondition() const {
  if (battleshipGame) return nullptr;
  const auto first = std::find_if(player.conditions.begin(), player.conditions.end(),
                                  [](const std::shared_ptr<Condition>& c) { return c && c->id != ConditionIds::Shield; });
  return first != player.conditions.end() ? *first : nullptr;
}

void Room::stepConditionTask(const std::shared_ptr<Condition>& condition) {
  // Squid advances by touches and Earthquake by its tweens.
  const PID& id = condition->id;
  if (id == ConditionIds::Freeze) stepFreeze(condition);
  if (id == ConditionIds::Dream) stepDream(*condition);
  if (id == ConditionIds::Fire) stepFire(condition);
  if (id == ConditionIds::Quest) stepQuest(condition);
  if (id == ConditionIds::Daze) stepDaze(condition);
}

void Room::removeCondition(std::shared_ptr<Condition> condition) {
  // 1.
  if (!condition) return;
  // 2.
  const RoomAudioLib* audioLib = shared ? shared->audioLib.get() : nullptr;
  const PID& id = condition->id;
  if (id == ConditionIds::Freeze) {
    setShown(GameplayUI::Powerups_Freeze, false);
    unblockInput(BLOCK_SCENE, "Powerup");
    playConditionClip(audioLib, &RoomAudioLib::powerupFreezeEnd);
    filterBack(true);
  } else if (id == ConditionIds::Dream) {
    setShown(GameplayUI::Powerups_Dream, false);
    unblockInput(BLOCK_SCENE, "Powerup");
    playConditionClip(audioLib, &RoomAudioLib::powerupDreamEnd);
    filterBack(false);
  } else if (id == ConditionIds::Fire) {
    setShown(GameplayUI::SafeArea_Powerups_Fire, false);
    setShown(GameplayUI::SafeArea_Powerups_InfoFire, false);
    for (const auto* fires : {&condition->activeFiresLeftSide, &condition->activeFiresRightSide}) {
      for (const engine::Ref<engine::GameObject>& fire : *fires) {
        if (fire) fire->setActive(false);
      }
    }
    playConditionClip(audioLib, &RoomAudioLib::powerupFireEnd);
  } else if (id == ConditionIds::Squid) {
    if (squidPowerup) squidPowerup->setActive(false);
    filterBack(false);
    if (squidCleaning) CorvelAudio::stop(squidCleaning);
    squidCleaning = nullptr;
  } else if (id == ConditionIds::Quest) {
    setShown(GameplayUI::SafeArea_Powerups_InfoQuest, false);
  }
  endConditionTask(condition);
  // 3. Only the music this condition started ends with it: a Shield used up in a duel leaves the
  // running condition's music playing.
  if (powerupSoundtrack && powerupSoundtrackCondition.lock() == condition) {
    CorvelAudio::stop(powerupSoundtrack);
    powerupSoundtrack = nullptr;
    powerupSoundtrackCondition.reset();
  }
  // 4.
  std::erase(player.conditions, condition);
  // 5.
  if (!opponentWon) showGameplayUIUnlessCovered();
  // 6.
  updateConditionIcons(true);
}

void Room::endConditionTask(const std::shared_ptr<Condition>& condition) {
  // Markers left by a Dream ended from outside (a Shield's duel) go with it.
  if (condition->id == ConditionIds::Dream) clearDreamNotifications(*condition);
}

bool Room::canThrowPowerup(const Powerup&) {
  // The HUD's cast step makes this check itself; nothing calls it.
  return tutorialTakesPowerupTap();
}

bool Room::gameplayUICovered() const {
  return std::any_of(player.conditions.begin(), player.conditions.end(),
                     [](const std::shared_ptr<Condition>& c) { return c && hidesHud(c->id); });
}

void Room::showGameplayUIUnlessCovered() {
  if (!gameplayUICovered()) toggleMainGameplayUI(true, true, true, true);
}

void Room::startFilterTween(bool highpass) {
  const std::string& parameter =
      highpass ? shared->audioChannels.soundtrackHighpassId : shared->audioChannels.soundtrackLowpassId;
  float current = highpass ? kHighpassRest : kLowpassRest;
  if (!masterMixer || !masterMixer->getFloat(parameter, current)) {
    engine::logError("The mixer has no parameter " + parameter + "; its filter starts from rest");
  }
  if (highpass) {
    highpassFreqTween = CorvelTween::tweenFloat(current, shared->powerupHighpassMaxFreq,
                                                shared->powerupHighpassFadeInTweenDuration);
  } else {
    lowpassFreqTween = CorvelTween::tweenFloat(current, shared->powerupLowpassMinFreq,
                                               shared->powerupLowpassFadeInTweenDuration);
  }
}

void Room::filterBack(bool highpass) {
  std::shared_ptr<CorvelTween::TweenFloat>& tween = highpass ? highpassFreqTween : lowpassFreqTween;
  // Still on its way: it turns back from where it stands, over the time it has run.
  if (tween) {
    tween = CorvelTween::tweenFlip(*tween, false);
    return;
  }
  const std::string& parameter =
      highpass ? shared->audioChannels.soundtrackHighpassId : shared->audioChannels.soundtrackLowpassId;
  const float rest = highpass ? kHighpassRest : kLowpassRest;
  float current = rest;
  if (masterMixer) masterMixer->getFloat(parameter, current);
  tween = CorvelTween::tweenFloat(current, rest,
                                  highpass ? shared->powerupHighpassFadeOutTweenDuration
                                           : shared->powerupLowpassFadeOutTweenDuration);
}

