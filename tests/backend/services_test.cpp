// Services against a real local backend on loopback, stepped by the host's frames: the
// availability gates, the request slot, the triage of errors and the call conventions.
#include "backend/services/services.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "backend/save/player_data.h"
#include "backend/services/backend_host.h"
#include "backend/services/init_params.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/log_capture.h"
#include "tests/support/services_harness.h"
#include "ui/screens/iap_ui.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::ServicesHarness;

// An operation with a job, as the backend Parts write them: its request in the slot, the answer
// recorded through the runner and its errors triaged.
std::shared_ptr<Request> startEventRequest(RequestJob job, const std::string& eventKey) {
  Services& services = *Services::instance;
  // The callback holds this pointer too, so the request outlives its place in the slot, and a late
  // answer can still be matched against whatever the slot holds by then.
  std::shared_ptr<Request> asking = services.beginRequest(job);
  services.sendEvent(eventKey, {}, [asking](const backend::Answer& answer) {
    Services& services = *Services::instance;
    if (answer.hasErrors()) {
      // The result is recorded before the triage, because the triage may empty the slot. In the
      // other order finishRequest would meet a slot that no longer holds this request.
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
      Services::handlePotentialErrors(*answer.errors, asking);
    } else {
      services.finishRequest(asking, RequestResult::Succeded);
    }
  });
  return asking;
}

// Both maps are keyed by the event key: errors gives the JSON the local backend answers with, and
// lateMs the delay of its answer in milliseconds. A key in neither map gets its normal answer.
backend_server::BackendSettings withFaults(std::map<std::string, nlohmann::json> errors,
                                           std::map<std::string, int> lateMs = {}) {
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  settings.faults.errors = std::move(errors);
  settings.faults.lateMs = std::move(lateMs);
  return settings;
}

}  // namespace

TEST(Services, StartsOnceWithItsBackendHostAndVersion) {
  ServicesHarness harness;
  harness.start();
  Services* services = Services::instance.get();
  // A second init must keep the existing instance, since the pointer taken before it is used for
  // the rest of the test.
  Services::init();
  EXPECT_EQ(Services::instance.get(), services);
  ASSERT_TRUE(services->backendGO);
  EXPECT_EQ(services->backendGO->name(), "BackendHost");
  // -1 means that no pending request is being timed for the spinner; the value comes back once the
  // slot is empty.
  EXPECT_EQ(services->spinnerStartTime, -1.0f);
  EXPECT_EQ(services->backendVersion, 1);
  EXPECT_EQ(Services::versionString, "0.1.0_local");
  EXPECT_EQ(Services::serverInstance, "local");
  EXPECT_EQ(Services::EPOCH_START_TICKS, 621355968000000000);

  // The host survives scene loads and keeps its client.
  backend::Client* client = services->client();
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  engine::Host::step(2);
  EXPECT_TRUE(services->backendGO);
  EXPECT_EQ(services->client(), client);
}

TEST(Services, TheDeviceIdIsKeptPrivatelyAndTheAddressMayComeFromTheSetting) {
  ServicesHarness harness;
  const std::string id = BackendHost::deviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(BackendHost::deviceId(), id);
  const fs::path file = harness.dataDir() / BackendHost::DEVICE_ID_FILE_NAME;
  // Masks out everything but the group and other bits, so the owner's permissions are left open
  // and the rest must be zero.
  EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  BackendHost host;
  host.url = "ws://127.0.0.1:1";
  // While the environment variable is set, its address wins over the url field. Once it is unset,
  // the field is used, so the address is looked up at each call and not kept from the first.
  EXPECT_EQ(host.backendUrl(), harness.backend().url());
  ::unsetenv("QUORVIA_BACKEND_URL");
  EXPECT_EQ(host.backendUrl(), "ws://127.0.0.1:1");
}

TEST(Services, AMissingVersionAssetIsNamedInTheLog) {
  ServicesHarness harness;
  // The asset has to be gone before start, because the version is loaded during start-up; the log
  // capture must be in place by then too.
  fs::remove(engine::dataRoot() / "resources/GameVersion.json");
  LogCapture log;
  harness.start();
  EXPECT_TRUE(log.contains("\"GameVersion\"", engine::LogLevel::Error));
}

TEST(Services, UpdateWithoutAnInstanceLogsAndDoesNothing) {
  LogCapture log;
  Services::update();
  EXPECT_TRUE(log.contains("Services.update instance is null", engine::LogLevel::Exception));
}

TEST(Services, QueuedActionsRunOnePerFrameInOrderFromTheFirstAvailableFrame) {
  ServicesHarness harness;
  int firstAvailableFrame = 0;
  // Looks at availability just before Services does in each frame.
  engine::Host::addBeforeUpdate([&] {
    // Keeps just the first frame in which availability was seen, as 0 stands for not seen yet. The
    // expected frames below are counted from it.
    if (Services::instance && Services::instance->available && firstAvailableFrame == 0) {
      firstAvailableFrame = engine::Time::frameCount();
    }
  });
  harness.start();
  // The actions must be queued while Services is still unavailable; otherwise they would run at
  // once, as the last action of this test does.
  ASSERT_FALSE(Services::instance->available);
  std::vector<std::pair<std::string, int>> ran;
  for (const char* name : {"a1", "a2", "a3"}) {
    Services::executeWhenAvailable([&ran, name] { ran.emplace_back(name, engine::Time::frameCount()); });
  }
  for (const char* name : {"f1", "f2"}) {
    Services::executeWhenFullyInitialized([&ran, name] { ran.emplace_back(name, engine::Time::frameCount()); });
  }
  ASSERT_TRUE(harness.stepUntil([&] { return ran.size() == 5; }));
  const int f = firstAvailableFrame;
  ASSERT_GT(f, 0);
  // The two queues advance side by side, each by one action a frame. With f = 100, a1 and f1 run
  // in frame 100, a2 and f2 in 101, and a3 alone in 102.
  EXPECT_EQ(ran, (std::vector<std::pair<std::string, int>>{
                     {"a1", f}, {"f1", f}, {"a2", f + 1}, {"f2", f + 1}, {"a3", f + 2}}));

  bool now = false;
  // Once Services is available the action runs inside the call, with no frame stepped in between.
  Services::executeWhenAvailable([&] { now = true; });
  EXPECT_TRUE(now);
}

// The first request waits long for its answer; the second replaces it in the slot. The first
// one's answer (an error) then arrives while the second is still waiting: it is recorded nowhere.
TEST(Services, AReplacedRequestIsNeverReportedAndItsLateAnswerLeavesTheNewOne) {
  // The delays set the order: the refusal of GET_TOKEN is due after 200 ms and the answer to
  // CLOCK_SYNC after 700 ms, which leaves about half a second in which the late answer meets a
  // slot held by the newer request.
  ServicesHarness harness(withFaults({{"GET_TOKEN", {{"error", "refused"}}}}, {{"GET_TOKEN", 200}, {"CLOCK_SYNC", 700}}));
  harness.start();
  harness.signIn();
  Services& services = *Services::instance;
  std::shared_ptr<Request> replaced = startEventRequest(RequestJob::GetToken, "GET_TOKEN");
  std::shared_ptr<Request> newer = startEventRequest(RequestJob::Refresh, "CLOCK_SYNC");
  EXPECT_EQ(services.request, newer);
  LogCapture log;
  ASSERT_TRUE(harness.stepUntil([&] { return log.contains("the answer to GetToken came after"); }));
  // A replaced request stays InProgress even after its answer has come, so code that waits for its
  // result must also check that it still holds the slot.
  EXPECT_EQ(replaced->result, RequestResult::InProgress);
  EXPECT_EQ(services.request, newer);
  EXPECT_EQ(newer->result, RequestResult::InProgress);
  EXPECT_FALSE(newer->error);
  ASSERT_TRUE(harness.stepUntil([&] { return newer->result != RequestResult::InProgress; }));
  EXPECT_EQ(newer->result, RequestResult::Succeded);
}

// One error answer with the state expected after its triage. The last three flags are independent:
// a timeout sets timedOut whether or not the slot is emptied.
struct TriageCase {
  const char* name;
  nlohmann::json errors;
  bool replaced;  // a newer request holds the slot when the answer comes
  bool outdated;
  bool timedOut;
  bool slotEmptied;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// must stay in the namespace of TriageCase. Without it, failures would show the raw bytes of the
// struct.
void PrintTo(const TriageCase& c, std::ostream* out) { *out << c.name; }

class ErrorTriage : public testing::TestWithParam<TriageCase> {};

TEST_P(ErrorTriage, OfAnAnswerThroughTheBackendsErrorFault) {
  const TriageCase& c = GetParam();
  // The newer request is answered after 3000 ms, so that it is still pending when the checks run.
  ServicesHarness harness(withFaults({{"GET_TOKEN", c.errors}}, {{"CLOCK_SYNC", 3000}}));
  harness.start();
  harness.signIn();
  Services& services = *Services::instance;
  std::shared_ptr<Request> asking = startEventRequest(RequestJob::GetToken, "GET_TOKEN");
  std::shared_ptr<Request> newer;
  if (c.replaced) newer = startEventRequest(RequestJob::Refresh, "CLOCK_SYNC");
  LogCapture log;
  // The wait depends on the case. A replaced request changes neither the slot nor its own result,
  // so its log line is the sign that the answer came. Otherwise the answer shows as an emptied
  // slot or as a result that is no longer InProgress.
  ASSERT_TRUE(harness.stepUntil([&] {
    return c.replaced ? log.contains("the answer to GetToken came after")
                      : services.request != asking || asking->result != RequestResult::InProgress;
  }));
  engine::Host::step(2);  // a reload asked for during a frame completes in the next one

  EXPECT_EQ(InitParams::current().outdated, c.outdated);
  EXPECT_EQ(services.timedOut, c.timedOut);
  EXPECT_EQ(services.request == nullptr, c.slotEmptied);
  if (c.replaced) {
    EXPECT_EQ(services.request, newer);
    EXPECT_EQ(newer->result, RequestResult::InProgress);
    EXPECT_EQ(asking->result, RequestResult::InProgress);
  } else if (!c.slotEmptied) {
    EXPECT_EQ(asking->result, RequestResult::Failed);
    // The request keeps the errors as JSON text, for example {"error":"refused"}.
    EXPECT_EQ(asking->error, c.errors.dump());
  }
  // Outdated only: logged out, and the start-up scene loaded to show its notice.
  EXPECT_EQ(services.authenticatedWith == 0, c.outdated);
  EXPECT_EQ(engine::SceneManager::getSceneByName("Init") != nullptr, c.outdated);
}

// The cases fix the order of the triage: a non-empty OUTDATED comes before a timeout in the same
// answer, while an empty one is treated like any other error and stays in the slot as Failed. The
// names become parts of the test names, where GoogleTest accepts letters, digits and underscores
// and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Services, ErrorTriage,
    testing::Values(
        TriageCase{"OutdatedWinsOverTimeout", {{"OUTDATED", "1.0"}, {"error", "timeout"}}, false, true, false, true},
        TriageCase{"EmptyOutdatedIsAnotherError", {{"OUTDATED", ""}}, false, false, false, false},
        TriageCase{"Timeout", {{"error", "timeout"}}, false, false, true, true},
        TriageCase{"TimeoutOfAReplacedRequest", {{"error", "timeout"}}, true, false, true, false},
        TriageCase{"AnyOtherError", {{"error", "refused"}}, false, false, false, false}),
    [](const testing::TestParamInfo<TriageCase>& info) { return std::string(info.param.name); });

TEST(Services, ATimeOutOfAnOperationWithoutAJobLeavesTheSlot) {
  ServicesHarness harness;
  harness.start();
  Services& services = *Services::instance;
  std::shared_ptr<Request> pending = services.beginRequest(RequestJob::SaveCC);
  // With a null request there is nothing to compare with the slot, so the pending SaveCC stays in
  // place, although the time-out itself is still noted.
  Services::handlePotentialErrors(backend::timeoutErrors(), nullptr);
  EXPECT_EQ(services.request, pending);
  EXPECT_TRUE(services.timedOut);
}

TEST(Services, TheMinimumVersionSettingGivesARealOutdatedAnswer) {
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  // The client reports version 1, so a minimum of 2 makes the backend itself refuse it, with no
  // fault configured.
  settings.minimumVersion = 2;
  ServicesHarness harness(settings);
  harness.start();
  ASSERT_TRUE(harness.stepUntil([] { return Services::instance->available; }));
  std::optional<backend::AuthenticationAnswer> refused;
  Services& services = *Services::instance;
  // Asks through the client directly, and the callback just stores the answer without any triage.
  // The event sent afterwards goes through handlePotentialErrors and is the one expected to set
  // outdated and empty the slot.
  services.client()->deviceAuthentication(services.versionScriptData(), Services::REQUEST_TIMEOUT,
                                          [&](const backend::AuthenticationAnswer& answer) { refused = answer; });
  ASSERT_TRUE(harness.stepUntil([&] { return refused.has_value(); }));
  ASSERT_TRUE(refused->hasErrors());
  EXPECT_TRUE(refused->errors->getString("OUTDATED"));

  std::shared_ptr<Request> asking = startEventRequest(RequestJob::GetToken, "GET_TOKEN");
  ASSERT_TRUE(harness.stepUntil([] { return InitParams::current().outdated; }));
  EXPECT_EQ(services.request, nullptr);
}

TEST(Services, EventsCarryVERSIONExceptTheClockSyncAndRequestsCarryVersion) {
  ServicesHarness harness;
  harness.start();
  harness.signIn();
  Services& services = *Services::instance;
  int answers = 0;
  for (const char* key : {"GET_TOKEN", "CLOCK_SYNC"}) {
    services.sendEvent(key, backend::ScriptData().set("MATCH_TYPE", "regular"),
                       [&](const backend::Answer&) { ++answers; });
  }
  ASSERT_TRUE(harness.stepUntil([&] { return answers == 2; }));
  const auto& seen = harness.seen();
  // sendEvent adds VERSION to the attributes the caller passed and keeps those. The clock sync
  // arrives with the caller's attributes alone, and the authentication request carries a
  // lower-case version in its scriptData instead.
  EXPECT_EQ(seen.last("GET_TOKEN")["attributes"], (nlohmann::json{{"MATCH_TYPE", "regular"}, {"VERSION", 1}}));
  EXPECT_EQ(seen.last("CLOCK_SYNC")["attributes"], (nlohmann::json{{"MATCH_TYPE", "regular"}}));
  EXPECT_EQ(seen.last(backend::DEVICE_AUTHENTICATION)["scriptData"], (nlohmann::json{{"version", 1}}));
  for (const nlohmann::json& request : seen.all()) {
    EXPECT_FALSE(request.contains("password") || request.contains("session")) << request.dump();
  }
}

TEST(Services, TimeOutsFollowTheConventions) {
  // std::nullopt means that the key has no time-out, which is different from a time-out of zero.
  const std::vector<std::pair<std::string, backend::Client::Timeout>> cases = {
      {"GET_TOKEN", 10000}, {"GET_MATCH_AWARDS", 10000}, {"BUY_CURRENCY", 10000},
      {"CLOCK_SYNC", std::nullopt}, {"CLEARSEASONFLAG", std::nullopt}};
  for (const auto& [key, timeout] : cases) EXPECT_EQ(Services::eventTimeout(key), timeout) << key;
  EXPECT_EQ(Services::REQUEST_TIMEOUT, 10000);
  EXPECT_EQ(Services::GOODS_LISTING_TIMEOUT, std::nullopt);
}

TEST(Services, AuthenticationQueries) {
  // Uses a bare Services object without init or a backend, since the queries read just its own
  // fields and the saved data set up here.
  Services services;
  PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData::instance->disk = SaveData{};
  struct Case {
    uint32_t authenticatedWith;
    bool usePlatformAuthToken;
    bool skipPlatformAuth;
    AuthenticationProvider asked;
    bool expected;
  };
  using P = AuthenticationProvider;
  // authenticatedWith is a set of bits, so 3 still answers yes for QuorviaId, and 0 counts as
  // Incognito. Platform does not follow the bits: 4 gives no, while usePlatformAuthToken gives yes
  // unless the save data says to skip platform authentication.
  const std::vector<Case> cases = {
      {0, false, false, P::Incognito, true},  {1, false, false, P::DeviceId, true},
      {2, false, false, P::DeviceId, false},  {3, false, false, P::QuorviaId, true},
      {4, false, false, P::Platform, false},  {0, true, false, P::Platform, true},
      {0, true, true, P::Platform, false},    {1, false, false, P::Facebook, false},
  };
  for (const Case& c : cases) {
    services.authenticatedWith = c.authenticatedWith;
    services.usePlatformAuthToken = c.usePlatformAuthToken;
    PlayerData::instance->disk->authentication->skipPlatformAuth = c.skipPlatformAuth;
    EXPECT_EQ(services.isAuthenticatedWith(c.asked), c.expected)
        << c.authenticatedWith << " " << c.usePlatformAuthToken << " " << providerBits(c.asked);
  }
  services.authenticatedWith = 0;
  EXPECT_FALSE(services.isAuthenticated());
  services.authenticatedWith = 2;
  EXPECT_TRUE(services.isAuthenticated());
  // The remembered providers are a second set of bits in the save data, separate from
  // authenticatedWith, which is still 2 at this point.
  PlayerData::instance->disk->authentication->providers = 3;
  EXPECT_TRUE(services.isAuthenticationRemembered(P::QuorviaId));
  EXPECT_FALSE(services.isAuthenticationRemembered(P::Platform));
  // PlayerData::instance is static, so without the reset the next test would start with this one's
  // save data.
  PlayerData::instance.reset();
}

TEST(Services, PlayTimeCountsEveryFrameAndTheTimeUntilTheFirstGoldPurchase) {
  ServicesHarness harness;
  harness.start();
  engine::Host::step(30);
  // Holds a reference into the save data, so the checks after the second run of frames see the
  // updated counters.
  const AnalyticsData& saved = *PlayerData::instance->disk->analyticsData;
  // 30 frames at 60 a second make 0.5 s. The second 30 bring the total to 1.0, while the other
  // counter stays at 0.5 because the purchase flag was set in between.
  EXPECT_NEAR(saved.totalPlayingTime, 0.5f, 1e-4f);
  EXPECT_NEAR(saved.timeUntilFirstGoldPurchase, 0.5f, 1e-4f);
  PlayerData::instance->didFirstGoldPurchase = true;
  engine::Host::step(30);
  EXPECT_NEAR(saved.totalPlayingTime, 1.0f, 1e-4f);
  EXPECT_NEAR(saved.timeUntilFirstGoldPurchase, 0.5f, 1e-4f);
}

TEST(Services, AMatchLeftByQuittingIsReportedAtStartUp) {
  ServicesHarness harness;
  SaveData::init();
  // A non-empty version left in the save data is what start-up takes as the sign of a match that
  // was quit. It must be set before start, and it is cleared once reported, so the next start does
  // not report it again.
  PlayerData::instance->disk->analyticsData->playerQuitVersion = "0.0.9_local";
  harness.start();
  EXPECT_EQ(testing_support::analyticsNames(), std::vector<std::string>{"ForceClose"});
  EXPECT_TRUE(PlayerData::instance->disk->analyticsData->playerQuitVersion.empty());
}

TEST(Services, LoggingOutWithoutForgettingKeepsTheAccountAndReloadsTheStartUpScene) {
  ServicesHarness harness;
  harness.start();
  harness.signIn();
  Services& services = *Services::instance;
  PlayerData::instance->disk->authentication->providers = 1;
  // An empty action put in the queue by hand, to show that logging out discards what is still
  // waiting there.
  Services::onAvailableActions.push_back([] {});
  LogCapture log;
  services.logout(false);
  EXPECT_TRUE(log.contains("Services.logout"));
  EXPECT_EQ(services.authenticatedWith, 0u);
  EXPECT_TRUE(services.backendAuthToken.empty());
  EXPECT_TRUE(Services::onAvailableActions.empty());
  // Logging out ends the session but, with false, leaves the remembered providers in the save
  // data.
  EXPECT_EQ(PlayerData::instance->disk->authentication->providers, 1u);
  // The scene is there without a step because logout was called between frames; ErrorTriage has to
  // step on, as its reload is asked for during one.
  EXPECT_TRUE(engine::SceneManager::getSceneByName("Init"));
}

TEST(Services, TheSpinnerShowsOnlyForARequestPendingMoreThanItsDelay) {
  ServicesHarness harness(withFaults({}, {{"GET_TOKEN", 3000}}));
  harness.start();
  harness.signIn();
  Services& services = *Services::instance;
  ASSERT_TRUE(services.iapScreen);
  engine::GameObject* spinner = IAPUI::spinnerBackground->gameObject();
  const auto stepSeconds = [](float seconds) {
    // Turns seconds into frames at 60 a second, with 0.5 added so that the cast rounds to the
    // nearest: 0.25 s gives 15 frames and 0.15 s gives 9. The spinner's delay lies between the
    // two.
    for (int frames = static_cast<int>(seconds * 60.0f + 0.5f); frames > 0; --frames) engine::Host::step();
  };

  // Pending 0.25 s of real time: shown, its reason text off, and turning.
  startEventRequest(RequestJob::GetToken, "GET_TOKEN");
  // The rotation must be taken before the frames are stepped, as the check for turning compares
  // against it.
  const engine::Quaternion before = IAPUI::spinnerBackground_Spinner->transform()->rotation();
  stepSeconds(0.25f);
  EXPECT_TRUE(spinner->activeSelf());
  EXPECT_FALSE(IAPUI::spinnerBackground_Reason->enabled());
  EXPECT_FALSE(IAPUI::spinnerBackground_Spinner->transform()->rotation() == before);
  // Emptying the slot is enough to hide the spinner in the next frame, even though the answer is
  // still due.
  services.request = nullptr;
  engine::Host::step();
  EXPECT_FALSE(spinner->activeSelf());
  EXPECT_EQ(services.spinnerStartTime, -1.0f);

  // Ended after 0.15 s: never shown.
  std::shared_ptr<Request> quick = services.beginRequest(RequestJob::Refresh);
  stepSeconds(0.15f);
  services.finishRequest(quick, RequestResult::Succeded);
  // finishRequest records the result but does not empty the slot here, so the test does that
  // itself.
  services.request = nullptr;
  engine::Host::step();
  EXPECT_FALSE(spinner->activeSelf());

  // Long, but the scene asked for no spinner.
  services.dontShowSpinner = true;
  services.beginRequest(RequestJob::Refresh);
  // A full second is well past the delay, so the flag alone keeps the spinner hidden.
  stepSeconds(1.0f);
  EXPECT_FALSE(spinner->activeSelf());
}

TEST(Services, TheSpinnerScreenSurvivesSceneLoads) {
  ServicesHarness harness;
  harness.start();
  engine::GameObject* spinner = IAPUI::spinnerBackground->gameObject();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
    engine::Host::step();
  }
  // The static is read again and must still lead to the same object: the screen was neither
  // destroyed with the old scene nor replaced by a new copy.
  EXPECT_EQ(IAPUI::spinnerBackground->gameObject(), spinner);
  EXPECT_TRUE(Services::instance->iapScreen);
}
