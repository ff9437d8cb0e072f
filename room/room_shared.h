#pragma once
// The room scene's holder of shared references (RoomShared): cameras, curves, the sound library,
// effect and puzzle templates, the picture pool, mixer channels and the puzzle statistics. All of
// it is scene data; the templates of subsystems built later stay null until their scenes use them.
#include <memory>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"  // the poof templates hold particle systems
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "framework/audio/audio_records.h"
#include "framework/audio/corvel_audio.h"
#include "framework/audio/corvel_audio_clip.h"
#include "framework/localization/font_swap.h"
#include "room/room_collection.h"
#include "ui/hud_records.h"

struct PuzzleProbability {
  std::string id;
  int difficulty{};
  float value{};  // weight in percent

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("difficulty", difficulty);
    v("value", value);
  }
};

struct PuzzleProbabilities {
  std::vector<PuzzleProbability> list;

  template <class V>
  void fields(V& v) {
    v("list", list);
  }
};

// Seconds a puzzle takes at a difficulty.
struct PuzzleTime {
  std::string id;
  int difficulty{};
  float value{};

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("difficulty", difficulty);
    v("value", value);
  }
};

struct InteractionProbability {
  std::string id;
  float value{};  // share of the rooms, as a fraction

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("value", value);
  }
};

struct InteractionProbabilities {
  std::vector<InteractionProbability> list;

  template <class V>
  void fields(V& v) {
    v("list", list);
  }
};

// How a room difficulty's weight is spread over the puzzle difficulties.
struct PuzzleAllocation {
  int difficulty{};  // of the puzzle
  int value{};       // allocation units

  template <class V>
  void fields(V& v) {
    v("difficulty", difficulty);
    v("value", value);
  }
};

struct PuzzleAllocations {
  std::vector<PuzzleAllocation> list;

  template <class V>
  void fields(V& v) {
    v("list", list);
  }
};

// The time bounds of a room of one difficulty and its budget for puzzles, in seconds.
struct RoomGenParams {
  int difficulty{};
  float maxTime{};
  float minTime{};
  float puzzleTime{};

  template <class V>
  void fields(V& v) {
    v("difficulty", difficulty);
    v("maxTime", maxTime);
    v("minTime", minTime);
    v("puzzleTime", puzzleTime);
  }
};

// The puzzle statistics asset. The room build reads the difficulty ranges, the generator the
// rest. The tables per room difficulty hold entry d - 1 for difficulty d.
class PuzzleStats : public engine::Asset {
 public:
  std::vector<PuzzleProbabilities> probabilities;
  std::vector<InteractionProbabilities> interactionProbabilities;
  std::vector<PuzzleDifficultyRange> puzzlesDifficultyRanges;
  std::vector<PuzzleAllocations> allocations;
  std::vector<PuzzleTime> times;
  std::vector<RoomGenParams> genParams;
  float emptySlotTime{};      // seconds one empty slot is worth
  float itemPickupTime{};     // seconds one item pickup is worth
  float powerupPickupTime{};  // seconds one powerup pickup is worth; the generator does not read it

  template <class V>
  void fields(V& v) {
    v("probabilities", probabilities);
    v("interactionProbabilities", interactionProbabilities);
    v("puzzlesDifficultyRanges", puzzlesDifficultyRanges);
    v("allocations", allocations);
    v("times", times);
    v("genParams", genParams);
    v("emptySlotTime", emptySlotTime);
    v("itemPickupTime", itemPickupTime);
    v("powerupPickupTime", powerupPickupTime);
  }
};

// The room's 62 sound settings, one each or a list (puzzles get it in their update record).
class RoomAudioLib : public CorvelAudioLib {
 public:
  using Clip = std::shared_ptr<CorvelAudioClip>;

  std::vector<Clip> soundtrack;
  Clip inventoryButton;
  Clip pickup;
  Clip roomComplete;
  std::vector<Clip> poof;
  Clip connectTheDots;
  Clip connectTheDotsPoof;
  Clip puzzleSegmentRise;
  Clip puzzleSegmentSwitch;
  Clip puzzleSegmentFall;
  Clip circleRot;
  Clip mazeDrag;
  Clip tileSlide;
  Clip laserLoop;
  Clip joystick;
  Clip fillGridOpenClose;
  Clip knightCorrect;
  Clip memoryOpenClose;
  Clip memoryMatch;
  Clip lockButton;
  Clip simonStart;
  std::vector<Clip> simonPianoButtons;
  std::vector<Clip> simonDrumButtons;
  std::vector<Clip> footstepWoodFirst;
  std::vector<Clip> footstepWoodSecond;
  Clip unblockCars;
  Clip unblockStones;
  Clip unblockShips;
  Clip scoreChangePositive;
  Clip scoreChangeNegative;
  Clip powerupFreezeStart;
  std::vector<Clip> powerupFreezeIceBreak;
  Clip powerupFreezeEnd;
  Clip powerupDreamContact;
  Clip powerupDreamMiss;
  Clip powerupDreamHit;
  Clip powerupDreamStart;
  Clip powerupDreamEnd;
  Clip powerupFireExtinguish;
  Clip powerupFireStart;
  Clip powerupFireEnd;
  Clip powerupSquidStart;
  Clip powerupSquidAmb;
  Clip powerupSquidClean;
  Clip battleshipStart;
  Clip battleshipShield;
  Clip battleshipSword;
  Clip battleshipSuccess;
  Clip battleshipFail;
  std::vector<Clip> footstepSandFirst;
  std::vector<Clip> footstepSandSecond;
  std::vector<Clip> footstepCarpetFirst;
  std::vector<Clip> footstepCarpetSecond;
  std::vector<Clip> powerupFreezeMusic;
  std::vector<Clip> powerupDreamMusic;
  std::vector<Clip> Countdown;
  Clip unblockSpaceship;
  std::vector<Clip> simonButtons;
  Clip powerupDazeMusic;
  Clip bugTouch;
  Clip powerupEarthquakeStart;
  Clip unblockCastle;

  template <class V>
  void fields(V& v) {
    v("soundtrack", soundtrack);
    v("inventoryButton", inventoryButton);
    v("pickup", pickup);
    v("roomComplete", roomComplete);
    v("poof", poof);
    v("connectTheDots", connectTheDots);
    v("connectTheDotsPoof", connectTheDotsPoof);
    v("puzzleSegmentRise", puzzleSegmentRise);
    v("puzzleSegmentSwitch", puzzleSegmentSwitch);
    v("puzzleSegmentFall", puzzleSegmentFall);
    v("circleRot", circleRot);
    v("mazeDrag", mazeDrag);
    v("tileSlide", tileSlide);
    v("laserLoop", laserLoop);
    v("joystick", joystick);
    v("fillGridOpenClose", fillGridOpenClose);
    v("knightCorrect", knightCorrect);
    v("memoryOpenClose", memoryOpenClose);
    v("memoryMatch", memoryMatch);
    v("lockButton", lockButton);
    v("simonStart", simonStart);
    v("simonPianoButtons", simonPianoButtons);
    v("simonDrumButtons", simonDrumButtons);
    v("footstepWoodFirst", footstepWoodFirst);
    v("footstepWoodSecond", footstepWoodSecond);
    v("unblockCars", unblockCars);
    v("unblockStones", unblockStones);
    v("unblockShips", unblockShips);
    v("scoreChangePositive", scoreChangePositive);
    v("scoreChangeNegative", scoreChangeNegative);
    v("powerupFreezeStart", powerupFreezeStart);
    v("powerupFreezeIceBreak", powerupFreezeIceBreak);
    v("powerupFreezeEnd", powerupFreezeEnd);
    v("powerupDreamContact", powerupDreamContact);
    v("powerupDreamMiss", powerupDreamMiss);
    v("powerupDreamHit", powerupDreamHit);
    v("powerupDreamStart", powerupDreamStart);
    v("powerupDreamEnd", powerupDreamEnd);
    v("powerupFireExtinguish", powerupFireExtinguish);
    v("powerupFireStart", powerupFireStart);
    v("powerupFireEnd", powerupFireEnd);
    v("powerupSquidStart", powerupSquidStart);
    v("powerupSquidAmb", powerupSquidAmb);
    v("powerupSquidClean", powerupSquidClean);
    v("battleshipStart", battleshipStart);
    v("battleshipShield", battleshipShield);
    v("battleshipSword", battleshipSword);
    v("battleshipSuccess", battleshipSuccess);
    v("battleshipFail", battleshipFail);
    v("footstepSandFirst", footstepSandFirst);
    v("footstepSandSecond", footstepSandSecond);
    v("footstepCarpetFirst", footstepCarpetFirst);
    v("footstepCarpetSecond", footstepCarpetSecond);
    v("powerupFreezeMusic", powerupFreezeMusic);
    v("powerupDreamMusic", powerupDreamMusic);
    v("Countdown", Countdown);
    v("unblockSpaceship", unblockSpaceship);
    v("simonButtons", simonButtons);
    v("powerupDazeMusic", powerupDazeMusic);
    v("bugTouch", bugTouch);
    v("powerupEarthquakeStart", powerupEarthquakeStart);
    v("unblockCastle", unblockCastle);
  }
};

class RoomShared : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Camera> modalCamera;  // penalty puzzles
  engine::Ref<engine::Camera> cinematicCamera;
  engine::Ref<engine::Camera> questCamera;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::AnimationCurve camDragStopCurve;
  engine::AnimationCurve segAnimStopCurve;
  engine::AnimationCurve segAnimSnapCurve;
  engine::Ref<RoomAudioLib> audioLib;
  engine::TemplateRef enemyPlayerPrefab;
  engine::TemplateRef firePrefab;
  engine::TemplateRef fireLeftIndicatorPrefab;
  engine::TemplateRef fireRightIndicatorPrefab;
  engine::TemplateRef squidPowerupGO;
  engine::TemplateRef inkSquidPrefab;
  engine::TemplateRef butterflyPrefab;
  std::vector<std::shared_ptr<engine::Sprite>> freezePowerupSprites;
  engine::TemplateRef poofPrefab;
  engine::TemplateRef scriptablePoofPrefab;
  engine::TemplateRef earthquakeSmokePrefab;
  ScriptablePrefabs scriptablePrefabs;
  ScriptableGraphics scriptableGraphics;
  engine::Ref<engine::GameObject> battleshipRefs;
  // The duel's sword and shield pictures: [0] the local player's version, [1] the opponent's.
  std::vector<std::shared_ptr<engine::Sprite>> battleshipDefend;
  std::vector<std::shared_ptr<engine::Sprite>> battleshipAttack;
  std::vector<std::shared_ptr<engine::Sprite>> shields;  // per powerup set
  engine::Ref<engine::GameObject> modalContainer;
  engine::Ref<engine::GameObject> modalBackPlane;
  AudioChannels audioChannels;
  std::shared_ptr<PuzzleStats> puzzleStats;
  std::vector<PowerupSprites> powerupSprites;  // the duel panel's pictures, one per powerup id
  std::shared_ptr<FontSwap> fontSwap;
  float powerupLowpassMinFreq{};
  float powerupLowpassFadeInTweenDuration{};
  float powerupLowpassFadeOutTweenDuration{};
  float powerupHighpassMaxFreq{};
  float powerupHighpassFadeInTweenDuration{};
  float powerupHighpassFadeOutTweenDuration{};
  engine::Ref<engine::GameObject> tutorialKeyCam;
  engine::Ref<engine::GameObject> tutorialKeyDisplay;
  engine::Ref<engine::GameObject> androidBackButton;

  template <class V>
  void fields(V& v) {
    v("camera", camera);
    v("modalCamera", modalCamera);
    v("cinematicCamera", cinematicCamera);
    v("questCamera", questCamera);
    v("canvasScaler", canvasScaler);
    v("camDragStopCurve", camDragStopCurve);
    v("segAnimStopCurve", segAnimStopCurve);
    v("segAnimSnapCurve", segAnimSnapCurve);
    v("audioLib", audioLib);
    v("enemyPlayerPrefab", enemyPlayerPrefab);
    v("firePrefab", firePrefab);
    v("fireLeftIndicatorPrefab", fireLeftIndicatorPrefab);
    v("fireRightIndicatorPrefab", fireRightIndicatorPrefab);
    v("squidPowerupGO", squidPowerupGO);
    v("inkSquidPrefab", inkSquidPrefab);
    v("butterflyPrefab", butterflyPrefab);
    v("freezePowerupSprites", freezePowerupSprites);
    v("poofPrefab", poofPrefab);
    v("scriptablePoofPrefab", scriptablePoofPrefab);
    v("earthquakeSmokePrefab", earthquakeSmokePrefab);
    v("scriptablePrefabs", scriptablePrefabs);
    v("scriptableGraphics", scriptableGraphics);
    v("battleshipRefs", battleshipRefs);
    v("battleshipDefend", battleshipDefend);
    v("battleshipAttack", battleshipAttack);
    v("shields", shields);
    v("modalContainer", modalContainer);
    v("modalBackPlane", modalBackPlane);
    v("audioChannels", audioChannels);
    v("puzzleStats", puzzleStats);
    v("powerupSprites", powerupSprites);
    v("fontSwap", fontSwap);
    v("powerupLowpassMinFreq", powerupLowpassMinFreq);
    v("powerupLowpassFadeInTweenDuration", powerupLowpassFadeInTweenDuration);
    v("powerupLowpassFadeOutTweenDuration", powerupLowpassFadeOutTweenDuration);
    v("powerupHighpassMaxFreq", powerupHighpassMaxFreq);
    v("powerupHighpassFadeInTweenDuration", powerupHighpassFadeInTweenDuration);
    v("powerupHighpassFadeOutTweenDuration", powerupHighpassFadeOutTweenDuration);
    v("tutorialKeyCam", tutorialKeyCam);
    v("tutorialKeyDisplay", tutorialKeyDisplay);
    v("androidBackButton", androidBackButton);
  }
};
