#pragma once
// The match end: the room fills `MatchEnd::matchEndParams` as the match ends, and the match-end
// scene ("MatchEnd") reads it when it starts. The scene shows the winner and the loser, marks a
// loss by forfeit or disconnection, fetches the player's match awards from the backend and
// reveals them in one chain of tweens, and leaves by Back to "Menu". After a friendly match it
// offers a rematch that goes back to "MatchStart"; after a tutorial lost by a dropped connection
// it reconnects and restarts the tutorial's room scene on its own.
//
// No awards are fetched in a friendly match, nor for a player who lost by forfeit or by losing
// the connection, even when the backend says awards are waiting (they stay for the menu).
// Clicks wait until the awards are settled: shown, or not to be fetched at all.
#include <optional>
#include <string>

#include "backend/save/player_data.h"
#include "backend/services/match_awards.h"
#include "backend/services/rewards.h"
#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/scene/scene.h"
#include "framework/audio/corvel_audio.h"
#include "framework/localization/font_swap.h"
#include "framework/tween/autoplayer.h"
#include "ui/audio_libs.h"
#include "ui/graphic_lib.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

struct MatchEndParams {
  std::string winnerId;  // matchmaking id of the winner
  std::optional<PlayerDataPackage> botItems;
  std::string botName;
  bool loserForfeited = false;
  bool loserDisconnected = false;  // the local player lost the connection before its exit began
  bool friendly = false;
  // The day's first win, for the menu's dialog; set when the awards arrive.
  std::optional<ItemRewards> firstWinOfTheDayAward;
};

class MatchEnd : public engine::Component {
 public:
  static inline MatchEndParams matchEndParams;
  static constexpr float BLACK_OVERLAY_FADE_SPEED = 3.0f;
  // The overlay's alpha above which the next scene may activate.
  static constexpr float LEAVE_ALPHA = 0.95f;
  static constexpr float AWARDS_RETRY_SECONDS = 2.0f;
  static constexpr float RECONNECT_SECONDS = 3.0f;
  static constexpr float REWARD_FADE_SECONDS = 0.2f;

  // Scene data.
  engine::Ref<engine::GameObject> winnerGO;
  engine::Ref<engine::GameObject> loserGO;
  engine::Ref<MenuAudioLib> audioLib;
  float backgroundOffsetSpeed = 0.0f;
  std::shared_ptr<FontSwap> fontSwap;
  engine::Ref<FinalMenuGraphicLib> graphicLib;

  // Run-time state.
  std::shared_ptr<engine::AsyncOperation> sceneLoadingAO;
  CorvelSoundRef soundtrack;
  CorvelSoundRef applause;
  engine::Vector2 patternDir;
  bool grabbedAwards = false;
  bool ignoreAwards = false;
  float lastAwardsTryTime = 0.0f;  // game clock
  bool reloadTutorial = false;
  float lastConnectTry = 0.0f;  // real time since start-up
  bool isPlayer1 = false;
  bool waitForReconnect = false;
  CorvelTween::Autoplayer twPlayer;

  template <class V>
  void fields(V& v) {
    v("winnerGO", winnerGO);
    v("loserGO", loserGO);
    v("audioLib", audioLib);
    v("backgroundOffsetSpeed", backgroundOffsetSpeed);
    v("fontSwap", fontSwap);
    v("graphicLib", graphicLib);
  }

  // The scene's click delegate.
  void gameButtonClick(engine::Button* button);
  void setPlayerData(bool winner, const PlayerDataPackage& data, const std::string& name, int keys, bool premium,
                     bool isLocal);
  // Builds the reveal of the awards as one chain in `twPlayer`.
  void showRewards(const MatchAwards& rewards);
  // Packets are drained by the frame's rematch and tutorial-restart steps; nothing calls this.
  void readNetPackets() {}
  bool awardsSettled() const { return grabbedAwards || ignoreAwards; }

 protected:
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;

 private:
  void stepOverlay();
  void takeRequest();
  void restartTutorial();
  void waitForRematch();
  void tryReconnect();
  void loadHeld(const std::string& scene);
};
ENGINE_DECLARE_COMPONENT(MatchEnd)
