// The analytics service's privacy address: answered in the next frame, never inside the call,
// with the address of the setting, or with a failure while the service is disabled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/host.h"
#include "platform/analytics/analytics_service.h"

namespace {

using engine::AnalyticsService;

struct PrivacyAnswer {
  std::optional<std::string> url;
  std::optional<std::string> failure;
};

void ask(PrivacyAnswer& answer) {
  AnalyticsService::requestPrivacyUrl([&answer](const std::string& url) { answer.url = url; },
                                      [&answer](const std::string& reason) { answer.failure = reason; });
}

TEST(AnalyticsPrivacy, TheAddressOfTheSettingComesInTheNextFrame) {
  ::setenv("QUORVIA_PRIVACY_URL", "https://privacy.example/me", 1);
  PrivacyAnswer answer;
  ask(answer);
  EXPECT_FALSE(answer.url || answer.failure) << "not inside the call";
  engine::Host::step();
  EXPECT_EQ(answer.url, "https://privacy.example/me");
  EXPECT_FALSE(answer.failure);
  ::unsetenv("QUORVIA_PRIVACY_URL");
}

TEST(AnalyticsPrivacy, ADisabledServiceAnswersWithAFailure) {
  AnalyticsService::setEnabled(false);
  PrivacyAnswer answer;
  ask(answer);
  engine::Host::step();
  EXPECT_FALSE(answer.url);
  EXPECT_EQ(answer.failure, "analytics is disabled");
  AnalyticsService::setEnabled(true);
}

}  // namespace
