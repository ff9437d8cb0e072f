// Services: the request slot, the triage of backend errors, the log-out and the call conventions
// every backend operation follows.
#include "backend/notifications_os.h"
#include "backend/save/player_data.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "framework/audio/corvel_audio.h"
#include "menu/menu.h"

std::shared_ptr<Request> Services::beginRequest(RequestJob job) {
  // Each operation gets a fresh object, so a late answer to a replaced request is told apart by
  // its pointer even when both have the same job.
  request = std::make_shared<Request>();
  request->job = job;
  return request;
}

bool Services::finishRequest(const std::shared_ptr<Request>& asking, RequestResult result,
                             std::optional<std::string> error, RequestError errorType) {
  // An emptied slot fails this test just as a newer request does, since null never equals a
  // non-null `asking`.
  if (!asking || request != asking) {
    engine::log(std::string("Services: the answer to ") +
                (asking ? requestJobName(asking->job) : "a request") +
                " came after its request left the slot; not recorded");
    return false;
  }
  asking->result = result;
  asking->errorType = errorType;
  asking->error = std::move(error);
  return true;
}

// The login handlers call this after finishRequest has recorded Failed, so after a timeout or an
// outdated answer the pollers find an empty slot rather than the failure.
void Services::handlePotentialErrors(const backend::ScriptData& errors,
                                     const std::shared_ptr<Request>& asking) {
  if (!instance) return;
  Services& services = *instance;
  std::optional<std::string> outdated = errors.getString("OUTDATED");
  if (outdated && !outdated->empty()) {
    InitParams::current().outdated = true;
    // logout does not touch the slot, so it is emptied here; otherwise the request would still be
    // held when the start-up scene loads.
    services.request = nullptr;
    services.logout(false);
    return;
  }
  if (errors.getString("error") == "timeout") {
    // Only the request that timed out leaves the slot: a newer one keeps waiting for its answer.
    if (asking && services.request == asking) services.request = nullptr;
    services.timedOut = true;
  }
}

void Services::logout(bool forget) {
  engine::log("Services.logout");
  backendAuthToken.clear();
  authenticatedWith = 0;
  if (forget) {
    Menu::clearStatic();
    NotificationsOS::cancelAllScheduledNotifications();
    SaveData::forgetAccount();
  }
  // Dropped so that actions queued under the old login do not run after the start-up scene is
  // back.
  onAvailableActions.clear();
  onFullyInitializedActions.clear();
  if (backend::Client* library = client()) library->resetLoginState();
  CorvelAudio::stopAll();
  engine::SceneManager::loadScene("Init");
}

backend::ScriptData Services::versionScriptData() const {
  return backend::ScriptData().set("version", backendVersion);
}

backend::Client::Timeout Services::eventTimeout(const std::string& eventKey) {
  if (eventKey == "CLOCK_SYNC" || eventKey == "CLEARSEASONFLAG") return std::nullopt;
  return BACKEND_TIMEOUT;
}

void Services::sendEvent(const std::string& eventKey, backend::ScriptData attributes,
                         backend::Client::Callback<backend::Answer> callback) {
  // Events use the upper-case key, while versionScriptData uses "version" for the other requests.
  if (eventKey != "CLOCK_SYNC") attributes.set("VERSION", backendVersion);
  backend::Client* library = client();
  if (!library) {
    engine::logError("Services: no backend client for " + eventKey);
    backend::Answer answer;
    // The callback runs before sendEvent returns, so a caller must have its own state ready before
    // the call.
    answer.errors = backend::ScriptData(nlohmann::json{{"error", "noBackend"}});
    if (callback) callback(answer);
    return;
  }
  library->logEvent(eventKey, attributes, eventTimeout(eventKey), std::move(callback));
}
