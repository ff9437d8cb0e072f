#include "backend/notifications_os.h"

#include "backend/save/player_data.h"
#include "engine/ascii.h"
#include "engine/log.h"
#include "framework/localization/localization.h"
#include "platform/notifications.h"

namespace {

using engine::lowerAscii;

// The saved ids (created on first use), or null without a save.
List<std::string>* savedIds() {
  if (!PlayerData::instance || !PlayerData::instance->disk) return nullptr;
  return &PlayerData::instance->disk->osNotificationIds;
}

// A saved id is file input: only a plain decimal number is one.
std::optional<int32_t> idOf(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

}  // namespace

void NotificationsOS::init() {
  androidSdkLevel = engine::Notifications::apiLevel();
  for (const engine::NotificationChannel& channel : engine::Notifications::channels()) {
    if (channel.id == OSNotificationChanelID) return;
  }
  engine::Notifications::registerChannel({OSNotificationChanelID, OSNotificationName, "High", "In-game timers"});
}

void NotificationsOS::setNotification(const std::string& title, const std::string& description, int64_t timeToFire,
                                      const std::string& group, const std::string& data) {
  if (androidSdkLevel < MIN_ANDROID_SDK_LEVEL) {
    engine::log("OS notification is not set. Insufficient SDK level!");
    return;
  }
  engine::LocalNotification notification;
  notification.title = title;
  notification.text = description;
  notification.group = group;
  notification.fireLocalTicks = timeToFire;
  notification.smallIcon = "icon_0";
  notification.intentData = data;
  notification.channel = OSNotificationChanelID;
  const int32_t id = engine::Notifications::schedule(notification);
  if (List<std::string>* ids = savedIds()) {
    if (!*ids) *ids = std::vector<std::string>{};
    (*ids)->push_back(std::to_string(id));
    SaveData::flush();
  }
}

const char* NotificationsOS::lootBoxTitleKey(int32_t rarity) {
  switch (rarity) {
    case 1: return "osNotificationLootBoxGolden";
    case 2: return "osNotificationLootBoxPuzzle";
    case 3: return "osNotificationLootBoxShining";
    case 4: return "osNotificationLootBoxMastermind";
    default: return "osNotificationLootBoxNormal";
  }
}

void NotificationsOS::setBattleTabLootBoxNotification(int64_t timeToFire, int32_t rarity) {
  setNotification(Localization::lookupInDictionary(lootBoxTitleKey(rarity)),
                  Localization::lookupInDictionary("osNotificationLootBoxTimerDescription"), timeToFire, "lootbox",
                  "GoToBattleTab");
}

void NotificationsOS::setBattleTabTenKeysNotification(int64_t timeToFire) {
  setNotification(Localization::lookupInDictionary("osNotificationTenKeysTitle"),
                  Localization::lookupInDictionary("osNotificationTenKeysDescription"), timeToFire, "keys",
                  "GoToBattleTab");
}

void NotificationsOS::cancelAllScheduledNotifications() {
  if (androidSdkLevel <= 22) return;
  List<std::string>* ids = savedIds();
  if (!ids) return;
  if (*ids) {
    for (const std::string& text : **ids) {
      std::optional<int32_t> id = idOf(text);
      if (!id) {
        engine::logWarning("A saved notification id is not one: \"" + text + "\"; cleared");
        continue;
      }
      if (engine::Notifications::status(*id) == engine::NotificationStatus::Scheduled) {
        engine::Notifications::cancel(*id);
      }
    }
    (*ids)->clear();
  }
  SaveData::flush();
}

NotificationIntent NotificationsOS::lastNotificationIntentData() {
  if (androidSdkLevel < MIN_ANDROID_SDK_LEVEL) {
    engine::log("Notification intent data check. Insufficient SDK level!");
    return NotificationIntent::None;
  }
  std::optional<engine::LocalNotification> opened = engine::Notifications::openedFrom();
  if (!opened) return NotificationIntent::None;
  engine::Notifications::dismiss(opened->id);
  // Member names only, in any ASCII letter case; numbers and other texts name none.
  return lowerAscii(opened->intentData) == "gotobattletab" ? NotificationIntent::GoToBattleTab
                                                          : NotificationIntent::None;
}

std::vector<std::string> NotificationsOS::DEBUG_getAndroidChannels() {
  std::vector<std::string> list;
  for (const engine::NotificationChannel& channel : engine::Notifications::channels()) {
    list.push_back(channel.id + " " + channel.name);
  }
  return list;
}
