#pragma once
// The video ads service, as this build plays it: showing an ad appends a line to "ads.log" in
// the data directory, then, from the host's per-frame step on the main thread, the listener
// hears the ad start and, after the configured delay of real time, finish with the configured
// result; or only an error, or nothing at all.
#include <string>

namespace engine {

enum class ShowResult { Failed, Skipped, Finished };

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdsReady(const std::string& placementId) = 0;
  virtual void onAdsError(const std::string& message) = 0;
  virtual void onAdsStart(const std::string& placementId) = 0;
  virtual void onAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

// What a shown ad does.
enum class AdOutcome { Finished, Skipped, Failed, ErrorOnly, Silence };

class Ads {
 public:
  static constexpr const char* FILE_NAME = "ads.log";

  static void initialize(const std::string& gameId, bool testMode, AdsListener* listener);
  static void show(const std::string& placementId, const std::string& gamerSid);
  static void configure(AdOutcome outcome, float delaySeconds);
};

}  // namespace engine
