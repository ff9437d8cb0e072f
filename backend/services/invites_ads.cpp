// Services: friendly-game invite links and video ads. A code from a link becomes a lobby id, so
// only five ASCII letters or digits are taken. A rewarded ad's job always ends: with its finish,
// with an error, or after AD_TIME_LIMIT seconds of real time without one; the reward is asked
// for the chest slot the ad was shown for.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "backend/save/player_data.h"
#include "backend/services/answer_reader.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/share.h"

namespace {

// The size is compared first, so the loop only judges texts of the right length. The ranges are
// spelled out instead of calling isalnum, so the locale plays no part and a byte outside ASCII is
// refused: "aB3x9" passes, "aB-x9" does not.
bool isCode(const std::string& code) {
  if (code.size() != static_cast<size_t>(Services::CODE_LENGTH)) return false;
  for (char c : code) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

// The environment is read on the first call only; the result is kept in AD_TIME_LIMIT and each
// later call returns it.
float Services::adTimeLimit() {
  if (AD_TIME_LIMIT) return *AD_TIME_LIMIT;
  // Stored before the setting is looked at, so a missing, empty or refused text leaves the default
  // in force.
  AD_TIME_LIMIT = DEFAULT_AD_TIME_LIMIT;
  const char* text = std::getenv("QUORVIA_AD_TIME_LIMIT");
  if (!text || !*text) return *AD_TIME_LIMIT;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would make a good setting look bad.
  errno = 0;
  const float seconds = std::strtof(text, &end);
  // Each test stops a different text: "1e99" sets errno, "12s" leaves end on the s, "inf" and
  // "nan" parse without an error but are not finite, and "0" is not positive. "12.5" passes them
  // all.
  if (errno == 0 && *end == '\0' && std::isfinite(seconds) && seconds > 0.0f) {
    AD_TIME_LIMIT = seconds;
  } else {
    engine::logError(std::string("QUORVIA_AD_TIME_LIMIT is \"") + text + "\", not a positive number of seconds; " +
                     std::to_string(static_cast<int>(DEFAULT_AD_TIME_LIMIT)) + " is used");
  }
  return *AD_TIME_LIMIT;
}

void Services::deepLinksInit() {}

std::string Services::getShareMessage(const std::string& text, const std::string& code) {
  return text + " " + PATHS[0] + code;
}

void Services::shareInviteCode(const std::string& subject, const std::string& text, const std::string& code) {
  engine::Share::share("Invite", "text/plain", subject, getShareMessage(text, code));
}

void Services::checkForInvite() {
  const std::string url = engine::Share::launchLink().value_or("");
  engine::log("invite path: " + url);
  storeInviteUrl(url);
}

void Services::storeInviteUrl(const std::string& url) {
  if (url.empty()) return;
  std::optional<std::string> candidate;
  for (const std::string& prefix : PATHS) {
    // With position 0, rfind matches at the start only, so this is a prefix test. The loop does
    // not stop at a match: if two prefixes fit, the later one in PATHS decides where the code
    // starts.
    if (url.rfind(prefix, 0) == 0) candidate = url.substr(prefix.size());
  }
  if (!candidate || candidate->size() != static_cast<size_t>(CODE_LENGTH)) return;
  if (!isCode(*candidate)) {
    engine::logWarning("Invite link ignored: its code is not five letters or digits");
    return;
  }
  // Reading the same link again must leave the stored invite as it is, since a new one would put
  // its second field back to false. A different code replaces the invite.
  if (acceptedInvite && acceptedInvite->code == *candidate) return;
  acceptedInvite = Invite{*candidate, false};
}

void Services::showRewardAd(int32_t lootbox) {
  adTimeLimit();  // a bad setting is reported when the ad is shown, not when it runs out
  // The slot, the job and the start time are set before the ad is shown, because onAdsFinish,
  // onAdsError and checkAdTimeLimit all work from them.
  adId = lootbox;
  adRequest_ = beginRequest(RequestJob::Ad);
  adShownAt_ = engine::Time::realtimeSinceStartup();
  engine::Ads::show(REWARDED_VIDEO_PLACEMENT_ID, backendUserId);
}

void Services::showInterstitialAd() { engine::Ads::show(VIDEO_PLACEMENT_ID, backendUserId); }

void Services::endAd(const std::string& why) {
  engine::logError("Rewarded ad ended without a reward: " + why);
  finishRequest(adRequest_, RequestResult::Failed);
  // An empty adRequest_ marks that no ad is awaited: the time check and onAdsError then do
  // nothing, and a late finish is only logged.
  adRequest_.reset();
  adId = -1;
}

void Services::checkAdTimeLimit() {
  if (adRequest_ && engine::Time::realtimeSinceStartup() - adShownAt_ > adTimeLimit()) {
    endAd("no finish within " + std::to_string(static_cast<int>(adTimeLimit())) + " s");
  }
}

void Services::onAdsReady(const std::string&) {}
void Services::onAdsStart(const std::string&) {}

void Services::onAdsError(const std::string& message) {
  engine::logError("Ads error: " + message);
  if (adRequest_) endAd("the ads service reported an error");
}

void Services::onAdsFinish(const std::string& placementId, engine::ShowResult result) {
  if (placementId == VIDEO_PLACEMENT_ID) return;
  if (!adRequest_) {
    engine::log("A rewarded ad finished after its job ended; it grants nothing");
    return;
  }
  // The move empties adRequest_, so from here the ad's time limit no longer applies; the job now
  // waits for the backend's answer. The slot is copied too, as adId is reset before that answer
  // comes.
  std::shared_ptr<Request> asking = std::move(adRequest_);
  const int32_t lootbox = adId;
  adId = -1;
  if (result != engine::ShowResult::Finished) {
    finishRequest(asking, RequestResult::Failed);
    return;
  }
  sendEvent("GET_ADS_REWARD", backend::ScriptData().set("LOOTBOX", lootbox), [asking, lootbox](const backend::Answer& answer) {
    if (!instance) return;
    Services& services = *instance;
    if (answer.hasErrors()) {
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
      handlePotentialErrors(*answer.errors, asking);
      return;
    }
    PlayerData* player = PlayerData::instance.get();
    // The slot is checked again because a sync may have replaced the lootboxes while the request
    // was on its way. A timeTicks of -1 means no timer runs.
    if (!player || lootbox < 0 || static_cast<size_t>(lootbox) >= player->lootboxes.size() ||
        player->lootboxes[static_cast<size_t>(lootbox)].timeTicks == -1) {
      engine::logWarning("The ad's chest slot is gone or has no running timer; the sync brings the backend's");
    } else {
      // Whole minutes, halves to even, as the backend rounds them.
      const int64_t minutes = static_cast<int64_t>(std::nearbyint(services.config.adWatchTimerSkipReward));
      // timeTicks holds the timer's end, so subtracting brings the opening closer. A reward of 2.5
      // rounds to 2 minutes, which is 120000 ms, then converted to ticks.
      player->lootboxes[static_cast<size_t>(lootbox)].timeTicks -= minutes * 60000 * TICKS_IN_MILISECOND;
    }
    services.finishRequest(asking, RequestResult::Succeded);
    services.syncPlayerWithServer(nullptr);
  });
}
