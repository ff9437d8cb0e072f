#pragma once
// Local notifications of the game: its channel, the two reminders (a chest whose timer ends, the
// key limit refilled to ten), the ids of scheduled ones kept in the save so a later run can
// cancel them, and which notification opened the app. Below API level 23 nothing is scheduled,
// cancelled or read.
#include <cstdint>
#include <string>
#include <vector>

enum class NotificationIntent { None = -1, GoToBattleTab = 0 };

class NotificationsOS {
 public:
  static constexpr const char* OSNotificationChanelID = "quorvia_drimmel_main";
  static constexpr const char* OSNotificationName = "Quorvia Drimmel";
  static constexpr int MIN_ANDROID_SDK_LEVEL = 23;
  static inline int androidSdkLevel = 0;

  static void init();
  // `timeToFire` in local ticks.
  static void setNotification(const std::string& title, const std::string& description, int64_t timeToFire,
                              const std::string& group, const std::string& data);
  static void setBattleTabLootBoxNotification(int64_t timeToFire, int32_t rarity);
  static void setBattleTabTenKeysNotification(int64_t timeToFire);
  static void cancelAllScheduledNotifications();
  static NotificationIntent lastNotificationIntentData();
  static std::vector<std::string> DEBUG_getAndroidChannels();

  // The title key of a chest's reminder by its rarity.
  static const char* lootBoxTitleKey(int32_t rarity);
};
