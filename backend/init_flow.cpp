// Init: the sign-in flow, the platform-result table, the results of the account check, the
// logins and the match token, and the tutorial match step.
#include <array>

#include "backend/analytics.h"
#include "backend/init.h"
#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "framework/debug/screen_logger.h"
#include "ui/screens/init_ui.h"
#include "versus/match_start.h"

namespace {

// When a row of the table applies, tried in the table's order.
enum class When { FirstLogin, SwitchUsername, QuorviaIdRemembered, PlatformOrNoDeviceId, NoDeviceId, Otherwise };

// One rule of the table: it fits when its condition holds for the saved state and its result, if
// it names one, equals the request's.
struct Row {
  When when;
  std::optional<RequestResult> result;  // none: any
  Init::PlatformRow row;
};

using A = Init::PlatformAction;
constexpr RequestResult OK = RequestResult::Succeded;
constexpr RequestResult FAIL = RequestResult::Failed;

// The first fitting row wins, so the order is part of the rules. SwitchUsername takes any result
// and must stay above the rows for remembered accounts, and an Otherwise row must stay below the
// special rows for the same result. Example: not a first login, no switch, just a device id
// remembered and a success skips down to "success 3", the device login. Rows that wait for the
// player's choice have blocks set to false, so that clicks get through.
const std::array<Row, 9> PLATFORM_TABLE = {{
    {When::FirstLogin, FAIL, {A::DeviceIdLogin, true, "Init: platformAuthResult first login fail, device id login"}},
    {When::FirstLogin, OK, {A::AccountCheck, true, "Init: platformAuthResult first login success"}},
    {When::SwitchUsername, std::nullopt, {A::KeepForSwitch, false, "Init: platformAuthResult switch username"}},
    {When::QuorviaIdRemembered, OK,
     {A::LinkAndQuorviaIdLogin, true, "Init: platformAuthResult not first login success 1"}},
    {When::PlatformOrNoDeviceId, OK, {A::AccountCheck, true, "Init: platformAuthResult not first login success 2"}},
    {When::Otherwise, OK, {A::DeviceIdLogin, true, "Init: platformAuthResult not first login success 3"}},
    {When::QuorviaIdRemembered, FAIL, {A::QuorviaIdLogin, true, "Init: platformAuthResult not first login fail 1"}},
    {When::NoDeviceId, FAIL, {A::PromptLoginOrNew, false, "Init: platformAuthResult not first login fail 3"}},
    {When::Otherwise, FAIL, {A::DeviceIdLogin, true, "Init: platformAuthResult not first login fail 2"}},
}};

bool applies(When when, const Init::SavedState& state) {
  switch (when) {
    case When::FirstLogin: return state.firstLogin;
    case When::SwitchUsername: return state.switchUsername;
    case When::QuorviaIdRemembered: return state.quorviaIdRemembered;
    // False in one case: a device id is remembered and the platform is not. Then a platform
    // success does not lead to the account check.
    case When::PlatformOrNoDeviceId: return state.platformRemembered || !state.deviceIdRemembered;
    case When::NoDeviceId: return !state.deviceIdRemembered;
    case When::Otherwise: return true;
  }
  return false;
}

// The live record in the save, not a copy, so assignments through it change what is remembered.
// Player data must be loaded before the sign-in flow gets here, as neither pointer is tested.
StoredAuthentication& stored() { return *PlayerData::instance->disk->authentication; }

}  // namespace

const Init::PlatformRow& Init::platformRow(const SavedState& state, RequestResult result) {
  for (const Row& row : PLATFORM_TABLE) {
    if (applies(row.when, state) && (!row.result || *row.result == result)) return row.row;
  }
  // For a success or a failure an Otherwise row has already matched; any other result ends here
  // with the device login.
  return PLATFORM_TABLE.back().row;
}

void Init::beginSignInFlow() {
  initParams().initialized = true;
  if (stored().skipPlatformAuth) {
    ScreenLogger::log("Init: skipPlatformAuth");
    // A made-up failure sends the skipped sign-in through the same table as a real one, so
    // remembered accounts and the first login are treated alike. It returns before blocked is set
    // below, because the chosen row decides that.
    auto skipped = std::make_shared<Request>();
    skipped->job = RequestJob::PlatformAuth;
    skipped->result = RequestResult::Failed;
    platformResult(skipped);
    return;
  }
  ScreenLogger::log("Init: platformAuth");
  Services::instance->platformAuth();
  blocked = true;
}

// Routes a finished request by its job. Both kinds of login share one handler, since what follows
// does not depend on how the player signed in.
void Init::handle(const std::shared_ptr<Request>& request) {
  switch (request->job) {
    case RequestJob::PlatformAuth: platformResult(request); break;
    case RequestJob::PlatformAccountCheck: accountCheckResult(*request); break;
    case RequestJob::LoginWithDeviceId:
    case RequestJob::LoginWithQuorviaId: loginResult(*request); break;
    case RequestJob::GetToken: tokenResult(*request); break;
    default: break;  // not this scene's: dropped
  }
}

void Init::platformResult(const std::shared_ptr<Request>& request) {
  Services& services = *Services::instance;
  const StoredAuthentication& saved = stored();
  SavedState state;
  state.firstLogin = saved.firstLogin;
  // A name waiting in the parameters, even an empty one, means the player is switching accounts.
  state.switchUsername = initParams().switchUsername.has_value();
  state.quorviaIdRemembered = services.isAuthenticationRemembered(AuthenticationProvider::QuorviaId);
  state.platformRemembered = services.isAuthenticationRemembered(AuthenticationProvider::Platform);
  state.deviceIdRemembered = services.isAuthenticationRemembered(AuthenticationProvider::DeviceId);
  const PlatformRow& row = platformRow(state, request->result);
  ScreenLogger::log(row.logLine);
  switch (row.action) {
    case PlatformAction::DeviceIdLogin: services.deviceIdLogin(); break;
    case PlatformAction::AccountCheck: services.checkIfPlatformAccountExists(); break;
    case PlatformAction::KeepForSwitch:
      // The platform's answer is kept because the player has to fill in the dialog first.
      requestForLaterProcessing = request;
      openSignInDialog(*initParams().switchUsername);
      break;
    case PlatformAction::LinkAndQuorviaIdLogin:
      // Set before the login is started, so that the flag is already up when the request is made.
      services.usePlatformAuthToken = true;
      services.quorviaIdLogin(saved.username, Services::rememberedPassword());
      break;
    case PlatformAction::QuorviaIdLogin:
      services.quorviaIdLogin(saved.username, Services::rememberedPassword());
      break;
    case PlatformAction::PromptLoginOrNew:
      engine::log("Login or new account?");
      openPrompt(PromptQuestion::LoginOrNew);
      break;
  }
  if (row.blocks) blocked = true;
}

// Success means the platform account already exists, so the player is asked about switching.
// Otherwise the device login is started with the platform token flagged for use, and clicks wait
// for its answer.
void Init::accountCheckResult(const Request& request) {
  if (request.result == RequestResult::Succeded) {
    ScreenLogger::log("Init: platformAccountCheck success");
    openPrompt(PromptQuestion::Switch);
    return;
  }
  ScreenLogger::log("Init: platformAccountCheck fail");
  Services::instance->usePlatformAuthToken = true;
  Services::instance->deviceIdLogin();
  blocked = true;
}

void Init::loginResult(const Request& request) {
  InitParams& params = initParams();
  // The pending name is used up by any login answer. If it stayed, the next platform result would
  // match the SwitchUsername row again and reopen the dialog.
  params.switchUsername.reset();
  if (request.result != RequestResult::Succeded) {
    ScreenLogger::log("Init: handle login fail");
    // A login the backend refused forgets the remembered account; one whose follow-up requests
    // failed (no error text: the network, not the account) keeps it for the next try.
    if (request.error) {
      StoredAuthentication& saved = stored();
      // With the providers cleared along with name and password, no half of the old account is
      // left behind.
      saved.providers = 0;
      saved.username.clear();
      saved.password.clear();
    }
    InitUI::SafeArea_SignInDialog_Username->setText("");
    InitUI::SafeArea_SignInDialog_Password->setText("");
    return;
  }
  engine::log("Login successful, loading menu");
  params.initialized = true;
  InitUI::SafeArea_SignInDialog->gameObject()->setActive(false);
  if (PlayerData::instance->solvedTutorial) {
    ScreenLogger::log("Init: handle login success 1");
    loadNewSceneAO = engine::SceneManager::loadSceneAsync("Menu");
    // The menu loads in the background but may not take over yet; the operation is kept in
    // loadNewSceneAO so that the switch can be allowed later. It can be null, hence the test.
    if (loadNewSceneAO) loadNewSceneAO->setAllowSceneActivation(false);
    return;
  }
  ScreenLogger::log("Init: handle login success 2");
  // Cleared before a new token is requested, or tutorialMatchStep would hold back the join request
  // after an earlier attempt.
  joinLobbyRequestSent = false;
  Analytics::firstInteraction();
  Services::instance->getToken("tutorial");
}

// Opens the match connection and no more: the token stays in Services until tutorialMatchStep
// finds the connection up and spends it. After a failure nothing is retried here.
void Init::tokenResult(const Request& request) {
  if (request.result != RequestResult::Succeded) {
    ScreenLogger::log("Init: handle token fail");
    return;
  }
  ScreenLogger::log("Init: handle token success");
  NetClient::connect(Services::instance->matchmakingHost, Services::instance->matchmakingPort);
}

// Meant to be called repeatedly: each call does what the connection allows at that moment, first
// the join request, then the packets received so far.
void Init::tutorialMatchStep() {
  NetClient* net = NetClient::instance.get();
  const bool connected = net && net->status == NetStatus::Connected;
  // Just the change to connected counts as progress. Reporting it on every call would keep
  // restarting the stall timer and hide a server that never answers.
  if (connected && !wasConnected_) progress();
  wasConnected_ = connected;
  if (!connected) return;
  Services& services = *Services::instance;
  if (services.token && !joinLobbyRequestSent) {
    joinLobbyRequestSent = true;
    NetClient::joinLobby("", services.backendUserId, *services.token);
    // The token is dropped once sent, so it is not used for a second join.
    services.token.reset();
    ScreenLogger::log("Init: updateNetClient joinLobby");
    progress();
  }
  while (!net->packets.empty()) {
    NetPacket packet = std::move(net->packets.front());
    // Removed before it is looked at, so that a packet skipped below cannot come round again and
    // keep the loop going.
    net->packets.pop_front();
    ScreenLogger::log("Init: updateNetClient packet '" + std::to_string(static_cast<int>(packet.message)) + "'");
    if (packet.message != NetMessage::SERVER_MATCH_FOUND) continue;
    const NetMatchFoundData* found = packet.payload<NetMatchFoundData>();
    if (!found) continue;
    ScreenLogger::log("Init: updateNetClient found match");
    // Fills matchStartParams, from which the theme is read below, so it has to come first.
    MatchStart::setMatchStartParams(*found, std::nullopt, false);
    MatchStart::setRoomParamsForTutorial();
    const std::string& theme = MatchStart::matchStartParams.playTheme;
    if (theme.empty()) continue;  // an unknown theme: logged by the hand-over, no room to load
    loadNewSceneAO = engine::SceneManager::loadSceneAsync(theme);
    if (loadNewSceneAO) loadNewSceneAO->setAllowSceneActivation(false);
    // Stops at the first match with a room to load; later packets stay in the queue.
    return;
  }
}
