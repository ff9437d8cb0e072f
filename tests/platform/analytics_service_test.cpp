// The analytics service: when it accepts events, the lines it keeps, and its refusals.
#include "platform/analytics/analytics_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/storage.h"
#include "engine/time.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::AnalyticsResult;
using engine::AnalyticsService;

// Events go through the real service into a temporary data directory, and the tests read the
// resulting file back. A fresh directory for each test keeps lines from one out of the next. The
// service's switches are static and outlive a fixture, so a test that disables it has to enable it
// again.
class AnalyticsServiceTest : public testing::Test {
 protected:
  AnalyticsServiceTest() { engine::Storage::setDataDirectory(dir_.path()); }
  // This body runs before dir_ is destroyed, so storage stops pointing at the directory before it
  // goes.
  ~AnalyticsServiceTest() override { engine::Storage::setDataDirectory({}); }
  testing_support::TempDir dir_{"quorvia-analytics"};
};

}  // namespace

TEST_F(AnalyticsServiceTest, AnAcceptedEventIsOneLineWithTimeUserNameAndParameters) {
  engine::Time::setUtcNowTicks(engine::Time::kUnixEpochTicks + 1798502400LL * engine::Time::kTicksPerSecond);
  AnalyticsService::setUserId("user-7");
  ASSERT_EQ(AnalyticsService::customEvent(
                "TabOpened", {{"tab", std::string("Shop")}, {"n", 3}, {"f", 0.5f}, {"b", true}}),
            AnalyticsResult::Ok);
  std::vector<nlohmann::json> lines = testing_support::analyticsLines();
  ASSERT_EQ(lines.size(), 1u);
  // Twenty characters reach just past the seconds to the dot, leaving the fraction's digits
  // unchecked.
  EXPECT_EQ(lines[0]["time"].get<std::string>().substr(0, 20), "2026-12-29T00:00:00.");
  EXPECT_EQ(lines[0]["userId"], "user-7");
  EXPECT_EQ(lines[0]["name"], "TabOpened");
  // 0.5 is exact in binary, so the float survives the trip through text and compares equal.
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"tab", "Shop"}, {"n", 3}, {"f", 0.5}, {"b", true}}));
  EXPECT_EQ(fs::status(dir_ / AnalyticsService::FILE_NAME).permissions() & fs::perms::others_all,
            fs::perms::none);
}

TEST_F(AnalyticsServiceTest, RefusalsWriteNothing) {
  AnalyticsService::setInitializeOnStartup(false);
  EXPECT_EQ(AnalyticsService::customEvent("A", {}), AnalyticsResult::NotInitialized);
  // Each refusal's cause is lifted before the next is tried, otherwise the earlier result would
  // come back again.
  AnalyticsService::resumeInitialization();
  AnalyticsService::setEnabled(false);
  EXPECT_EQ(AnalyticsService::customEvent("A", {}), AnalyticsResult::Disabled);
  AnalyticsService::setEnabled(true);
  // JSON has no number for NaN or infinity.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(AnalyticsService::customEvent("A", {{"share", bad}}), AnalyticsResult::InvalidData);
  }
  // This must precede the next step, which puts a directory under the same name.
  EXPECT_FALSE(fs::exists(dir_ / AnalyticsService::FILE_NAME));
  fs::create_directory(dir_ / AnalyticsService::FILE_NAME);  // nothing can be appended to it
  EXPECT_EQ(AnalyticsService::customEvent("A", {}), AnalyticsResult::WriteFailed);
}

TEST_F(AnalyticsServiceTest, TheFileMovesAsidePastOneMebibyte) {
  // With its newline the file is one byte over the limit.
  dir_.write(AnalyticsService::FILE_NAME, std::string(AnalyticsService::ROTATE_BYTES, 'x') + "\n");
  ASSERT_EQ(AnalyticsService::customEvent("After", {}), AnalyticsResult::Ok);
  // The old file keeps its exact size and the new one holds just "After", so the move happens
  // before the append.
  EXPECT_EQ(fs::file_size(dir_ / AnalyticsService::ROTATED_FILE_NAME), AnalyticsService::ROTATE_BYTES + 1);
  EXPECT_EQ(testing_support::analyticsNames(), std::vector<std::string>{"After"});
}
