// Local notifications: scheduling keeps the ids in the save, cancel-all cancels only what is
// still scheduled, the reminders' titles, the intent that opened the app, old API levels, and
// the device's record across runs.
#include "backend/notifications_os.h"

#include <gtest/gtest.h>

#include "backend/save/player_data.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "platform/notifications.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Notifications;
using engine::NotificationStatus;

class NotificationsTest : public testing::Test {
 protected:
  NotificationsTest() {
    engine::Storage::setDataDirectory(dir_.path());
    SaveData::init();
    NotificationsOS::init();
  }
  ~NotificationsTest() override {
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
  }
  std::vector<std::string> savedIds() const {
    return PlayerData::instance->disk->osNotificationIds.value_or(std::vector<std::string>{});
  }
  int64_t inMinutes(int minutes) const {
    return engine::Time::localNowTicks() + minutes * 60LL * engine::Time::kTicksPerSecond;
  }

  testing_support::TempDir dir_{"quorvia-notifications"};
};

}  // namespace

TEST_F(NotificationsTest, TheChannelIsRegisteredOnce) {
  NotificationsOS::init();
  EXPECT_EQ(NotificationsOS::androidSdkLevel, 33);
  EXPECT_EQ(NotificationsOS::DEBUG_getAndroidChannels(), std::vector<std::string>{"quorvia_drimmel_main Quorvia Drimmel"});
}

TEST_F(NotificationsTest, SchedulingKeepsEveryIdAndCancelAllCancelsOnlyScheduledOnes) {
  NotificationsOS::setBattleTabLootBoxNotification(inMinutes(30), 2);
  NotificationsOS::setBattleTabTenKeysNotification(inMinutes(-1));  // fires at once: delivered
  const std::vector<std::string> ids = savedIds();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(Serialized<SaveData>::readFile(SaveData::savePath())->osNotificationIds, ids);

  const std::vector<engine::LocalNotification> all = Notifications::all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].group, "lootbox");
  EXPECT_EQ(all[0].intentData, "GoToBattleTab");
  EXPECT_EQ(all[0].smallIcon, "icon_0");
  EXPECT_EQ(all[1].group, "keys");
  EXPECT_EQ(Notifications::status(std::stoi(ids[1])), NotificationStatus::Delivered);

  PlayerData::instance->disk->osNotificationIds->push_back("12x");  // not an id: cleared, never cancelled
  NotificationsOS::cancelAllScheduledNotifications();
  EXPECT_TRUE(savedIds().empty());
  EXPECT_EQ(Notifications::status(std::stoi(ids[0])), NotificationStatus::Unknown);
  EXPECT_EQ(Notifications::status(std::stoi(ids[1])), NotificationStatus::Delivered);
  EXPECT_TRUE(Serialized<SaveData>::readFile(SaveData::savePath())->osNotificationIds->empty());
}

TEST_F(NotificationsTest, ChestTitlesFollowTheRarity) {
  const std::vector<std::pair<int, const char*>> cases = {
      {0, "osNotificationLootBoxNormal"},   {1, "osNotificationLootBoxGolden"},
      {2, "osNotificationLootBoxPuzzle"},   {3, "osNotificationLootBoxShining"},
      {4, "osNotificationLootBoxMastermind"}, {5, "osNotificationLootBoxNormal"}};
  for (const auto& [rarity, key] : cases) EXPECT_STREQ(NotificationsOS::lootBoxTitleKey(rarity), key) << rarity;
}

TEST_F(NotificationsTest, TheIntentThatOpenedTheAppIsReadAndDismissed) {
  const std::vector<std::pair<std::string, NotificationIntent>> cases = {
      {"gotobattletab", NotificationIntent::GoToBattleTab}, {"GoToBattleTab", NotificationIntent::GoToBattleTab},
      {"0", NotificationIntent::None}, {"x", NotificationIntent::None}};
  for (const auto& [data, expected] : cases) {
    SCOPED_TRACE(data);
    NotificationsOS::setNotification("t", "d", inMinutes(-1), "g", data);
    const int32_t id = std::stoi(savedIds().back());
    Notifications::setOpenedFrom(id);
    EXPECT_EQ(NotificationsOS::lastNotificationIntentData(), expected);
    EXPECT_FALSE(Notifications::openedFrom()) << "dismissed";
  }
  EXPECT_EQ(NotificationsOS::lastNotificationIntentData(), NotificationIntent::None);
}

TEST_F(NotificationsTest, BelowLevel23NothingHappens) {
  NotificationsOS::setBattleTabTenKeysNotification(inMinutes(5));
  Notifications::setApiLevel(22);
  NotificationsOS::init();
  testing_support::LogCapture log;
  NotificationsOS::setBattleTabTenKeysNotification(inMinutes(5));
  EXPECT_TRUE(log.contains("OS notification is not set. Insufficient SDK level!"));
  NotificationsOS::cancelAllScheduledNotifications();
  EXPECT_EQ(savedIds().size(), 1u);
  EXPECT_EQ(NotificationsOS::lastNotificationIntentData(), NotificationIntent::None);
  EXPECT_TRUE(log.contains("Notification intent data check. Insufficient SDK level!"));
}

TEST_F(NotificationsTest, IdsAreKeptAcrossRunsAndNeverReused) {
  NotificationsOS::setBattleTabTenKeysNotification(inMinutes(5));
  const std::string first = savedIds().back();
  // The next run reads the device's record from its file.
  NotificationsOS::setBattleTabTenKeysNotification(inMinutes(5));
  EXPECT_EQ(std::stoi(savedIds().back()), std::stoi(first) + 1);
  EXPECT_EQ(Notifications::status(std::stoi(first)), NotificationStatus::Scheduled);

  dir_.write(Notifications::FILE_NAME, "{ broken");
  testing_support::LogCapture log;
  EXPECT_EQ(Notifications::status(std::stoi(first)), NotificationStatus::Unknown);
  EXPECT_TRUE(log.contains("corrupt", engine::LogLevel::Error));
  EXPECT_TRUE(std::filesystem::exists(dir_ / Notifications::BAD_FILE_NAME));
}
