// The analytics service's data-privacy address and its remote-settings refresh. The address
// request is answered from a frame system, so its callbacks change the interface on the main
// thread, never inside the caller's own click.
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/log.h"
#include "platform/analytics/analytics_service.h"

namespace engine {

namespace {

constexpr const char* kDefaultPrivacyUrl = "https://quorvia-drimmel.example/privacy";

struct PrivacyAnswers {
  bool systemAdded = false;
  std::vector<std::function<void()>> pending;
  int refreshes = 0;
};

PrivacyAnswers& privacyAnswers() {
  static PrivacyAnswers answers;
  return answers;
}

void deliverPrivacyAnswers() {
  std::vector<std::function<void()>> due = std::move(privacyAnswers().pending);
  privacyAnswers().pending.clear();
  for (std::function<void()>& answer : due) answer();
}

}  // namespace

void AnalyticsService::requestPrivacyUrl(std::function<void(const std::string& url)> onSuccess,
                                         std::function<void(const std::string& reason)> onFailure) {
  PrivacyAnswers& answers = privacyAnswers();
  if (!answers.systemAdded) {
    answers.systemAdded = true;
    Host::addBeforeUpdate(deliverPrivacyAnswers);
  }
  if (!initialized() || !enabled()) {
    const std::string reason = !initialized() ? "the analytics service is not initialised" : "analytics is disabled";
    answers.pending.push_back([onFailure = std::move(onFailure), reason] {
      if (onFailure) onFailure(reason);
    });
    return;
  }
  const char* setting = std::getenv("QUORVIA_PRIVACY_URL");
  const std::string url = setting && *setting ? setting : kDefaultPrivacyUrl;
  answers.pending.push_back([onSuccess = std::move(onSuccess), url] {
    if (onSuccess) onSuccess(url);
  });
}

void AnalyticsService::refreshRemoteSettings() {
  ++privacyAnswers().refreshes;
  log("Analytics: remote settings refreshed");
}

int AnalyticsService::remoteSettingsRefreshes() { return privacyAnswers().refreshes; }

}  // namespace engine
