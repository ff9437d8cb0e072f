// Services around a match and the app's life against the local backend: the match-server token,
// the match awards, the clock, the refresh, the wake-up check and the season flag.
#include <gtest/gtest.h>

#include "backend/services/init_params.h"
#include "engine/scene/scene.h"
#include "tests/support/log_capture.h"
#include "tests/support/signed_in_account.h"

namespace {

using testing_support::LogCapture;
using testing_support::START_MS;

class MatchServicesTest : public testing_support::SignedInAccountTest {
 protected:
  std::shared_ptr<Request> settle() {
    std::shared_ptr<Request> request = services().request;
    EXPECT_TRUE(request);
    // The null check is repeated because EXPECT does not stop the function, and the lambda would
    // otherwise read through a null pointer.
    if (request) {
      EXPECT_TRUE(harness_.stepUntil([&] { return request->result != RequestResult::InProgress; }));
    }
    return request;
  }
  nlohmann::json pendingAwards() {
    // The empty list is written as json::array() because bare braces would give null there, not an
    // empty array.
    return {{"won", true}, {"lootbox", 2}, {"winKeys", 3}, {"dailyKeys", 5}, {"keysToGold", 1}, {"keysGold", 20},
            {"firstWinOfTheDay", {{"addedItems", {"ITM_120"}}, {"duplicateItems", nlohmann::json::array()}, {"gemsGiven", 4}}}};
  }
};

}  // namespace

TEST_F(MatchServicesTest, ATokenAnswerGivesTheMatchServersAddressAndToken) {
  LogCapture log;
  for (const char* type : {"regular", "friendly", "tutorial"}) {
    SCOPED_TRACE(type);
    services().getToken(type);
    // In the second and third rounds this also shows that asking anew drops the former token at
    // once, so an old one cannot be used while the answer is on its way.
    EXPECT_FALSE(services().token);
    ASSERT_EQ(settle()->result, RequestResult::Succeded);
    EXPECT_EQ(services().matchmakingHost, "127.0.0.1");
    EXPECT_EQ(services().matchmakingPort, "7777");
    ASSERT_TRUE(services().token);
    EXPECT_FALSE(services().token->empty());
    EXPECT_EQ(harness_.seen().last("GET_TOKEN")["attributes"],
              (nlohmann::json{{"MATCH_TYPE", type}, {"ENV", "live_local"}, {"VERSION", 1}}));
  }
  // The token is a credential and must not reach the log. The lines of all three rounds are
  // searched, for the token of the last one.
  for (const auto& entry : log.entries()) EXPECT_EQ(entry.message.find(*services().token), std::string::npos);
}

TEST_F(MatchServicesTest, PendingAwardsAreFilledOnceAndTheFlagCleared) {
  nlohmann::json data = playerData();
  data["matchAwards"] = pendingAwards();
  setPlayerData(data);
  // The sync brings over only the flag that awards are waiting; the awards themselves come with
  // getMatchAwards().
  ASSERT_TRUE(sync());
  ASSERT_TRUE(player().hasUnretrievedMatchAwards);
  const int gems = player().gems;

  services().getMatchAwards();
  ASSERT_EQ(settle()->result, RequestResult::Succeded);
  ASSERT_TRUE(services().matchAwards);
  EXPECT_TRUE(services().matchAwards->won);
  EXPECT_EQ(services().matchAwards->lootbox, 2);
  EXPECT_EQ(services().matchAwards->keysGold, 20);
  ASSERT_TRUE(services().matchAwards->firstWinOfTheDay);
  EXPECT_EQ(services().matchAwards->firstWinOfTheDay->gemsGiven, 4);
  // Of the whole set only the 4 gems of the first win are checked against the balance, and they
  // must be added exactly once.
  EXPECT_EQ(player().gems, gems + 4);
  EXPECT_FALSE(player().hasUnretrievedMatchAwards);
  // Cleared so that the next time it is set can only come from the sync that follows the awards.
  player().dirty = false;
  ASSERT_TRUE(harness_.stepUntil([&] { return player().dirty; })) << "the sync follows";
  EXPECT_FALSE(playerData().contains("matchAwards"));

  // None pending: no awards.
  services().request = nullptr;
  services().getMatchAwards();
  ASSERT_EQ(settle()->result, RequestResult::Succeded);
  // Having none is a success, and the awards of the first call must not linger.
  EXPECT_FALSE(services().matchAwards);
}

TEST_F(MatchServicesTest, AwardsMissingAnEntryCountAsNone) {
  nlohmann::json data = playerData();
  data["matchAwards"] = pendingAwards();
  data["matchAwards"].erase("keysToGold");
  setPlayerData(data);
  LogCapture log;
  services().getMatchAwards();
  ASSERT_EQ(settle()->result, RequestResult::Succeded);
  // One missing key voids the whole set instead of leaving that entry at zero, while the request
  // itself still succeeds. The log names the key.
  EXPECT_FALSE(services().matchAwards);
  EXPECT_TRUE(log.contains("\"keysToGold\"", engine::LogLevel::Error));
}

TEST_F(MatchServicesTest, NoAwardsAreAskedForWhileTheSlotIsBusy) {
  std::shared_ptr<Request> busy = services().beginRequest(RequestJob::SaveCC);
  services().getMatchAwards();
  EXPECT_EQ(services().request, busy);
  // A few frames give a wrongly sent request time to reach the server before its absence is
  // checked.
  engine::Host::step(5);
  EXPECT_EQ(harness_.seen().last("GET_MATCH_AWARDS"), nullptr);
}

TEST_F(MatchServicesTest, TheClockDeltaIsTheDevicesTimeMinusTheServers) {
  // Puts the device 90 s behind the server. The delta is device minus server, so it comes out at
  // about -90 s in ticks; the half second of tolerance allows for the time the call takes.
  engine::Time::setUtcNowTicks(Services::EPOCH_START_TICKS + (START_MS - 90'000) * Services::TICKS_IN_MILISECOND);
  std::optional<bool> result;
  services().clockSync([&](bool ok) { result = ok; });
  ASSERT_TRUE(harness_.stepUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(*result);
  EXPECT_NEAR(static_cast<double>(Services::serverTimeDelta), -90.0 * engine::Time::kTicksPerSecond,
              0.5 * engine::Time::kTicksPerSecond);

  // Neither an answer without a time nor one with text in its place may disturb a delta that was
  // already good.
  const int64_t kept = Services::serverTimeDelta;
  backend::Answer withoutTime;
  EXPECT_FALSE(Services::applyClockAnswer(withoutTime));
  backend::Answer notANumber;
  notANumber.scriptData = backend::ScriptData(nlohmann::json{{"time", "soon"}});
  EXPECT_FALSE(Services::applyClockAnswer(notANumber));
  EXPECT_EQ(Services::serverTimeDelta, kept);
}

TEST_F(MatchServicesTest, ARefreshSucceedsWhenAllThreeDo) {
  services().refresh();
  std::shared_ptr<Request> refreshed = settle();
  EXPECT_EQ(refreshed->job, RequestJob::Refresh);
  EXPECT_EQ(refreshed->result, RequestResult::Succeded);
  EXPECT_FALSE(services().shopItems.empty());
}

TEST_F(MatchServicesTest, TheSeasonFlagIsClearedOnBothSides) {
  nlohmann::json data = playerData();
  data["newSeason"] = true;
  setPlayerData(data);
  ASSERT_TRUE(sync());
  ASSERT_TRUE(player().newSeason);
  services().clearNewSeasonFlag();
  // Clearing the flag runs beside the request slot, so there is no request to settle and the test
  // waits for the sync instead.
  EXPECT_EQ(services().request, nullptr);
  player().dirty = false;
  ASSERT_TRUE(harness_.stepUntil([&] { return player().dirty; }));
  EXPECT_FALSE(player().newSeason);
  EXPECT_EQ(playerData()["newSeason"], false);
  EXPECT_EQ(harness_.seen().last("CLEARSEASONFLAG")["attributes"], (nlohmann::json{{"VERSION", 1}}));
}

TEST_F(MatchServicesTest, WakingUp) {
  struct Case {
    const char* name;
    float away;
    std::function<void(Services&)> before;
    bool resyncs;
    bool reloads;
  };
  // The first two rows fix the limit: 9.9 s away does nothing and exactly 10 s already counts. A
  // pending request or a timed-out session suppresses the wake-up, while a signed-out or
  // unavailable backend leads straight to a reload without any request.
  const std::vector<Case> cases = {
      {"9.9 s", 9.9f, [](Services&) {}, false, false},
      {"10 s signed in", 10.0f, [](Services&) {}, true, false},
      {"a request pends", 60.0f, [](Services& s) { s.beginRequest(RequestJob::SaveCC); }, false, false},
      {"timed out", 60.0f, [](Services& s) { s.timedOut = true; }, false, false},
      {"signed out", 60.0f, [](Services& s) { s.authenticatedWith = 0; }, false, true},
      {"unavailable", 60.0f, [](Services& s) { s.available = false; }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round is put back into a healthy signed-in state first, and only then does before()
    // spoil one thing; the other way round the reset would undo it.
    services().request = nullptr;
    services().timedOut = false;
    services().available = true;
    services().authenticatedWith = providerBits(AuthenticationProvider::DeviceId);
    InitParams::current().outdated = true;  // a reload makes the record fresh
    c.before(services());
    const size_t seenBefore = harness_.seen().all().size();
    player().dirty = false;
    LogCapture log;
    services().wakeUp(c.away);
    // The resync must not occupy the slot either, so it is empty in every case but the one that
    // filled it beforehand.
    EXPECT_EQ(services().request == nullptr, c.name != std::string("a request pends"));
    if (c.resyncs) {
      ASSERT_TRUE(harness_.stepUntil([&] { return player().dirty && !services().shopItems.empty(); }));
      // Exactly three requests make up a resync, the same number that refresh() waits for.
      EXPECT_EQ(harness_.seen().all().size(), seenBefore + 3);
    } else {
      engine::Host::step(5);
      EXPECT_EQ(harness_.seen().all().size(), seenBefore);
    }
    EXPECT_EQ(log.contains("Services.wakeup.reload"), c.reloads);
    // A reload replaces the record by a fresh one, so the outdated mark set above survives only
    // where no reload took place.
    EXPECT_EQ(InitParams::current().outdated, !c.reloads);
  }
}

namespace {

// The keys name the requests that fail and the values are the error bodies sent back; other
// requests are answered as usual.
backend_server::FaultSettings refusingFaults() {
  backend_server::FaultSettings faults;
  faults.errors = {{"GET_TOKEN", {{"error", "refused"}}}, {"CLOCK_SYNC", {{"error", "down"}}}};
  return faults;
}

// The backend refuses tokens and the clock.
class MatchServicesFaultTest : public testing_support::SignedInAccountTest {
 protected:
  MatchServicesFaultTest() : SignedInAccountTest(refusingFaults()) {}
};

}  // namespace

TEST_F(MatchServicesFaultTest, RefusalsEndFailedAndAFailedWakeUpReloads) {
  // A marker value: a refused token must leave the address of the match server as it was.
  services().matchmakingHost = "kept";
  services().getToken("regular");
  std::shared_ptr<Request> token = services().request;
  ASSERT_TRUE(harness_.stepUntil([&] { return token->result != RequestResult::InProgress; }));
  EXPECT_EQ(token->result, RequestResult::Failed);
  EXPECT_EQ(token->error, R"({"error":"refused"})");
  EXPECT_EQ(services().matchmakingHost, "kept");
  EXPECT_FALSE(services().token);

  services().refresh();
  std::shared_ptr<Request> refreshed = services().request;
  ASSERT_TRUE(harness_.stepUntil([&] { return refreshed->result != RequestResult::InProgress; }));
  // The clock alone is enough to fail the whole refresh. No error text comes with it, whereas the
  // single token request passes on the server's JSON.
  EXPECT_EQ(refreshed->result, RequestResult::Failed);
  EXPECT_FALSE(refreshed->error);

  // Frees the slot of the finished refresh, so that it cannot hold the wake-up back.
  services().request = nullptr;
  LogCapture log;
  // 30 s is past the 10 s limit and the account is signed in, so a resync is tried first; the
  // reload comes only when its clock request fails.
  services().wakeUp(30.0f);
  ASSERT_TRUE(harness_.stepUntil([&] { return log.contains("Services.wakeup.reload"); }));
  engine::Host::step(2);
  EXPECT_TRUE(engine::SceneManager::getSceneByName("Init"));
}
