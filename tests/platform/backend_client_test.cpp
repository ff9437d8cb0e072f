// The backend client library against a real local backend on loopback.
#include "platform/backend/backend_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "cosmetics/catalogue.h"
#include "platform/match_token.h"
#include "tests/support/local_backend.h"

namespace {

using namespace backend;
using namespace testing_support;

int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

AccountDetailsAnswer details(Client& client) {
  return await<AccountDetailsAnswer>(client, [&](auto callback) {
    client.accountDetails(ScriptData().set("version", 1), std::nullopt, callback);
  });
}

PurchaseAnswer buy(Client& client, int32_t currency, const std::string& shortCode) {
  return await<PurchaseAnswer>(client, [&](auto callback) {
    client.buyVirtualGoods(currency, 1, shortCode, ScriptData().set("version", 1), std::nullopt,
                           callback);
  });
}

TEST(BackendClient, DeviceSignInGivesTheSameAccountEveryTimeWithItsDetails) {
  LocalBackend backend;
  Client client(clientSettings(backend.url(), "device-A"));
  AuthenticationAnswer first = signInWithDevice(client);
  ASSERT_FALSE(first.hasErrors()) << first.errorsJson();
  EXPECT_TRUE(first.newPlayer);
  EXPECT_FALSE(first.userId.empty());
  EXPECT_FALSE(first.authToken.empty());

  AccountDetailsAnswer account = details(client);
  ASSERT_FALSE(account.hasErrors()) << account.errorsJson();
  EXPECT_EQ(account.displayName, "");
  EXPECT_EQ(account.currency1, 50);  // the new account's start in data/backend/goods.json
  EXPECT_EQ(account.currency2, 500);
  EXPECT_EQ(account.currency3, 0);
  // It owns the default cosmetics and wears the cosmetics catalogue's default look.
  const CosmeticsCatalogue cosmetics = CosmeticsCatalogue::load(testing_support::localBackendSettings().cosmeticsFile);
  std::vector<std::pair<std::string, int64_t>> defaults;
  for (const CosmeticGood& good : cosmetics.goods()) {
    if (good.isDefault) defaults.emplace_back(good.shortCode, 1);
  }
  EXPECT_EQ(account.virtualGoods, defaults);
  std::optional<ScriptData> cc = account.scriptData.getObject("cc");
  ASSERT_TRUE(cc);
  EXPECT_EQ(cc->getIntList("equippedItems"), cosmetics.defaultLook().items);
  EXPECT_EQ(cc->getIntList("itemsColor"), cosmetics.defaultLook().colors);
  EXPECT_EQ(cc->getBoolean("isFemale"), cosmetics.defaultLook().female);
  ASSERT_TRUE(account.scriptData.getObject("keyLimit"));
  EXPECT_EQ(account.scriptData.getObject("keyLimit")->getNumber("maxKeys"), 20);

  Client again(clientSettings(backend.url(), "device-A"));
  AuthenticationAnswer second = signInWithDevice(again);
  EXPECT_FALSE(second.newPlayer);
  EXPECT_EQ(second.userId, first.userId);
  EXPECT_NE(second.authToken, first.authToken);

  Client other(clientSettings(backend.url(), "device-B"));
  EXPECT_NE(signInWithDevice(other).userId, first.userId);
}

TEST(BackendClient, RequestsNeedASessionFromASignIn) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  EXPECT_EQ(details(client).errorsJson(), R"({"error":"notAuthenticated"})");
  signInWithDevice(client);
  EXPECT_FALSE(details(client).hasErrors());
  client.resetLoginState();
  EXPECT_EQ(details(client).errorsJson(), R"({"error":"notAuthenticated"})");
}

TEST(BackendClient, BuysWhatThePlayerCanAffordAndRefusesWhatIsTooDear) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);

  PurchaseAnswer bought = buy(client, 2, "PZL_SquidPowerup_1");  // 140 gold of 500
  ASSERT_FALSE(bought.hasErrors()) << bought.errorsJson();
  ASSERT_EQ(bought.boughtItems.size(), 1u);
  EXPECT_EQ(bought.boughtItems[0].shortCode, "PZL_SquidPowerup_1");
  EXPECT_EQ(bought.currencyConsumed, 140);
  EXPECT_EQ(bought.currencyType, 2);

  PurchaseAnswer tooDear = buy(client, 2, "COMBINE_Room5");  // 900 gold
  ASSERT_TRUE(tooDear.hasErrors());
  EXPECT_EQ(tooDear.errors->getString("currency2"), "INSUFFICIENT_FUNDS");
  EXPECT_TRUE(buy(client, 1, "PZL_SquidPowerup_1").hasErrors());  // no price in gems
  EXPECT_TRUE(buy(client, 2, "ITM_999").hasErrors());              // not in the catalogue

  AccountDetailsAnswer account = details(client);
  EXPECT_EQ(account.currency2, 360);
  EXPECT_EQ(account.virtualGoods.back(), (std::pair<std::string, int64_t>{"PZL_SquidPowerup_1", 1}));
}

TEST(BackendClient, TokenFromGetTokenIsAcceptedByTheMatchServerCheck) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  AuthenticationAnswer player = signInWithDevice(client);
  Answer answer = sendEvent(client, "GET_TOKEN",
                            ScriptData().set("VERSION", 53).set("MATCH_TYPE", "regular").set(
                                "ENV", "live_local"));
  ASSERT_FALSE(answer.hasErrors()) << answer.errorsJson();
  EXPECT_EQ(answer.scriptData.getString("hostname"), "127.0.0.1");
  EXPECT_EQ(answer.scriptData.getString("port"), "7777");
  std::optional<std::string> token = answer.scriptData.getString("token");
  ASSERT_TRUE(token);
  std::optional<MatchTokenClaims> claims = verifyMatchToken(*token, TEST_MATCH_SECRET, nowSeconds());
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->userId, player.userId);
  EXPECT_EQ(claims->matchType, MatchType::Regular);
  EXPECT_EQ(verifyMatchToken(*token, "another secret", nowSeconds()), std::nullopt);
  EXPECT_EQ(verifyMatchToken(*token, TEST_MATCH_SECRET, nowSeconds() + 601), std::nullopt);
}

TEST(BackendClient, ClockSyncAnswersTheServersEpochMillisecondsAndUnknownEventsFail) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  int64_t before = nowSeconds() * 1000;
  Answer clock = sendEvent(client, "CLOCK_SYNC");
  std::optional<int64_t> time = clock.scriptData.getLong("time");
  ASSERT_TRUE(time);
  EXPECT_GE(*time, before);
  EXPECT_LE(*time, nowSeconds() * 1000 + 1000);

  Answer unknown = sendEvent(client, "NO_SUCH_EVENT");
  EXPECT_EQ(unknown.errorsJson(), R"({"error":"unknownEvent"})");
}

TEST(BackendClient, RequestWithoutAnAnswerInTimeIsAnsweredWithTheTimeoutError) {
  auto settings = localBackendSettings();
  settings.faults.lateMs["CLOCK_SYNC"] = 600;
  LocalBackend backend(settings);
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);

  auto started = std::chrono::steady_clock::now();
  Answer late = sendEvent(client, "CLOCK_SYNC", {}, 150);
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(late.errorsJson(), R"({"error":"timeout"})");
  EXPECT_LT(waited, std::chrono::milliseconds(550));

  // The late answer arrives afterwards and is dropped; a patient request gets its answer.
  Answer patient = sendEvent(client, "CLOCK_SYNC", {}, 3000);
  EXPECT_FALSE(patient.hasErrors()) << patient.errorsJson();
  EXPECT_TRUE(patient.scriptData.getLong("time"));
}

TEST(BackendClient, MalformedAnswerFailsOnlyItsOwnRequest) {
  auto settings = localBackendSettings();
  settings.faults.malformed.insert("GET_TOKEN");
  LocalBackend backend(settings);
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);

  std::optional<Answer> token;
  std::optional<Answer> clock;
  client.logEvent("GET_TOKEN", ScriptData().set("VERSION", 1), std::nullopt,
                  [&](const Answer& a) { token = a; });
  client.logEvent("CLOCK_SYNC", {}, std::nullopt, [&](const Answer& a) { clock = a; });
  ASSERT_TRUE(pollUntil(client, [&] { return token && clock; }));
  EXPECT_EQ(token->errorsJson(), R"({"error":"malformed"})");
  EXPECT_FALSE(clock->hasErrors()) << clock->errorsJson();
  EXPECT_TRUE(client.available());
  EXPECT_FALSE(details(client).hasErrors());
}

TEST(BackendClient, FaultErrorsObjectReachesTheCaller) {
  auto settings = localBackendSettings();
  settings.faults.errors["GET_TOKEN"] = {{"OUTDATED", "53"}};
  settings.faults.errors["changeUserDetails"] = {{"USERNAME", "TAKEN"}};
  LocalBackend backend(settings);
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  EXPECT_EQ(sendEvent(client, "GET_TOKEN").errors->getString("OUTDATED"), "53");
  Answer change = await<Answer>(client, [&](auto callback) {
    client.changeUserDetails({std::nullopt, "ada", "pw"}, {}, std::nullopt, callback);
  });
  EXPECT_EQ(change.errorsJson(), R"({"USERNAME":"TAKEN"})");
  EXPECT_FALSE(sendEvent(client, "CLOCK_SYNC").hasErrors());
}

TEST(BackendClient, AvailabilityFollowsTheConnectionThroughAnOutage) {
  std::string database = ::testing::TempDir() + "backend_outage.sqlite";
  std::remove(database.c_str());
  auto settings = localBackendSettings();
  settings.database = database;
  auto backend = std::make_unique<LocalBackend>(settings);
  uint16_t port = backend->port();

  Client client(clientSettings(backend->url()));
  std::vector<bool> changes;
  client.setAvailabilityCallback([&](bool available) { changes.push_back(available); });
  EXPECT_FALSE(client.available());
  ASSERT_TRUE(pollUntil(client, [&] { return client.available(); }));
  signInWithDevice(client);

  backend.reset();  // the backend goes down
  ASSERT_TRUE(pollUntil(client, [&] { return !client.available(); }));
  Answer whileDown = sendEvent(client, "CLOCK_SYNC", {}, 100);
  EXPECT_EQ(whileDown.errorsJson(), R"({"error":"timeout"})");

  settings.port = port;  // and comes back where it was, with its accounts and sessions
  backend = std::make_unique<LocalBackend>(settings);
  ASSERT_TRUE(pollUntil(client, [&] { return client.available(); }, 8000));
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  Answer afterwards = sendEvent(client, "CLOCK_SYNC");
  EXPECT_FALSE(afterwards.hasErrors()) << afterwards.errorsJson();
  std::remove(database.c_str());
}

TEST(BackendClient, RequestsMadeBeforeTheConnectionOpensGoOutOnceItDoes) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  std::optional<AuthenticationAnswer> signIn;
  client.deviceAuthentication({}, std::nullopt, [&](const AuthenticationAnswer& a) { signIn = a; });
  ASSERT_TRUE(pollUntil(client, [&] { return signIn.has_value(); }));
  EXPECT_FALSE(signIn->hasErrors()) << signIn->errorsJson();
}

TEST(BackendClient, AnswersAreDeliveredOnlyByPollOnItsThread) {
  auto settings = localBackendSettings();
  LocalBackend backend(settings);
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  bool answered = false;
  std::thread::id answeredOn;
  client.logEvent("CLOCK_SYNC", {}, std::nullopt, [&](const Answer&) {
    answered = true;
    answeredOn = std::this_thread::get_id();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the answer has arrived by now
  EXPECT_FALSE(answered);
  ASSERT_TRUE(pollUntil(client, [&] { return answered; }));
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(BackendClient, DroppedConnectionIsReopenedAndItsRequestTimesOut) {
  auto settings = localBackendSettings();
  settings.faults.drop.insert("GET_TOKEN");
  LocalBackend backend(settings);
  Client client(clientSettings(backend.url()));
  std::vector<bool> changes;
  client.setAvailabilityCallback([&](bool available) { changes.push_back(available); });
  signInWithDevice(client);
  Answer dropped = sendEvent(client, "GET_TOKEN", {}, 1500);
  EXPECT_EQ(dropped.errorsJson(), R"({"error":"timeout"})");
  ASSERT_TRUE(pollUntil(client, [&] { return client.available(); }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(sendEvent(client, "CLOCK_SYNC").hasErrors());
}

}  // namespace
