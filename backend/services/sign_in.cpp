// Services: sign-in and accounts. The platform's game account (sign-in, account check, link and
// connect), the device and user-name logins with the joins that follow them, the upgrade of a
// device account to a user-name account and the remembered password's protected form. Progress
// lines go to the on-screen log; no password, auth token or auth code reaches any log.
#include <cstdlib>

#include "backend/analytics.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "framework/debug/screen_logger.h"
#include "platform/game_sign_in.h"
#include "platform/key_store.h"
#include "room/callback_util.h"

namespace {

// Null until PlayerData exists and its save is loaded. The callbacks here ask again each time
// instead of keeping the pointer, as the save may have changed while an answer was awaited.
StoredAuthentication* storedAuthentication() {
  if (!PlayerData::instance || !PlayerData::instance->disk) return nullptr;
  return &*PlayerData::instance->disk->authentication;
}

std::string platformRedirectUri() {
  const char* value = std::getenv("QUORVIA_PLATFORM_REDIRECT_URI");
  return value && *value ? std::string(value) : std::string("http://localhost/");
}

void screenLog(const std::string& line) { ScreenLogger::log(line); }

}  // namespace

void Services::platformAndroidInit() { engine::GameSignIn::initialize(true); }

void Services::platformAuth(std::function<void(bool, const std::string&)> callback) {
  // An earlier sign-in is reused and only an unspent auth code is secured. In this branch the
  // callback gets an empty error text even on failure.
  if (authenticatedPlatform) {
    ensureAuthCodeIsUnused([callback](bool ok) {
      if (callback) callback(ok, "");
    });
    screenLog("Services: platformAuth with params 1");
    return;
  }
  engine::GameSignIn::authenticate([callback](bool success, const std::string& error) {
    if (!instance) return;
    Services& services = *instance;
    if (!success) {
      screenLog("Services: platformAuth with params failed");
      if (callback) callback(false, error);
      return;
    }
    std::string code = engine::GameSignIn::serverAuthCode();
    // A successful sign-in without a server auth code is no use for connecting to the backend, so
    // it is reported as a failure, with no error text.
    if (code.empty()) {
      services.authenticatedPlatform = false;
      screenLog("Services: platformAuth with params authCode null");
      if (callback) callback(false, "");
      return;
    }
    services.platformAuthCode = std::move(code);
    services.authenticatedPlatform = true;
    screenLog("Services: platformAuth with params success");
    if (callback) callback(true, "");
  });
}

// platformAuthCode holds a value only while that code is unspent; the answer handlers of the
// connect requests reset it. With a code at hand the callback runs before this returns, otherwise
// after the platform has answered.
void Services::ensureAuthCodeIsUnused(std::function<void(bool)> callback) {
  if (platformAuthCode) {
    if (callback) callback(true);
    return;
  }
  engine::GameSignIn::getAnotherServerAuthCode([callback](const std::string& code) {
    if (!instance) return;
    if (code.empty()) {
      // Clearing the flag makes the next platformAuth go through the full platform sign-in instead
      // of asking for another code.
      instance->authenticatedPlatform = false;
      if (callback) callback(false);
      return;
    }
    instance->platformAuthCode = code;
    if (callback) callback(true);
  });
}

// Takes the slot and then runs the callback form. The platform's error text goes only to the
// screen log; the failed request carries none.
void Services::platformAuth() {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::PlatformAuth);
  platformAuth([asking](bool ok, const std::string& error) {
    if (!instance) return;
    if (!ok) {
      screenLog("Platform auth error: " + error);
      instance->finishRequest(asking, RequestResult::Failed);
      return;
    }
    instance->finishRequest(asking, RequestResult::Succeded);
  });
}

// Copies the current code without checking or spending it: a missing code becomes an empty string,
// so callers should have secured one first. Both answer handlers look for an "errorOnSwitch" key,
// the counterpart of the flag set here.
backend::PlatformConnectRequest Services::platformConnectRequest() {
  backend::PlatformConnectRequest connect;
  connect.authCode = platformAuthCode.value_or(std::string());
  connect.displayName = engine::GameSignIn::userDisplayName();
  connect.doNotCreateNewPlayer = true;
  connect.errorOnSwitch = true;
  connect.redirectUri = platformRedirectUri();
  return connect;
}

// Asks the backend about the platform account with CONNECT_TYPE "CHECK", using the code that
// platformAuth left; it fetches none itself.
void Services::checkIfPlatformAccountExists() {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::PlatformAccountCheck);
  backend::Client* library = client();
  backend::PlatformConnectRequest connect = platformConnectRequest();
  backend::ScriptData scriptData = backend::ScriptData().set("CONNECT_TYPE", "CHECK").set("version", backendVersion);
  auto answered = [asking](const backend::PlatformConnectAnswer& answer) {
    if (!instance) return;
    Services& services = *instance;
    // The code counts as spent whatever the answer says, so the next user of
    // ensureAuthCodeIsUnused fetches a new one.
    services.platformAuthCode.reset();
    // An "errorOnSwitch" error also means that the account exists, so it takes the success path;
    // only other errors fail the check. Either way the script data must be there for the request
    // to succeed.
    const bool onSwitch = answer.hasErrors() && answer.errors->json().contains("errorOnSwitch");
    if (!answer.hasErrors() || onSwitch) {
      if (answer.hasScriptData) {
        services.platformDisplayName = answer.displayName;
        // The logins read this flag and reset the library's login state before they authenticate
        // as someone else.
        services.platformLoggedInToBackend = true;
        services.platformUsername = answer.scriptData.getString("username").value_or(std::string());
        screenLog("Services: checkIfPlatformAccountExists success");
        services.finishRequest(asking, RequestResult::Succeded);
      } else {
        screenLog("Services: checkIfPlatformAccountExists error scriptData null");
        services.finishRequest(asking, RequestResult::Failed);
      }
      return;
    }
    screenLog("Services: checkIfPlatformAccountExists error: " + answer.errorsJson());
    services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
  };
  // Without a client a made-up answer goes through the same handler, so the request ends Failed
  // with the noBackend error instead of staying InProgress.
  if (!library) {
    backend::PlatformConnectAnswer none;
    none.errors = backend::ScriptData(nlohmann::json{{"error", "noBackend"}});
    answered(none);
    return;
  }
  library->platformConnect(connect, scriptData, REQUEST_TIMEOUT, answered);
}

// Takes no request slot, so it can run as a step of platformConnect, of a login or of the upgrade;
// each of them decides through the callback what a failed link means.
void Services::platformLink(std::function<void(bool, RequestError)> callback) {
  backend::ScriptData scriptData = backend::ScriptData().set("CONNECT_TYPE", "LINK").set("version", backendVersion);
  ensureAuthCodeIsUnused([callback, scriptData](bool ok) {
    if (!instance) return;
    Services& services = *instance;
    backend::Client* library = services.client();
    // A missing code or client gives the plain error None, so callers must test the bool and not
    // the error to know whether the link worked.
    if (!ok || !library) {
      if (callback) callback(false, RequestError::None);
      return;
    }
    backend::PlatformConnectRequest connect = services.platformConnectRequest();
    connect.switchIfPossible = false;
    library->platformConnect(connect, scriptData, REQUEST_TIMEOUT,
                             [callback](const backend::PlatformConnectAnswer& answer) {
                               if (!instance) return;
                               Services& linked = *instance;
                               // Both are cleared before the errors are looked at, so a failed
                               // link also uses up the code and the request to link.
                               linked.platformAuthCode.reset();
                               linked.usePlatformAuthToken = false;
                               if (answer.hasErrors()) {
                                 screenLog("Services link handleResponse 1");
                                 // When the platform account belongs to another player, that
                                 // player's names are kept here, even though the link itself
                                 // fails.
                                 if (answer.hasScriptData && answer.switchSummaryPlayerDisplayName) {
                                   linked.platformDisplayName = *answer.switchSummaryPlayerDisplayName;
                                   linked.platformUsername =
                                       answer.scriptData.getString("username").value_or(std::string());
                                   screenLog("Services link handleResponse 2");
                                 }
                                 if (answer.errors->json().contains("errorOnSwitch")) {
                                   screenLog("Services link handleResponse 3");
                                   if (callback) callback(false, RequestError::SwitchError);
                                 } else {
                                   screenLog("Services link handleResponse 4");
                                   if (callback) callback(false, RequestError::None);
                                 }
                                 return;
                               }
                               screenLog("Services link handleResponse 5");
                               if (callback) callback(true, RequestError::None);
                             });
  });
}

void Services::platformConnect() {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::PlatformConnect);
  // Undoes the skip that joinAfterLogin sets after a switch conflict, since the player is now
  // asking for the platform again.
  if (StoredAuthentication* stored = storedAuthentication()) stored->skipPlatformAuth = false;
  auto link = [asking] {
    if (!instance) return;
    instance->platformLink([asking](bool ok, RequestError error) {
      if (!instance) return;
      if (ok) {
        screenLog("Services: platformConnect link success");
        instance->finishRequest(asking, RequestResult::Succeded);
      } else {
        screenLog("Services: platformConnect link fail");
        // The error type is passed on, so a poller can tell a SwitchError from other failures; no
        // error text is recorded for a link.
        instance->finishRequest(asking, RequestResult::Failed, std::nullopt, error);
      }
    });
  };
  // With usePlatformAuthToken set the link starts directly and secures its own code; otherwise the
  // platform sign-in comes first and its failure ends the request with the platform's text.
  if (usePlatformAuthToken) {
    link();
    return;
  }
  SaveData::flush();
  platformAuth([asking, link](bool ok, const std::string& error) {
    if (!instance) return;
    if (!ok) {
      instance->finishRequest(asking, RequestResult::Failed, error);
      return;
    }
    link();
  });
}

void Services::deviceIdLogin() {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::LoginWithDeviceId);
  // An account check may have left the library logged in through the platform; that login is
  // dropped before the device login starts.
  if (platformLoggedInToBackend) {
    if (backend::Client* library = client()) library->resetLoginState();
    platformLoggedInToBackend = false;
  }
  backend::ScriptData scriptData = versionScriptData();
  // Until the library is available the action waits in the queue and the request stays InProgress
  // in the slot. The lambda tests the instance and client again, because it may run many frames
  // later.
  executeWhenAvailable([asking, scriptData] {
    if (!instance) return;
    backend::Client* library = instance->client();
    if (!library) return;
    library->deviceAuthentication(scriptData, REQUEST_TIMEOUT, [asking](const backend::AuthenticationAnswer& answer) {
      if (!instance) return;
      Services& services = *instance;
      if (answer.hasErrors()) {
        screenLog("Device id login - error: " + answer.errorsJson());
        // Failed is recorded before the triage, since handlePotentialErrors may empty the slot and
        // finishRequest would then refuse the answer.
        services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
        handlePotentialErrors(*answer.errors, asking);
        return;
      }
      // The token and user id are stored before the joins begin, while isAuthenticated stays false
      // until all the joins have succeeded.
      services.signedInAs(answer);
      services.joinAfterLogin(asking, AuthenticationProvider::DeviceId, std::nullopt, false);
    });
  });
}

void Services::quorviaIdLogin(const std::string& username, const std::string& password) {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::LoginWithQuorviaId);
  if (platformLoggedInToBackend) {
    if (backend::Client* library = client()) library->resetLoginState();
    platformLoggedInToBackend = false;
  }
  backend::ScriptData scriptData = versionScriptData();
  // The name and password are captured by value, because the caller's strings may be gone when the
  // action or the answer runs.
  executeWhenAvailable([asking, scriptData, username, password] {
    if (!instance) return;
    backend::Client* library = instance->client();
    if (!library) return;
    library->userNameAuthentication(
        username, password, scriptData, REQUEST_TIMEOUT,
        [asking, username, password](const backend::AuthenticationAnswer& answer) {
          if (!instance) return;
          Services& services = *instance;
          if (answer.hasErrors()) {
            screenLog("Backend error authenticating player: " + answer.errorsJson());
            services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
            handlePotentialErrors(*answer.errors, asking);
            return;
          }
          services.signedInAs(answer);
          // The account is handed on so that it is remembered only after the joins succeed.
          // usePlatformAuthToken is read now, before platformLink clears it.
          services.joinAfterLogin(asking, AuthenticationProvider::QuorviaId,
                                  std::make_pair(username, password), services.usePlatformAuthToken);
        });
  });
}

void Services::signedInAs(const backend::AuthenticationAnswer& answer) {
  backendAuthToken = answer.authToken;
  backendUserId = answer.userId;
  if (PlayerData::instance) PlayerData::instance->displayName = answer.displayName;
}

void Services::joinAfterLogin(const std::shared_ptr<Request>& asking, AuthenticationProvider provider,
                              std::optional<std::pair<std::string, std::string>> account, bool link) {
  // The last step of a login. Login state, saved account and analytics change only on success, and
  // they change even if the request has been replaced meanwhile; only the recording depends on the
  // slot.
  auto finished = [asking, provider, account](bool ok) {
    if (!instance) return;
    Services& services = *instance;
    if (!ok) {
      // Testing the slot first keeps finishRequest from logging a late answer when another request
      // has taken over.
      if (services.request == asking) services.finishRequest(asking, RequestResult::Failed);
      return;
    }
    // The bit is added to those already set, so an earlier login with another provider stays
    // valid.
    services.authenticatedWith |= providerBits(provider);
    if (StoredAuthentication* stored = storedAuthentication()) {
      stored->providers |= providerBits(provider);
      if (account) rememberAccount(*stored, account->first, account->second);
      stored->firstLogin = false;
    }
    // Comes after all the changes to the stored login, so that they are written together.
    SaveData::flush();
    if (account && PlayerData::instance) PlayerData::instance->username = account->first;
    Analytics::setUserId();
    if (account) Analytics::signedIn();
    if (services.request == asking) services.finishRequest(asking, RequestResult::Succeded);
  };
  // One callback per join, and each must be called for the login to finish: a user-name login with
  // a link takes four, done[0] to done[3], a device login three.
  std::vector<std::function<void(bool)>> done = CallbackUtil::WaitForAll(link ? 4 : 3, finished);
  clockSync(done[0]);
  pullItems(done[1]);
  syncPlayerWithServer(done[2]);
  if (link) {
    std::function<void(bool)> linked = done[3];
    // A failed link does not fail the login, so linked gets true in any case. After a switch
    // conflict the skip flag is set first, so that the flush in `finished` saves it and
    // isAuthenticatedWith stops reporting the platform.
    platformLink([linked](bool, RequestError error) {
      if (error == RequestError::SwitchError) {
        if (StoredAuthentication* stored = storedAuthentication()) stored->skipPlatformAuth = true;
      }
      linked(true);
    });
  }
}

// The name is stored as it is, the password only in the form KeyStore::protect returns;
// rememberedPassword reverses it. The caller flushes the save.
void Services::rememberAccount(StoredAuthentication& stored, const std::string& username, const std::string& password) {
  stored.username = username;
  stored.password = engine::KeyStore::protect(password);
}

std::string Services::rememberedPassword() {
  StoredAuthentication* stored = storedAuthentication();
  if (!stored || stored->password.empty()) return {};
  return engine::KeyStore::unprotect(stored->password).value_or(std::string());
}

void Services::upgradeToQuorviaId(const std::string& username, const std::string& password) {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::UpgradeToQuorviaId);
  backend::Client* library = client();
  // Runs once the backend has accepted the new name and password, and after the link attempt if
  // there was one.
  auto finish = [asking, username, password] {
    if (!instance) return;
    Services& services = *instance;
    // Swaps the device bit for the user-name bit and leaves the others alone. If the two were 1
    // and 2, a login of 5 would become (5 & ~1) | 2 = 6.
    services.authenticatedWith = (services.authenticatedWith & ~providerBits(AuthenticationProvider::DeviceId)) |
                                 providerBits(AuthenticationProvider::QuorviaId);
    if (StoredAuthentication* stored = storedAuthentication()) {
      stored->providers = (stored->providers & ~providerBits(AuthenticationProvider::DeviceId)) |
                          providerBits(AuthenticationProvider::QuorviaId);
      rememberAccount(*stored, username, password);
      stored->firstLogin = false;
    }
    SaveData::flush();
    if (PlayerData::instance) PlayerData::instance->username = username;
    Analytics::signedIn();
    services.finishRequest(asking, RequestResult::Succeded);
  };
  auto answered = [asking, finish](const backend::Answer& answer) {
    if (!instance) return;
    Services& services = *instance;
    if (answer.hasErrors()) {
      screenLog("Error upgrading device id to quorvia id: " + answer.errorsJson());
      // A "USERNAME" entry among the errors is read as a name already in use; other errors keep
      // the type None and are told apart by their JSON text.
      const RequestError type =
          answer.errors->json().contains("USERNAME") ? RequestError::UsernameTaken : RequestError::None;
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson(), type);
      handlePotentialErrors(*answer.errors, asking);
      return;
    }
    if (services.usePlatformAuthToken) {
      screenLog("Services: upgradeToQuorviaId link");
      // The link's result is ignored, because the account has already been upgraded on the backend
      // and the request must still succeed.
      services.platformLink([finish](bool, RequestError) { finish(); });
    } else {
      screenLog("Services: upgradeToQuorviaId no link");
      finish();
    }
  };
  // `answered` runs before this function returns, so the caller finds the request already Failed
  // in the slot.
  if (!library) {
    backend::Answer none;
    none.errors = backend::ScriptData(nlohmann::json{{"error", "noBackend"}});
    answered(none);
    return;
  }
  backend::UserDetailsChange change;
  change.userName = username;
  change.newPassword = password;
  library->changeUserDetails(change, versionScriptData(), REQUEST_TIMEOUT, answered);
}

void Services::authenticateWithFB() {}

void Services::logOutOfFB() {}
