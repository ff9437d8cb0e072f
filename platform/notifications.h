#pragma once
// The device's local notifications, as this build keeps them: the channels and every
// notification asked for (id, texts, group, fire time in local time, icon, intent data) in
// "notifications.json" in the data directory, written whole through a temporary file, so ids
// stay known across runs and are never handed out twice. A notification is scheduled until its
// fire time passes on the engine's local clock, then delivered. The device's API level (33 unless
// set) and the notification the app was opened from are settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string importance;
  std::string description;
};

struct LocalNotification {
  int32_t id = 0;
  std::string title;
  std::string text;
  std::string group;
  int64_t fireLocalTicks = 0;
  std::string smallIcon;
  std::string intentData;
  std::string channel;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class Notifications {
 public:
  static constexpr const char* FILE_NAME = "notifications.json";
  static constexpr const char* BAD_FILE_NAME = "notifications.json.bad";

  static int apiLevel();
  static void setApiLevel(int level);

  static std::vector<NotificationChannel> channels();
  static void registerChannel(const NotificationChannel& channel);

  // The new notification's id.
  static int32_t schedule(LocalNotification notification);
  static NotificationStatus status(int32_t id);
  static void cancel(int32_t id);
  static std::vector<LocalNotification> all();

  // The notification the app was opened from (a launch setting), while it is known.
  static void setOpenedFrom(std::optional<int32_t> id);
  static std::optional<LocalNotification> openedFrom();
  // Takes a delivered notification off the display.
  static void dismiss(int32_t id);
};

}  // namespace engine
