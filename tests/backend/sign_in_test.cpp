// Sign-in and accounts against a real local backend on loopback and the platform's sign-in
// stand-in: the logins and their joins, the platform check and link with one-time codes, the
// upgrade, the log-outs and the remembered password's protected form.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backend/save/player_data.h"
#include "backend/serialization/serialized.h"
#include "backend/services/backend_host.h"
#include "backend/services/services.h"
#include "menu/menu.h"
#include "platform/game_sign_in.h"
#include "platform/key_store.h"
#include "servers/backend/backend_store.h"
#include "servers/backend/credentials.h"
#include "tests/support/services_harness.h"

namespace {

using testing_support::ServicesHarness;
using testing_support::TempDir;

// Runs the client's sign-in services against a local backend and checks three places after each
// step: the request's result, the saved player data and the backend's own store. The fixture
// starts the harness and opens a second handle on the backend's database file, so a test can plant
// other players' accounts or read the links the backend made. A test starts one operation on the
// services, then calls finish(), which steps the harness until that request has ended. The
// platform side is driven by an account file in the data directory and a secret in the
// environment, which has to be set before the harness is built.
constexpr const char* PLATFORM_SECRET = "sign-in-platform-secret";
constexpr const char* PASSWORD = "correct horse battery staple";

struct SignInTest : testing::Test {
  // The harness is built from settings(), which already needs the database directory, and the
  // store opens the same file the backend was given. Faults can only be passed in here, because
  // the backend gets its settings before any test body runs.
  explicit SignInTest(backend_server::FaultSettings faults = {})
      : harness(settings(std::move(faults))), store((database / "backend.db").string()) {
    harness.start();
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(harness.stepUntil([] { return Services::instance->available; }));
  }
  ~SignInTest() override {
    // This body runs before the members are destroyed, so the process-wide sign-in state and the
    // environment variable are cleared for the next test while the harness still exists.
    engine::GameSignIn::reset();
    ::unsetenv(engine::GameSignIn::SECRET_SETTING);
  }

  // Called from the member initialisers, so it may use only members declared before the harness.
  // The same secret goes to the client's side through the environment and to the backend through
  // its settings.
  backend_server::BackendSettings settings(backend_server::FaultSettings faults) {
    ::setenv(engine::GameSignIn::SECRET_SETTING, PLATFORM_SECRET, 1);
    backend_server::BackendSettings s = testing_support::localBackendSettings();
    s.database = (database / "backend.db").string();
    s.platformSecret = PLATFORM_SECRET;
    s.faults = std::move(faults);
    return s;
  }

  Services& services() { return *Services::instance; }
  StoredAuthentication& saved() { return *PlayerData::instance->disk->authentication; }
  // Waits for the current request and returns it. The local shared pointer keeps that request
  // alive for the caller's checks even if the services let go of it while stepping. With no
  // request it records a failure and returns null.
  std::shared_ptr<Request> finish() {
    std::shared_ptr<Request> request = services().request;
    EXPECT_TRUE(request);
    if (request) {
      EXPECT_TRUE(harness.stepUntil([&] { return request->result != RequestResult::InProgress; }));
    }
    return request;
  }
  // Another player's account, made by their own device sign-in, with a user name and password
  // when given.
  int64_t otherAccount(const std::string& device, const std::string& userName = "") {
    backend::Client client(testing_support::clientSettings(harness.backend().url(), device));
    EXPECT_FALSE(testing_support::signInWithDevice(client).hasErrors());
    const int64_t id = store.accountByDevice(device)->id;
    if (!userName.empty()) store.setUserName(id, userName, backend_server::hashPassword(PASSWORD, 1000));
    store.setDisplayName(id, "Holder " + device);
    return id;
  }
  void platformAccount(const std::string& playerId) {
    harness.dataDir().write(engine::GameSignIn::ACCOUNT_FILE_NAME,
                            R"({"playerId": ")" + playerId + R"(", "displayName": "Gamer"})");
  }
  std::string saveFileBytes() {
    std::ifstream in(SaveData::savePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  TempDir database{"quorvia-sign-in"};
  ServicesHarness harness;
  backend_server::BackendStore store;
};

TEST_F(SignInTest, DeviceLoginSignsInRemembersAndSaves) {
  services().deviceIdLogin();
  std::shared_ptr<Request> request = finish();
  EXPECT_EQ(request->job, RequestJob::LoginWithDeviceId);
  EXPECT_EQ(request->result, RequestResult::Succeded);
  EXPECT_FALSE(services().backendUserId.empty());
  EXPECT_TRUE(services().isAuthenticatedWith(AuthenticationProvider::DeviceId));
  EXPECT_EQ(saved().providers, providerBits(AuthenticationProvider::DeviceId));
  EXPECT_FALSE(saved().firstLogin);
  // Reads the file back, because the checks above see only the copy in memory and would pass even
  // if nothing had been written.
  std::optional<SaveData> onDisk = Serialized<SaveData>::readFile(SaveData::savePath());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->authentication->providers, providerBits(AuthenticationProvider::DeviceId));
  EXPECT_FALSE(onDisk->authentication->firstLogin);
}

struct SignInJoinFailsTest : SignInTest {
  SignInJoinFailsTest() : SignInTest(faults()) {}
  // Static because it is called to make the base class's argument, before any part of the fixture
  // exists.
  static backend_server::FaultSettings faults() {
    backend_server::FaultSettings f;
    // The sign-in itself is left alone and only CLOCK_SYNC answers with an error, so the failure
    // comes from the join that follows the login.
    f.errors["CLOCK_SYNC"] = {{"error", "clockBroken"}};
    return f;
  }
};

TEST_F(SignInJoinFailsTest, ALoginWhoseJoinFailsEndsFailedWithoutTextOrProvider) {
  services().deviceIdLogin();
  std::shared_ptr<Request> request = finish();
  // A login counts only once its join has succeeded: no provider is set in memory or in the save,
  // and firstLogin stays true, so the next attempt is still a first one.
  EXPECT_EQ(request->result, RequestResult::Failed);
  EXPECT_EQ(request->error, std::nullopt);
  EXPECT_EQ(services().authenticatedWith, 0u);
  EXPECT_EQ(saved().providers, 0u);
  EXPECT_TRUE(saved().firstLogin);
}

TEST_F(SignInTest, UserNameLoginWhoseLinkHitsAnotherPlayerSucceedsAndSkipsThePlatformNextTime) {
  otherAccount("device-ann", "ann");
  // Two separate accounts are needed: one owns the name "ann", the other already holds platform
  // account g-7, so linking g-7 to ann must collide.
  store.linkPlatform("g-7", otherAccount("device-holder"));
  platformAccount("g-7");
  bool platformOk = false;
  services().platformAuth([&](bool ok, const std::string&) { platformOk = ok; });
  // Checked without stepping the harness, so the callback has to run inside platformAuth itself.
  ASSERT_TRUE(platformOk);
  services().usePlatformAuthToken = true;

  services().quorviaIdLogin("ann", PASSWORD);
  std::shared_ptr<Request> request = finish();
  EXPECT_EQ(request->result, RequestResult::Succeded);
  EXPECT_TRUE(services().isAuthenticatedWith(AuthenticationProvider::QuorviaId));
  // The collision does not fail the login. It is remembered in the save so that the platform is
  // skipped next time, and the token flag is dropped for this session.
  EXPECT_TRUE(saved().skipPlatformAuth);
  EXPECT_FALSE(services().usePlatformAuthToken);
  // The name shown is that of the player who holds g-7, not ann's.
  EXPECT_EQ(services().platformDisplayName, "Holder device-holder");
  EXPECT_EQ(PlayerData::instance->username, "ann");
  EXPECT_EQ(saved().username, "ann");

  // The password is remembered only sealed, in memory and on disk.
  EXPECT_EQ(saved().password.rfind("v1:", 0), 0u);
  EXPECT_EQ(Services::rememberedPassword(), PASSWORD);
  EXPECT_EQ(saveFileBytes().find(PASSWORD), std::string::npos);
  // Replacing the key makes the sealed password unreadable, and the result is an empty string
  // rather than an error. The previous line read it successfully, so this also shows that a key
  // from an earlier call is not reused.
  ASSERT_TRUE(engine::Storage::writeFile(harness.dataDir() / engine::KeyStore::KEY_FILE_NAME, std::string(32, 'x')));
  EXPECT_EQ(Services::rememberedPassword(), "");
}

TEST_F(SignInTest, EveryPlatformRequestUsesAFreshCodeAndAUsedOneIsRefused) {
  platformAccount("g-9");
  services().platformAuth();
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  // Copied now, because the check below uses the code up and clears it.
  const std::string firstCode = *services().platformAuthCode;
  services().checkIfPlatformAccountExists();
  std::shared_ptr<Request> check = finish();
  EXPECT_EQ(check->result, RequestResult::Failed) << "nobody holds the platform account yet";
  // The code is spent even though the check failed, so platformConnect has to obtain another.
  EXPECT_EQ(services().platformAuthCode, std::nullopt);

  services().deviceIdLogin();
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  services().platformConnect();
  std::shared_ptr<Request> connect = finish();
  EXPECT_EQ(connect->result, RequestResult::Succeded) << connect->error.value_or("");
  EXPECT_EQ(store.platformLinkedAccount("g-9"), store.accountByDevice(BackendHost::deviceId())->id);
  // Linking the platform account adds no provider bit: the player is still signed in by device
  // alone.
  EXPECT_EQ(services().authenticatedWith, providerBits(AuthenticationProvider::DeviceId));

  std::vector<std::string> codes;
  for (const nlohmann::json& seen : harness.seen().all()) {
    if (seen["type"] == backend::PLATFORM_CONNECT) codes.push_back(seen["authCode"]);
  }
  // The check and the connect send the same request type, so two codes are expected: the first
  // from platformAuth, the second fetched for the connect.
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], firstCode);
  EXPECT_NE(codes[1], codes[0]);

  std::optional<backend::PlatformConnectAnswer> reused;
  backend::PlatformConnectRequest again;
  again.authCode = firstCode;
  // Sent through the client directly, since the services would fetch a fresh code instead of
  // repeating the first.
  services().client()->platformConnect(again, backend::ScriptData().set("CONNECT_TYPE", "CHECK"), std::nullopt,
                                       [&](const backend::PlatformConnectAnswer& a) { reused = a; });
  ASSERT_TRUE(harness.stepUntil([&] { return reused.has_value(); }));
  EXPECT_EQ(reused->errorsJson(), R"({"authCode":"USED"})");
}

// The fixture has already given the backend its secret, so unsetting the variable takes it from
// the client's side alone. Both the sign-in and a later connect must then fail.
TEST_F(SignInTest, APlatformSignInWithoutACodeFails) {
  platformAccount("g-3");
  ::unsetenv(engine::GameSignIn::SECRET_SETTING);
  services().platformAuth();
  EXPECT_EQ(finish()->result, RequestResult::Failed);
  EXPECT_FALSE(services().authenticatedPlatform);
  services().platformConnect();
  EXPECT_EQ(finish()->result, RequestResult::Failed);
}

TEST_F(SignInTest, AnUpgradeToATakenNameKeepsTheDeviceSignIn) {
  otherAccount("device-ann", "ann");
  services().deviceIdLogin();
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  // The taken name is "ann", so "ANN" also shows that names clash regardless of case.
  services().upgradeToQuorviaId("ANN", "another password");
  std::shared_ptr<Request> request = finish();
  EXPECT_EQ(request->result, RequestResult::Failed);
  EXPECT_EQ(request->errorType, RequestError::UsernameTaken);
  EXPECT_EQ(services().authenticatedWith, providerBits(AuthenticationProvider::DeviceId));
  EXPECT_EQ(saved().username, "");

  services().upgradeToQuorviaId("bea", PASSWORD);
  EXPECT_EQ(finish()->result, RequestResult::Succeded);
  // Compared with the whole mask, so the upgrade must replace the device bit, not add to it.
  EXPECT_EQ(services().authenticatedWith, providerBits(AuthenticationProvider::QuorviaId));
  EXPECT_EQ(saved().providers, providerBits(AuthenticationProvider::QuorviaId));
  EXPECT_EQ(Services::rememberedPassword(), PASSWORD);
}

TEST_F(SignInTest, LogoutKeepsTheAccountUnlessItForgetsIt) {
  services().deviceIdLogin();
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  // These values are set so that the second log-out can be seen to keep some and reset others.
  saved().skipPlatformAuth = true;
  PlayerData::instance->disk->settings->qualityLevel = 3;
  PlayerData::instance->disk->surveyDialogShowCount = 2;
  PlayerData::instance->disk->lastVaultLevel = 5;
  Menu::lastFinalGold = 120;

  // Ends the session only: the token and the live providers go, while the saved provider stays for
  // a later sign-in.
  services().logout(false);
  EXPECT_EQ(services().authenticatedWith, 0u);
  EXPECT_EQ(services().backendAuthToken, "");
  EXPECT_EQ(saved().providers, providerBits(AuthenticationProvider::DeviceId));
  EXPECT_EQ(Menu::lastFinalGold, 120);

  // Forgetting works with no session open. It clears the saved providers and the progress values,
  // which go to -1, but keeps the player's settings, the survey count, skipPlatformAuth and the
  // fact that a first login has happened.
  services().logout(true);
  EXPECT_EQ(saved().providers, 0u);
  EXPECT_FALSE(saved().firstLogin);
  EXPECT_TRUE(saved().skipPlatformAuth);
  EXPECT_EQ(PlayerData::instance->disk->settings->qualityLevel, 3);
  EXPECT_EQ(PlayerData::instance->disk->surveyDialogShowCount, 2);
  EXPECT_EQ(PlayerData::instance->disk->lastVaultLevel, -1);
  EXPECT_EQ(Menu::lastFinalGold, -1);
  std::optional<SaveData> onDisk = Serialized<SaveData>::readFile(SaveData::savePath());
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->authentication->providers, 0u);
}

}  // namespace
