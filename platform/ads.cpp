#include "platform/ads.h"

#include <fstream>
#include <optional>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/time.h"

namespace engine {

namespace {

struct Showing {
  std::string placementId;
  float finishAt = 0.0f;
  bool started = false;
};

struct AdsState {
  AdsListener* listener = nullptr;
  bool stepping = false;
  AdOutcome outcome = AdOutcome::Finished;
  float delaySeconds = 1.0f;
  std::optional<Showing> showing;
};

AdsState& adsState() {
  static AdsState instance;
  return instance;
}

void step() {
  AdsState& ads = adsState();
  if (!ads.showing || !ads.listener) return;
  Showing& showing = *ads.showing;
  if (!showing.started) {
    showing.started = true;
    if (ads.outcome == AdOutcome::ErrorOnly) {
      ads.showing.reset();
      ads.listener->onAdsError("the ad could not be shown");
      return;
    }
    if (ads.outcome == AdOutcome::Silence) {
      ads.showing.reset();
      return;
    }
    ads.listener->onAdsStart(showing.placementId);
    return;
  }
  if (Time::realtimeSinceStartup() < showing.finishAt) return;
  const std::string placement = showing.placementId;
  ads.showing.reset();
  const ShowResult result = ads.outcome == AdOutcome::Finished  ? ShowResult::Finished
                            : ads.outcome == AdOutcome::Skipped ? ShowResult::Skipped
                                                                : ShowResult::Failed;
  ads.listener->onAdsFinish(placement, result);
}

}  // namespace

void Ads::initialize(const std::string& gameId, bool testMode, AdsListener* listener) {
  AdsState& ads = adsState();
  ads.listener = listener;
  if (!ads.stepping) {
    ads.stepping = true;
    Host::addBeforeUpdate(step);
  }
  log("Ads initialised for " + gameId + (testMode ? " (test mode)" : ""));
}

void Ads::show(const std::string& placementId, const std::string& gamerSid) {
  std::ofstream out(Storage::dataDirectory() / FILE_NAME, std::ios::app);
  out << placementId << '\t' << gamerSid << '\n';
  adsState().showing = Showing{placementId, Time::realtimeSinceStartup() + adsState().delaySeconds, false};
}

void Ads::configure(AdOutcome outcome, float delaySeconds) {
  adsState().outcome = outcome;
  adsState().delaySeconds = delaySeconds;
}

}  // namespace engine
