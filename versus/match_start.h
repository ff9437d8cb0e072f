#pragma once
// The match start: every path into a match stores the found match in
// `MatchStart::matchStartParams`, and the room's hand-over record `Room::roomParams` is filled
// from it. The match-start scene ("MatchStart") shows both players side by side (model, name, key
// badge and the powerups each brings in the match colour), plays a short lightning and
// colour-box animation, and meanwhile loads the theme's room scene with activation held back: the
// room activates once 5 s have passed, the load has reached 0.9 and the black overlay is opaque.
// Match packets stay queued for the room.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/net/messages.h"
#include "engine/object/component_type.h"
#include "engine/scene/scene.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/font_swap.h"
#include "framework/tween/tween.h"
#include "room/pid.h"
#include "room/room_params.h"
#include "room/room_tree.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine
class AnimatedTransform;

struct MatchStartParams {
  std::string playTheme;     // the room scene to load; "" when the theme is unknown
  int playThemeIndex = -1;   // index into RoomThemes::names
  int difficulty = -1;
  int seed = -1;
  std::optional<RoomTree> roomTree;
  int powerupIndex = -1;     // the match colour, kept as sent: the build maps any but 0 and 1 to set 2
  std::optional<CorvelSound> soundtrack;  // music playing on from the previous scene
  bool tutorial = false;
  bool friendly = false;
};

// The colour box: its authored animations, played at half speed from the box's start.
class MatchStartBoxAnimate : public engine::Component {
 public:
  std::string animsData;  // the resource holding the animation file
  engine::Ref<engine::GameObject> boxGO;
  std::vector<engine::Ref<engine::GameObject>> colorBoxes;  // one per match colour

  std::vector<AnimatedTransform*> anims;
  std::vector<AnimatedTransform*> playingAnims;

  template <class V>
  void fields(V& v) {
    v("animsData", animsData);
    v("boxGO", boxGO);
    v("colorBoxes", colorBoxes);
  }

  // Shows the box of the colour and starts every animation from its beginning.
  void playAnims(int boxIndex);
  // Depth first: a node's animation, or scale 1 where it has none; then its children in order.
  static void collectAllAnims(engine::GameObject* node, std::vector<AnimatedTransform*>& result);

 protected:
  void start() override;
  void update() override;
};
ENGINE_DECLARE_COMPONENT(MatchStartBoxAnimate)

class MatchStart : public engine::Component {
 public:
  static inline MatchStartParams matchStartParams;
  static inline bool isMultiplayer = false;
  static constexpr float BLACK_OVERLAY_FADE_SPEED = 3.0f;
  static constexpr float FAKE_LOADING_TIME = 5.0f;
  static constexpr float POWERUPS_START_DELAY = 1.7f;
  static constexpr float SLOT_SPACING = 105.0f;

  // Stores the found match: the connections go to the network client, the rest here. A theme
  // index outside RoomThemes::names is logged and treated as absent: `playTheme` stays "", so no
  // room scene is loaded and the match ends with an error.
  static void setMatchStartParams(const NetMatchFoundData& data, std::optional<CorvelSound> soundtrack,
                                  bool friendly);
  // Fills Room::roomParams for a match built from the tree: procedure Room, tree, seed,
  // difficulty, colour, flags, and the two level tables (shared with the caller, not copied).
  static void setRoomParams(std::shared_ptr<PowerupLevels> ownedPowerups,
                            std::shared_ptr<PowerupLevels> opponentOwnedPowerups);
  // The tutorial's one level table (Dream at 1, the rest at 0), for both players.
  static void setRoomParamsForTutorial();
  // A player's levels: Shield first (at the colour's Shield level), then the nine in order.
  static PowerupLevels getOwnedPowerups(const NetOwnedPowerups& powerups, int color);
  // The entries shown in the colour: level 0 dropped, Shield kept, the rest by colour.
  static PowerupLevels filterPowerupsInColor(const PowerupLevels& powerupLevels, int color);
  // The alpha after one overlay step toward the target, snapping onto it within the step.
  static float overlayStep(float alpha, float target, float deltaTime);

  // Scene data.
  float lightningDelayCount = 0.5f;
  float lightningDuration = 0.2f;
  float boxStartDelay = 2.2f;
  engine::Ref<engine::Camera> mainCamera;
  std::shared_ptr<FontSwap> fontSwap;
  engine::Ref<engine::GameObject> player1;
  engine::Ref<engine::GameObject> player2;
  std::vector<engine::Ref<engine::GameObject>> themeBackgrounds;
  engine::Ref<engine::Image> lightning;
  engine::Ref<MatchStartBoxAnimate> boxAnimate;
  engine::Ref<MenuAudioLib> audioLib;
  engine::Ref<FinalMenuGraphicLib> graphicsLib;

  // Run-time state.
  std::shared_ptr<engine::AsyncOperation> roomLoading;
  float loadingTimer = 0.0f;
  CorvelSoundRef soundtrack;
  float lightningDelayCounter = -1.0f;
  std::shared_ptr<CorvelTween::TweenFloat> lightningTween;
  std::shared_ptr<CorvelTween::TweenFloat> boxAnimDelayTween;
  std::shared_ptr<CorvelTween::TweenFloat> powerupsStartDelayTween;
  std::vector<std::shared_ptr<CorvelTween::TweenAnchorPos>> playerPowerupsPosTweens;
  std::vector<std::shared_ptr<CorvelTween::TweenAnchorPos>> enemyPowerupsPosTweens;

  template <class V>
  void fields(V& v) {
    v("lightningDelayCount", lightningDelayCount);
    v("lightningDuration", lightningDuration);
    v("boxStartDelay", boxStartDelay);
    v("mainCamera", mainCamera);
    v("fontSwap", fontSwap);
    v("player1", player1);
    v("player2", player2);
    v("themeBackgrounds", themeBackgrounds);
    v("lightning", lightning);
    v("boxAnimate", boxAnimate);
    v("audioLib", audioLib);
    v("graphicsLib", graphicsLib);
  }

  // Shows one player and hands back that player's level table.
  void setPlayerData(bool currentPlayer, const NetConnection& connection, const std::vector<PuzzleSet>* powerupGraphics,
                     PowerupLevels& ownedPowerups);

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;

 private:
  void stepLoading();
  void startPowerupRows();
  bool musicStopped_ = false;
};
ENGINE_DECLARE_COMPONENT(MatchStart)
