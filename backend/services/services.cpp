// Services: construction and start-up, the availability gates, the per-frame step and the
// authentication queries.
#include "backend/services/services.h"

#include <cstdlib>

#include "backend/analytics.h"
#include "backend/save/game_version.h"
#include "backend/save/player_data.h"
#include "backend/services/backend_host.h"
#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/graphic.h"
#include "ui/screens/iap_ui.h"

namespace {

// An unset and an empty variable both give `otherwise`, so a setting cannot be blanked through the
// environment.
std::string setting(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(otherwise);
}

// The queue must not be empty. The action leaves it before running, because it may queue more
// actions or call logout, which clears both queues and would destroy an action still stored there
// while it runs.
void takeFirst(std::deque<Services::Action>& actions) {
  Services::Action action = std::move(actions.front());
  actions.pop_front();
  if (action) action();
}

}  // namespace

std::array<std::string, 2> Services::PATHS = {
    setting("QUORVIA_INVITE_WEB_PATH", "https://quorvia-drimmel.example/invite/"),
    setting("QUORVIA_INVITE_APP_PATH", "quorvia://invite/")};
std::string Services::GAME_ID = setting("QUORVIA_ADS_GAME_ID", "quorvia-drimmel");
std::optional<float> Services::AD_TIME_LIMIT;
std::unique_ptr<Services> Services::instance;

void Services::init() {
  if (instance) return;
  instance = std::make_unique<Services>();
  Services& services = *instance;

  // Without a host the client is never made, so nothing connects.
  if (engine::GameObject* hostTemplate = withoutBackend ? nullptr : engine::Templates::load("BackendHost")) {
    engine::GameObject* host = engine::instantiate(hostTemplate);
    host->setName("BackendHost");
    engine::SceneManager::dontDestroyOnLoad(host);
    services.backendGO = host;
  } else if (!withoutBackend) {
    engine::logError("Services: no backend host (template \"BackendHost\"); the backend is unreachable");
  }

  services.authenticatedWith = 0;
  services.fbAccessToken.clear();
  services.backendAuthToken.clear();
  services.request = nullptr;

  // The busy spinner's screen, bound while it is still among the loaded scenes' objects.
  if (engine::GameObject* spinnerTemplate = engine::Templates::load("IAPUI")) {
    engine::GameObject* screen = engine::instantiate(spinnerTemplate);
    screen->setName("IAPUI");
    services.iapScreen = screen;
    IAPUI::init();
    engine::SceneManager::dontDestroyOnLoad(screen);
    IAPUI::spinnerBackground->gameObject()->setActive(false);
  } else {
    engine::logError("Services: no busy spinner (template \"IAPUI\")");
  }

  platformAndroidInit();

  if (backend::Client* client = services.client()) {
    // The state so far is read here; later changes arrive through the callback.
    services.available = client->available();
    client->setAvailabilityCallback(&Services::backendAvailabilityChange);
  }

  if (std::optional<GameVersion> version = GameVersion::load()) {
    services.backendVersion = version->version;
    serverInstance = version->serverInstance;
    versionString = version->bundleCode + "_" + version->serverInstance;
  }

  Analytics::init();
  // A quit version left in the save leads to a level-quit report, sent only after Analytics::init
  // has run.
  if (PlayerData::instance && PlayerData::instance->disk &&
      !PlayerData::instance->disk->analyticsData->playerQuitVersion.empty()) {
    Analytics::sendOnLevelQuit();
  }

  // The ads service gets the singleton's address as its listener, so the instance must stay alive
  // and in place while ads can call back.
  engine::Ads::initialize(GAME_ID, false, &services);
}

void Services::update() {
  if (!instance) {
    engine::logException("Services.update instance is null");
    return;
  }
  Services& services = *instance;
  // At most one action from each queue runs per frame: three waiting in the same queue take three
  // frames, and if availability is lost in between, the rest wait until it returns.
  if (services.available && !onAvailableActions.empty()) takeFirst(onAvailableActions);
  if (services.available && !onFullyInitializedActions.empty()) takeFirst(onFullyInitializedActions);
  services.checkAdTimeLimit();

  if (services.iapScreen && IAPUI::spinnerBackground) {
    engine::GameObject* spinner = IAPUI::spinnerBackground->gameObject();
    const float now = engine::Time::realtimeSinceStartup();
    // The delay counts from the first frame that sees a held request; -1 means no wait is being
    // timed. A request first seen at 10.0 shows the spinner on the first frame after 10.2. A
    // replacement made without an empty frame in between keeps the old start time, and a finished
    // request counts until its poller empties the slot.
    if (!services.request) {
      services.spinnerStartTime = -1.0f;
      spinner->setActive(false);
    } else if (services.spinnerStartTime < 0.0f) {
      services.spinnerStartTime = now;
      spinner->setActive(false);
    } else if (now - services.spinnerStartTime > SPINNER_DELAY && !services.dontShowSpinner) {
      spinner->setActive(true);
      IAPUI::spinnerBackground_Reason->setEnabled(false);
    }
    if (spinner->activeInHierarchy()) {
      IAPUI::spinnerBackground_Spinner->transform()->rotate(engine::Vector3(0, 0, 1), -50.0f * engine::Time::deltaTime(),
                                                            engine::Space::World);
    }
  }

  if (PlayerData::instance && PlayerData::instance->disk) {
    AnalyticsData& analytics = *PlayerData::instance->disk->analyticsData;
    const float step = engine::Time::deltaTime();
    analytics.totalPlayingTime += step;
    if (!PlayerData::instance->didFirstGoldPurchase) analytics.timeUntilFirstGoldPurchase += step;
  }
}

// When available, the action runs before this returns, even ahead of actions still queued.
// Otherwise it waits for update; the queue is static, so this also works before init.
void Services::executeWhenAvailable(Action action) {
  if (instance && instance->available) {
    action();
  } else {
    onAvailableActions.push_back(std::move(action));
  }
}

void Services::executeWhenFullyInitialized(Action action) {
  if (instance && instance->available) {
    action();
  } else {
    onFullyInitializedActions.push_back(std::move(action));
  }
}

void Services::backendAvailabilityChange(bool available) {
  // Queued actions run from update, never from the library's callback.
  if (instance) instance->available = available;
}

bool Services::isAuthenticatedWith(AuthenticationProvider provider) const {
  // The platform has its own rule: the answer comes from usePlatformAuthToken and the saved skip
  // flag, not from the authenticatedWith bits.
  if (provider == AuthenticationProvider::Platform) {
    const bool skipped = PlayerData::instance && PlayerData::instance->disk &&
                         PlayerData::instance->disk->authentication->skipPlatformAuth;
    return usePlatformAuthToken && !skipped;
  }
  const uint32_t bits = providerBits(provider);
  // A provider made of several bits needs all of them: with bits 6 and a login of 2, 2 & 6 is 2,
  // not 6, so the answer is false.
  return (authenticatedWith & bits) == bits;
}

bool Services::isAuthenticationRemembered(AuthenticationProvider provider) const {
  // Without a save nothing is remembered, which only a provider with no bits satisfies, the same
  // result as testing against 0.
  if (!PlayerData::instance || !PlayerData::instance->disk) return providerBits(provider) == 0;
  const uint32_t bits = providerBits(provider);
  return (PlayerData::instance->disk->authentication->providers & bits) == bits;
}

backend::Client* Services::client() const {
  if (!backendGO) return nullptr;
  BackendHost* host = backendGO->getComponent<BackendHost>();
  return host ? host->client() : nullptr;
}
