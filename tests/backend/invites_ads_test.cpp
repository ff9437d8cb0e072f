// Invite links and video ads: codes taken from launch links, the shared text, and rewarded ads
// against the local backend, whatever the ads service does.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ads.h"
#include "platform/share.h"
#include "tests/support/log_capture.h"
#include "tests/support/signed_in_account.h"

namespace {

using engine::AdOutcome;
using testing_support::AccountChange;
using testing_support::LogCapture;
using testing_support::START_MS;

// Runs the invite and ad calls on a signed-in account and compares both sides: the client's
// Services and player(), and the server's playerData() with the requests it saw. tickingChest()
// writes a chest into the server's data and then brings the client up to date. watch() sets the
// outcome of the next ad before showing it, then steps frames until its request settles and hands
// that request back. The ad tests start from those two helpers or repeat their steps where
// something must happen while the ad is still running.
class InvitesAdsTest : public testing_support::SignedInAccountTest {
 protected:
  // A chest ticking for another hour in slot 1.
  void tickingChest() {
    nlohmann::json data = playerData();
    data["lootboxes"].push_back({{"rarity", 1}, {"timerStart", START_MS}, {"timerEnd", START_MS + 3'600'000}});
    setPlayerData(data);
    // In a helper a failed ASSERT only leaves the helper and the test goes on, so later failures
    // about slot 1 may have their cause here.
    ASSERT_TRUE(pull());
    ASSERT_TRUE(sync());
  }
  std::shared_ptr<Request> watch(AdOutcome outcome, int32_t slot = 1) {
    engine::Ads::configure(outcome, 0.05f);
    services().showRewardAd(slot);
    // The request is held here, so its result and error stay readable whatever later happens to
    // the slot in Services.
    std::shared_ptr<Request> ad = services().request;
    EXPECT_EQ(ad->job, RequestJob::Ad);
    EXPECT_TRUE(harness_.stepUntil([&] { return ad->result != RequestResult::InProgress; }));
    return ad;
  }
};

}  // namespace

TEST_F(InvitesAdsTest, LaunchLinksGiveAnInviteOnlyForAFiveCharacterCode) {
  const std::string web = Services::PATHS[0];
  const std::string app = Services::PATHS[1];
  struct Case {
    std::string url;
    std::optional<std::string> code;
  };
  // The refused codes have four characters, six, and five with a '#'. The last case must be a
  // valid one, because the checks after the loop go on with the invite it leaves behind.
  const std::vector<Case> cases = {{web + "abcd", std::nullopt},  {web + "abcdef", std::nullopt},
                                   {web + "ab#de", std::nullopt}, {"", std::nullopt},
                                   {"https://elsewhere/abcde", std::nullopt},
                                   {web + "ab12z", "ab12z"},      {app + "XY9zq", "XY9zq"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Without the reset, a refused link would seem to yield the code of the case before it.
    services().acceptedInvite.reset();
    services().storeInviteUrl(c.url);
    EXPECT_EQ(services().acceptedInvite ? std::optional<std::string>(services().acceptedInvite->code) : std::nullopt,
              c.code);
  }
  // The same code again keeps the invite as it is; another one replaces it.
  services().acceptedInvite->processed = true;
  services().storeInviteUrl(app + "XY9zq");
  EXPECT_TRUE(services().acceptedInvite->processed);
  // This time the link comes in by way of the platform layer: checkForInvite() fetches the launch
  // link itself. The new code must also arrive unprocessed, though the old invite was already
  // marked.
  engine::Share::setLaunchLink(web + "qqqqq");
  services().checkForInvite();
  EXPECT_EQ(services().acceptedInvite->code, "qqqqq");
  EXPECT_FALSE(services().acceptedInvite->processed);
}

TEST_F(InvitesAdsTest, TheSharedTextIsTheInviteTextTheWebLinkAndTheCode) {
  EXPECT_EQ(Services::getShareMessage("Race me!", "ab12z"), "Race me! " + Services::PATHS[0] + "ab12z");
  services().shareInviteCode("Quorvia", "Race me!", "ab12z");
  std::ifstream in(harness_.dataDir() / engine::Share::FILE_NAME);
  std::string line;
  std::getline(in, line);
  // Four fields parted by tabs, the last being the whole message, as getShareMessage() builds it.
  EXPECT_EQ(line, "Invite\ttext/plain\tQuorvia\tRace me! " + Services::PATHS[0] + "ab12z");
}

TEST_F(InvitesAdsTest, AFinishedAdTakesRoundedMinutesOffTheChestsTimer) {
  tickingChest();
  const int64_t before = player().lootboxes[1].timeTicks;
  std::shared_ptr<Request> ad = watch(AdOutcome::Finished);
  EXPECT_EQ(ad->result, RequestResult::Succeded) << ad->error.value_or("");
  EXPECT_EQ(services().adId, -1);
  EXPECT_EQ(harness_.seen().last("GET_ADS_REWARD")["attributes"], (nlohmann::json{{"LOOTBOX", 1}, {"VERSION", 1}}));
  // 30 minutes on both sides in different units: 30 * 60000 ms * 10000 ticks is 18,000,000,000
  // ticks for the client, and 1,800,000 ms for the server, whose timer then ends half an hour
  // after START_MS.
  EXPECT_EQ(player().lootboxes[1].timeTicks, before - 30LL * 60000 * 10000);
  EXPECT_EQ(playerData()["lootboxes"][1]["timerEnd"], START_MS + 3'600'000 - 30 * 60000);

  // One reward per running timer.
  std::shared_ptr<Request> again = watch(AdOutcome::Finished);
  EXPECT_EQ(again->result, RequestResult::Failed);
  EXPECT_EQ(again->error, R"({"LOOTBOX":"ALREADY_REWARDED"})");
}

TEST_F(InvitesAdsTest, AnAdWithoutItsFinishEndsFailedAndGrantsNothing) {
  tickingChest();
  // AdOutcome::Silence never reports back, so only the time limit can end that ad; a short one
  // keeps the test quick.
  Services::AD_TIME_LIMIT = 0.2f;
  for (AdOutcome outcome : {AdOutcome::Skipped, AdOutcome::Failed, AdOutcome::ErrorOnly, AdOutcome::Silence}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    LogCapture log;
    std::shared_ptr<Request> ad = watch(outcome);
    EXPECT_EQ(ad->result, RequestResult::Failed);
    // No error text here, unlike the refusal of a second reward, which carries the server's JSON:
    // these ads end on the client alone.
    EXPECT_FALSE(ad->error);
    EXPECT_EQ(services().adId, -1);
  }
  // Checked once after the loop, so it covers all four outcomes: none of them asked the server for
  // a reward.
  EXPECT_EQ(harness_.seen().last("GET_ADS_REWARD"), nullptr);
  EXPECT_EQ(playerData()["lootboxes"][1]["timerEnd"], START_MS + 3'600'000);
}

TEST_F(InvitesAdsTest, TheAdTimeLimitIsReadForTheFirstAdAndOnlyAPositiveNumberIsTaken) {
  EXPECT_FALSE(Services::AD_TIME_LIMIT);  // the start-up has not read it
  // Text after the number ("12x"), values that are not finite, zero, negatives and 1e99, which is
  // beyond a float, all fall back to 120.
  const std::vector<std::pair<std::string, float>> cases = {
      {"", 120.0f}, {"0.5", 0.5f}, {"abc", 120.0f}, {"0", 120.0f},  {"-5", 120.0f},
      {"12x", 120.0f}, {"inf", 120.0f}, {"nan", 120.0f}, {"1e99", 120.0f}};
  for (const auto& [text, seconds] : cases) {
    SCOPED_TRACE(text);
    ::setenv("QUORVIA_AD_TIME_LIMIT", text.c_str(), 1);
    // The value is kept once read, so it has to be dropped before each case for the variable to be
    // read again.
    Services::AD_TIME_LIMIT.reset();
    LogCapture log;
    EXPECT_EQ(Services::adTimeLimit(), seconds);
    // An empty value means the default without complaint; the other fallbacks must log an error.
    // Another valid number in the table has to be excepted here too.
    const bool bad = !text.empty() && text != "0.5";
    EXPECT_EQ(log.contains("QUORVIA_AD_TIME_LIMIT is \"" + text + "\"", engine::LogLevel::Error), bad);
  }
  // Showing an ad reads it; the value read holds for the run.
  ::setenv("QUORVIA_AD_TIME_LIMIT", "7", 1);
  Services::AD_TIME_LIMIT.reset();
  engine::Ads::configure(AdOutcome::Silence, 0.0f);
  services().showRewardAd(0);
  EXPECT_EQ(Services::AD_TIME_LIMIT, 7.0f);
  ::setenv("QUORVIA_AD_TIME_LIMIT", "9", 1);
  EXPECT_EQ(Services::adTimeLimit(), 7.0f);
  ::unsetenv("QUORVIA_AD_TIME_LIMIT");
}

TEST_F(InvitesAdsTest, AnInterstitialAdSendsNothing) {
  // An arbitrary id that must still be there afterwards, showing that an interstitial does not
  // touch the state of rewarded ads.
  services().adId = 4;
  engine::Ads::configure(AdOutcome::Finished, 0.0f);
  services().showInterstitialAd();
  engine::Host::step(5);
  EXPECT_EQ(services().adId, 4);
  EXPECT_EQ(services().request, nullptr);
  EXPECT_EQ(harness_.seen().last("GET_ADS_REWARD"), nullptr);
}

TEST_F(InvitesAdsTest, ASlotGoneBeforeTheAnswerIsLeftToTheSync) {
  tickingChest();
  engine::Ads::configure(AdOutcome::Finished, 0.05f);
  services().showRewardAd(1);
  std::shared_ptr<Request> ad = services().request;
  // Removes slot 1 while the ad is running and leaves slot 0, so the answer arrives for a chest
  // the client no longer has.
  player().lootboxes.resize(1);
  LogCapture log;
  ASSERT_TRUE(harness_.stepUntil([&] { return ad->result != RequestResult::InProgress; }));
  // The server did grant the reward, so the request succeeds; the client only logs a warning,
  // having no timer to shorten.
  EXPECT_EQ(ad->result, RequestResult::Succeded);
  EXPECT_TRUE(log.contains("gone or has no running timer", engine::LogLevel::Warning));
}
