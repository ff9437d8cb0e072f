#pragma once
// Init: the controller of the first scene, "Init". It shows the two logos on the first entry of
// a run, a loading bar over a scrolling pattern, signs the player in (platform account, device
// account or the game's own user-name account, with a prompt or the sign-in dialog where the
// player must choose) and then loads "Menu", or, before the tutorial is solved, asks for a
// tutorial match itself and loads that match's room scene directly.
//
// The scene recovers from stalls: its no-progress timer restarts on real progress only (a
// finished request taken, the backend library becoming available, the match connection becoming
// connected, the match request sent) and holds while a prompt or the sign-in dialog waits for the
// player. Past CHECK_CONNECTION_TIMEOUT it shows the bad-connection notice; past RELOAD_TIMEOUT
// it closes a match connection that brought no match, then reloads itself.
//
//   init_scene.cpp     scene start, the per-frame steps, the loading bar and the stall timer
//   init_flow.cpp      the sign-in flow, the platform-result table, the results of the account
//                      check, the logins and the token, and the tutorial match step
//   init_prompts.cpp   the two prompts, the sign-in dialog and the button clicks
#include <memory>
#include <optional>
#include <string>

#include "backend/prompt_question.h"
#include "backend/services/init_params.h"
#include "backend/services/request.h"
#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/scene/scene.h"
#include "framework/localization/font_swap.h"
#include "framework/tween/autoplayer.h"

namespace engine {
class Button;
}

class Init : public engine::Component {
 public:
  static constexpr float CHECK_CONNECTION_TIMEOUT = 15;
  static constexpr float RELOAD_TIMEOUT = 20;

  // What the platform-result table can do with a platform sign-in's result.
  enum class PlatformAction {
    DeviceIdLogin,
    AccountCheck,
    KeepForSwitch,         // keep the result and open the sign-in dialog with the switch's name
    LinkAndQuorviaIdLogin,  // link the platform account to the remembered user-name account
    QuorviaIdLogin,
    PromptLoginOrNew,
  };
  // The saved state the table reads.
  struct SavedState {
    bool firstLogin = false;
    bool switchUsername = false;
    bool quorviaIdRemembered = false;
    bool platformRemembered = false;
    bool deviceIdRemembered = false;
  };
  struct PlatformRow {
    PlatformAction action;
    bool blocks;  // an operation starts: clicks wait for its answer
    const char* logLine;
  };
  static const PlatformRow& platformRow(const SavedState& state, RequestResult result);

  // The record carried across reloads.
  static InitParams& initParams() { return InitParams::current(); }

  std::shared_ptr<FontSwap> fontSwap;  // scene data
  PromptQuestion question = PromptQuestion::None;
  std::shared_ptr<Request> requestForLaterProcessing;
  std::shared_ptr<engine::AsyncOperation> loadNewSceneAO;
  bool blocked = false;
  float timerStart = 0.0f;
  bool joinLobbyRequestSent = false;
  float loadProgress = 0.0f;
  float loadingVel = 0.0f;
  engine::Vector2 patternDir;
  bool displayingLogos = false;
  CorvelTween::Autoplayer twPlayer;

  template <class V>
  void fields(V& v) {
    v("fontSwap", fontSwap);
  }

  // The scene's button-click handler.
  void onButtonClick(engine::Button* button);

 protected:
  void start() override;
  void update() override;

 private:
  void updateLoadingBar();
  // Notice and reload of a stalled flow; true when the scene is being reloaded.
  bool checkStall();
  void progress();
  bool waitingForPlayer() const;

  void beginSignInFlow();
  void handle(const std::shared_ptr<Request>& request);
  void platformResult(const std::shared_ptr<Request>& request);
  void accountCheckResult(const Request& request);
  void loginResult(const Request& request);
  void tokenResult(const Request& request);
  void tutorialMatchStep();

  void openPrompt(PromptQuestion which);
  void openSignInDialog(const std::string& username);
  void showTitleOnly();

  bool wasAvailable_ = false;
  bool wasConnected_ = false;
};
ENGINE_DECLARE_COMPONENT(Init)
