// Init: scene start, the per-frame steps, the loading bar and the stall timer.
#include <algorithm>
#include <limits>

#include "backend/globals.h"
#include "backend/init.h"
#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/time.h"
#include "framework/debug/screen_logger.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "ui/corvel_ui.h"
#include "ui/screens/init_ui.h"

// Runs the start scene: start() prepares the UI and the logo fade, and update() drives the rest
// frame by frame. While logos show, update() goes no further than their tweens. After that it
// moves the loading bar, checks for a stall, begins the sign-in flow once services are available
// and passes taken requests to handle(). progress() restarts the timer that checkStall() measures,
// so a step that counts as headway must call it. Once loadNewSceneAO is set, update() stops before
// the stall check and request handling, and the bar decides when the new scene is activated.
ENGINE_DEFINE_COMPONENT(Init)

void Init::start() {
  engine::Device::setNeverSleep(true);
  InitParams& params = initParams();
  // Read before the next line clears it: the logos show only if the flag was false. Clearing it
  // makes update() go through beginSignInFlow() again.
  displayingLogos = !params.initialized;
  params.initialized = false;
  requestForLaterProcessing = nullptr;
  loadNewSceneAO = nullptr;

  Globals::init(fontSwap.get());
  InitUI::init();
  if (engine::RawImage* pattern = InitUI::SafeArea_Pattern.get()) {
    // The pattern gets its own copy of the material because updateLoadingBar() shifts the texture
    // offset every frame, which would otherwise change the material for its other users too.
    pattern->material = pattern->material ? std::make_shared<engine::Material>(*pattern->material)
                                          : std::make_shared<engine::Material>();
  }

  engine::Ref<Init> self(this);
  CorvelUI::addButtonClickDelegate([self](engine::Button* button) {
    if (self) self->onButtonClick(button);
  });
  twPlayer = CorvelTween::Autoplayer();

  if (params.outdated) {
    InitUI::SafeArea_Prompt_Title->text = "Out of date";
    InitUI::SafeArea_Prompt_Text->text = "Game version is out of date. Please update your application.";
    InitUI::SafeArea_Prompt_Option1->gameObject()->setActive(false);
    InitUI::SafeArea_Prompt_Option2->gameObject()->setActive(false);
    InitUI::SafeArea_Prompt->gameObject()->setActive(true);
  }

  // Stays set until updateLoadingBar() lets the new scene activate.
  if (Services::instance) Services::instance->dontShowSpinner = true;
  timerStart = engine::Time::realtimeSinceStartup();
  loadProgress = 0.0f;
  loadingVel = 0.0f;
  // Turning (1, 1) by 210 degrees gives about (-0.37, -1.37). The length stays about 1.41, so with
  // the factor 0.01 in updateLoadingBar() the pattern drifts about 0.014 per second.
  const engine::Vector3 turned = engine::Quaternion::euler(0, 0, 210) * engine::Vector3(1, 1, 0);
  patternDir = engine::Vector2(turned.x, turned.y);

  if (!displayingLogos) {
    InitUI::Black->gameObject()->setActive(false);
    return;
  }
  CorvelTween::Extras logo;
  logo.loop = CorvelTween::Loop::PingPongOnce;
  logo.easeCurve = CorvelTween::EaseCurve::EaseInOut();
  const engine::Color white(1, 1, 1, 1);
  // From here on only this callback clears displayingLogos, so the rest of update() waits for the
  // group to end. The tweens advance through twPlayer, which update() plays meanwhile.
  CorvelTween::tweenGroup(
      twPlayer,
      [self] {
        if (!self) return;
        self->displayingLogos = false;
        InitUI::Black->gameObject()->setActive(false);
      },
      false,
      {CorvelTween::tweenCol(InitUI::CorvelLogo.get(), twPlayer, white, 2.0f, logo),
       CorvelTween::tweenCol(InitUI::VantorLogo.get(), twPlayer, white, 2.0f, logo)});
}

void Init::update() {
  Globals::update(false);
  if (displayingLogos) {
    CorvelTween::autoplay(twPlayer, -1);
    return;
  }
  tutorialMatchStep();
  updateLoadingBar();
  InitParams& params = initParams();
  // An outdated game stops here, before checkStall(), so its prompt stays up and the scene is not
  // reloaded.
  if (params.outdated || loadNewSceneAO) return;
  if (checkStall()) return;

  Services* services = Services::instance.get();
  if (!services) return;
  // Only the change to available counts as headway; testing available alone would restart the
  // timer every frame and checkStall() could never fire.
  if (services->available && !wasAvailable_) progress();
  wasAvailable_ = services->available;
  if (!params.initialized) {
    if (!services->available) return;
    beginSignInFlow();
  }
  // The time a player takes to answer is not a stall, so the timer restarts on each frame spent
  // waiting.
  if (waitingForPlayer()) progress();

  std::shared_ptr<Request> taken;
  // At most one request is handled per frame, a finished one first. A postponed one can be taken
  // while another is still in progress, but not while switchUsername is set.
  if (services->request && services->request->result != RequestResult::InProgress) {
    blocked = false;
    // Moved out before handle() runs, so a new request stored in services during handling is not
    // wiped afterwards.
    taken = std::move(services->request);
    services->request = nullptr;
    ScreenLogger::log(std::string("[0] init handling ") + requestJobName(taken->job));
  } else if (requestForLaterProcessing && !params.switchUsername) {
    taken = std::move(requestForLaterProcessing);
    requestForLaterProcessing = nullptr;
    ScreenLogger::log(std::string("[1] init handling ") + requestJobName(taken->job));
  } else {
    return;
  }
  progress();
  handle(taken);
}

void Init::updateLoadingBar() {
  if (engine::Image* top = InitUI::SafeArea_QuorviaDrimmel_LoadingBar_LoadingTop.get()) {
    engine::Transform* transform = top->transform();
    engine::Vector3 scale = transform->localScale();
    // loadProgress aims at 1.5 near the end, so it can pass 1; the bar's width must not.
    scale.x = std::min(loadProgress, 1.0f);
    transform->setLocalScale(scale);
  }
  if (loadNewSceneAO && loadNewSceneAO->allowSceneActivation()) return;
  const float step = engine::Time::deltaTime();
  if (engine::RawImage* pattern = InitUI::SafeArea_Pattern.get(); pattern && pattern->material) {
    pattern->material->setMainTextureOffset(pattern->material->mainTextureOffset() + patternDir * 0.01f * step);
  }
  const float infinity = std::numeric_limits<float>::infinity();
  if (loadNewSceneAO && loadNewSceneAO->progress() > 0.8f) {
    // The target lies beyond 1 because smoothing towards 1.0 only creeps up on it, and the
    // activation test below might be met very late or not at all. Until loading passes 0.8 the bar
    // settles towards one half.
    loadProgress = engine::Mathf::smoothDamp(loadProgress, 1.5f, loadingVel, 1.0f, infinity, step);
    if (loadProgress >= 1.0f) {
      if (Services::instance) Services::instance->dontShowSpinner = false;
      loadNewSceneAO->setAllowSceneActivation(true);
    }
  } else {
    loadProgress = engine::Mathf::smoothDamp(loadProgress, 0.5f, loadingVel, 1.0f, infinity, step);
  }
}

bool Init::checkStall() {
  const float idle = engine::Time::realtimeSinceStartup() - timerStart;
  InitUI::SafeArea_BadConnection->gameObject()->setActive(idle > CHECK_CONNECTION_TIMEOUT);
  // True makes update() skip the rest of the frame. The timer is not restarted here, so without
  // other headway the next frames return to this point, which leads from the disconnect to the
  // reload.
  if (idle <= RELOAD_TIMEOUT) return false;
  if (NetClient::instance && NetClient::instance->status != NetStatus::Disconnected) {
    // A match connection that brought no match in time is closed first; the reload follows once
    // it is down.
    engine::log("Init: no match on the open connection; disconnecting");
    NetClient::disconnect();
    return true;
  }
  engine::log("Init: no progress for " + std::to_string(static_cast<int>(RELOAD_TIMEOUT)) + " s; reloading");
  engine::SceneManager::loadScene("Init");
  return true;
}

void Init::progress() { timerStart = engine::Time::realtimeSinceStartup(); }

bool Init::waitingForPlayer() const {
  // The sign-in dialog stays open after its button is clicked. Then the wait is for the service,
  // not the player, and the stall timer has to keep running.
  if (blocked || (Services::instance && Services::instance->request)) return false;
  return InitUI::SafeArea_Prompt->gameObject()->activeSelf() ||
         InitUI::SafeArea_SignInDialog->gameObject()->activeSelf();
}
